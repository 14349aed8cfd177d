// The Configuration dialog (template 2023): how the initialization file is kept, single
// instance, the lengths of the File menu and of the remembered-file list, auto-save and idle
// save, the extra yield level, and the file-name options of the platform layer. OK stores
// only what the dialog edits: the remembered files themselves stay the record's own (the
// modal loop may open and close documents, which changes them), except that a shortened list
// loses the entries beyond its new length.
#pragma once

#include "core/settings/ConfigurationSettings.h"
#include "dialogs/options/OptionDialog.h"

constexpr int ConfigurationDialogId = 2023;

// True when confirmed; the record and the platform's file-name flags change only then.
bool RunConfigurationDialog(HWND parent, ConfigurationSettings& settings);

// Frees every remembered file from index `length` on; the count follows a shorter length.
void TrimFileHistory(ConfigurationSettings& settings, int length);

class ConfigurationDialog : public OptionDialog {
public:
    ConfigurationDialog(Window* parent, const ConfigurationSettings& settings);

#pragma pack(push, 1)
    struct Fields {
        char InitFilePath[287];
        WORD OneInstanceOnly, BackupSettings, SaveSettingsOnExit, FileMenuLengthOn, FileListLengthOn, AutoSaveOn,
            IdleSaveOn, ExtraYieldOn, Use32BitDialogs, Load32BitApi, CaseDefault, CaseUpper, CaseLower, CaseSensitive,
            LongFileNames;
        char FileMenuLength[2];
        char FileListLength[4];
        char AutoSaveMinutes[4];
        char IdleSaveMinutes[4];
        char ExtraYieldLevel[3];
    };
#pragma pack(pop)
    Fields Area{};
    // The five numbers, valid once OK was accepted.
    LONG FileMenuLength = 0, FileListLength = 0, AutoSaveMinutes = 0, IdleSaveMinutes = 0, ExtraYieldLevel = 0;

protected:
    void Ok(Message& msg) override;
};
