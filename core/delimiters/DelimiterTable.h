// The delimiter table (Delimiters Setup dialog), sections 18 and 22: which characters and
// strings open and close a scope, for which file types, with which matching rules, and the
// first-character index over the string pairs. One process-wide record, reached through
// Settings.DelimiterTable; it owns its entries, pairs and index.
#pragma once

#include "winapi/base/Types.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class InitFileReader;
class InitFileWriter;

// The option bits of the table.
enum DelimiterOption : DWORD {
    StrictLeftRightMatching = 0x001,
    StrictControlPlainMatching = 0x002,
    StrictDoubleSingleMatching = 0x004,
    TexLeftRightDelimiters = 0x008,     // \left and \right
    LaTeXEnvironmentDelimiters = 0x010, // \begin and \end
    MatchEnvironmentNames = 0x020,
    AutoInsertEndName = 0x040,
    ApplyLineLimits = 0x080,
    TexIfFiDelimiters = 0x100,
    AutoMatchLeftRight = 0x200,
    AutoMatchToggled = 0x400,
};

// The flags of a single-character entry; a pair carries the attribute bits (Enabled and
// 0x010 up) only.
enum DelimiterFlag : WORD {
    DelimiterEnabled = 0x001,
    DelimiterLeft = 0x002,
    DelimiterRight = 0x004,
    DelimiterToggled = 0x008,
    DelimiterControl = 0x010,  // after the TeX escape
    DelimiterPlain = 0x020,    // without it
    DelimiterDouble = 0x040,
    DelimiterSingle = 0x080,
    DelimiterIgnoreInMath = 0x100,
    DelimiterCaseSensitive = 0x200,
};
constexpr WORD DelimiterSideFlags = DelimiterLeft | DelimiterRight | DelimiterToggled;

constexpr std::int32_t MaxDelimiterLineLimit = 999999999;
constexpr std::int32_t MaxSlowModeDelay = 9999;

struct DelimiterCharEntry {
    std::string FileFilter;
    BYTE Character = 0;  // 0: no entry for this code
    BYTE Partner = 0;
    std::int32_t LineLimit = 0;  // lines a scope opened here may span, with Apply Line Limits
    WORD Flags = 0;
};

struct DelimiterPair {
    std::string FileFilter;
    std::string Left;
    std::string Right;
    std::int32_t LineLimit = 0;
    WORD Flags = 0;
};

// The kind of a string in the first-character index, OR'ed into the node's word with the
// pair's flags.
constexpr WORD IndexedLeftString = 2;
constexpr WORD IndexedRightString = 4;

struct DelimiterIndexNode {
    WORD Word = 0;                        // the pair's flags | IndexedLeftString or IndexedRightString
    const DelimiterPair* Pair = nullptr;  // observes a pair of the same table
};

struct DelimiterTable {
    std::int32_t SlowModeDelay = 0;  // milliseconds, 0..9999
    DWORD Options = 0;
    std::array<DelimiterCharEntry, 256> Entries{};
    // In file order; a list, so the index and the checker's tokens may keep their addresses.
    std::list<DelimiterPair> Pairs;
    // Rebuilt by IndexDelimiterTable whenever the pairs change.
    std::array<std::vector<DelimiterIndexNode>, 256> Index{};
};

std::unique_ptr<DelimiterTable> NewDelimiterTable();

// Builds the first-character index from the enabled pairs: each string under its first
// character and, unless the pair is Case Sensitive, also under the other case of it. A node
// equal to one already in its chain (same attribute flags, kind, file filter and string) is
// left out, so the first pair of two alike always wins.
void IndexDelimiterTable(DelimiterTable& table);
// Frees every entry, pair and node and zero-fills the record.
void FreeDelimiterTable(DelimiterTable& table);

// Puts a left/right delimiter as the Delimiters Setup dialog stores its entries: two single
// characters become the entry of the left one (toggled when both are the same character)
// and, when they differ, the mirror entry of the right one; any other pair is appended to
// the pairs. The flags are the attribute bits. The index is not rebuilt.
void StoreDelimiterEntry(DelimiterTable& table, std::string_view left, std::string_view right,
                         std::string_view fileFilter, std::int32_t lineLimit, WORD flags);

// The kind of a matched delimiter string.
constexpr int MatchedLeftDelimiter = 16;
constexpr int MatchedRightDelimiter = 32;

struct DelimiterMatch {
    const DelimiterPair* Pair = nullptr;  // null when nothing matched
    int Kind = 0;                         // MatchedLeftDelimiter, MatchedRightDelimiter or 0
    std::size_t Length = 0;               // characters the position advances by
    explicit operator bool() const { return Pair != nullptr; }
};

// The pair string that begins the text (the text from a position to the end of its line),
// for a document of the given name. `before` is the character before the position (0 at a
// line start), `afterEscape` whether the position follows the TeX escape. A string matches
// only away from words: neither the character before it nor the one after it may be a
// letter, a digit, "$", "@" or "_".
DelimiterMatch MatchDelimiterAt(const DelimiterTable& table, std::string_view text, LPCSTR fileName, char before,
                                bool afterEscape);
DelimiterMatch MatchDelimiterAt(std::string_view text, LPCSTR fileName, char before, bool afterEscape);

// The character's entry is enabled as a left, right or toggled delimiter and its filter
// lets the document's name through.
bool IsDelimiterCharActive(char c, LPCSTR fileName);

// Section 18: the delay, the options and the single-character entries; section 22: the
// string pairs, after which the index is rebuilt.
void ReadDelimiterSection(InitFileReader& reader);
void WriteDelimiterSection(InitFileWriter& writer);
void ReadDelimiterPairSection(InitFileReader& reader);
void WriteDelimiterPairSection(InitFileWriter& writer);
