/*
 * Builds, fills and frees the main configuration record and stores its custom colours. The default
 * character block is computed from the running system: a probe for double-byte characters decides
 * how far the alphabet scan goes, and the alphabet comes from the system's case tables. Freeing
 * deletes the owned drawing objects before the record, because plain handles are not released with
 * it.
 */
#include "core/settings/MainConfiguration.h"

#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/settings/SettingsRecords.h"

#include "winapi/gdi/Gdi.h"
#include "winapi/base/Text.h"

namespace {
// Grave accent, tilde, ( ) [ ] { } < > \ | " / + - * = & ^ % $ # @ _ ; , . ? ! : '
constexpr const char* DefaultSeparators = "`~()[]{}<>\\|\"/+-*=&^%$#@_;,.?!:'";

// Takes the field by reference and zeroes it, so a second call on the same field does nothing.
void DeleteOwnedObject(HGDIOBJ& object)
{
    if (object != 0)
        DeleteObject(object);
    object = 0;
}
}

std::unique_ptr<MainConfiguration> NewMainConfiguration() { return std::make_unique<MainConfiguration>(); }

void FreeMainConfiguration(std::unique_ptr<MainConfiguration>& record)
{
    if (!record)
        return;
    DeleteOwnedObject(record->ShadowPen);
    DeleteOwnedObject(record->LightPen);
    DeleteOwnedObject(record->DefaultButtonBitmap);
    record.reset();
}

std::string BuildDefaultAlphabet(bool korean16BitChars)
{
    std::string alphabet;
    // The counter is an int because a char could not reach the end value 256. Code 65, "A",
    // appends "Aa"; codes that are not upper case append nothing.
    for (int code = 0; code < 256; ++code) {
        // With 16-bit characters, bytes from 128 up can be halves of a character, so their case as
        // single bytes means nothing.
        if (korean16BitChars && code >= 128)
            break;
        char c = static_cast<char>(code);
        if (!IsCharUpper(c))
            continue;
        alphabet += c;
        alphabet += AnsiLower(c);
    }
    // The scan adds 223 only as part of an upper-case pair; otherwise it is appended as its own
    // partner, which keeps the string in pairs.
    if (!korean16BitChars && alphabet.find('\xDF') == std::string::npos)
        alphabet += "\xDF\xDF";
    return alphabet;
}

bool SystemHasDoubleByteCharacters()
{
    // 0x81 is a lead byte in the double-byte code pages. There AnsiNext steps over both bytes and
    // returns pair + 2; elsewhere it returns pair + 1.
    const char pair[] = "\x81\x40";
    return AnsiNext(pair) == pair + 2;
}

// Leaves DisableSaveCommand alone, so the caller has to set it. Korean16BitChars is set before the
// alphabet is built from it.
void SetDefaultCharacterBlock(MainConfiguration& configuration)
{
    configuration.AltBackupChar = 0;
    configuration.AltAutoSaveChar = 0;
    configuration.Korean16BitChars = SystemHasDoubleByteCharacters() ? 1 : 0;
    configuration.ApostropheInWords = 1;
    configuration.UseCustomAlphabet = 1;
    // The one-character fields are assigned characters, not one-character literals, which
    // GCC 12 takes for overlapping copies (a false -Wrestrict warning).
    configuration.BackupChar = DefaultBackupChar;
    configuration.AutoSaveChar = DefaultAutoSaveChar;
    configuration.Alphabet = BuildDefaultAlphabet(configuration.Korean16BitChars != 0);
    configuration.LeftSeparators = DefaultSeparators;
    configuration.LeftSeparatorsExtra = '\\';
    configuration.RightSeparators = DefaultSeparators;
    configuration.RightSeparatorsExtra = ' ';
}

bool IsUsableNameCharacter(const std::string& character)
{
    // A std::string can hold NUL as its single character, so the size test alone does not exclude
    // it.
    return character.size() == 1 && character[0] != '/' && character[0] != '\0';
}

void ReadCustomColorsSection(InitFileReader& reader)
{
    if (!Settings.MainConfiguration)
        return;
    for (std::int32_t& color : Settings.MainConfiguration->CustomColors) {
        // Read into a local, so a failed read leaves the old colour in place; a negative value
        // becomes 0, which is black.
        std::int32_t read = 0;
        if (reader.Color(read))
            color = read < 0 ? 0 : read;
    }
}

void WriteCustomColorsSection(InitFileWriter& writer)
{
    if (!Settings.MainConfiguration)
        return;
    for (std::int32_t color : Settings.MainConfiguration->CustomColors)
        writer.Number(color);
}
