/*
 * Lets the user pick a parameter code, a command or a tool bar icon, and supplies the command
 * names and icon texts these choices need. The command picker is the parameter list with other
 * rows: it shares the list box and handlers but fills the list and reads the result in its own
 * way. Each dialog gets a reference to the caller's variable and writes it in CanClose. In the
 * icon grid, clicks change only a working value until then, and icons already used by menu items
 * are marked through the same search that supplies their text.
 */
#include "dialogs/menus/MenuPickers.h"

#include "core/menus/MenuKeyDispatch.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/DataFile.h"
#include "core/startup/HelpTopics.h"
#include "core/startup/ToolBarIcons.h"
#include "dialogs/controls/ToolBarButton.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"

#include <algorithm>

namespace {
constexpr int ListId = 111, HelpId = 998;
constexpr int ParameterHelpTopic = 26, CommandPickerHelpTopic = 27, IconsHelpTopic = 28;
constexpr int SelectedTextId = 111, NoneTextId = 112, NoneButtonId = 113, SelectedButtonId = 114, FirstIconId = 116,
              IconsGroupId = 190;
constexpr const char* NoneText = "Nul Button";

// The row the command picker chose last, for the whole run of the program.
int lastCommandRow = 0;

// The cast matters where char is signed: letters above 127 would be negative and count as blanks.
bool BlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Drops every "&", doubled ones included, so "&Open" gives "Open".
std::string WithoutAmpersands(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '&')
            out += c;
    return out;
}

// The item's text for the icon search: its tip, else its menu text without "&".
bool ItemTip(const MenuItemDef& item, std::size_t maxLength, std::string& text)
{
    // The menu text is cut only after its ampersands are gone, so they don't use up the length.
    // When both texts are empty the answer is false and the caller's text is left untouched.
    if (!item.Tip.empty())
        text = item.Tip.substr(0, maxLength);
    else if (!item.MenuText.empty())
        text = WithoutAmpersands(item.MenuText).substr(0, maxLength);
    else
        return false;
    return true;
}

const MenuItemDef* FindIconUser(int icon, const IconTipSource& source)
{
    // The list is searched from index 1, element 0 being passed over. Count and the vector's size
    // both bound it: with Count 3 and five elements, 1 to 3 are looked at.
    for (int p = 1; p <= source.Count && p < static_cast<int>(source.Items->size()); ++p)
        if ((*source.Items)[static_cast<std::size_t>(p)].Icon == icon)
            return &(*source.Items)[static_cast<std::size_t>(p)];
    for (const MenuBarEntry& entry : source.Model->Entries) {
        // The entry being edited is left out of the model search, so an icon that only its model
        // items have doesn't count as used.
        if (&entry == source.EditedEntry)
            continue;
        for (const MenuItemDef& item : entry.Items)
            if (item.Icon == icon)
                return &item;
    }
    return nullptr;
}
}  // namespace

// ParameterCodeOfRow takes the code from the start of these texts, so a row that can be chosen
// must begin with it. Sample rows begin with a tab and separators are empty, which makes both
// yield no code.
const std::array<const char*, ParameterRowCount>& ParameterRows()
{
    static const std::array<const char*, ParameterRowCount> rows{
        "%%     \t\"%\" Character",
        "",
        "%/     \tUnix  File Name Prefix    (Optional for Filename Input Parameters)",
        "\t\tSample:    %/F \t\"c:/tex/work/thesis.tex\"",
        "",
        "%~     \tShort File Name Prefix    (Optional for Filename Input Parameters)",
        "\t\tSample:    %~F \t\"c:\\progra~1\\tarnel\\tarnel.txt\"",
        "\t\tSample:    %~/F\t\"c:/progra~1/tarnel/tarnel.txt\"",
        "",
        "%B     \tBase Path\t\tSample: \"c:\\Tarnel\"",
        "%b     \tInit Path\t\t\tSample: \"c:\\User\\Tarnel\"",
        "",
        "%F     \tInput File\t\t\tSample: \"c:\\tex\\work\\thesis.tex\"",
        "%D     \tInput File's Drive\t\tSample: \"c\"",
        "%P     \tInput File's Path\t\tSample: \"c:\\tex\\work\"",
        "%N     \tInput File's Name\t\tSample: \"thesis\"",
        "%T     \tInput File's Type\t\tSample: \".tex\"",
        "",
        "%f     \tCurrent File\t\tSample: \"c:\\tex\\work\\chapter1.tex\"",
        "%d     \tCurrent File's Drive\t\tSample: \"c\"",
        "%p     \tCurrent File's Path\t\tSample: \"c:\\tex\\work\"",
        "%n     \tCurrent File's Name\t\tSample: \"chapter1\"",
        "%t     \tCurrent File's Type\t\tSample: \".tex\"",
        "",
        "%X     \tCurrent Line Number",
        "%Y     \tCurrent Column Number",
        "%x     \tCurrent Selected Line Number",
        "%y     \tCurrent Selected Column Number",
        "%s     \tCurrent Selection Index",
        "%S     \tSelected Part of the Current Line",
        "%L     \tCurrent Line's Contents as a String",
        "%W     \tCurrent Word (move right to the first word)",
        "%w     \tCurrent Word (don't move right)",
        "",
        "%I     \tEnter this Input Parameter on Spot... (Keep its Value)",
        "%i     \tEnter this Input Parameter on Spot... (Reset its Value)",
        "",
        "%0     \tUser Defined Strings: %0 .. %9",
    };
    return rows;
}

std::string ParameterCodeOfRow(const std::string& row)
{
    // An empty or indented row has no code. Otherwise one or two characters are taken: "%F" from
    // the input file row, "%~" from the short name row.
    if (row.empty() || BlankOrControl(row[0]))
        return {};
    std::string code(1, row[0]);
    if (row.size() > 1 && !BlankOrControl(row[1]))
        code += row[1];
    return code;
}

// Makes the command picker start on its first row again.
void InitMenuDialogsUnit() { lastCommandRow = 0; }

std::string GetCommandName(int command, DWORD& flags)
{
    const DataFileTables* tables = Settings.DataFileTables.get();
    if (!tables)
        return {};
    // The first record with the number wins. Without tables or a match the name is empty and flags
    // stays as it was.
    for (const CommandName& record : tables->Commands) {
        if (record.Command != command)
            continue;
        // Replaces bits 8 to 15 and keeps the others: flags 0x1FF01 with requirements 3 becomes
        // 0x10301.
        flags = (flags & ~DWORD(0xFF00)) | (static_cast<DWORD>(record.Requirements & 0xFF) << 8);
        return record.Name;
    }
    return {};
}

bool GetIconTip(int icon, std::size_t maxLength, std::string& text, const IconTipSource& source)
{
    // Cleared first, so an unsuccessful search of the menus leaves an empty text and nothing from
    // an earlier call.
    text.clear();
    // FindIconUser dereferences both pointers, so both are needed; lacking either, the text comes
    // from the tool bar.
    if (!source.Items || !source.Model)
        return GetToolButtonText(icon, text, maxLength);
    // An item that has the icon but neither tip nor menu text also gives false, as if the icon
    // were free.
    const MenuItemDef* item = FindIconUser(icon, source);
    return item && ItemTip(*item, maxLength, text);
}

// --- The parameter list and the command picker ---

bool RunParameterHelpDialog(HWND parent, std::string& code)
{
    ParameterHelpDialog dialog(parent ? Window::FromHandle(parent) : nullptr, code);
    return dialog.Execute() == IDOK;
}

bool RunCommandPickerDialog(HWND parent, std::int16_t& command)
{
    CommandPickerDialog dialog(parent ? Window::FromHandle(parent) : nullptr, command);
    return dialog.Execute() == IDOK;
}

ParameterHelpDialog::ParameterHelpDialog(Window* parent, std::string& code)
    : Dialog(parent, ParameterListResource), helpTopic_(ParameterHelpTopic), code_(code)
{
    list_ = MakeChild<ListBoxControl>(ListId);
}

const HandlerTable& ParameterHelpDialog::ClassHandlers()
{
    static const HandlerTable table(Dialog::ClassHandlers(), {
        On(NotificationKey(ListId), &ParameterHelpDialog::ListNotified, "a double click chooses"),
        On(NotificationKey(HelpId), &ParameterHelpDialog::CmHelp, "help"),
    });
    return table;
}

void ParameterHelpDialog::SetupWindow()
{
    Dialog::SetupWindow();
    for (const char* row : ParameterRows())
        list_->AddString(row);
    list_->SetSelIndex(0);
}

bool ParameterHelpDialog::CanClose()
{
    int row = list_->GetSelIndex();
    // No selection, a separator or a sample row all give an empty code, and the dialog still
    // closes.
    code_ = row >= 0 ? ParameterCodeOfRow(list_->GetString(row)) : std::string();
    return true;
}

void ParameterHelpDialog::ListNotified(Message& msg)
{
    if (msg.LParamHi() == LBN_DBLCLK)
        CloseWindow(IDOK);
}

void ParameterHelpDialog::CmHelp(Message&) { ShowHelpTopic(Handle, helpTopic_); }

// The base needs a string to refer to, and unused_ serves for that; the overridden CanClose writes
// command_ instead.
CommandPickerDialog::CommandPickerDialog(Window* parent, std::int16_t& command)
    : ParameterHelpDialog(parent, unused_), command_(command)
{
    // Replaces the topic the base constructor has set; the inherited CmHelp reads it when help is
    // asked for.
    helpTopic_ = CommandPickerHelpTopic;
    Title = "Tarnel Commands";
}

const HandlerTable& CommandPickerDialog::ClassHandlers() { return ParameterHelpDialog::ClassHandlers(); }

void CommandPickerDialog::SetupWindow()
{
    // Calls Dialog directly and bypasses ParameterHelpDialog, whose version would put the
    // parameter rows into the list.
    Dialog::SetupWindow();
    // One row for each record, in table order, because CanClose uses the row number as the index
    // into Commands.
    if (const DataFileTables* tables = Settings.DataFileTables.get())
        for (const CommandName& record : tables->Commands)
            list_->AddString(record.Name);
    list_->SetSelIndex(lastCommandRow);
}

bool CommandPickerDialog::CanClose()
{
    // Remembered even when it is -1 for no selection; the test below then leaves the caller's
    // command unchanged.
    lastCommandRow = list_->GetSelIndex();
    const DataFileTables* tables = Settings.DataFileTables.get();
    if (lastCommandRow >= 0 && tables && lastCommandRow < static_cast<int>(tables->Commands.size()))
        command_ = static_cast<std::int16_t>(tables->Commands[static_cast<std::size_t>(lastCommandRow)].Command);
    return true;
}

// --- The icon grid ---

bool RunToolBarIconDialog(HWND parent, ToolBarSettings* settings, std::int16_t& value, const IconTipSource& source)
{
    ToolBarIconDialog dialog(parent ? Window::FromHandle(parent) : nullptr, settings, value, source);
    return dialog.Execute() == IDOK;
}

// The value is 0 for no icon and otherwise the icon's number plus one, so 5 means icon 4. value_
// is the working copy, result_ the caller's variable.
ToolBarIconDialog::ToolBarIconDialog(Window* parent, ToolBarSettings* settings, std::int16_t& value,
                                     const IconTipSource& source)
    : Dialog(parent, ToolBarIconsResource), settings_(settings), result_(value), value_(value), source_(source)
{
    selected_ = MakeChild<ToolBarButton>(SelectedButtonId, GetToolBarBitmap(-1), -1);
    none_ = MakeChild<ToolBarButton>(NoneButtonId, GetToolBarBitmap(-1), -1);
    // The ids run on from FirstIconId without gaps, which is how WMCommand gets from an id back to
    // the icon: 121 is icon 5.
    for (int i = 0; i < ToolBarIconCount; ++i)
        icons_[static_cast<std::size_t>(i)] = MakeChild<ToolBarButton>(FirstIconId + i, GetToolBarBitmap(i), i);
    selectedText_ = MakeChild<EditControl>(SelectedTextId, 287);
    noneText_ = MakeChild<EditControl>(NoneTextId, 287);
    selectedText_->TransferEnabled = false;
    noneText_->TransferEnabled = false;
}

const HandlerTable& ToolBarIconDialog::ClassHandlers()
{
    static const HandlerTable table(Dialog::ClassHandlers(), {
        On(WM_COMMAND, &ToolBarIconDialog::WMCommand, "the icon buttons choose"),
        On(NotificationKey(HelpId), &ToolBarIconDialog::CmHelp, "help"),
    });
    return table;
}

// The buttons are tool-bar faces of 32 x 24 pixels: the grid of four rows of sixteen is laid
// out inside its group box, and the two single buttons keep their template corners.
void ToolBarIconDialog::PlaceButtons()
{
    // GetWindowRect answers in screen coordinates, while MoveWindow wants a child's position in
    // its parent's client area.
    auto corner = [this](int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(Handle, id), &r);
        POINT p{r.left, r.top};
        ScreenToClient(Handle, &p);
        return p;
    };
    for (int id : {SelectedButtonId, NoneButtonId}) {
        POINT p = corner(id);
        MoveWindow(GetDlgItem(Handle, id), p.x, p.y, 32, 24, TRUE);
    }
    RECT box{};
    GetWindowRect(GetDlgItem(Handle, IconsGroupId), &box);
    POINT origin{box.left, box.top};
    ScreenToClient(Handle, &origin);
    int width = box.right - box.left, height = box.bottom - box.top;
    // Centres the 512 pixel wide grid: a box 552 wide leaves 20 on each side.
    int left = origin.x + (width - 16 * 32) / 2;
    // Centred with 3 pixels added, but at least 12 below the box's top edge. A height of 130 gives
    // 20; a height of 100 would give 5 and is raised to 12.
    int top = origin.y + std::max(12, (height - 4 * 24) / 2 + 3);
    // Icon 18 is in column 2 of row 1, so it goes 64 pixels right and 24 down from the grid's
    // corner.
    for (int i = 0; i < ToolBarIconCount; ++i)
        MoveWindow(icons_[static_cast<std::size_t>(i)]->Handle, left + (i % 16) * 32, top + (i / 16) * 24, 32, 24, TRUE);
}

void ToolBarIconDialog::SetupWindow()
{
    Dialog::SetupWindow();
    PlaceButtons();
    // Must come before SelectNone, which copies its text from this field.
    noneText_->SetText(NoneText);
    if (value_ != 0)
        SelectIcon(value_ - 1);
    else
        SelectNone();
    std::string tip;
    // Marks the icons for which a user with a text is found. The icon now chosen is spared, since
    // it is in use by the very thing being edited.
    for (int i = 0; i < ToolBarIconCount; ++i)
        if (i != value_ - 1 && GetIconTip(i, 286, tip, source_))
            icons_[static_cast<std::size_t>(i)]->SetState(ToolBarButton::Disabled);
}

void ToolBarIconDialog::SelectIcon(int icon)
{
    value_ = static_cast<std::int16_t>(icon + 1);
    selected_->SetImage(GetToolBarBitmap(icon), icon);
    std::string tip;
    // The result isn't needed: an icon that no menu item uses simply shows an empty text.
    GetIconTip(icon, 286, tip, source_);
    selectedText_->SetText(tip);
    selected_->SetState(0);
}

void ToolBarIconDialog::SelectNone()
{
    value_ = 0;
    selected_->SetImage(DimmingBitmap(), -1);
    selectedText_->SetText(noneText_->GetText());
}

void ToolBarIconDialog::WMCommand(Message& msg)
{
    int id = static_cast<int>(msg.WParam);
    // The low half of lParam is zero when the command doesn't come from a control, and the high
    // half then has no notification code.
    WORD code = msg.LParamLo() ? msg.LParamHi() : BN_CLICKED;
    bool icon = id >= FirstIconId && id < FirstIconId + ToolBarIconCount;
    // OK, Cancel, Help and the edit fields are not among these ids and go on to the general
    // handling at the end.
    if (msg.LParamLo() && (icon || id == NoneButtonId || id == SelectedButtonId)) {
        if (code != BN_CLICKED && code != BN_DOUBLECLICKED)
            return;
        if (icon)
            SelectIcon(id - FirstIconId);
        else if (id == NoneButtonId)
            SelectNone();
        // A double click on an icon or on the empty button selects it above and then closes; on
        // the button showing the selection, a single click is enough to accept it.
        if (code == BN_DOUBLECLICKED || id == SelectedButtonId)
            CloseWindow(IDOK);
        return;
    }
    WMCommandFromControls(msg);
}

bool ToolBarIconDialog::CanClose()
{
    result_ = value_;
    return true;
}

void ToolBarIconDialog::CmHelp(Message&) { ShowHelpTopic(Handle, IconsHelpTopic); }
