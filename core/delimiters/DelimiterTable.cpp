/*
 * Keeps two stores of delimiters: a 256-slot array of single-character entries, and a list of
 * string pairs with an index by first character. The section readers and StoreDelimiterEntry fill
 * the stores, IndexDelimiterTable turns the enabled pairs into chains of nodes, and
 * MatchDelimiterAt walks the one chain that the text's first character selects. Nodes point into
 * the pair list, so replaced pairs need a new index before the next match. Functions without a
 * table parameter work on Settings.DelimiterTable and do nothing, or report no match, when it is
 * null.
 */
#include "core/delimiters/DelimiterTable.h"

#include "core/delimiters/FileFilter.h"
#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/CharacterClasses.h"

namespace {
constexpr WORD KindBits = IndexedLeftString | IndexedRightString;
// DelimiterEnabled and the three side flags. The side flags share the values 2 and 4 with the kind
// bits, so these bits are masked out when a node's attributes are compared with a pair's.
constexpr WORD LowFourBits = 0x000F;

// A character that joins a delimiter string to a word, so the string does not match there.
bool JoinsWord(char c) { return IsLetterOrDigit(c) || c == '$' || c == '@' || c == '_'; }

// The other case of a character by the classes in force; the character itself without one.
BYTE OtherCase(BYTE c)
{
    const CharacterClasses& classes = CharClasses();
    char ch = static_cast<char>(c);
    if (IsUpper(ch))
        return classes.LowerCase[c];
    if (IsLower(ch))
        return classes.UpperCase[c];
    return c;
}

// Only the left bit is tested, so a node's whole word may be passed as the kind. This relies on
// pairs being stored without side flags, as DelimiterLeft has the same value.
const std::string& StringOf(const DelimiterPair& pair, WORD kind)
{
    return (kind & IndexedLeftString) ? pair.Left : pair.Right;
}

bool SameDelimiterString(const std::string& a, const std::string& b, bool caseSensitive)
{
    return caseSensitive ? a == b : SameTextIgnoreCase(a.c_str(), b.c_str());
}

void AddIndexNode(std::vector<DelimiterIndexNode>& chain, const DelimiterPair& pair, WORD kind)
{
    const std::string& text = StringOf(pair, kind);
    // The new pair's flag is enough for both sides, because a node counts as alike only if its
    // attribute bits, this one included, are equal.
    bool caseSensitive = pair.Flags & DelimiterCaseSensitive;
    for (const DelimiterIndexNode& node : chain) {
        // The line limit and the partner string are not compared: of "begin"/"end" and
        // "begin"/"stop" with equal flags and filter, only the first gets a node for "begin",
        // while both right strings get their own.
        bool sameFlags = (node.Word & ~LowFourBits) == (pair.Flags & ~LowFourBits);
        if (sameFlags && (node.Word & KindBits) == kind && node.Pair->FileFilter == pair.FileFilter
            && SameDelimiterString(StringOf(*node.Pair, kind), text, caseSensitive))
            return;
    }
    // Flags 0x031 give the word 0x033 for the left string and 0x035 for the right one.
    chain.push_back(DelimiterIndexNode{static_cast<WORD>(pair.Flags | kind), &pair});
}

void IndexString(DelimiterTable& table, const DelimiterPair& pair, WORD kind)
{
    const std::string& text = StringOf(pair, kind);
    if (text.empty())
        return;  // an empty string would match everywhere; the dialog never stores one
    BYTE first = static_cast<BYTE>(text[0]);
    AddIndexNode(table.Index[first], pair, kind);
    // A lookup uses the text's first character as it stands, so "begin" without case needs a node
    // under "b" and one under "B". A character without another case gets a single node.
    BYTE other = OtherCase(first);
    if (!(pair.Flags & DelimiterCaseSensitive) && other != first)
        AddIndexNode(table.Index[other], pair, kind);
}

// The limit and the flags after the two characters of an entry line.
bool ParseEntryNumbers(const std::string& line, std::int32_t& limit, WORD& flags)
{
    long long limitValue = 0, flagValue = 0;
    std::size_t next = 0, position = 2;
    // The numbers start at offset 2 because the first two characters are the delimiters themselves
    // and may be digits or blanks. The length test also lets the caller read both characters after
    // a success.
    if (line.size() < 3 || !ParseInitNumber(line.data() + position, line.size() - position, next, limitValue))
        return false;
    position += next;
    if (!ParseInitNumber(line.data() + position, line.size() - position, next, flagValue))
        return false;
    // Values out of range are clamped before the narrowing casts, which would wrap them: flags of
    // 65537 become 0xFFFF, not 1.
    limit = static_cast<std::int32_t>(limitValue < 0 ? 0 : limitValue > MaxDelimiterLineLimit ? MaxDelimiterLineLimit : limitValue);
    flags = static_cast<WORD>(flagValue < 0 ? 0 : flagValue > 0xFFFF ? 0xFFFF : flagValue);
    return true;
}
}

std::unique_ptr<DelimiterTable> NewDelimiterTable() { return std::make_unique<DelimiterTable>(); }

void IndexDelimiterTable(DelimiterTable& table)
{
    for (std::vector<DelimiterIndexNode>& chain : table.Index)
        chain.clear();
    for (const DelimiterPair& pair : table.Pairs) {
        // Disabled pairs stay out of the index, which is why MatchDelimiterAt does not test the
        // enabled flag.
        if (!(pair.Flags & DelimiterEnabled))
            continue;
        // Left goes in before right, so a pair whose two strings are the same is matched as a left
        // delimiter.
        IndexString(table, pair, IndexedLeftString);
        IndexString(table, pair, IndexedRightString);
    }
}

void FreeDelimiterTable(DelimiterTable& table) { table = DelimiterTable{}; }

void StoreDelimiterEntry(DelimiterTable& table, std::string_view left, std::string_view right,
                         std::string_view fileFilter, std::int32_t lineLimit, WORD flags)
{
    // The side is worked out below. In a pair, side bits left in the flags would be mistaken for
    // the kind bits of the index.
    WORD attributes = static_cast<WORD>(flags & ~DelimiterSideFlags);
    // A null character cannot have an entry, since Character 0 marks an empty slot.
    if (left.size() == 1 && right.size() == 1 && left[0] != '\0' && right[0] != '\0') {
        BYTE l = static_cast<BYTE>(left[0]), r = static_cast<BYTE>(right[0]);
        // "(" with ")" fills slots 40 and 41, each naming the other as partner; "$" with "$" fills
        // slot 36 alone.
        WORD side = l == r ? DelimiterToggled : DelimiterLeft;
        table.Entries[l] = DelimiterCharEntry{std::string(fileFilter), l, r, lineLimit, static_cast<WORD>(attributes | side)};
        if (l != r)
            table.Entries[r] = DelimiterCharEntry{std::string(fileFilter), r, l, lineLimit,
                                                  static_cast<WORD>(attributes | DelimiterRight)};
        return;
    }
    // Appending to a list moves no existing pair, so the present nodes stay valid; the new pair is
    // matched only after IndexDelimiterTable.
    table.Pairs.push_back(DelimiterPair{std::string(fileFilter), std::string(left), std::string(right), lineLimit, attributes});
}

DelimiterMatch MatchDelimiterAt(const DelimiterTable& table, std::string_view text, LPCSTR fileName, char before,
                                bool afterEscape)
{
    if (text.empty() || JoinsWord(before))
        return {};
    // A pair with both bits matches with or without the escape, and one with neither bit matches
    // nowhere.
    WORD wanted = afterEscape ? DelimiterControl : DelimiterPlain;
    // The first node to pass wins, not the longest string: with "<!" listed before "<!-" under
    // equal flags and filters, "<!--" gives a match of length 2.
    for (const DelimiterIndexNode& node : table.Index[static_cast<BYTE>(text[0])]) {
        if (!(node.Word & wanted))
            continue;
        const std::string& s = StringOf(*node.Pair, node.Word);
        // The text is compared first, so the character after the string is read only when
        // the text reaches past it.
        if (s.size() > text.size())
            continue;
        bool same = (node.Word & DelimiterCaseSensitive)
            ? text.compare(0, s.size(), s) == 0
            : SamePrefixIgnoreCase(text.data(), s.c_str(), static_cast<UINT>(s.size()));
        if (!same || (s.size() < text.size() && JoinsWord(text[s.size()])))
            continue;
        if (!FileFilterMatches(node.Pair->FileFilter, fileName))
            continue;
        int kind = (node.Word & IndexedLeftString) ? MatchedLeftDelimiter : MatchedRightDelimiter;
        return DelimiterMatch{node.Pair, kind, s.size()};
    }
    return {};
}

DelimiterMatch MatchDelimiterAt(std::string_view text, LPCSTR fileName, char before, bool afterEscape)
{
    if (!Settings.DelimiterTable)
        return {};
    return MatchDelimiterAt(*Settings.DelimiterTable, text, fileName, before, afterEscape);
}

bool IsDelimiterCharActive(char c, LPCSTR fileName)
{
    if (!Settings.DelimiterTable)
        return false;
    // The cast keeps codes above 127 from becoming negative indexes where char is signed.
    const DelimiterCharEntry& entry = Settings.DelimiterTable->Entries[static_cast<BYTE>(c)];
    return entry.Character != 0 && (entry.Flags & DelimiterEnabled) && (entry.Flags & DelimiterSideFlags)
        && FileFilterMatches(entry.FileFilter, fileName);
}

void ReadDelimiterSection(InitFileReader& reader)
{
    if (!Settings.DelimiterTable)
        return;
    DelimiterTable& table = *Settings.DelimiterTable;
    std::int32_t delay = 0;
    DWORD options = 0;
    if (!reader.Number(delay, 0, MaxSlowModeDelay) || !reader.Number(options))
        return;
    // Entries gather here and reach the table only after the whole section was read, so a failure
    // leaves the old values in place.
    std::array<DelimiterCharEntry, 256> entries{};
    std::string line;
    while (!reader.NextLineIsEmpty() && reader.ReadLine(line)) {
        DelimiterCharEntry entry;
        if (!ParseEntryNumbers(line, entry.LineLimit, entry.Flags)) {
            reader.Fail();
            return;
        }
        entry.Character = static_cast<BYTE>(line[0]);
        entry.Partner = static_cast<BYTE>(line[1]);
        if (!reader.String(entry.FileFilter))
            return;
        // The slot follows from the character, not from the line's position, and a later line for
        // the same character replaces the earlier one. The filter is read even for a dropped
        // entry, to keep the reader in step.
        if (entry.Character != 0)
            entries[entry.Character] = std::move(entry);
    }
    if (reader.Failed())
        return;
    table.SlowModeDelay = delay;
    table.Options = options;
    table.Entries = std::move(entries);
}

void WriteDelimiterSection(InitFileWriter& writer)
{
    if (!Settings.DelimiterTable)
        return;
    const DelimiterTable& table = *Settings.DelimiterTable;
    writer.Number(table.SlowModeDelay);
    writer.Number(table.Options);
    for (const DelimiterCharEntry& entry : table.Entries) {
        // A line end cannot stand inside the entry's line; such an entry cannot be kept.
        if (entry.Character == 0 || entry.Character == '\n' || entry.Partner == '\n')
            continue;
        // Braces make a string of the two characters; parentheses would take the first as a repeat
        // count. "(" and ")" with limit 50 and flags 0x33 give the line "() 50 51".
        std::string line{static_cast<char>(entry.Character), static_cast<char>(entry.Partner)};
        line += ' ' + std::to_string(entry.LineLimit) + ' ' + std::to_string(entry.Flags);
        writer.RawLine(line);
        writer.String(entry.FileFilter);
    }
    writer.Line();
}

void ReadDelimiterPairSection(InitFileReader& reader)
{
    if (!Settings.DelimiterTable)
        return;
    DelimiterTable& table = *Settings.DelimiterTable;
    std::list<DelimiterPair> pairs;
    std::vector<long long> numbers;
    while (!reader.NextLineIsEmpty() && reader.Numbers(numbers, 2)) {
        DelimiterPair pair;
        // Flags come first here, while the lines of single-character entries hold the limit first.
        long long flags = numbers[0], limit = numbers[1];
        // A pair carries the attribute bits only; the side bits belong to character entries.
        pair.Flags = static_cast<WORD>((flags < 0 ? 0 : flags > 0xFFFF ? 0xFFFF : flags) & ~DelimiterSideFlags);
        pair.LineLimit = static_cast<std::int32_t>(limit < 0 ? 0 : limit > MaxDelimiterLineLimit ? MaxDelimiterLineLimit : limit);
        if (!reader.String(pair.FileFilter) || !reader.String(pair.Left) || !reader.String(pair.Right))
            return;
        pairs.push_back(std::move(pair));
    }
    if (reader.Failed())
        return;
    // This destroys the old pairs, so the old nodes point nowhere until the index is rebuilt on
    // the next line.
    table.Pairs = std::move(pairs);
    IndexDelimiterTable(table);
}

void WriteDelimiterPairSection(InitFileWriter& writer)
{
    if (!Settings.DelimiterTable)
        return;
    // Disabled pairs are written too, and the list order is kept because it decides which match
    // wins.
    for (const DelimiterPair& pair : Settings.DelimiterTable->Pairs) {
        writer.Numbers({pair.Flags, pair.LineLimit});
        writer.String(pair.FileFilter);
        writer.String(pair.Left);
        writer.String(pair.Right);
    }
    writer.Line();
}
