// The main configuration: the character block (Advanced Options dialog: backup and auto-save
// characters, 16-bit characters, the alphabet and the word separators), the custom colours of
// the colour dialogs, and the shared drawing objects, icons and cursors made at start-up.
// One process-wide record, reached through Settings.MainConfiguration; it owns the
// drawing objects it holds (stock objects excepted).
#pragma once

#include "core/settings/SettingsFields.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class InitFileReader;
class InitFileWriter;

// The backup and auto-save characters of a new or damaged character block.
constexpr char DefaultBackupChar = '~';
constexpr char DefaultAutoSaveChar = '$';

struct MainConfiguration {
    // Character block, section 12.
    Boolean16 DisableSaveCommand = 0;  // Save stays disabled for an unmodified document
    Boolean16 AltBackupChar = 0;       // backup names replace the last character
    Boolean16 AltAutoSaveChar = 0;     // auto-save names replace the last character
    Boolean16 Korean16BitChars = 0;
    Boolean16 ApostropheInWords = 0;
    Boolean16 UseCustomAlphabet = 0;
    // One character each. Never "/" or NUL, which would put the copy in another folder or
    // give it the name of its source.
    std::string BackupChar{DefaultBackupChar};
    std::string AutoSaveChar{DefaultAutoSaveChar};
    std::string Alphabet;  // pairs of an upper-case character and its lower case
    std::string LeftSeparators, LeftSeparatorsExtra;
    std::string RightSeparators, RightSeparatorsExtra;

    // Section 36: the custom colours offered by every colour dialog.
    std::array<std::int32_t, 16> CustomColors{};

    // Shared drawing objects, icons and cursors (made before the initialization file is read).
    HBRUSH LightGrayBrush = 0;  // stock
    HPEN BlackPen = 0;          // stock
    HPEN ShadowPen = 0;         // RGB(96, 96, 96)
    HPEN LightPen = 0;          // RGB(224, 224, 224)
    HICON ProgramIcon = 0;      // "TRN_Icon"
    HICON DocumentIcon = 0;     // "TRN_IconDoc"
    HICON TeXIcon = 0;          // "TRN_IconTeX"
    HBITMAP DefaultButtonBitmap = 0;  // resource 118
    std::array<HCURSOR, 5> Cursors{};  // resource cursors 2..6
};

// Zero-filled, with the safe backup and auto-save characters.
std::unique_ptr<MainConfiguration> NewMainConfiguration();

// Deletes the pens and the bitmap it owns, then the record.
void FreeMainConfiguration(std::unique_ptr<MainConfiguration>& record);

// The character block of a file too old to hold one: everything on that the block's
// defaults switch on, the default alphabet and separators, "~" and "$".
void SetDefaultCharacterBlock(MainConfiguration& configuration);

// The alphabet of the system's case tables: every upper-case character followed by its
// lower case (from 128 up only without 16-bit characters), then the pair 223 223 when
// 16-bit characters are off and 223 is not yet in it.
std::string BuildDefaultAlphabet(bool korean16BitChars);

// Whether the system has double-byte lead characters.
bool SystemHasDoubleByteCharacters();

// A backup or auto-save character is usable: one character, neither "/" nor NUL.
bool IsUsableNameCharacter(const std::string& character);

// Section 36: the sixteen custom colours.
void ReadCustomColorsSection(InitFileReader& reader);
void WriteCustomColorsSection(InitFileWriter& writer);
