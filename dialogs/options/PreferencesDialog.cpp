/*
 * Runs two option dialogs over the program's settings. PreferencesDialog edits a private copy of a
 * Preferences record: the constructor turns it into texts and check words in Area, TransferData
 * moves Area to and from the controls, and Ok parses Area back into Copy, which the run function
 * hands to the caller after IDOK. The Advanced Options dialog fills its own Area from the global
 * main configuration, and its run function writes that back. In both, the controls are created in
 * the order of the Area members, so the two orders have to change together.
 */
#include "dialogs/options/PreferencesDialog.h"

#include "core/services/PrivateMessages.h"
#include "core/settings/MainConfiguration.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/CharacterClasses.h"
#include "core/text/StringUtils.h"
#include "framework/Controls.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Window.h"

#include <array>

namespace {
constexpr int ApplyActualId = 145, ApplyCustomId = 146, AdvancedId = 147;
constexpr int ResetAlphabetId = 124;

// The record's option and layout words in the dialog's order.
std::array<Boolean16*, 15> OptionWords(Preferences& p)
{
    // Position ties three lists together: entry i here, Area.Options[i] and the i-th check box id
    // in the constructor. Entry 3, for example, is ResetFolderOnOpen, which belongs to control
    // 120. The pointers lead into p, so they are good only while that record lives.
    return {&p.BackupFiles,        &p.UpdateFiles,        &p.Highlighting,        &p.ResetFolderOnOpen,
            &p.OverwriteSelection, &p.MoveAfterPaste,     &p.DragAndDrop,         &p.FullWidthSelection,
            &p.CaretToEoln,        &p.HideCursorWhileTyping, &p.MaximizeMainWindow, &p.MaximizeEditWindows,
            &p.EnlargeEditWindows, &p.HorizontalScrollBars, &p.VerticalScrollBars};
}
std::array<Boolean16*, 3> DimensionWords(Preferences& p)
{
    // Paired by position in the same way with the radio buttons 130, 131 and 132.
    return {&p.UseCustomDimensions, &p.UseDefaultDimensions, &p.UseDeviceDimensions};
}
}  // namespace

// Works on its own copy of the record, so leaving without OK needs no undoing. The owner is kept
// as a plain handle for the frame messages and may be null.
PreferencesDialog::PreferencesDialog(Window* parent, HWND owner, const Preferences& preferences)
    : OptionDialog(parent, PreferencesDialogId, 34), Copy(preferences), owner_(owner)
{
    struct Text {
        int Id;
        std::size_t Size;
    };
    // The rows follow the members of Fields, not the ids: 133, 135, 134, 136 are X, Y, DX, DY.
    // Each size is taken from its member, so a longer field reaches the control without a change
    // here.
    const Text texts[] = {{142, sizeof Area.MinimalMemory}, {143, sizeof Area.UndoBufferSize},
                          {144, sizeof Area.ReadonlyUndoBuffer}, {129, sizeof Area.LeftMargin},
                          {133, sizeof Area.CustomX},        {135, sizeof Area.CustomY},
                          {134, sizeof Area.CustomDX},       {136, sizeof Area.CustomDY},
                          {137, sizeof Area.CurrentX},       {139, sizeof Area.CurrentY},
                          {138, sizeof Area.CurrentDX},      {140, sizeof Area.CurrentDY},
                          {121, sizeof Area.BackupExtension}, {123, sizeof Area.ErrorSrcFiles},
                          {122, sizeof Area.ErrorLogFile},   {141, sizeof Area.WindowTitle}};
    for (const Text& t : texts)
        MakeChild<EditControl>(t.Id, static_cast<int>(t.Size));
    // 120 stands fourth because OptionWords has its setting there; sorting the ids would shift
    // seven boxes to other settings.
    for (int id : {111, 112, 113, 120, 114, 115, 116, 117, 118, 119, 124, 125, 126, 127, 128})
        MakeChild<CheckBoxControl>(id);
    for (int id : {130, 131, 132})
        MakeChild<RadioButtonControl>(id);

    NumberToField(Area.MinimalMemory, Copy.MinimalMemory);
    NumberToField(Area.UndoBufferSize, Copy.UndoBufferSize);
    NumberToField(Area.ReadonlyUndoBuffer, Copy.ReadonlyUndoBuffer);
    NumberToField(Area.LeftMargin, Copy.LeftMargin);
    NumberToField(Area.CustomX, Copy.CustomX);
    NumberToField(Area.CustomY, Copy.CustomY);
    NumberToField(Area.CustomDX, Copy.CustomDX);
    NumberToField(Area.CustomDY, Copy.CustomDY);
    NumberToField(Area.CurrentX, Copy.CurrentX);
    NumberToField(Area.CurrentY, Copy.CurrentY);
    NumberToField(Area.CurrentDX, Copy.CurrentDX);
    NumberToField(Area.CurrentDY, Copy.CurrentDY);
    CopyToField(Area.BackupExtension, Copy.BackupExtension);
    CopyToField(Area.ErrorSrcFiles, Copy.ErrorSrcFiles);
    CopyToField(Area.ErrorLogFile, Copy.ErrorLogFile);
    CopyToField(Area.WindowTitle, Copy.WindowTitle);
    auto options = OptionWords(Copy);
    // Whatever nonzero value a word holds, the field gets 1, the checked state; to Windows a 2
    // would mean the indeterminate state.
    for (std::size_t i = 0; i < options.size(); ++i)
        Area.Options[i] = *options[i] ? 1 : 0;
    auto dimensions = DimensionWords(Copy);
    for (std::size_t i = 0; i < dimensions.size(); ++i)
        Area.Dimensions[i] = *dimensions[i] ? 1 : 0;
    // Area is a member, so the address holds for the dialog's whole life. Its texts take 711
    // bytes, an odd number; without the packing a gap byte would come before Options.
    TransferBuffer = &Area;
}

const HandlerTable& PreferencesDialog::ClassHandlers()
{
    // Built at the first call and then shared by the dialogs of this class. The base class's table
    // goes in with it, so its handlers are not repeated here.
    static const HandlerTable table{
        OptionDialog::ClassHandlers(),
        {
            On(NotificationKey(ApplyActualId), &PreferencesDialog::CmApplyActual, "current size into the custom size"),
            On(NotificationKey(ApplyCustomId), &PreferencesDialog::CmApplyCustom, "the frame moved and sized at once"),
            On(NotificationKey(AdvancedId), &PreferencesDialog::CmAdvanced, "Advanced Options dialog"),
        }};
    return table;
}

// Parses the custom fields as they stand in Area, so the caller has to fetch the controls first.
// Zero can mean success because none of the four ids is 0. On failure the entries before the bad
// one are already written, so values is of use only after a 0.
int PreferencesDialog::CheckCustomWindow(std::int16_t values[4])
{
    struct Check {
        const char* Text;
        LONG Low, High;
        int Id;
    };
    // A position may be negative, but a size has to be at least 1. With limits of 999 and 9999 the
    // narrowing to 16 bits below loses nothing.
    const Check checks[4] = {{Area.CustomX, -999, 999, 133},
                             {Area.CustomY, -999, 999, 135},
                             {Area.CustomDX, 1, 9999, 134},
                             {Area.CustomDY, 1, 9999, 136}};
    for (int i = 0; i < 4; ++i) {
        LONG v = 0;
        if (!ParseLongInRange(checks[i].Text, checks[i].Low, checks[i].High, v))
            return checks[i].Id;
        values[i] = static_cast<std::int16_t>(v);
    }
    return 0;
}

// Every number is checked; the first out of its range is reported and gets the focus, and
// the dialog stays open with the record untouched.
void PreferencesDialog::Ok(Message&)
{
    // The checks read Area, which has the controls' present texts only after this transfer.
    TransferData(TransferDirection::GetData);
    struct Check {
        const char* Text;
        LONG Low, High;
        int Id;
    };
    const Check checks[] = {{Area.MinimalMemory, 0, MaxMemoryBudget, 142},
                            {Area.UndoBufferSize, 0, MaxMemoryBudget, 143},
                            {Area.ReadonlyUndoBuffer, 0, MaxMemoryBudget, 144},
                            {Area.LeftMargin, 0, 999, 129}};
    LONG values[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!ParseLongInRange(checks[i].Text, checks[i].Low, checks[i].High, values[i])) {
            Refuse(NumericRangeText, checks[i].Id);
            return;
        }
    }
    std::int16_t custom[4] = {};
    // Still ahead of the first write to Copy, so a bad custom size cannot leave the memory numbers
    // stored without the rest.
    if (int bad = CheckCustomWindow(custom)) {
        Refuse(NumericRangeText, bad);
        return;
    }
    Copy.MinimalMemory = values[0];
    Copy.UndoBufferSize = values[1];
    Copy.ReadonlyUndoBuffer = values[2];
    Copy.LeftMargin = static_cast<std::int16_t>(values[3]);
    Copy.CustomX = custom[0];
    Copy.CustomY = custom[1];
    Copy.CustomDX = custom[2];
    Copy.CustomDY = custom[3];
    // The four texts are stored as typed, with no test of their own.
    Copy.BackupExtension = FieldText(Area.BackupExtension);
    Copy.ErrorSrcFiles = FieldText(Area.ErrorSrcFiles);
    Copy.ErrorLogFile = FieldText(Area.ErrorLogFile);
    Copy.WindowTitle = FieldText(Area.WindowTitle);
    auto options = OptionWords(Copy);
    for (std::size_t i = 0; i < options.size(); ++i)
        *options[i] = Area.Options[i] ? 1 : 0;
    auto dimensions = DimensionWords(Copy);
    for (std::size_t i = 0; i < dimensions.size(); ++i)
        *dimensions[i] = Area.Dimensions[i] ? 1 : 0;
    CloseWindow(IDOK);
}

void PreferencesDialog::CmApplyActual(Message&)
{
    // Fetched first so that edits in the other fields survive the SetData at the end, which writes
    // Area back to the controls.
    TransferData(TransferDirection::GetData);
    // Copied as text without a range check; that comes with OK or with the button for the opposite
    // direction.
    CopyToField(Area.CustomX, FieldText(Area.CurrentX));
    CopyToField(Area.CustomY, FieldText(Area.CurrentY));
    CopyToField(Area.CustomDX, FieldText(Area.CurrentDX));
    CopyToField(Area.CustomDY, FieldText(Area.CurrentDY));
    TransferData(TransferDirection::SetData);
}

// Puts the custom numbers into the current fields and sends them to the owner. Nothing is sent
// unless all four are in range.
void PreferencesDialog::CmApplyCustom(Message&)
{
    TransferData(TransferDirection::GetData);
    std::int16_t v[4] = {};
    if (int bad = CheckCustomWindow(v)) {
        Refuse(NumericRangeText, bad);
        return;
    }
    NumberToField(Area.CurrentX, v[0]);
    NumberToField(Area.CurrentY, v[1]);
    NumberToField(Area.CurrentDX, v[2]);
    NumberToField(Area.CurrentDY, v[3]);
    if (owner_) {
        // The cast through WORD keeps a negative coordinate in 16 bits: -5 travels as 0xFFFB,
        // without its sign spread over the rest of WPARAM. SendMessage returns only after the
        // owner has handled the message, so the move is dealt with before the size is sent.
        SendMessage(owner_, UM_MOVE_FRAME, static_cast<WPARAM>(static_cast<WORD>(v[0])),
                    MAKELPARAM(static_cast<WORD>(v[1]), 0));
        SendMessage(owner_, UM_SIZE_FRAME, static_cast<WPARAM>(static_cast<WORD>(v[2])),
                    MAKELPARAM(static_cast<WORD>(v[3]), 0));
    }
    // Whatever happened to the activation while the owner handled the messages, the dialog becomes
    // active again with the focus on the pressed button.
    SetActiveWindow(Handle);
    SetFocus(GetDlgItem(Handle, ApplyCustomId));
    TransferData(TransferDirection::SetData);
}

// The result is not needed: that dialog stores into the main configuration itself and does not
// touch Copy.
void PreferencesDialog::CmAdvanced(Message&) { RunAdvancedOptionsDialog(Handle); }

bool RunPreferencesDialog(HWND parent, Preferences& preferences)
{
    PreferencesDialog dialog(Window::FromHandle(parent), parent, preferences);
    if (dialog.Execute() != IDOK)
        return false;
    preferences = dialog.Copy;
    return true;
}

// ---- Advanced Options ------------------------------------------------------------------------

namespace {
constexpr char UnusableCharacterText[] = "The Backup and Auto-Save Characters cannot be \"/\" or empty!";

// Reads the configuration only in the constructor. The write-back is left to
// RunAdvancedOptionsDialog, so the class itself changes no setting.
class AdvancedOptionsDialog : public OptionDialog {
public:
    explicit AdvancedOptionsDialog(Window* parent, const MainConfiguration& c)
        : OptionDialog(parent, AdvancedOptionsDialogId, 41)
    {
        // The i-th id belongs to Checks[i]; 116 is thus Korean16BitChars, the box that
        // CmResetAlphabet asks.
        for (int id : {111, 112, 113, 116, 117, 118})
            MakeChild<CheckBoxControl>(id);
        MakeChild<EditControl>(114, static_cast<int>(sizeof Area.BackupChar));
        MakeChild<EditControl>(115, static_cast<int>(sizeof Area.AutoSaveChar));
        // Alphabet, control 123, comes first as it does in Area. One sizeof serves all five
        // because each array has 287 characters; an array of another length would need its own
        // size here.
        for (int id : {123, 119, 120, 121, 122})
            MakeChild<EditControl>(id, static_cast<int>(sizeof Area.Alphabet));
        Area.Checks[0] = c.DisableSaveCommand ? 1 : 0;
        Area.Checks[1] = c.AltBackupChar ? 1 : 0;
        Area.Checks[2] = c.AltAutoSaveChar ? 1 : 0;
        Area.Checks[3] = c.Korean16BitChars ? 1 : 0;
        Area.Checks[4] = c.ApostropheInWords ? 1 : 0;
        Area.Checks[5] = c.UseCustomAlphabet ? 1 : 0;
        CopyToField(Area.BackupChar, c.BackupChar);
        CopyToField(Area.AutoSaveChar, c.AutoSaveChar);
        CopyToField(Area.Alphabet, c.Alphabet);
        CopyToField(Area.LeftSeparators, c.LeftSeparators);
        CopyToField(Area.LeftSeparatorsExtra, c.LeftSeparatorsExtra);
        CopyToField(Area.RightSeparators, c.RightSeparators);
        CopyToField(Area.RightSeparatorsExtra, c.RightSeparatorsExtra);
        TransferBuffer = &Area;
    }

#pragma pack(push, 1)
    struct {
        WORD Checks[6];
        // Room for one character and its terminator each.
        char BackupChar[2], AutoSaveChar[2];
        char Alphabet[287], LeftSeparators[287], LeftSeparatorsExtra[287], RightSeparators[287],
            RightSeparatorsExtra[287];
    } Area{};
#pragma pack(pop)

    static const HandlerTable& ClassHandlers()
    {
        static const HandlerTable table{
            OptionDialog::ClassHandlers(),
            {On(NotificationKey(ResetAlphabetId), &AdvancedOptionsDialog::CmResetAlphabet, "the default alphabet")}};
        return table;
    }
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    // A backup or auto-save character that would name the copy in another folder, or give it
    // its source's name, is refused with the focus on it.
    void Ok(Message&) override
    {
        TransferData(TransferDirection::GetData);
        if (!IsUsableNameCharacter(FieldText(Area.BackupChar))) {
            Refuse(UnusableCharacterText, 114);
            return;
        }
        if (!IsUsableNameCharacter(FieldText(Area.AutoSaveChar))) {
            Refuse(UnusableCharacterText, 115);
            return;
        }
        CloseWindow(IDOK);
    }

private:
    // The alphabet for the 16-bit setting the dialog shows now; stored only by OK.
    void CmResetAlphabet(Message&)
    {
        // Asked from the control, since Area.Checks[3] has only the state of the last transfer.
        bool korean = IsDlgButtonChecked(Handle, 116) != 0;
        // At most 286 characters go in, which leaves the last of the 287 bytes for the terminator.
        // Only the control changes; Area gets the text with the next GetData.
        SetDlgItemText(Handle, 123, BuildDefaultAlphabet(korean).substr(0, sizeof Area.Alphabet - 1).c_str());
    }
};
}  // namespace

bool RunAdvancedOptionsDialog(HWND parent)
{
    // False thus stands for an absent configuration as well as for a dialog that was not
    // confirmed.
    if (!Settings.MainConfiguration)
        return false;
    MainConfiguration& c = *Settings.MainConfiguration;
    AdvancedOptionsDialog dialog(Window::FromHandle(parent), c);
    if (dialog.Execute() != IDOK)
        return false;
    // Area still holds what Ok fetched from the controls before closing.
    const auto& a = dialog.Area;
    c.DisableSaveCommand = a.Checks[0] ? 1 : 0;
    c.AltBackupChar = a.Checks[1] ? 1 : 0;
    c.AltAutoSaveChar = a.Checks[2] ? 1 : 0;
    c.Korean16BitChars = a.Checks[3] ? 1 : 0;
    c.ApostropheInWords = a.Checks[4] ? 1 : 0;
    c.UseCustomAlphabet = a.Checks[5] ? 1 : 0;
    c.BackupChar = FieldText(a.BackupChar);
    c.AutoSaveChar = FieldText(a.AutoSaveChar);
    c.Alphabet = FieldText(a.Alphabet);
    c.LeftSeparators = FieldText(a.LeftSeparators);
    c.LeftSeparatorsExtra = FieldText(a.LeftSeparatorsExtra);
    c.RightSeparators = FieldText(a.RightSeparators);
    c.RightSeparatorsExtra = FieldText(a.RightSeparatorsExtra);
    // Comes last because it works from the configuration, which must have its new values by then.
    BuildCharClasses(c);
    return true;
}
