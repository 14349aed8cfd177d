// The scanner's private lookups, derived from a HighlightingSet by BuildHighlightingTables:
// a snapshot of every entry's fields, the ordered line-switch candidates per character, a
// pair of word tries per reserved-word chain, and the caches one scan reuses. Owned by the
// set; only the highlighting engine includes this header.
#pragma once

#include "core/HighlightingSet.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct ScanFilter {
    bool Exists = false;
    bool Enabled = false;
    bool BeginningOfLine = false;
    bool EndOfLine = false;
    CharacterSet Set;
    HighlightStyle Style = 0;
    std::int16_t Before = -1;  // -1 also for an index that names no entry
    std::int16_t After = -1;
    // Memo slots of the filter sets that lie on a cycle of before (after) links, -1 otherwise:
    // only a cyclic chain can walk the length of a line.
    std::int16_t BeforeSlot = -1;
    std::int16_t AfterSlot = -1;
    bool HasContext() const { return Before >= 0 || After >= 0; }
};

struct ScanSwitch {
    bool Exists = false;
    bool Enabled = false;
    bool HighPriority = false;
    bool IncludeOff = false;
    bool CaseSensitive = false;
    HighlightStyle Style = 0;
    std::int16_t Begin = -1;
    std::int16_t End = -1;
    std::string SwitchString;
    // The begin set's own context, copied here for the test at every candidate character.
    std::int16_t BeginBefore = -1;
    std::int16_t BeginAfter = -1;
    bool BeginAtLineStart = false;
    bool BeginAtLineEnd = false;
    bool Usable() const { return Exists && Enabled && Begin >= 0; }
};

struct ScanWordList {
    bool Exists = false;
    bool Enabled = false;
    bool BeginningOfLine = false;
    bool EndOfLine = false;
    bool CaseSensitive = false;
    HighlightStyle Style = 0;
    std::int16_t Before = -1;
    std::int16_t After = -1;
};

// The words of one chain from their second character on; each word's end node lists the
// word's position in the chain, so the chain order decides between words that match.
struct WordTrie {
    struct Node {
        std::uint32_t FirstEdge = 0;
        std::uint32_t FirstEnd = 0;
        std::uint16_t EdgeCount = 0;
        std::uint16_t EndCount = 0;
        std::int32_t Direct = -1;  // index into DirectChildren for nodes with many edges
    };
    struct Edge {
        BYTE Label = 0;
        std::uint32_t Child = 0;
    };
    std::vector<Node> Nodes;  // node 0 is the root (the first character)
    std::vector<Edge> Edges;
    std::vector<std::uint16_t> Ends;
    std::vector<std::array<std::uint32_t, 256>> DirectChildren;

    bool Empty() const { return Nodes.size() <= 1 && Ends.empty(); }
    // 0 when there is no such child (the root is nobody's child).
    std::uint32_t Child(std::uint32_t node, BYTE label) const
    {
        const Node& n = Nodes[node];
        if (n.Direct >= 0)
            return DirectChildren[static_cast<size_t>(n.Direct)][label];
        const Edge* e = Edges.data() + n.FirstEdge;
        for (std::uint16_t i = 0; i < n.EdgeCount; ++i)
            if (e[i].Label == label)
                return e[i].Child;
        return 0;
    }
};

struct ChainTries {
    WordTrie Exact;  // words of case-sensitive lists
    WordTrie Folded;  // words of other lists, matched up to case partners
};

// What a character may start; a character with none of these is unstyled at once.
enum ScanCharKind : BYTE { KindSwitch = 1, KindWord = 2, KindFilter = 4 };

struct ScanTables {
    std::vector<ScanFilter> Filters;
    std::vector<ScanSwitch> Switches;
    std::vector<ScanWordList> Lists;
    std::array<BYTE, 256> FilterByChar{};
    // Per character: the table's candidate first, then the other usable switches in index order.
    std::array<std::vector<BYTE>, 256> SwitchCandidates;
    std::array<std::int32_t, 256> TriesOfChar{};
    std::vector<ChainTries> Tries;
    std::array<BYTE, 256> CasePartner{};
    std::array<std::vector<BYTE>, 256> PartnersOf;  // every y != x with CasePartner[y] == x
    int BeforeSlots = 0;
    int AfterSlots = 0;

    // Caches reused from scan to scan (the program scans on one thread). The file filters are
    // decided once per file name, and with them what each character may start in that file.
    struct FilterCache {
        bool Valid = false;
        bool NullName = false;
        bool CaseSensitive = false;
        std::string Name;
        std::vector<std::uint8_t> Filters, Switches, Lists;  // whether each entry's filter passes
        std::array<BYTE, 256> Kind{};                // ScanCharKind bits for this file
        std::array<BYTE, 256> RunStops{};            // 1: the character may start something here
        // Per switch, 1 for the characters that end a run of its own style: the characters of
        // its end set and, unless it is high priority, those that start something here.
        std::vector<std::array<BYTE, 256>> SwitchRunStops;
    };
    mutable FilterCache FileFilters;
    mutable std::vector<std::uint8_t> Memo;
    mutable std::vector<std::int32_t> MemoPath;
    mutable std::vector<std::uint16_t> Candidates;
    mutable std::vector<std::uint32_t> TrieStack;
    mutable std::vector<BYTE> ActiveSwitches;
};
