/*
 * Runs the four dialogs of the line commands, each started by a function that builds the dialog on
 * the stack, executes it and answers whether it closed with OK. Insert String and Enumerate Lines
 * copy their settings into a packed record of fixed-size fields, which the framework moves to and
 * from the controls through TransferBuffer. Sort Lines and Insert Character read their controls
 * directly when OK is pressed. Sort Lines also lends its label to the shared ProgressLabel while
 * it is open.
 */
#include "dialogs/editing/LineDialogs.h"

#include "core/services/MessageBoxes.h"
#include "core/services/ProgressCount.h"
#include "core/startup/HelpTopics.h"
#include "core/text/StringUtils.h"
#include "dialogs/controls/CharComboBox.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <cstring>
#include <string>

namespace {
constexpr int HelpId = 998;
constexpr int StringSize = 287;  // 286 characters and the terminating zero
constexpr int NumberTextSize = 47;

// The zero fill and the cap at size - 1 keep the field terminated, as std::string::copy writes no
// terminating zero. A text of 300 characters is cut to 286 in a field of 287. The size must be at
// least 1, or size - 1 would wrap.
void CopyField(char* field, std::size_t size, const std::string& text)
{
    std::memset(field, 0, size);
    text.copy(field, std::min(text.size(), size - 1));
}

// The length search stops at the end of the field, so a field filled to its last byte is still
// read within its bounds.
std::string FieldText(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }
}  // namespace

void LineCommandDialog::CmHelp(Message&) { ShowHelpTopic(Handle, helpTopic_); }

const HandlerTable& LineCommandDialog::ClassHandlers()
{
    // Built on the first call and then shared by the dialogs that use it. It names the table of
    // Dialog as its base, so the base's own handlers stay reachable.
    static const HandlerTable table{Dialog::ClassHandlers(),
                                    {On(NotificationKey(HelpId), &LineCommandDialog::CmHelp, "help topic")}};
    return table;
}

// ---- Sort Lines ------------------------------------------------------------------------------

SortLinesDialog::SortLinesDialog(Window* parent, WordList& lines) : LineCommandDialog(parent, SortLinesDialogId, 44), lines_(lines) {}

// Takes the label back only if it is still the one this dialog registered, so a label set by
// someone else in the meantime is left alone.
SortLinesDialog::~SortLinesDialog()
{
    if (ProgressLabel == registered_)
        ProgressLabel = 0;
}

void SortLinesDialog::SetupWindow()
{
    LineCommandDialog::SetupWindow();
    // The label exists only once the base class has set the window up. Its handle is kept so that
    // the destructor can tell whether ProgressLabel is still this one.
    registered_ = GetDlgItem(Handle, 102);
    ProgressLabel = registered_;
    CheckDlgButton(Handle, 103, 1);
    CheckDlgButton(Handle, 104, 0);
    std::string count = std::to_string(lines_.Count()) + " Lines";
    SetDlgItemText(Handle, 101, count.c_str());
}

void SortLinesDialog::Ok(Message&)
{
    HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
    // Button 103 alone decides: anything but a check there means descending. SetupWindow checks
    // it, so ascending is the default.
    lines_.Mode = IsDlgButtonChecked(Handle, 103) ? WordList::Ascending : WordList::Descending;
    // Sort takes the index of the last line, not a count. Fewer than two lines count as sorted
    // without a call, which also keeps Count() - 1 from going below zero for an empty list.
    bool sorted = lines_.Count() < 2 || lines_.Sort(0, lines_.Count() - 1, true);
    SetCursor(previous);
    ReleaseCapture();
    if (!sorted) {
        // Nothing was changed: say so rather than let the command go on as if sorted.
        ShowWarning("There is not enough memory to sort the lines.");
        // Closing with IDCANCEL makes RunSortLinesDialog return false.
        CloseWindow(IDCANCEL);
        return;
    }
    CloseWindow(IDOK);
}

bool RunSortLinesDialog(HWND parent, WordList& lines)
{
    SortLinesDialog dialog(Window::FromHandle(parent), lines);
    return dialog.Execute() == IDOK;
}

// ---- Insert String ---------------------------------------------------------------------------

namespace {
class InsertStringDialog : public LineCommandDialog {
public:
    InsertStringDialog(Window* parent, const InsertStringSettings& settings)
        : LineCommandDialog(parent, InsertStringDialogId, 5)
    {
        // The controls are created in the order of the members of Fields and with the same text
        // size. The record carries no control ids, so order and sizes must be changed in both
        // places together.
        MakeChild<EditControl>(111, StringSize);
        MakeChild<RadioButtonControl>(112);
        MakeChild<RadioButtonControl>(113);
        CopyField(Fields.Text, sizeof Fields.Text, settings.Text);
        Fields.Insert = settings.Insert;
        Fields.Append = settings.Append;
        TransferBuffer = &Fields;
    }
#pragma pack(push, 1)
    // Packing matters because Text has an odd size: Insert lies at offset 287, where normal
    // alignment would move it to 288.
    struct {
        char Text[StringSize];
        WORD Insert;
        WORD Append;
    } Fields{};
#pragma pack(pop)
};
}  // namespace

bool RunInsertStringDialog(HWND parent, InsertStringSettings& settings)
{
    InsertStringDialog dialog(Window::FromHandle(parent), settings);
    if (dialog.Execute() != IDOK)
        return false;
    settings.Text = FieldText(dialog.Fields.Text, sizeof dialog.Fields.Text);
    settings.Insert = dialog.Fields.Insert ? 1 : 0;
    settings.Append = dialog.Fields.Append ? 1 : 0;
    return true;
}

// ---- Enumerate Lines -------------------------------------------------------------------------

EnumerateLinesDialog::EnumerateLinesDialog(Window* parent, EnumerateSettings& settings)
    : LineCommandDialog(parent, EnumerateLinesDialogId, 39), settings_(settings)
{
    // Created in the order of the members of Fields, not of their ids: the two checks, the two
    // texts, then the three numbers.
    MakeChild<CheckBoxControl>(116);
    MakeChild<CheckBoxControl>(117);
    MakeChild<EditControl>(114, StringSize);
    MakeChild<EditControl>(115, StringSize);
    MakeChild<EditControl>(111, NumberTextSize);
    MakeChild<EditControl>(112, NumberTextSize);
    MakeChild<EditControl>(113, NumberTextSize);
    fields_.LeadingZeros = settings.LeadingZeros;
    fields_.AutoLength = settings.AutoLength;
    CopyField(fields_.Before, sizeof fields_.Before, settings.Before);
    CopyField(fields_.After, sizeof fields_.After, settings.After);
    CopyField(fields_.FirstLine, sizeof fields_.FirstLine, std::to_string(settings.FirstLine));
    CopyField(fields_.Increment, sizeof fields_.Increment, std::to_string(settings.Increment));
    CopyField(fields_.Length, sizeof fields_.Length, std::to_string(settings.Length));
    TransferBuffer = &fields_;
}

// Stores every control, then checks the three numbers in order; the first that fails is
// reported and gets the focus, and the dialog stays open with what was stored kept.
void EnumerateLinesDialog::Ok(Message&)
{
    // This override closes the dialog itself without calling Dialog::Ok, so it has to fetch the
    // controls into fields_ first.
    TransferData(TransferDirection::GetData);
    settings_.LeadingZeros = fields_.LeadingZeros ? 1 : 0;
    settings_.AutoLength = fields_.AutoLength ? 1 : 0;
    settings_.Before = FieldText(fields_.Before, sizeof fields_.Before);
    settings_.After = FieldText(fields_.After, sizeof fields_.After);
    struct Check {
        const char* Text;
        LONG Low, High;
        int Id;
        const char* Message;
    };
    const Check checks[3] = {
        {fields_.FirstLine, 1, 999999999, 111,
         "Please Enter the First Line Number in the Range [1..999999999] or Cancel the Input!"},
        {fields_.Increment, 1, 999999, 112, "Please Enter the Increment in the Range [1..999999] or Cancel the Input!"},
        {fields_.Length, 1, 99, 113, "Please Enter the String Length in the Range [1..99] or Cancel the Input!"},
    };
    LONG values[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (!ParseLongInRange(checks[i].Text, checks[i].Low, checks[i].High, values[i])) {
            RunMessageBox(Handle, checks[i].Message, CaptionPlain, MB_OK | MB_ICONEXCLAMATION);
            HWND field = GetDlgItem(Handle, checks[i].Id);
            SetFocus(field);
            // The range is packed into the LPARAM: start 0 in the low word, end 0xFFFF in the high
            // word.
            SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
            return;
        }
    }
    // Written only after all three have passed, so a refused OK leaves the old numbers in place.
    settings_.FirstLine = values[0];
    settings_.Increment = values[1];
    settings_.Length = values[2];
    CloseWindow(IDOK);
}

bool RunEnumerateLinesDialog(HWND parent, EnumerateSettings& settings)
{
    EnumerateLinesDialog dialog(Window::FromHandle(parent), settings);
    return dialog.Execute() == IDOK;
}

// ---- Insert Character ------------------------------------------------------------------------

namespace {
class InsertCharacterDialog : public LineCommandDialog {
public:
    InsertCharacterDialog(Window* parent, WORD code) : LineCommandDialog(parent, InsertCharacterDialogId, 24), Code(code)
    {
        list_ = MakeChild<CharComboBox>(111);
    }
    void SetupWindow() override
    {
        LineCommandDialog::SetupWindow();
        // Rows count from 0 and codes from 1: code 65 selects row 64. Code 0 would give -1, which
        // is no row.
        list_->SetSelIndex(static_cast<int>(Code) - 1);
    }
    WORD Code;

protected:
    // Without a chosen row there is no character: OK then acts as Cancel, so that no code
    // 0 (a NUL in the text) is ever handed on.
    void Ok(Message&) override
    {
        int row = list_->GetSelIndex();
        if (row < 0) {
            CloseWindow(IDCANCEL);
            return;
        }
        // The reverse of SetupWindow: row 0 gives code 1 and row 64 gives code 65.
        Code = static_cast<WORD>(row + 1);
        CloseWindow(IDOK);
    }

private:
    CharComboBox* list_;
};
}  // namespace

bool RunInsertCharacterDialog(HWND parent, WORD& code)
{
    InsertCharacterDialog dialog(Window::FromHandle(parent), code);
    if (dialog.Execute() != IDOK)
        return false;
    code = dialog.Code;
    return true;
}
