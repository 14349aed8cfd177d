/*
 * Applies a conversion table to text in a buffer, and reads and writes the settings section that
 * holds the tables. A conversion passes through fixed stages, each working on the previous one's
 * output: ANSI/OEM before, character map, character strings, string pairs, ANSI/OEM after. Stages
 * that change the size move the rest of the text and keep both the converted length and the total
 * length up to date. Reading and writing must follow the same field order, and reading a table
 * ends by indexing it, since conversion relies on the derived data.
 */
#include "core/text/ConversionTables.h"

#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/base/Text.h"

#include <cstring>

namespace {
constexpr const char* IndexOutOfBoundsText = "Conversion Table Index is out of Bounds";

void ApplyAnsiOem(char* buffer, int length, bool ansiToOem, bool oemToAnsi)
{
    if (length <= 0)
        return;
    if (ansiToOem)
        AnsiToOemBuff(buffer, buffer, static_cast<UINT>(length));
    if (oemToAnsi)
        OemToAnsiBuff(buffer, buffer, static_cast<UINT>(length));
}

// Replaces `removed` characters at i by `insert`, moving the rest of the text (its NUL
// included) as needed.
void Splice(char* buffer, int& total, int i, int removed, const std::string& insert)
{
    int added = static_cast<int>(insert.size());
    // The tail moves before the insert is copied, or a longer insert would overwrite it. Replacing
    // 1 character at 1 in "abcde" by 3 moves 4 bytes, "cde" and the NUL, from 2 to 4, and the
    // total becomes 7. The caller has to make sure that the result fits.
    if (added != removed)
        std::memmove(buffer + i + added, buffer + i + removed, static_cast<std::size_t>(total - i - removed + 1));
    std::memcpy(buffer + i, insert.data(), insert.size());
    total += added - removed;
}

void ApplyCharStrings(char* buffer, int& length, int maxLength, const ConversionTable& table)
{
    // Only the first `length` characters are converted, but the text may go on behind them, so
    // room is judged by the whole text up to its NUL.
    int total = static_cast<int>(std::strlen(buffer));
    int i = 0;
    while (i < length) {
        const std::string& replacement = table.CharStrings[static_cast<unsigned char>(buffer[i])];
        int n = static_cast<int>(replacement.size());
        // The new text has total - 1 + n characters and a NUL, so total + n is the number of bytes
        // needed: 5 characters with a replacement of 3 need 8. A replacement that does not fit is
        // skipped, and a shorter one later on may still be made.
        if (n > 0 && total + n <= maxLength) {
            Splice(buffer, total, i, 1, replacement);
            length += n - 1;
            // Stepping over the inserted text keeps it from being converted again.
            i += n;
        } else {
            ++i;
        }
    }
}

// Returns the first pair in list order whose source stands at i, so "ab" listed before "abc" hides
// the longer one. The source may reach beyond the part being converted but not beyond the text.
// PairIndex must match Pairs, as its entries are used as positions without a check.
const ConversionPair* MatchingPair(const char* buffer, int total, int i, const ConversionTable& table)
{
    for (std::uint32_t index : table.PairIndex[static_cast<unsigned char>(buffer[i])]) {
        const ConversionPair& pair = table.Pairs[index];
        int s = static_cast<int>(pair.Source.size());
        if (s > 0 && total - i >= s && std::memcmp(buffer + i, pair.Source.data(), pair.Source.size()) == 0)
            return &pair;
    }
    return nullptr;
}

void ApplyStringPairs(char* buffer, int& length, int maxLength, const ConversionTable& table)
{
    int total = static_cast<int>(std::strlen(buffer));
    int i = 0;
    while (i < length) {
        const ConversionPair* pair = MatchingPair(buffer, total, i, table);
        int s = pair ? static_cast<int>(pair->Source.size()) : 0;
        int d = pair ? static_cast<int>(pair->Target.size()) : 0;
        // The same rule as for character strings: the NUL must still fit.
        if (pair && total + d - s <= maxLength - 1) {
            // With "abcd", length 2 and the pair "bcd" to "x" found at 1, the source ends at 4,
            // past the part, so the length becomes 1 + 1 = 2.
            Splice(buffer, total, i, s, pair->Target);
            // A source may reach past the converted part; the part then ends after its
            // replacement, never before its start.
            length = i + s > length ? i + d : length + d - s;
            // An empty target leaves i where it is, and the character that moved up is looked at
            // next.
            i += d;
        } else {
            ++i;
        }
    }
}

void ResetTable(ConversionTable& table)
{
    // Clearing everything matters when a section is read again, because ReadPairs appends. The map
    // is then set to the identity, since the file lists only characters that differ from it.
    table = ConversionTable{};
    for (int c = 0; c < 256; ++c)
        table.CharMap[static_cast<std::size_t>(c)] = static_cast<BYTE>(c);
}

// Reads "a b" lines up to "0 0"; out-of-range codes are skipped. A target is 1..255: a
// character mapped to 0 would end the text there.
void ReadCharMap(InitFileReader& reader, ConversionTable& table, bool& outOfBounds)
{
    std::vector<long long> pair;
    while (reader.Numbers(pair, 2) && pair[0] != 0) {
        if (pair[0] < 0 || pair[0] > 255 || pair[1] < 1 || pair[1] > 255)
            outOfBounds = true;
        else
            table.CharMap[static_cast<std::size_t>(pair[0])] = static_cast<BYTE>(pair[1]);
    }
}

// Reads a code line and its string line, up to the code 0.
void ReadCharStrings(InitFileReader& reader, ConversionTable& table, bool& outOfBounds)
{
    long long code = 0;
    while (reader.Number(code) && code != 0) {
        std::string text;
        // The string line is read before the code is checked, so an entry with a bad code is
        // skipped as a whole and the next read starts at a code line.
        if (!reader.String(text, ListEntryLength))
            return;
        if (code < 0 || code > 255)
            outOfBounds = true;
        else
            table.CharStrings[static_cast<std::size_t>(code)] = text;
    }
}

// Source and target lines up to an empty source line or the end of the file.
void ReadPairs(InitFileReader& reader, ConversionTable& table)
{
    std::string source;
    while (reader.ListEntry(source)) {
        // A pair with an empty target is kept, since it stands for deleting the source.
        std::string target;
        reader.StringOrNone(target, ListEntryLength);
        if (!source.empty())
            table.Pairs.push_back(ConversionPair{source, target});
    }
}

void ReadOneTable(InitFileReader& reader, ConversionTable& table, bool& outOfBounds)
{
    ResetTable(table);
    reader.Booleans({&table.AnsiToOemBefore, &table.OemToAnsiBefore, &table.AnsiToOemAfter, &table.OemToAnsiAfter,
                     &table.CharMapOn, &table.CharStringOn, &table.StringPairsOn});
    ReadCharMap(reader, table, outOfBounds);
    ReadCharStrings(reader, table, outOfBounds);
    ReadPairs(reader, table);
    // After a failed read the table keeps the Active = 0 of the reset, so a half-read table is not
    // applied.
    if (!reader.Failed())
        IndexConversionTable(table);
}

// Writes the parts in the order ReadOneTable expects them: seven options, map, strings, pairs.
// Active and PairIndex are not written, because reading derives them again.
void WriteOneTable(InitFileWriter& writer, const ConversionTable& table)
{
    for (Boolean16 option : {table.AnsiToOemBefore, table.OemToAnsiBefore, table.AnsiToOemAfter,
                             table.OemToAnsiAfter, table.CharMapOn, table.CharStringOn, table.StringPairsOn})
        writer.Boolean(option);
    // Character 0 cannot be written: its line would end the list.
    for (int a = 1; a < 256; ++a)
        if (table.CharMap[static_cast<std::size_t>(a)] != a)
            writer.Numbers({a, table.CharMap[static_cast<std::size_t>(a)]});
    writer.Numbers({0, 0});
    for (int k = 1; k < 256; ++k) {
        const std::string& text = table.CharStrings[static_cast<std::size_t>(k)];
        if (!text.empty()) {
            writer.Number(k);
            writer.String(text);
        }
    }
    writer.Number(0);
    // A source written as an empty line would end the list: such a pair is left out.
    for (const ConversionPair& pair : table.Pairs) {
        // The test uses the text as it would appear on the line, since a source that is not empty
        // itself may still come out as an empty line.
        if (InitFileWriter::LineText(pair.Source).empty())
            continue;
        writer.String(pair.Source);
        writer.String(pair.Target);
    }
    writer.Line();
}
}

// Converts the first length characters in place and returns their new length; the text behind them
// is kept. maxLength is the room in the buffer including the NUL. The text must be zero-terminated
// when character strings or pairs are on, because those stages measure it with strlen.
int ApplyConversionTable(char* buffer, int length, int maxLength, const ConversionTable& table)
{
    // Active is derived, so an option switched on without a call to IndexConversionTable has no
    // effect here.
    if (!table.Active || !buffer || length <= 0)
        return length;
    // Only the text is converted: a length past its terminator would move bytes behind it.
    length = static_cast<int>(strnlen(buffer, static_cast<std::size_t>(length)));
    ApplyAnsiOem(buffer, length, table.AnsiToOemBefore, table.OemToAnsiBefore);
    if (table.CharMapOn)
        for (int i = 0; i < length; ++i)
            buffer[i] = static_cast<char>(table.CharMap[static_cast<unsigned char>(buffer[i])]);
    // Strings are looked up by the mapped character: with 'a' mapped to 'b' and the string "xy"
    // for 'b', an "a" becomes "xy".
    if (table.CharStringOn)
        ApplyCharStrings(buffer, length, maxLength, table);
    if (table.StringPairsOn)
        ApplyStringPairs(buffer, length, maxLength, table);
    // The length is the updated one by now, so inserted text is converted as well.
    ApplyAnsiOem(buffer, length, table.AnsiToOemAfter, table.OemToAnsiAfter);
    return length;
}

int ApplyConversionTable(char* buffer, int length, int maxLength, int t)
{
    // An index outside the five tables, or no record at all, leaves the text and its length
    // unchanged.
    if (!Settings.ConversionTableSet || t < 0 || t >= ConversionTableCount)
        return length;
    return ApplyConversionTable(buffer, length, maxLength, Settings.ConversionTableSet->Tables[static_cast<std::size_t>(t)]);
}

void ReadConversionTablesSection(InitFileReader& reader)
{
    if (!Settings.ConversionTableSet)
        Settings.ConversionTableSet = NewConversionTableSet();
    ConversionTableSet& set = *Settings.ConversionTableSet;
    reader.Boolean(set.StrictEolnMatching);
    reader.Boolean(set.KeepOriginalEoln);
    reader.Boolean(set.TypedControlChars);
    reader.Number(set.DefaultLineEnd, LineEndCrLf, LineEndLf);
    reader.Number(set.ChosenTable, CustomTable, ScreenTable);
    // One flag serves all the tables, so the user gets a single warning however many entries were
    // out of range.
    bool outOfBounds = false;
    for (ConversionTable& table : set.Tables)
        ReadOneTable(reader, table, outOfBounds);
    if (outOfBounds)
        ShowWarning(IndexOutOfBoundsText);
}

void WriteConversionTablesSection(InitFileWriter& writer)
{
    if (!Settings.ConversionTableSet)
        return;
    const ConversionTableSet& set = *Settings.ConversionTableSet;
    writer.Boolean(set.StrictEolnMatching);
    writer.Boolean(set.KeepOriginalEoln);
    writer.Boolean(set.TypedControlChars);
    writer.Number(set.DefaultLineEnd);
    writer.Number(set.ChosenTable);
    for (const ConversionTable& table : set.Tables)
        WriteOneTable(writer, table);
}
