/*
 * Edits the items of one menu in a modal dialog, working on a private table that CanClose writes
 * back to the caller's list. List rows and table positions match one to one: row 0 shows the
 * menu's name over a placeholder record, and the items run from 1 to count_. ShowItem loads the
 * item at current_ into the controls; StoreItem checks the controls and writes them back. Commands
 * that move away from an item therefore store first and stop when the store is refused, while
 * deleting skips it. Nesting sets the indentation of the rows, so edits to submenu marks can drop
 * ends that close nothing and rebuild the list.
 */
#include "dialogs/menus/MenuSetupDialog.h"

#include "core/services/CommandIds.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/HelpTopics.h"
#include "core/startup/ToolBarIcons.h"
#include "dialogs/controls/ToolBarButton.h"
#include "dialogs/menus/ShortcutKeyEdit.h"
#include "dialogs/prompts/FileDialogs.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"

#include <algorithm>

namespace {
constexpr int ListId = 111, UpdateId = 112, DeleteId = 113, CopyId = 114, PasteId = 115, InsertCommandId = 116,
              InsertMacroId = 117, InsertUtilityId = 118, InsertDocumentId = 119, InsertSeparatorId = 120,
              InsertSubmenuId = 121, InsertReturnId = 122, InputsId = 123, CommandsId = 124, BrowseId = 125,
              MenuTextId = 126, DefinitionId = 127, WindowTitleId = 128, TipId = 129, KeyId = 130, IconId = 131,
              HelpId = 998;
constexpr int HelpTopic = 29;
constexpr int TextLimit = 287;  // 286 characters
// Matches TextLimit less one, so a parameter appended by CmInputs obeys the same length as typed
// text.
constexpr std::size_t CommandLineLimit = 286;
// Deeper nesting is still allowed, but its rows are drawn at this level.
constexpr int IndentLevels = 7;

// Ties a check box to its bit in the item's flags. Launch marks the boxes that are enabled for
// utilities alone; the others are enabled for documents and macros as well.
struct OptionBox {
    int Id;
    DWORD Bit;
    bool Launch;
};
// ShowOptions, EnableOptions and StoreItem all walk this table, so a new option needs one row here
// and a control with that number in the dialog resource.
constexpr std::array<OptionBox, 12> Options{{
    {132, RequiresOpenedDoc, false},
    {134, RequiresSelectedText, false},
    {133, RequiresSavedFile, false},
    {142, ChangeFolderToInput, false},
    {143, ConfirmCommand, false},
    {140, SaveInputFile, true},
    {141, CopyInputToClipboard, true},
    {135, AppendOneInstance, true},
    {136, ForceFocus, true},
    {139, MaximizeWindow, true},
    {138, BackgroundJob, true},
    {137, Use32BitWinExec, true},
}};
// The bits shown for a built-in command, whose requirements come from the command and cannot be
// edited here.
constexpr DWORD RequiresBits = RequiresOpenedDoc | RequiresSelectedText | RequiresSavedFile;

// Kinds whose definition the user types: StoreItem demands a definition for them and the Browse
// button is enabled.
bool Defines(MenuItemKind kind)
{
    return kind == MenuItemKind::Document || kind == MenuItemKind::Utility || kind == MenuItemKind::Macro;
}
// Kinds that can own a shortcut key and an icon. Submenu marks and separators have neither.
bool Runs(MenuItemKind kind) { return Defines(kind) || kind == MenuItemKind::Command; }

const char* KindName(MenuItemKind kind)
{
    switch (kind) {
    case MenuItemKind::Document: return "Document";
    case MenuItemKind::Utility: return "Utility";
    case MenuItemKind::Macro: return "Macro";
    case MenuItemKind::Command: return "Command";
    case MenuItemKind::SubmenuBegin: return "Popup";
    default: return "";
    }
}

// The nesting step an item makes. Summed over a run of items it gives the submenu depth, which
// indentation, the Return button and the repair of ends all rely on.
int DepthChange(const MenuItemDef& item)
{
    switch (item.Kind()) {
    case MenuItemKind::SubmenuBegin: return 1;
    case MenuItemKind::SubmenuEnd: return -1;
    default: return 0;
    }
}
}  // namespace

void CopyMenuItem(const MenuItemDef& source, MenuItemDef& destination) { destination = source; }

// True means OK was accepted, by which time CanClose has replaced the contents of items. The
// references given here are kept by the dialog, which is harmless because Execute returns before
// they go out of scope.
bool RunMenuSetupDialog(HWND parent, const std::string& name, MenuItemList& items, const MenuBarEntry* barEntry,
                        const MenuModel& model, bool iconsForbidden)
{
    MenuSetupDialog dialog(parent ? Window::FromHandle(parent) : nullptr, name, items, barEntry, model,
                           iconsForbidden);
    return dialog.Execute() == IDOK;
}

MenuSetupDialog::MenuSetupDialog(Window* parent, const std::string& name, MenuItemList& items,
                                 const MenuBarEntry* barEntry, const MenuModel& model, bool iconsForbidden)
    : Dialog(parent, MenuSetupResource), items_(items), name_(name), barEntry_(barEntry), model_(model),
      iconsForbidden_(iconsForbidden)
{
    table_.reserve(MenuSetupTableSize);
    // Position 0 stands for the menu's name and is not an item. It keeps table positions equal to
    // list rows, and with it selected an insertion lands at position 1, before the first item.
    table_.emplace_back();
    table_.front().Flags = 0;
    table_.front().Shortcut = 0;
    table_.front().Icon = 0;
    table_.front().Command = 0;
    // Every item is taken, so that OK never drops one; only inserting stops at the limit.
    table_.insert(table_.end(), items.begin(), items.end());
    // The placeholder is not counted, so count_ is also the position of the last item.
    count_ = static_cast<int>(table_.size()) - 1;
    list_ = MakeChild<ListBoxControl>(ListId);
    menuText_ = MakeChild<EditControl>(MenuTextId, TextLimit);
    definition_ = MakeChild<EditControl>(DefinitionId, TextLimit);
    windowTitle_ = MakeChild<EditControl>(WindowTitleId, TextLimit);
    tip_ = MakeChild<EditControl>(TipId, TextLimit);
    iconButton_ = MakeChild<ToolBarButton>(IconId, GetToolBarBitmap(-1), -1);
    key_ = MakeChild<ShortcutKeyEdit>(KeyId);
}

// The table is built on the first call and shared by all instances. It extends the base dialog's
// table, so what is not listed here is still handled there.
const HandlerTable& MenuSetupDialog::ClassHandlers()
{
    static const HandlerTable table(Dialog::ClassHandlers(), {
        On(WM_COMMAND, &MenuSetupDialog::WMCommand, "nothing while a key is captured"),
        On(WM_SYSCOMMAND, &MenuSetupDialog::WMSysCommand, "nothing while a key is captured"),
        On(NotificationKey(ListId), &MenuSetupDialog::ListNotified, "another item"),
        On(NotificationKey(UpdateId), &MenuSetupDialog::CmUpdate, "store the item"),
        On(NotificationKey(DeleteId), &MenuSetupDialog::CmDelete, "delete the item"),
        On(NotificationKey(CopyId), &MenuSetupDialog::CmCopy, "copy the item"),
        On(NotificationKey(PasteId), &MenuSetupDialog::CmPaste, "paste after the item"),
        On(NotificationKey(InsertCommandId), &MenuSetupDialog::CmInsertCommand, "insert a command"),
        On(NotificationKey(InsertMacroId), &MenuSetupDialog::CmInsertMacro, "insert a macro"),
        On(NotificationKey(InsertUtilityId), &MenuSetupDialog::CmInsertUtility, "insert a utility"),
        On(NotificationKey(InsertDocumentId), &MenuSetupDialog::CmInsertDocument, "insert a document"),
        On(NotificationKey(InsertSeparatorId), &MenuSetupDialog::CmInsertSeparator, "insert a separator"),
        On(NotificationKey(InsertSubmenuId), &MenuSetupDialog::CmInsertSubmenu, "begin a submenu"),
        On(NotificationKey(InsertReturnId), &MenuSetupDialog::CmInsertReturn, "end the submenu"),
        On(NotificationKey(CommandsId), &MenuSetupDialog::CmCommands, "pick a command"),
        On(NotificationKey(InputsId), &MenuSetupDialog::CmInputs, "append a parameter"),
        On(NotificationKey(BrowseId), &MenuSetupDialog::CmBrowse, "pick a file"),
        On(NotificationKey(IconId), &MenuSetupDialog::CmIcon, "pick an icon"),
        On(NotificationKey(HelpId), &MenuSetupDialog::CmHelp, "help"),
    });
    return table;
}

void MenuSetupDialog::SetupWindow()
{
    Dialog::SetupWindow();
    // The button keeps the corner the dialog template gave it but gets a size in pixels, since
    // template units scale with the dialog font and the icon does not. MoveWindow wants parent
    // coordinates, hence the conversion from screen coordinates.
    RECT r{};
    GetWindowRect(iconButton_->Handle, &r);
    POINT corner{r.left, r.top};
    ScreenToClient(Handle, &corner);
    MoveWindow(iconButton_->Handle, corner.x, corner.y, 32, 24, TRUE);
    current_ = 0;
    FillList();
    key_->SetKey(0);
    ShowItem(0);
}

// GetFocus returns null when no window of the thread has the focus, so without the test of the
// handle a key control not yet created would count as capturing.
bool MenuSetupDialog::Capturing() const { return key_->Handle && GetFocus() == key_->Handle; }

// The dialog manager turns Enter and Esc into WM_COMMAND with IDOK and IDCANCEL. Dropping commands
// while the key control has the focus lets such keys be captured instead of closing the dialog. A
// click on a button moves the focus first and so still works.
void MenuSetupDialog::WMCommand(::Message& msg)
{
    if (Capturing())
        return;
    WMCommandFromControls(msg);
}

// Alt and F10 reach a window as system commands that open its menu; they are swallowed too while a
// key is being captured.
void MenuSetupDialog::WMSysCommand(::Message& msg)
{
    if (Capturing())
        return;
    DefaultProcessing(msg);
}

// --- Rows ---

std::string MenuSetupDialog::RowText(int position) const
{
    if (position == 0)
        return name_;
    // Depth before this row: the row's own mark is left out, so a submenu's begin is drawn at the
    // level of its siblings and its contents one level deeper.
    int level = 0;
    for (int q = 1; q < position; ++q)
        level += DepthChange(table_[static_cast<std::size_t>(q)]);
    const MenuItemDef& item = table_[static_cast<std::size_t>(position)];
    // An end lines up with the begin it closes. For begin, item, end at top level the row levels
    // are 0, 1, 0.
    if (item.Kind() == MenuItemKind::SubmenuEnd)
        --level;
    // Two blanks set items off from the name in row 0, then four for each level: level 2 gives 10
    // blanks, and levels from 7 up give 30.
    std::string row = "  " + std::string(static_cast<std::size_t>(4 * std::clamp(level, 0, IndentLevels)), ' ');
    switch (item.Kind()) {
    case MenuItemKind::SubmenuBegin: return row + ">  " + item.MenuText;
    case MenuItemKind::SubmenuEnd: return row + "<==";
    case MenuItemKind::Separator: return row + std::string(56, '-');
    default: return row + item.MenuText;
    }
}

void MenuSetupDialog::FillList()
{
    list_->ClearList();
    for (int p = 0; p <= count_; ++p)
        list_->AddString(RowText(p));
    list_->SetSelIndex(current_);
}

// The row is deleted and inserted anew to change its text, which loses the selection. It is put
// back on current_, not on the row the user may just have clicked; ListNotified allows for that.
void MenuSetupDialog::RefreshRow(int position)
{
    list_->DeleteString(position);
    list_->InsertString(RowText(position), position);
    list_->SetSelIndex(current_);
}

// Counts the item at position itself, unlike the level in RowText. A result above zero means a
// submenu is still open after that item, so an end placed there would close something.
int MenuSetupDialog::DepthThrough(int position) const
{
    int depth = 0;
    for (int q = 1; q <= position; ++q)
        depth += DepthChange(table_[static_cast<std::size_t>(q)]);
    return depth;
}

void MenuSetupDialog::Warn(const std::string& text)
{
    RunMessageBox(Handle, text.c_str(), CaptionPlain, MB_OK | MB_ICONEXCLAMATION);
}

// --- Showing an item ---

void MenuSetupDialog::EnableOptions(bool requirements, bool launch)
{
    // Requirement boxes and launch boxes are switched as two groups, by the Launch column.
    for (const OptionBox& box : Options)
        EnableWindow(GetDlgItem(Handle, box.Id), box.Launch ? launch : requirements);
}

// Without all, boxes outside the requirement bits are cleared even if the flags hold them, so a
// command shows nothing but its requirements.
void MenuSetupDialog::ShowOptions(DWORD flags, bool all)
{
    for (const OptionBox& box : Options) {
        bool shown = all || (box.Bit & RequiresBits);
        CheckDlgButton(Handle, box.Id, shown && (flags & box.Bit) ? 1 : 0);
    }
}

void MenuSetupDialog::ShowIcon(int icon)
{
    iconButton_->SetImage(GetToolBarBitmap(icon), icon);
}

void MenuSetupDialog::ShowItem(int position)
{
    current_ = position;
    const MenuItemDef& item = table_[static_cast<std::size_t>(position)];
    // The placeholder's own kind is not consulted; position 0 is forced to the default case, which
    // empties and disables the fields.
    MenuItemKind kind = position == 0 ? MenuItemKind::Unknown : item.Kind();
    // The table may start out above the limit, because the constructor takes every item; the
    // buttons then stay off until enough items are deleted.
    bool room = count_ < MenuSetupItemLimit;
    auto enable = [this](int id, bool on) { EnableWindow(GetDlgItem(Handle, id), on ? TRUE : FALSE); };
    enable(PasteId, clipboard_.has_value() && room);
    for (int id : {InsertSubmenuId, InsertCommandId, InsertMacroId, InsertUtilityId, InsertDocumentId, InsertSeparatorId})
        enable(id, room);
    enable(InsertReturnId, DepthThrough(position) > 0 && room);
    enable(UpdateId, position > 0);
    bool removable = position > 0 && count_ > 0 && !item.IsFixed();
    enable(CopyId, removable);
    enable(DeleteId, removable);
    enable(InputsId, kind == MenuItemKind::Document || kind == MenuItemKind::Utility);
    enable(BrowseId, Defines(kind));
    enable(CommandsId, kind == MenuItemKind::Command && !item.IsFixed());

    // Each kind fills in just what it uses. Whatever it leaves alone ends up blank and disabled,
    // so nothing of the item shown before remains.
    std::string menuText, definition, windowTitle, tip;
    bool menuOn = false, definitionOn = false, titleOn = false, tipOn = false, keyOn = false, iconOn = false;
    icon_ = -1;
    switch (kind) {
    case MenuItemKind::Utility:
    case MenuItemKind::Document:
    case MenuItemKind::Macro:
        ShowOptions(item.Flags, true);
        EnableOptions(true, kind == MenuItemKind::Utility);
        key_->SetKey(item.Shortcut);
        icon_ = item.Icon;
        keyOn = tipOn = menuOn = definitionOn = true;
        iconOn = !iconsForbidden_;
        titleOn = kind == MenuItemKind::Utility;
        tip = item.Tip;
        menuText = item.MenuText;
        definition = item.Definition;
        // For a document or macro this is a mere label in a disabled field. StoreItem writes
        // WindowTitle back for utilities only, so the label never enters the item.
        windowTitle = kind == MenuItemKind::Utility ? item.WindowTitle
                      : kind == MenuItemKind::Document ? "Tarnel Document"
                                                       : "Tarnel Macro";
        break;
    case MenuItemKind::Command:
        // The command number and flags are edited in members, because no control holds them;
        // StoreItem copies them into the item.
        command_ = item.Command;
        flags_ = item.Flags;
        // This call also puts the command's requirement byte into flags_ when the number is known,
        // so it must come before the boxes are set from flags_.
        definition = GetCommandName(command_, flags_);
        ShowOptions(flags_, false);
        EnableOptions(false, false);
        key_->SetKey(item.Shortcut);
        icon_ = item.Icon;
        keyOn = tipOn = menuOn = true;
        iconOn = !iconsForbidden_;
        windowTitle = "Tarnel Command";
        menuText = item.MenuText;
        tip = item.Tip;
        break;
    case MenuItemKind::SubmenuBegin:
        ShowOptions(0, true);
        EnableOptions(false, false);
        key_->SetKey(0);
        menuOn = true;
        menuText = item.MenuText;
        definition = "Popup Submenu Begins Here";
        windowTitle = "==>";
        tip = item.Tip;
        break;
    case MenuItemKind::SubmenuEnd: {
        ShowOptions(0, true);
        EnableOptions(false, false);
        key_->SetKey(0);
        // The text of the submenu this end closes.
        int depth = 0;
        // Walks back to the matching begin, with depth counting the inner submenus still to be
        // passed. For begin A, begin B, end, end, the last end meets an end (depth 1), then B
        // (back to 0), then A, whose text is shown.
        for (int q = position - 1; q >= 1; --q) {
            int change = DepthChange(table_[static_cast<std::size_t>(q)]);
            if (change > 0 && depth == 0) {
                menuText = table_[static_cast<std::size_t>(q)].MenuText;
                break;
            }
            depth -= change;
        }
        definition = "Popup Submenu Ends Here";
        windowTitle = "<==";
        tip = item.Tip;
        break;
    }
    case MenuItemKind::Separator:
        ShowOptions(0, true);
        EnableOptions(false, false);
        key_->SetKey(0);
        menuText = std::string(39, '-');
        definition = "Menu Separator";
        tip = item.Tip;
        break;
    default:
        ShowOptions(0, true);
        EnableOptions(false, false);
        key_->SetKey(0);
        break;
    }
    ShowIcon(icon_);
    menuText_->SetText(menuText);
    definition_->SetText(definition);
    windowTitle_->SetText(windowTitle);
    tip_->SetText(tip);
    enable(MenuTextId, menuOn);
    enable(DefinitionId, definitionOn);
    enable(WindowTitleId, titleOn);
    enable(TipId, tipOn);
    enable(KeyId, keyOn);
    enable(IconId, iconOn);
}

// --- Storing an item ---

bool MenuSetupDialog::StoreItem(int position)
{
    // Row 0 has nothing to store, so leaving it succeeds. The same holds for submenu ends and
    // separators below, while an item of unknown kind blocks the store.
    if (position <= 0 || position > count_)
        return true;
    MenuItemDef& item = table_[static_cast<std::size_t>(position)];
    MenuItemKind kind = item.Kind();
    if (kind == MenuItemKind::SubmenuEnd || kind == MenuItemKind::Separator)
        return true;
    if (kind == MenuItemKind::Unknown)
        return false;
    std::string menuText = menuText_->GetText();
    std::string definition = definition_->GetText();
    std::string windowTitle = windowTitle_->GetText();
    // All checks come before the first write, so a refused store leaves the item as it was. A
    // newly inserted item without a menu text therefore holds the user on it until a text is
    // entered or the item is deleted.
    if (menuText.empty()) {
        Warn(std::string(KindName(kind)) + " Menu Item cannot be an empty string!");
        return false;
    }
    if (Defines(kind) && definition.empty()) {
        Warn(std::string(KindName(kind)) + " Menu Item must be defined!");
        return false;
    }
    if (kind == MenuItemKind::Utility && windowTitle.empty()) {
        Warn("Window Title is Required in Utility Definition!");
        return false;
    }
    // Compared before the text is overwritten; the row needs redrawing only if its text differs.
    bool menuTextChanged = item.MenuText != menuText;
    item.MenuText = menuText;
    // The tip field is disabled for a submenu's begin, so its tip stays as read.
    if (kind != MenuItemKind::SubmenuBegin)
        item.Tip = tip_->GetText();
    if (Defines(kind))
        item.Definition = definition;
    if (kind == MenuItemKind::Utility)
        item.WindowTitle = windowTitle;
    if (Runs(kind)) {
        item.Shortcut = key_->GetKey();
        item.Icon = icon_;
        if (kind == MenuItemKind::Command) {
            item.Command = command_;
            // A command's flags come from flags_ and not from the boxes, which show just part of
            // them.
            item.Flags = flags_ | MenuItemCommand;
        } else {
            // The low byte is kept and the rest is rebuilt from the boxes, so higher bits that
            // have no box are dropped. Disabled boxes are read as well: launch bits a document or
            // macro already has were checked by ShowItem and survive.
            DWORD flags = item.Flags & 0xFF;
            for (const OptionBox& box : Options)
                if (IsDlgButtonChecked(Handle, box.Id))
                    flags |= box.Bit;
            item.Flags = flags;
        }
        // An icon and a key belong to one item of the entry.
        for (int q = 1; q <= count_; ++q) {
            if (q == position)
                continue;
            MenuItemDef& other = table_[static_cast<std::size_t>(q)];
            // A negative value means none and may be shared by many items. If this item takes icon
            // 12 while another has it, the other falls back to -1, and likewise for the key. The
            // last item stored wins.
            if (item.Icon >= 0 && other.Icon == item.Icon)
                other.Icon = -1;
            if (item.Shortcut >= 0 && other.Shortcut == item.Shortcut)
                other.Shortcut = -1;
        }
    }
    if (menuTextChanged)
        RefreshRow(position);
    return true;
}

// --- List operations ---

void MenuSetupDialog::InsertAt(int position, MenuItemDef item)
{
    // The table changes first because RowText reads it. Rows further down keep their old
    // indentation, so after inserting a submenu mark the caller has to refill the list.
    table_.insert(table_.begin() + position, std::move(item));
    ++count_;
    list_->InsertString(RowText(position), position);
}

// Touches neither the list box nor current_; the caller must bring both back in step.
void MenuSetupDialog::RemoveAt(int position)
{
    table_.erase(table_.begin() + position);
    --count_;
}

// Removes ends met at depth 0, which close nothing, and returns how many went. Begins without an
// end are left alone. The list box is not updated, so the caller refills it when the result is not
// zero.
int MenuSetupDialog::RepairSubmenuEnds()
{
    int removed = 0;
    int depth = 0;
    for (int p = 1; p <= count_;) {
        int change = DepthChange(table_[static_cast<std::size_t>(p)]);
        if (change < 0 && depth == 0) {
            RemoveAt(p);
            ++removed;
            // Keeps current_ on the same item when an earlier one goes: with current_ 4 and a
            // stray end at 2, it becomes 3. If the current item itself is removed, the one before
            // it becomes current.
            if (p <= current_ && current_ > 0)
                --current_;
            // The next item has moved into position p, so p must not advance.
            continue;
        }
        depth += change;
        ++p;
    }
    return removed;
}

// Adds an empty item of the given kind after the current one and makes it current. The current
// item is stored first, since ShowItem would overwrite its unsaved fields.
void MenuSetupDialog::Insert(DWORD kind)
{
    if (count_ >= MenuSetupItemLimit || !StoreItem(current_))
        return;
    MenuItemDef item;
    item.Flags = kind;
    // The new item starts with neither key nor icon; a zero icon would be a real one and would be
    // taken from its owner at the next store.
    item.Shortcut = -1;
    item.Icon = -1;
    item.Command = 0;
    InsertAt(current_ + 1, std::move(item));
    ++current_;
    list_->SetSelIndex(current_);
    ShowItem(current_);
    if (kind == MenuItemCommand) {
        ::Message none{Handle, WM_COMMAND, CommandsId, 0};
        CmCommands(none);
    } else if (kind == MenuItemSubmenuBegin) {
        if (!IsLast(current_))
            FillList();
    } else if (kind == MenuItemSubmenuEnd) {
        // An end put inside a submenu can strand the old one. Begin, X, Y, end with a new end
        // after X closes at X, so the last end closes nothing and is removed, leaving Y outside
        // the submenu.
        int removed = RepairSubmenuEnds();
        if (removed || !IsLast(current_)) {
            FillList();
            ShowItem(current_);
        }
    }
}

void MenuSetupDialog::CmInsertCommand(::Message&) { Insert(MenuItemCommand); }
void MenuSetupDialog::CmInsertMacro(::Message&) { Insert(MenuItemMacro); }
void MenuSetupDialog::CmInsertUtility(::Message&) { Insert(MenuItemUtility); }
void MenuSetupDialog::CmInsertDocument(::Message&) { Insert(MenuItemDocument); }
void MenuSetupDialog::CmInsertSeparator(::Message&) { Insert(MenuItemSeparator); }
void MenuSetupDialog::CmInsertSubmenu(::Message&) { Insert(MenuItemSubmenuBegin); }
void MenuSetupDialog::CmInsertReturn(::Message&) { Insert(MenuItemSubmenuEnd); }

void MenuSetupDialog::ListNotified(::Message& msg)
{
    if (msg.LParamHi() != LBN_SELCHANGE)
        return;
    int row = list_->GetSelIndex();
    // A click on the current row changes nothing, so edits not yet stored stay in the fields.
    if (row < 0 || row == current_)
        return;
    // On a refused store the selection goes back to the item being edited. Windows sends no
    // LBN_SELCHANGE for a selection set by code, so this does not call the handler again.
    if (!StoreItem(current_)) {
        list_->SetSelIndex(current_);
        return;
    }
    // The store may have refreshed the row it left, selecting it again.
    list_->SetSelIndex(row);
    ShowItem(row);
}

void MenuSetupDialog::CmUpdate(::Message&)
{
    if (StoreItem(current_))
        ShowItem(current_);
}

// Deleting a submenu begin or end leaves ends that close nothing; they go too, wherever they
// are, so that no stray end cuts the built menu short.
void MenuSetupDialog::CmDelete(::Message&)
{
    if (current_ <= 0 || count_ == 0 || Item(current_).IsFixed())
        return;
    MenuItemKind kind = Item(current_).Kind();
    // Rows after a removed submenu mark change their indentation, which takes a refill. If the
    // mark is the last row, nothing follows it. This must be worked out before the item is
    // removed.
    bool structural = (kind == MenuItemKind::SubmenuBegin || kind == MenuItemKind::SubmenuEnd) && !IsLast(current_);
    RemoveAt(current_);
    int position = current_;
    // Counts the deleted item too, so more than 1 means that stray ends went with it. Deleting the
    // begin of begin, X, end gives 2 and leaves X alone.
    int removed = 1 + RepairSubmenuEnds();
    if (removed > 1 || structural) {
        current_ = std::min(current_, count_);
        FillList();
    } else {
        // One plain row went, so the list is patched in place. After the removal current_ points
        // at the item that followed, or is pulled back to the last one; with no items left it is
        // 0, the name row.
        list_->DeleteString(position);
        current_ = std::min(current_, count_);
        list_->SetSelIndex(current_);
    }
    ShowItem(current_);
}

void MenuSetupDialog::CmCopy(::Message&)
{
    if (current_ <= 0 || Item(current_).IsFixed() || !StoreItem(current_))
        return;
    // Copied after the store, so the clipboard has the edits just made. ShowItem then enables
    // Paste.
    clipboard_ = Item(current_);
    ShowItem(current_);
}

void MenuSetupDialog::CmPaste(::Message&)
{
    if (!clipboard_ || count_ >= MenuSetupItemLimit || !StoreItem(current_))
        return;
    // The clipboard keeps its item, so it can be pasted repeatedly. A paste carries the same icon
    // and key; when the pasted item is stored, StoreItem takes both away from the item it was
    // copied from.
    InsertAt(current_ + 1, *clipboard_);
    ++current_;
    // A pasted submenu mark changes the nesting of what follows: an end that closes nothing
    // goes, as after Return.
    if (DepthChange(*clipboard_) != 0) {
        RepairSubmenuEnds();
        current_ = std::min(current_, count_);
        FillList();
    }
    list_->SetSelIndex(current_);
    ShowItem(current_);
}

// --- Pickers ---

void MenuSetupDialog::CmCommands(::Message&)
{
    const MenuItemDef& item = Item(current_);
    if (current_ <= 0 || item.Kind() != MenuItemKind::Command || item.IsFixed())
        return;
    // The picker works on a copy, so cancelling leaves the command being edited unchanged.
    std::int16_t command = command_;
    if (!RunCommandPickerDialog(Handle, command))
        return;
    command_ = command;
    definition_->SetText(GetCommandName(command_, flags_));
    // A Save item is also greyed while the document is unmodified, as when it is read.
    flags_ = command_ == CM_SAVE ? flags_ | RequiresModifiedFlag : flags_ & ~RequiresModifiedFlag;
    ShowOptions(flags_, false);
    // The command's name serves as a first menu text, and the focus moves there so that it can be
    // adjusted. A text already entered is kept.
    if (menuText_->GetText().empty()) {
        menuText_->SetText(definition_->GetText());
        SetFocus(menuText_->Handle);
    }
}

void MenuSetupDialog::CmInputs(::Message&)
{
    std::string code;
    if (!RunParameterHelpDialog(Handle, code))
        return;
    std::string text = definition_->GetText();
    // Checked before anything is appended: 285 characters accept a one-character code, but a
    // two-character code would make 287 and is refused with the text unchanged.
    if (text.size() + code.size() > CommandLineLimit) {
        Warn("Command Line is too long.");
        return;
    }
    definition_->SetText(text + code);
}

void MenuSetupDialog::CmBrowse(::Message&)
{
    const char* title = "Browsing...";
    switch (Item(current_).Kind()) {
    case MenuItemKind::Utility: title = "Locating a Utility"; break;
    case MenuItemKind::Document: title = "Locating a Document"; break;
    case MenuItemKind::Macro: title = "Locating a Macro"; break;
    default: break;
    }
    FileDialogBlocks& blocks = FileDialogs();
    // The dialog settings are shared, so the title is put back once the dialog has closed, chosen
    // or not.
    LPCSTR before = blocks.OpenTitle;
    blocks.OpenTitle = title;
    std::string path;
    bool readOnly = false;
    bool chosen = RunOpenFileDialog(Handle, path, readOnly);
    blocks.OpenTitle = before;
    if (chosen)
        definition_->SetText(path);
}

IconTipSource MenuSetupDialog::IconSource() const
{
    // Points at the live table and copies count_, so it has to be built afresh for each run of the
    // picker and not kept across an insertion or deletion.
    return IconTipSource{&table_, count_, barEntry_, &model_};
}

// The chosen icon is the item's at once and stays the edit state's, so the next store keeps it.
void MenuSetupDialog::CmIcon(::Message&)
{
    if (iconsForbidden_ || current_ <= 0 || !Runs(Item(current_).Kind()))
        return;
    // The picker counts icons from 1 with 0 for none: -1 goes in as 0 and icon 5 as 6. Taking 1
    // off the result turns 0 back into -1.
    std::int16_t value = static_cast<std::int16_t>(icon_ < 0 ? 0 : icon_ + 1);
    if (!RunToolBarIconDialog(Handle, Settings.ToolBarSettings.get(), value, IconSource()))
        return;
    icon_ = static_cast<std::int16_t>(value - 1);
    table_[static_cast<std::size_t>(current_)].Icon = icon_;
    ShowIcon(icon_);
}

void MenuSetupDialog::CmHelp(::Message&) { ShowHelpTopic(Handle, HelpTopic); }

// The current item must pass StoreItem, otherwise the dialog stays open. Nothing before this point
// writes to the caller's list, so leaving without OK discards the edits.
bool MenuSetupDialog::CanClose()
{
    if (!StoreItem(current_))
        return false;
    // Starts after the placeholder, so the name row never becomes an item; with count_ 0 the
    // result is an empty list. The new list is complete before the old definitions are freed.
    MenuItemList rebuilt(table_.begin() + 1, table_.begin() + 1 + count_);
    FreeMenuItemDefs(items_);
    items_ = std::move(rebuilt);
    return true;
}
