// The scanner's private lookups, derived from a HighlightingSet by BuildHighlightingTables:
// a snapshot of every entry's fields, the context conditions as small automata, the ordered
// line-switch candidates per character, a pair of word tries per reserved-word chain, and the
// per-file plan and scratch buffers one scan reuses. Owned by the set; only the highlighting
// engine includes this header.
#pragma once

#include "core/highlight/HighlightFilePlan.h"
#include "core/highlight/HighlightWordTrie.h"
#include "core/highlight/HighlightingSet.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The context conditions of one direction as an automaton over the characters beside an
// entry. A state stands for "the next character must be in filter set f, and f's own
// condition must then hold one step further", or for "no set" (-1); together with the
// beginning- (end-) of-line flag that answers at the line's edge. Each state tells per
// character whether the condition fails, holds or goes on to its next state, so a condition
// costs one table lookup per character it looks at.
enum ConditionStep : BYTE { StepFails = 0, StepHolds = 1, StepGoesOn = 2 };

// A condition with no (further) filter set needs no table: it holds, except at the line's
// edge, where its flag answers. These two states have negative numbers.
constexpr std::int16_t EdgeFailsState = -1;
constexpr std::int16_t EdgeHoldsState = -2;

struct ConditionStates {
    std::vector<std::array<BYTE, 256>> Steps;  // by state number, from 0
    std::vector<std::int16_t> Next;
    // Before conditions: the answer at position 0, where there is no character to the left.
    // (After conditions answer at the terminator, entered in the step table.)
    std::vector<BYTE> AtLineStart;
    // Memo slots of the states on a cycle, -1 otherwise: only a cyclic chain can walk the
    // length of a line, and only then does a scan remember results per position.
    std::vector<std::int16_t> MemoSlot;
    int MemoSlots = 0;
};

struct ScanFilter {
    bool Exists = false;
    bool Enabled = false;
    CharacterSet Set;
    HighlightStyle Style = 0;
    // Its own context: the before condition at its position, the after condition one further.
    std::int16_t BeforeState = 0;
    std::int16_t AfterState = 0;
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
    bool Usable() const { return Exists && Enabled && Begin >= 0; }
};

struct ScanWordList {
    bool Exists = false;
    bool Enabled = false;
    bool CaseSensitive = false;
    HighlightStyle Style = 0;
    std::int16_t BeforeState = 0;
    std::int16_t AfterState = 0;
};

struct ScanTables {
    std::vector<ScanFilter> Filters;
    std::vector<ScanSwitch> Switches;
    std::vector<ScanWordList> Lists;
    ConditionStates Before;
    ConditionStates After;
    bool HasCycles = false;  // some state of either direction has a memo slot
    std::array<BYTE, 256> FilterByChar{};
    // Per character: the table's candidate first, then the other usable switches in index order.
    std::array<std::vector<BYTE>, 256> SwitchCandidates;
    std::array<std::int32_t, 256> TriesOfChar{};  // index into Tries, -1 for an empty chain
    std::vector<ChainTries> Tries;
    std::array<BYTE, 256> CasePartner{};
    std::array<std::vector<BYTE>, 256> PartnersOf;  // every y != x with CasePartner[y] == x

    // Reused from scan to scan (the program scans on one thread): the plan for the file last
    // scanned, and scratch space.
    mutable FilePlan Plan;
    mutable std::vector<std::uint8_t> Memo;
    mutable std::vector<std::int32_t> MemoPath;
    mutable std::vector<std::uint32_t> TrieStack;
    mutable std::vector<BYTE> EnclosingSwitches;
};

// The lookups of a set whose names are resolved and whose public tables are built.
std::unique_ptr<ScanTables> BuildScanTables(const HighlightingSet& set);
