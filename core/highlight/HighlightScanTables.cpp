/*
 * Compiles a HighlightingSet into the flat lookups that the line scanner reads. Entries are copied
 * first, and their before and after conditions become numbered states shared by every entry that
 * reaches the same one. The candidate switches and the word tries are then built from those
 * copies, so the snapshot has to come first. The character tables depend on none of the other
 * steps.
 */
#include "core/highlight/HighlightScanTables.h"

#include "core/text/CharacterClasses.h"

#include <algorithm>
#include <map>

namespace {

// Entries past the maximum get no snapshot, and StateOf treats a link to one as a link to no
// filter set.
size_t UsableCount(size_t entries) { return std::min(entries, static_cast<size_t>(MaxHighlightEntries)); }

// ---- Context conditions --------------------------------------------------------------------

enum class Direction { Before, After };

// Makes one state per (filter set or none, line-edge flag) pair that a condition reaches.
class ConditionBuilder {
public:
    ConditionBuilder(const HighlightingSet& set, Direction direction, ConditionStates& states)
        : set_(set), direction_(direction), states_(states)
    {
    }

    // Returns the state for a link and flag, building on first use everything reachable from it.
    // The key keeps the two flags of a set apart: link 3 gives 6 without the flag and 7 with it.
    std::int16_t StateOf(std::int16_t link, bool flag)
    {
        bool resolved = link >= 0 && static_cast<size_t>(link) < UsableCount(set_.FilterSets.size());
        const FilterSet* f = resolved ? set_.FilterSets[static_cast<size_t>(link)].get() : nullptr;
        if (!f)
            return flag ? EdgeHoldsState : EdgeFailsState;
        int key = link * 2 + flag;
        if (auto found = ids_.find(key); found != ids_.end())
            return found->second;
        std::int16_t id = static_cast<std::int16_t>(states_.Steps.size());
        // Registered before the recursion below, so a filter set that leads back to itself finds
        // this number instead of recursing forever.
        ids_.emplace(key, id);
        std::array<BYTE, 256>& steps = states_.Steps.emplace_back();
        for (unsigned c = 0; c < 256; ++c)
            steps[c] = f->Set.Contains(static_cast<unsigned char>(c)) ? StepGoesOn : StepFails;
        // An after condition answers with its flag at the terminator, a before condition at
        // position 0 (where there is no character to look up).
        if (direction_ == Direction::After)
            steps[0] = flag ? StepHolds : StepFails;
        states_.AtLineStart.push_back(flag);
        states_.Next.push_back(-1);
        states_.MemoSlot.push_back(-1);
        // The recursion may grow the vectors and move their contents, so the step table is
        // finished before it and the result is stored by index afterwards.
        std::int16_t next = direction_ == Direction::Before ? StateOf(f->BeforeIndex, f->BeginningOfLine)
                                                            : StateOf(f->AfterIndex, f->EndOfLine);
        states_.Next[static_cast<size_t>(id)] = next;
        return id;
    }

    // Follows Next from each state and gives a slot only to those the walk returns to. With 0 -> 1
    // -> 2 -> 1, states 1 and 2 get slots 0 and 1, while 0 merely leads into the cycle and keeps
    // -1. The step bound ends the walk from 0, which would otherwise circle forever.
    void AssignMemoSlots()
    {
        const size_t n = states_.Next.size();
        for (size_t i = 0; i < n; ++i) {
            std::int16_t j = states_.Next[i];
            for (size_t steps = 0; j >= 0 && steps < n; ++steps) {
                if (static_cast<size_t>(j) == i) {
                    states_.MemoSlot[i] = static_cast<std::int16_t>(states_.MemoSlots++);
                    break;
                }
                j = states_.Next[static_cast<size_t>(j)];
            }
        }
    }

private:
    const HighlightingSet& set_;
    Direction direction_;
    ConditionStates& states_;
    std::map<int, std::int16_t> ids_;
};

// ---- Snapshots of the entries --------------------------------------------------------------

void SnapshotEntries(const HighlightingSet& set, ScanTables& t)
{
    ConditionBuilder before(set, Direction::Before, t.Before), after(set, Direction::After, t.After);
    t.Filters.resize(UsableCount(set.FilterSets.size()));
    for (size_t i = 0; i < t.Filters.size(); ++i) {
        // A null entry keeps its default record with Exists false, so indexes here still equal
        // those of the set.
        if (const FilterSet* f = set.FilterSets[i].get())
            t.Filters[i] = {true, f->Enabled, f->Set, MaskHighlightStyle(static_cast<std::uint32_t>(f->Style)),
                            before.StateOf(f->BeforeIndex, f->BeginningOfLine),
                            after.StateOf(f->AfterIndex, f->EndOfLine)};
    }
    t.Lists.resize(UsableCount(set.ReservedWordLists.size()));
    for (size_t i = 0; i < t.Lists.size(); ++i) {
        if (const ReservedWordList* l = set.ReservedWordLists[i].get())
            t.Lists[i] = {true, l->Enabled, l->CaseSensitive, MaskHighlightStyle(static_cast<std::uint32_t>(l->Style)),
                          before.StateOf(l->BeforeIndex, l->BeginningOfLine),
                          after.StateOf(l->AfterIndex, l->EndOfLine)};
    }
    // Word lists can add states of their own, so slots are assigned only once both loops are done.
    before.AssignMemoSlots();
    after.AssignMemoSlots();
    t.HasCycles = t.Before.MemoSlots > 0 || t.After.MemoSlots > 0;
    t.Switches.resize(UsableCount(set.LineSwitches.size()));
    for (size_t i = 0; i < t.Switches.size(); ++i) {
        if (const LineSwitch* s = set.LineSwitches[i].get())
            t.Switches[i] = {true, s->Enabled, s->HighPriority, s->IncludeOff, s->CaseSensitive,
                             MaskHighlightStyle(static_cast<std::uint32_t>(s->Style)), s->BeginIndex, s->EndIndex,
                             s->SwitchString};
    }
}

void ListSwitchCandidates(const HighlightingSet& set, ScanTables& t)
{
    for (unsigned c = 0; c < 256; ++c) {
        std::vector<BYTE>& candidates = t.SwitchCandidates[c];
        candidates.clear();
        BYTE first = set.LineSwitchByChar[c];
        if (first == NoHighlightEntry)
            continue;
        candidates.push_back(first);
        for (size_t i = 0; i < t.Switches.size(); ++i) {
            const ScanSwitch& s = t.Switches[i];
            // The table's own candidate is already in front, so it is skipped here. Usable() must
            // be tested before the lookup, because Begin may be negative.
            if (i != first && s.Usable() &&
                t.Filters[static_cast<size_t>(s.Begin)].Set.Contains(static_cast<unsigned char>(c)))
                candidates.push_back(static_cast<BYTE>(i));
        }
    }
}

// Splits each chain by case sensitivity but stores every word with its position in the whole
// chain. The scanner keeps the lowest matching position across both tries, so if word 0 ignores
// case, word 1 does not and both apply, word 0 wins although the exact trie is walked first.
void BuildTries(const HighlightingSet& set, ScanTables& t)
{
    t.Tries.clear();
    for (unsigned c = 0; c < 256; ++c) {
        const auto& chain = set.ReservedWordChains[c];
        t.TriesOfChar[c] = -1;
        if (chain.empty())
            continue;
        WordTrieBuilder exact, folded;
        for (size_t k = 0; k < chain.size(); ++k) {
            const ReservedWordNode& node = chain[k];
            (t.Lists[node.ListIndex].CaseSensitive ? exact : folded)
                .Add(node.Word, node.Length, static_cast<std::uint32_t>(k));
        }
        t.TriesOfChar[c] = static_cast<std::int32_t>(t.Tries.size());
        t.Tries.push_back({exact.Finish(), folded.Finish()});
    }
}

void SnapshotCharacters(const HighlightingSet& set, ScanTables& t)
{
    t.CasePartner = CharClasses().CasePartner;
    for (auto& partners : t.PartnersOf)
        partners.clear();
    // Inverts the partner table: the scanner holds a text character x and needs each word
    // character y that accepts it. Several y may share one x, hence a list.
    for (unsigned y = 0; y < 256; ++y) {
        BYTE x = t.CasePartner[y];
        if (x != y)
            t.PartnersOf[x].push_back(static_cast<BYTE>(y));
    }
    t.FilterByChar = set.FilterSetByChar;
}

}  // namespace

std::unique_ptr<ScanTables> BuildScanTables(const HighlightingSet& set)
{
    auto t = std::make_unique<ScanTables>();
    SnapshotEntries(set, *t);
    ListSwitchCandidates(set, *t);
    BuildTries(set, *t);
    SnapshotCharacters(set, *t);
    return t;
}
