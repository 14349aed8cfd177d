/*
 * Reads and writes the configuration record, the file-name options and the remembered files as
 * sections of the initialization file, and searches and clears the remembered-file list. Values
 * are identified by their position alone, so each read function must take them in the order its
 * write function puts them out. The format number decides which values an older file holds; some
 * of the missing ones are derived from related settings. ReadConfigurationSection has to run
 * before ReadFileHistorySection, because it sets the limit that the list is cut to.
 */
#include "core/settings/ConfigurationSettings.h"

#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/settings/SettingsRecords.h"
#include "platform/PlatformFlags.h"

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <vector>

std::unique_ptr<ConfigurationSettings> NewConfigurationSettings()
{
    return std::make_unique<ConfigurationSettings>();
}

// Scans from slot 0, so the lowest index wins when a path occurs twice. The loop is bounded by
// both the count and the slot number, and a slot without an entry is passed over.
int FindFileHistoryEntry(const ConfigurationSettings& settings, const std::string& name)
{
    if (name.empty())
        return -1;
    // Paths name files exactly on this system, whatever the case option says.
    for (int i = 0; i < settings.FileHistoryCount && i < FileHistorySlots; ++i) {
        const FileHistoryRef& entry = settings.FileHistory[static_cast<std::size_t>(i)];
        if (entry && entry->Path == name)
            return i;
    }
    return -1;
}

// Resets all slots, not just those below the count, so that no entry stays behind beyond it.
void ClearFileHistory(ConfigurationSettings& settings)
{
    for (FileHistoryRef& entry : settings.FileHistory)
        entry.reset();
    settings.FileHistoryCount = 0;
}

namespace {
// One remembered file: its path, then nine numbers on one line.
bool ReadFileHistoryEntry(InitFileReader& reader, FileHistoryEntry& entry)
{
    // The numbers are read as 64-bit values and clamped to their fields, so an oversized one ends
    // at the limit instead of wrapping: a stored width of 40000 becomes 32767. False means the
    // path or the numbers could not be read, and the entry may then be partly filled.
    std::vector<long long> v;
    if (!reader.Path(entry.Path) || !reader.Numbers(v, 9))
        return false;
    auto to32 = [](long long x) {
        return static_cast<std::int32_t>(std::clamp<long long>(x, INT32_MIN, INT32_MAX));
    };
    auto to16 = [](long long x) {
        return static_cast<std::int16_t>(std::clamp<long long>(x, INT16_MIN, INT16_MAX));
    };
    entry.StateFlags = to32(v[0]);
    entry.CaretA = to32(v[1]);
    entry.CaretB = to32(v[2]);
    entry.ScrollY = to32(v[3]);
    entry.ScrollX = to32(v[4]);
    entry.Left = to16(v[5]);
    entry.Top = to16(v[6]);
    entry.Width = to16(v[7]);
    entry.Height = to16(v[8]);
    return true;
}
}

// The first five flags are in every format; the dialog flag needs format 5 or later and the API
// word format 7 or later. The options are applied only after all of them have been read.
void ReadFileNameOptionsSection(InitFileReader& reader)
{
    PlatformFlags& flags = Platform();
    reader.Boolean(flags.NameCaseDefault);
    reader.Boolean(flags.NameCaseUpper);
    reader.Boolean(flags.NameCaseLower);
    reader.Boolean(flags.NamesCaseSensitive);
    reader.Boolean(flags.LongFileNames);
    if (reader.Format() > 4)
        reader.Boolean(flags.Use32BitDialogs);
    if (reader.Format() > 6 && Settings.ConfigurationSettings)
        reader.Boolean(Settings.ConfigurationSettings->Load32BitApi);
    ApplyFileNameOptions();
}

void WriteFileNameOptionsSection(InitFileWriter& writer)
{
    const PlatformFlags& flags = Platform();
    for (bool flag : {flags.NameCaseDefault, flags.NameCaseUpper, flags.NameCaseLower, flags.NamesCaseSensitive,
                      flags.LongFileNames, flags.Use32BitDialogs})
        writer.Boolean(flag ? 1 : 0);
    // Without a configuration record a 0 is written in its place, so the section keeps its seven
    // values.
    writer.Boolean(Settings.ConfigurationSettings ? Settings.ConfigurationSettings->Load32BitApi : 0);
}

void ReadConfigurationSection(InitFileReader& reader)
{
    if (!Settings.ConfigurationSettings)
        return;
    ConfigurationSettings& c = *Settings.ConfigurationSettings;
    int f = reader.Format();
    reader.Booleans({&c.OneInstanceOnly, &c.BackupSettings, &c.SaveSettingsOnExit, &c.FileMenuLengthOn});
    // Formats up to 14 have one switch for both lengths, so the list's switch takes the menu's
    // value.
    if (f > 14)
        reader.Boolean(c.FileListLengthOn);
    else
        c.FileListLengthOn = c.FileMenuLengthOn;
    reader.Boolean(c.IncludeReadonlyFiles);
    // Formats before 16 hold three more values here. They are read and thrown away so that the
    // reads after them meet the right lines.
    if (f < 16) {
        Boolean16 dropped = 0;
        reader.Booleans({&dropped, &dropped, &dropped});
    }
    reader.Booleans({&c.SaveCaretPosition, &c.RestoreOpenedDocuments});
    // Formats before 14 have no value of their own for the window layout; it follows the caret
    // setting.
    if (f >= 14)
        reader.Boolean(c.SaveChildLayout);
    else
        c.SaveChildLayout = c.SaveCaretPosition;
    reader.Boolean(c.AutoSaveOn);
    if (f > 12)
        reader.Boolean(c.IdleSaveOn);
    if (f > 4) {
        reader.Boolean(c.ExtraYieldOn);
        reader.Number(c.ExtraYieldLevel, 0, 99);
    }
    reader.Number(c.AutoSaveMinutes, 1, 999);
    // Formats before 13 store one interval for both kinds of saving and a menu length that is one
    // lower than the field: a stored 3 becomes 4, and a stored 9 becomes 10 and is clamped to 9.
    // They hold no list length, so 99 is set. If the menu length cannot be read, the field keeps
    // its value.
    if (f < 13) {
        c.IdleSaveMinutes = c.AutoSaveMinutes;
        long long menuLength = 0;
        if (reader.Number(menuLength))
            c.FileMenuLength = static_cast<std::int16_t>(std::clamp<long long>(menuLength + 1, 0, 9));
        c.FileListLength = 99;
    } else {
        reader.Number(c.IdleSaveMinutes, 1, 999);
        reader.Number(c.FileMenuLength, 0, 9);
        reader.Number(c.FileListLength, 0, MaxFileListLength);
    }
    // The stored limit must still be read, or the string after it would be taken from the wrong
    // line.
    std::int16_t storedLimit = 0;
    reader.Number(storedLimit);
    c.MaxLineLength = StandardMaxLineLength;  // whatever was stored
    reader.String(c.ApplicationParameters);
}

void WriteConfigurationSection(InitFileWriter& writer)
{
    if (!Settings.ConfigurationSettings)
        return;
    const ConfigurationSettings& c = *Settings.ConfigurationSettings;
    // These twelve switches and the six numbers below are in the order in which
    // ReadConfigurationSection reads the newest format. A new value needs its place in both
    // functions and a format check in the reader.
    for (Boolean16 value : {c.OneInstanceOnly, c.BackupSettings, c.SaveSettingsOnExit, c.FileMenuLengthOn,
                            c.FileListLengthOn, c.IncludeReadonlyFiles, c.SaveCaretPosition,
                            c.RestoreOpenedDocuments, c.SaveChildLayout, c.AutoSaveOn, c.IdleSaveOn,
                            c.ExtraYieldOn})
        writer.Boolean(value);
    for (long long value : {c.ExtraYieldLevel, c.AutoSaveMinutes, c.IdleSaveMinutes, c.FileMenuLength,
                            c.FileListLength, c.MaxLineLength})
        writer.Number(value);
    writer.String(c.ApplicationParameters);
}

// Adds the entries behind those already in the list, in file order. Formats up to 12 return before
// anything is read. A damaged entry ends the reading, and the entries stored before it stay.
void ReadFileHistorySection(InitFileReader& reader)
{
    if (!Settings.ConfigurationSettings || reader.Format() <= 12)
        return;
    ConfigurationSettings& c = *Settings.ConfigurationSettings;
    // The limit is at most 999, which keeps the index below the 1000 slots.
    int limit = std::clamp<int>(c.FileListLength, 0, MaxFileListLength);
    // Every entry is read; those past the list's limit are dropped.
    while (!reader.NextLineIsEmpty()) {
        FileHistoryEntry entry;
        if (!ReadFileHistoryEntry(reader, entry))
            return;
        if (c.FileHistoryCount < limit && !entry.Path.empty())
            c.FileHistory[static_cast<std::size_t>(c.FileHistoryCount++)] = std::make_unique<FileHistoryEntry>(entry);
    }
}

void WriteFileHistorySection(InitFileWriter& writer)
{
    if (!Settings.ConfigurationSettings)
        return;
    const ConfigurationSettings& c = *Settings.ConfigurationSettings;
    for (int i = 0; i < c.FileHistoryCount && i < FileHistorySlots; ++i) {
        const FileHistoryRef& entry = c.FileHistory[static_cast<std::size_t>(i)];
        // An entry without a path is left out, since an empty line ends the list when it is read
        // back.
        if (!entry || entry->Path.empty())
            continue;
        writer.String(entry->Path);
        writer.Numbers({entry->StateFlags, entry->CaretA, entry->CaretB, entry->ScrollY, entry->ScrollX, entry->Left,
                        entry->Top, entry->Width, entry->Height});
    }
}
