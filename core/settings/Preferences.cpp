/*
 * Reads and writes the section that holds the general preferences followed by the character block
 * of the main configuration, so both records must exist. Values are matched by position alone, and
 * format tests skip those that older files lack. Files below format 18 have no character block; it
 * is then filled with defaults that also depend on the backup extension just read. Reading ends by
 * rebuilding the character classes from the new state.
 */
#include "core/settings/Preferences.h"

#include "core/text/CharacterClasses.h"
#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"

#include <initializer_list>

std::unique_ptr<Preferences> NewPreferences() { return std::make_unique<Preferences>(); }

std::int32_t GetUndoMemoryLimit(const Preferences& preferences, DWORD documentStatus)
{
    constexpr DWORD readOnlyBit = 2;
    // Only bit 2 counts: status 6 (binary 110) gives the read-only limit, status 5 (binary 101)
    // the ordinary one.
    return (documentStatus & readOnlyBit) ? preferences.ReadonlyUndoBuffer : preferences.UndoBufferSize;
}

namespace {
constexpr const char* UnusableCharacterText =
    "The Backup or Auto-Save Character cannot be \"/\" or empty: the default character is used.";

// A backup or auto-save character from the file, or the default when it cannot be used.
void ReadNameCharacter(InitFileReader& reader, std::string& field, char fallback, bool& refused)
{
    std::string character;
    // A failed read keeps the field's old value and does not count as a refusal; only a character
    // that was read and cannot be used does.
    if (!reader.String(character, 1))
        return;
    if (IsUsableNameCharacter(character)) {
        field = character;
    } else {
        field = fallback;
        // Only ever set here, never cleared, so a refused backup character is still remembered
        // after a good auto-save character.
        refused = true;
    }
}

// Called for format 18 and later only.
void ReadCharacterBlock(InitFileReader& reader, MainConfiguration& configuration)
{
    int f = reader.Format();
    // DisableSaveCommand joined the block one format after the block itself. A format 18 file
    // therefore gets 1, a format 19 file its stored value, and a format 17 file, which goes
    // through SetOldCharacterBlock, gets 0.
    if (f >= 19)
        reader.Boolean(configuration.DisableSaveCommand);
    else
        configuration.DisableSaveCommand = 1;
    reader.Booleans({&configuration.AltBackupChar, &configuration.AltAutoSaveChar, &configuration.Korean16BitChars,
                          &configuration.ApostropheInWords, &configuration.UseCustomAlphabet});
    bool refused = false;
    ReadNameCharacter(reader, configuration.BackupChar, DefaultBackupChar, refused);
    ReadNameCharacter(reader, configuration.AutoSaveChar, DefaultAutoSaveChar, refused);
    // The list holds pointers because the elements of an initializer list are const copies, which
    // could not be read into.
    for (std::string* text : {&configuration.Alphabet, &configuration.LeftSeparators, &configuration.LeftSeparatorsExtra,
                              &configuration.RightSeparators, &configuration.RightSeparatorsExtra})
        reader.String(*text);
    // The warning waits until the whole block is read, so two refused characters give one message,
    // and a failed reader gives none.
    if (refused && !reader.Failed())
        ShowWarning(UnusableCharacterText);
}

// The block of a file too old to hold one.
void SetOldCharacterBlock(MainConfiguration& configuration, Preferences& preferences)
{
    SetDefaultCharacterBlock(configuration);
    // SetDefaultCharacterBlock does not touch this field.
    configuration.DisableSaveCommand = 0;
    // Has to follow the defaults, which clear both Alt flags, and the reading of BackupExtension.
    // With an empty extension it becomes ".bak" and both flags turn on; with a stored one such as
    // ".old" nothing changes here.
    if (preferences.BackupExtension.empty()) {
        preferences.BackupExtension = ".bak";
        configuration.AltBackupChar = 1;
        configuration.AltAutoSaveChar = 1;
    }
}
}

void ReadPreferencesSection(InitFileReader& reader)
{
    if (!Settings.Preferences || !Settings.MainConfiguration)
        return;
    Preferences& p = *Settings.Preferences;
    int f = reader.Format();
    reader.Booleans({&p.BackupFiles, &p.UpdateFiles, &p.Highlighting, &p.OverwriteSelection, &p.MoveAfterPaste,
                          &p.ResetFolderOnOpen, &p.DragAndDrop, &p.FullWidthSelection, &p.CaretToEoln});
    // Format 16 lacks this value and the one tested below, formats 17 to 25 have only this one,
    // and from 26 on both are present. A skipped field keeps its earlier value.
    if (f > 16)
        reader.Boolean(p.HideCursorWhileTyping);
    reader.Boolean(p.MaximizeMainWindow);
    if (f > 25)
        reader.Boolean(p.MaximizeEditWindows);
    reader.Booleans({&p.EnlargeEditWindows, &p.HorizontalScrollBars, &p.VerticalScrollBars,
                          &p.UseCustomDimensions, &p.UseDefaultDimensions, &p.UseDeviceDimensions});
    reader.Number(p.CustomX, -999, 999);
    reader.Number(p.CustomY, -999, 999);
    // Width and height start at 1, unlike the position, which may be negative.
    reader.Number(p.CustomDX, 1, 9999);
    reader.Number(p.CustomDY, 1, 9999);
    reader.Number(p.LeftMargin, 0, 999);
    reader.Booleans({&p.CaretFontHeight, &p.CaretFontWidth, &p.CaretIBar, &p.CaretUnderline, &p.CaretBlock,
                          &p.CaretCustom});
    reader.Number(p.CaretHeightCustom, 0, 99);
    reader.Number(p.CaretWidthCustom, 0, 99);
    reader.Number(p.MinimalMemory, 0, MaxMemoryBudget);
    reader.Number(p.UndoBufferSize, 0, MaxMemoryBudget);
    reader.Number(p.ReadonlyUndoBuffer, 0, MaxMemoryBudget);
    reader.String(p.ErrorSrcFiles, ShortStringLength);
    reader.String(p.BackupExtension, ShortStringLength);
    reader.String(p.ErrorLogFile, ShortStringLength);
    // The test comes after the three strings because SetOldCharacterBlock looks at BackupExtension
    // and may replace it.
    if (f < 18)
        SetOldCharacterBlock(*Settings.MainConfiguration, p);
    else
        ReadCharacterBlock(reader, *Settings.MainConfiguration);
    // Runs after either branch, once the alphabet and separators are final; a return at the top
    // leaves the classes as they were.
    BuildCharClasses();
}

void WritePreferencesSection(InitFileWriter& writer)
{
    if (!Settings.Preferences || !Settings.MainConfiguration)
        return;
    const Preferences& p = *Settings.Preferences;
    const MainConfiguration& m = *Settings.MainConfiguration;
    // Values that the reader takes only from newer formats are written unconditionally, so the
    // output lines up only with a format number of 26 or more.
    for (Boolean16 value : {p.BackupFiles, p.UpdateFiles, p.Highlighting, p.OverwriteSelection, p.MoveAfterPaste,
                            p.ResetFolderOnOpen, p.DragAndDrop, p.FullWidthSelection, p.CaretToEoln,
                            p.HideCursorWhileTyping, p.MaximizeMainWindow, p.MaximizeEditWindows,
                            p.EnlargeEditWindows, p.HorizontalScrollBars, p.VerticalScrollBars,
                            p.UseCustomDimensions, p.UseDefaultDimensions, p.UseDeviceDimensions})
        writer.Boolean(value);
    for (long long value : {p.CustomX, p.CustomY, p.CustomDX, p.CustomDY, p.LeftMargin})
        writer.Number(value);
    for (Boolean16 value : {p.CaretFontHeight, p.CaretFontWidth, p.CaretIBar, p.CaretUnderline, p.CaretBlock,
                            p.CaretCustom})
        writer.Boolean(value);
    // The casts give the list one element type: it mixes 16-bit and 32-bit fields, from which the
    // compiler could not deduce one. The list above holds 16-bit fields only and needs none.
    for (long long value : {static_cast<long long>(p.CaretHeightCustom), static_cast<long long>(p.CaretWidthCustom),
                            static_cast<long long>(p.MinimalMemory), static_cast<long long>(p.UndoBufferSize),
                            static_cast<long long>(p.ReadonlyUndoBuffer)})
        writer.Number(value);
    writer.String(p.ErrorSrcFiles);
    writer.String(p.BackupExtension);
    writer.String(p.ErrorLogFile);
    for (Boolean16 value : {m.DisableSaveCommand, m.AltBackupChar, m.AltAutoSaveChar, m.Korean16BitChars,
                            m.ApostropheInWords, m.UseCustomAlphabet})
        writer.Boolean(value);
    // Pointers spare a copy of each string; the order is the one ReadCharacterBlock expects.
    for (const std::string* text : {&m.BackupChar, &m.AutoSaveChar, &m.Alphabet, &m.LeftSeparators,
                                    &m.LeftSeparatorsExtra, &m.RightSeparators, &m.RightSeparatorsExtra})
        writer.String(*text);
}
