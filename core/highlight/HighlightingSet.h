// The user's syntax-highlighting definitions: filter sets (named character sets with a style
// and conditions on their neighbours), line switches (stretches from a character of one
// filter set to one of another) and reserved-word lists, with the lookup tables that
// BuildHighlightingTables derives from them. One record for the whole program, owned by the
// core services; it owns its entries, their strings and word lists, and the tables.
#pragma once

#include "core/text/CharacterSet.h"
#include "winapi/base/Types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An RGB colour in the low 24 bits and flags in the top byte. In a scanned line -1 means no
// style and -2 ends the run.
using HighlightStyle = std::int32_t;
constexpr HighlightStyle NoHighlightStyle = -1;
constexpr HighlightStyle EndOfHighlightRun = -2;
constexpr HighlightStyle StyleDefaultColor = 0x02000000;
constexpr HighlightStyle StyleDefaultFont = 0x04000000;
constexpr HighlightStyle StyleUnderline = 0x08000000;
constexpr HighlightStyle StyleItalic = 0x10000000;
constexpr HighlightStyle StyleBold = 0x20000000;

// A stored style with its flag byte cut to the defined flags, so that no style read from a
// file or typed in a dialog can pose as -1 or -2.
constexpr HighlightStyle MaskHighlightStyle(std::uint32_t stored)
{
    return static_cast<HighlightStyle>(stored & 0x3EFFFFFFu);
}

// Each list holds at most 255 entries: index 255 is "none" in the character tables.
constexpr int MaxHighlightEntries = 255;
constexpr BYTE NoHighlightEntry = 255;

struct FilterSet {
    std::string Name;
    std::string Definition;  // the set definition that Set is compiled from
    std::string FileFilter;  // ";"-separated file types
    CharacterSet Set;
    bool ApplyFileFilter = false;
    bool Enabled = true;
    HighlightStyle Style = 0;
    std::int16_t BeforeIndex = -1;  // resolved from BeforeName by BuildHighlightingTables
    std::int16_t AfterIndex = -1;
    std::string BeforeName;  // empty for none
    std::string AfterName;
    bool BeginningOfLine = false;
    bool EndOfLine = false;
};

struct LineSwitch {
    std::string Name;
    std::string SwitchString;  // text that must stand just before the begin character; empty for none
    std::string FileFilter;
    bool ApplyFileFilter = false;
    bool Enabled = true;
    bool HighPriority = false;
    bool IncludeOff = false;  // the end character belongs to the switch
    HighlightStyle Style = 0;
    std::int16_t BeginIndex = -1;
    std::int16_t EndIndex = -1;
    std::string BeginName;
    std::string EndName;
    bool CaseSensitive = false;  // for the switch string
};

struct ReservedWordList {
    std::string Name;
    std::string FileFilter;
    bool ApplyFileFilter = false;
    bool Enabled = true;
    HighlightStyle Style = 0;
    std::int16_t BeforeIndex = -1;
    std::int16_t AfterIndex = -1;
    std::string BeforeName;
    std::string AfterName;
    bool BeginningOfLine = false;
    bool EndOfLine = false;
    bool CaseSensitive = false;
    std::vector<std::string> Words;  // an empty word is skipped
};

// One word in the chain of its first character; the word belongs to its list.
struct ReservedWordNode {
    const char* Word = nullptr;
    BYTE ListIndex = 0;
    BYTE Length = 0;
};

struct ScanTables;

struct HighlightingSet {
    HighlightingSet();
    ~HighlightingSet();
    // A copy holds copies of the entries; its tables are empty until it is built.
    HighlightingSet(const HighlightingSet& other);
    HighlightingSet& operator=(const HighlightingSet& other);
    HighlightingSet(HighlightingSet&&) noexcept;
    HighlightingSet& operator=(HighlightingSet&&) noexcept;

    // The dialog's sample: the editor font and the colours of normal text, stored by the frame.
    HFONT SampleFont = 0;
    COLORREF SampleTextColor = 0;
    COLORREF SampleBackgroundColor = 0;

    // At most MaxHighlightEntries each; an entry may be null. An empty list is a list whose
    // section was missing.
    std::vector<std::unique_ptr<FilterSet>> FilterSets;
    std::vector<std::unique_ptr<LineSwitch>> LineSwitches;
    std::vector<std::unique_ptr<ReservedWordList>> ReservedWordLists;

    // Derived by BuildHighlightingTables; valid only after it.
    std::array<BYTE, 256> FilterSetByChar;
    std::array<BYTE, 256> LineSwitchByChar;
    std::array<std::vector<ReservedWordNode>, 256> ReservedWordChains;
    std::unique_ptr<ScanTables> Tables;  // the scanner's own lookups

    std::int16_t LastFilterSetIndex() const { return static_cast<std::int16_t>(FilterSets.size()) - 1; }
    std::int16_t LastLineSwitchIndex() const { return static_cast<std::int16_t>(LineSwitches.size()) - 1; }
    std::int16_t LastReservedWordListIndex() const { return static_cast<std::int16_t>(ReservedWordLists.size()) - 1; }
};

// The first filter set named exactly so; -1 for an empty name or when none has it.
std::int16_t FindFilterSetByName(const HighlightingSet& set, const std::string& name);

// Resolves every before/after and begin/end name to an index and rebuilds the character
// tables, the reserved-word chains and the scanner's lookups. Entries past the first 255 of
// a list are left out.
void BuildHighlightingTables(HighlightingSet& set);

// Compiles every filter set's definition again (after the character classes changed) and
// rebuilds the tables; false when a definition no longer compiles.
bool RecompileHighlightingSet(HighlightingSet& set);

// Frees every entry with its strings and words, and the tables.
void FreeHighlightingSet(HighlightingSet& set);

// Fills styles (256 entries) for text positions firstColumn .. endColumn - 1: entry k
// belongs to position firstColumn + k and holds a style or NoHighlightStyle; then
// EndOfHighlightRun at index endColumn - firstColumn, clamped to 0..255. Earlier positions
// are scanned too (switches and conditions reach over them) but not stored. A null text
// gives just the end mark. The type of the file name (from its last component) is tested
// against the file filters of the entries that apply one; a null name passes them all.
void ScanHighlightLine(const HighlightingSet& set, LPCSTR fileName, LPCSTR text, HighlightStyle* styles,
                       int firstColumn, int endColumn);
