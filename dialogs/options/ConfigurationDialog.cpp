/*
 * Edits the configuration through a fixed exchange record, Area, and writes it back only after OK.
 * The constructor fills Area from the settings and the platform flags, and the controls exchange
 * their contents with it. Ok reads the controls back into Area, parses the five number texts into
 * the LONG members and closes the dialog only if all are in range. RunConfigurationDialog then
 * copies flags and numbers to the settings record and the platform flags, and trims the remembered
 * files to the new length.
 */
#include "dialogs/options/ConfigurationDialog.h"

#include "core/text/StringUtils.h"
#include "framework/Controls.h"
#include "platform/PathServices.h"
#include "platform/PlatformFlags.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Window.h"

#include <algorithm>

ConfigurationDialog::ConfigurationDialog(Window* parent, const ConfigurationSettings& settings)
    : OptionDialog(parent, ConfigurationDialogId, 33)
{
    // The children are made in the order of the members of Fields, and each edit gets the size of
    // its member. A control added, removed or moved here needs the same change in Fields, or the
    // later controls would exchange the wrong bytes.
    MakeChild<EditControl>(111, static_cast<int>(sizeof Area.InitFilePath));
    // The order follows the record, not the numbers: 117 is the fifth flag, FileListLengthOn,
    // while 116, the edit for FileMenuLength, comes only with the number fields at the end of the
    // record.
    for (int id : {112, 113, 114, 115, 117, 124, 126, 128, 130, 131})
        MakeChild<CheckBoxControl>(id);
    for (int id : {119, 120, 121})
        MakeChild<RadioButtonControl>(id);
    for (int id : {122, 123})
        MakeChild<CheckBoxControl>(id);
    MakeChild<EditControl>(116, static_cast<int>(sizeof Area.FileMenuLength));
    MakeChild<EditControl>(118, static_cast<int>(sizeof Area.FileListLength));
    MakeChild<EditControl>(125, static_cast<int>(sizeof Area.AutoSaveMinutes));
    MakeChild<EditControl>(127, static_cast<int>(sizeof Area.IdleSaveMinutes));
    MakeChild<EditControl>(129, static_cast<int>(sizeof Area.ExtraYieldLevel));

    CopyToField(Area.InitFilePath, ToLongPathName(settings.InitFilePath));
    Area.OneInstanceOnly = settings.OneInstanceOnly ? 1 : 0;
    Area.BackupSettings = settings.BackupSettings ? 1 : 0;
    Area.SaveSettingsOnExit = settings.SaveSettingsOnExit ? 1 : 0;
    Area.FileMenuLengthOn = settings.FileMenuLengthOn ? 1 : 0;
    Area.FileListLengthOn = settings.FileListLengthOn ? 1 : 0;
    Area.AutoSaveOn = settings.AutoSaveOn ? 1 : 0;
    Area.IdleSaveOn = settings.IdleSaveOn ? 1 : 0;
    Area.ExtraYieldOn = settings.ExtraYieldOn ? 1 : 0;
    Area.Load32BitApi = settings.Load32BitApi ? 1 : 0;
    const PlatformFlags& flags = Platform();
    Area.Use32BitDialogs = flags.Use32BitDialogs;
    Area.CaseDefault = flags.NameCaseDefault;
    Area.CaseUpper = flags.NameCaseUpper;
    Area.CaseLower = flags.NameCaseLower;
    Area.CaseSensitive = flags.NamesCaseSensitive;
    Area.LongFileNames = flags.LongFileNames;
    // Each field holds one character less than its size, so the sizes go with the ranges checked
    // in Ok: FileMenuLength has 2 bytes for 0 to 9, ExtraYieldLevel 3 bytes for 0 to 99.
    NumberToField(Area.FileMenuLength, settings.FileMenuLength);
    NumberToField(Area.FileListLength, settings.FileListLength);
    NumberToField(Area.AutoSaveMinutes, settings.AutoSaveMinutes);
    NumberToField(Area.IdleSaveMinutes, settings.IdleSaveMinutes);
    NumberToField(Area.ExtraYieldLevel, settings.ExtraYieldLevel);
    TransferBuffer = &Area;
}

// The numbers are checked in the order of the form; the first out of its range is reported
// and gets the focus, and the dialog stays open.
void ConfigurationDialog::Ok(Message&)
{
    // The checks below point into Area, so the controls must be read into it first.
    TransferData(TransferDirection::GetData);
    struct Check {
        const char* Text;
        LONG Low, High;
        int Id;
        LONG* Value;
    };
    const Check checks[] = {
        {Area.FileMenuLength, 0, 9, 116, &FileMenuLength},
        {Area.FileListLength, 0, MaxFileListLength, 118, &FileListLength},
        {Area.AutoSaveMinutes, 1, 999, 125, &AutoSaveMinutes},
        {Area.IdleSaveMinutes, 1, 999, 127, &IdleSaveMinutes},
        {Area.ExtraYieldLevel, 0, 99, 129, &ExtraYieldLevel},
    };
    for (const Check& c : checks) {
        // A number is checked even when the check box beside it is off: an auto-save time of 0 is
        // refused whatever AutoSaveOn says. Numbers parsed before a refusal stay in their members,
        // but those are read only after IDOK.
        if (!ParseLongInRange(c.Text, c.Low, c.High, *c.Value)) {
            Refuse(NumericRangeText, c.Id);
            return;
        }
    }
    CloseWindow(IDOK);
}

void TrimFileHistory(ConfigurationSettings& settings, int length)
{
    // The clamp keeps the loop inside the array; a negative length counts as 0 and frees every
    // slot.
    length = std::clamp(length, 0, FileHistorySlots);
    for (int i = length; i < FileHistorySlots; ++i)
        FreeFileHistoryEntry(settings.FileHistory[static_cast<std::size_t>(i)]);
    // The count can only shrink to the length, never grow to it: with length 5, a count of 8
    // becomes 5 and a count of 3 stays 3.
    settings.FileHistoryCount = static_cast<std::int16_t>(std::clamp<int>(settings.FileHistoryCount, 0, length));
}

bool RunConfigurationDialog(HWND parent, ConfigurationSettings& settings)
{
    ConfigurationDialog dialog(Window::FromHandle(parent), settings);
    if (dialog.Execute() != IDOK)
        return false;
    const ConfigurationDialog::Fields& a = dialog.Area;
    settings.OneInstanceOnly = a.OneInstanceOnly ? 1 : 0;
    settings.BackupSettings = a.BackupSettings ? 1 : 0;
    settings.SaveSettingsOnExit = a.SaveSettingsOnExit ? 1 : 0;
    settings.FileMenuLengthOn = a.FileMenuLengthOn ? 1 : 0;
    settings.FileListLengthOn = a.FileListLengthOn ? 1 : 0;
    settings.AutoSaveOn = a.AutoSaveOn ? 1 : 0;
    settings.IdleSaveOn = a.IdleSaveOn ? 1 : 0;
    settings.ExtraYieldOn = a.ExtraYieldOn ? 1 : 0;
    settings.Load32BitApi = a.Load32BitApi ? 1 : 0;
    // The casts lose nothing: the number fields hold at most three characters, so no accepted
    // value exceeds 999.
    settings.FileMenuLength = static_cast<std::int16_t>(dialog.FileMenuLength);
    settings.FileListLength = static_cast<std::int16_t>(dialog.FileListLength);
    settings.AutoSaveMinutes = static_cast<std::int16_t>(dialog.AutoSaveMinutes);
    settings.IdleSaveMinutes = static_cast<std::int16_t>(dialog.IdleSaveMinutes);
    settings.ExtraYieldLevel = static_cast<std::int16_t>(dialog.ExtraYieldLevel);
    // These options live in the platform layer's own flags, reached by reference, and not in the
    // settings record.
    PlatformFlags& flags = Platform();
    flags.Use32BitDialogs = a.Use32BitDialogs != 0;
    flags.NameCaseDefault = a.CaseDefault != 0;
    flags.NameCaseUpper = a.CaseUpper != 0;
    flags.NameCaseLower = a.CaseLower != 0;
    flags.NamesCaseSensitive = a.CaseSensitive != 0;
    flags.LongFileNames = a.LongFileNames != 0;
    // Must follow the assignment of FileListLength above, since the new length decides which
    // entries are freed.
    TrimFileHistory(settings, settings.FileListLength);
    return true;
}
