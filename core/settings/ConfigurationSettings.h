// The program's configuration (Configuration dialog; partly Project Setup): the
// initialization file and how it is saved, single instance, the File menu's recent files and
// the list of remembered files, auto-save, the extra yield level, the line limit, the last
// application parameters; sections 21 (one word), 30 and 34.
// One process-wide record, reached through Settings.ConfigurationSettings; it owns the
// remembered-file entries.
#pragma once

#include "core/settings/FileHistoryEntry.h"
#include "core/settings/SettingsFields.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

constexpr int FileHistorySlots = 1000;
constexpr int MaxFileListLength = 999;  // FileListLength never exceeds it
constexpr std::int16_t StandardMaxLineLength = 11111;

class InitFileReader;
class InitFileWriter;

struct ConfigurationSettings {
    std::string InitFilePath;  // the working initialization file
    Boolean16 OneInstanceOnly = 0;  // its stored copy is header line 4
    Boolean16 BackupSettings = 0;
    Boolean16 SaveSettingsOnExit = 0;
    Boolean16 FileMenuLengthOn = 0;
    Boolean16 FileListLengthOn = 0;
    Boolean16 AutoSaveOn = 0;
    Boolean16 IdleSaveOn = 0;
    Boolean16 ExtraYieldOn = 0;
    Boolean16 Load32BitApi = 0;  // stored and shown only
    Boolean16 IncludeReadonlyFiles = 0;
    Boolean16 SaveCaretPosition = 0;
    Boolean16 SaveChildLayout = 0;
    Boolean16 RestoreOpenedDocuments = 0;
    // Remembered files, newest first; the first FileHistoryCount slots may be in use.
    std::array<FileHistoryRef, FileHistorySlots> FileHistory;
    std::int16_t FileHistoryCount = 0;
    std::int16_t FileMenuLength = 0;   // recent files in the File menu, 0..9
    std::int16_t FileListLength = 0;   // the list's limit, 0..999
    std::int16_t AutoSaveMinutes = 1;  // 1..999
    std::int16_t IdleSaveMinutes = 1;  // 1..999
    std::int16_t ExtraYieldLevel = 0;  // 0..99
    std::int16_t MaxLineLength = StandardMaxLineLength;  // always 11,111
    std::string ApplicationParameters;  // the last text of the application-parameters prompt
};

std::unique_ptr<ConfigurationSettings> NewConfigurationSettings();

// The first remembered file whose path is the name (compared exactly); -1 for an empty name
// or when none is.
int FindFileHistoryEntry(const ConfigurationSettings& settings, const std::string& name);

// Frees every remembered-file entry; the count becomes 0.
void ClearFileHistory(ConfigurationSettings& settings);

// Section 21: the platform layer's file-name options and the 32-bit words.
void ReadFileNameOptionsSection(InitFileReader& reader);
void WriteFileNameOptionsSection(InitFileWriter& writer);
// Section 30.
void ReadConfigurationSection(InitFileReader& reader);
void WriteConfigurationSection(InitFileWriter& writer);
// Section 34: the remembered files.
void ReadFileHistorySection(InitFileReader& reader);
void WriteFileHistorySection(InitFileWriter& writer);
