/*
 * Reads and writes how errors are recognised in a LaTeX log, and tells whether an error type is
 * enabled. The sign of a pattern's type carries that state, so the patterns of a disabled type
 * survive saving and loading. Reading replaces the old patterns, and an empty line ends the list.
 */
#include "core/settings/LaTeXErrorSettings.h"

#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/settings/SettingsRecords.h"

std::unique_ptr<LaTeXErrorSettings> NewLaTeXErrorSettings() { return std::make_unique<LaTeXErrorSettings>(); }

void FreeErrorPatterns(std::vector<ErrorPattern>& patterns) { patterns.clear(); }

bool ErrorTypeEnabled(const LaTeXErrorSettings& settings, int type)
{
    // Compares with the sign: a pattern stored as -2 does not enable type 2.
    for (const ErrorPattern& pattern : settings.ErrorPatterns)
        if (pattern.Type == type)
            return true;
    return false;
}

void ReadLaTeXErrorSection(InitFileReader& reader)
{
    if (!Settings.LaTeXErrorSettings)
        return;
    LaTeXErrorSettings& s = *Settings.LaTeXErrorSettings;
    // The escape character, one blank and the delay.
    std::string line;
    long long delay = 0;
    std::size_t next = 0;
    // The first character is taken as it is, even when it is a digit or a blank, and the number is
    // parsed from the second on. "! 250" gives the character '!' and a delay of 250. A line
    // without a number marks the read as failed and leaves the record unchanged.
    if (!reader.ReadLine(line) || line.empty() || !ParseInitNumber(line.data() + 1, line.size() - 1, next, delay)) {
        reader.Fail();
        return;
    }
    s.EscChar = line[0];
    // Clamped before the cast to 16 bits: 12000 becomes 9999 and -5 becomes 0.
    s.EscDelay = static_cast<std::int16_t>(delay < 0 ? 0 : delay > 9999 ? 9999 : delay);
    reader.Boolean(s.CppStyle);
    if (reader.Format() > 27)
        reader.Boolean(s.QuickMode);
    reader.String(s.CppStyleAfter, CppStyleAfterLength);
    FreeErrorPatterns(s.ErrorPatterns);
    std::int16_t type = 0;
    while (!reader.NextLineIsEmpty() && reader.Number(type)) {
        ErrorPattern pattern;
        pattern.Type = type;
        // The text is read before the type is checked, so that a dropped pattern does not shift
        // the pairs after it.
        reader.StringOrNone(pattern.Text, ListEntryLength);
        // Only the four types exist; another number names none of them.
        if (type != 0 && type >= -4 && type <= 4)
            s.ErrorPatterns.push_back(pattern);
    }
}

void WriteLaTeXErrorSection(InitFileWriter& writer)
{
    if (!Settings.LaTeXErrorSettings)
        return;
    const LaTeXErrorSettings& s = *Settings.LaTeXErrorSettings;
    // A line end cannot stand in its line: it is written as no character.
    char escape = (s.EscChar == '\r' || s.EscChar == '\n') ? '\0' : s.EscChar;
    writer.Bytes(std::string(1, escape) + ' ' + std::to_string(s.EscDelay));
    writer.Boolean(s.CppStyle);
    writer.Boolean(s.QuickMode);
    writer.String(s.CppStyleAfter);
    for (const ErrorPattern& pattern : s.ErrorPatterns) {
        writer.Number(pattern.Type);
        writer.String(pattern.Text);
    }
}
