/*
 * Copies, resolves and frees the highlighting definitions and derives the lookup tables from them.
 * A build clears the tables, turns names into indices while filling the character tables, chains
 * the words by first character and then has the scan tables built. The tables refer to entries by
 * index and the chains point into the word strings, so a change to the lists or words calls for a
 * new build.
 */
#include "core/highlight/HighlightingSet.h"

#include "core/text/CharacterClasses.h"
#include "core/highlight/HighlightScanTables.h"
#include "core/highlight/SetDefinition.h"

#include <algorithm>

namespace {

// Null entries are copied as null, so every entry keeps its index.
template <typename T>
std::vector<std::unique_ptr<T>> DeepCopy(const std::vector<std::unique_ptr<T>>& entries)
{
    std::vector<std::unique_ptr<T>> copy;
    copy.reserve(entries.size());
    for (const auto& e : entries)
        copy.push_back(e ? std::make_unique<T>(*e) : nullptr);
    return copy;
}

template <typename T>
size_t UsableCount(const std::vector<std::unique_ptr<T>>& entries)
{
    return std::min(entries.size(), static_cast<size_t>(MaxHighlightEntries));
}

void ClearTables(HighlightingSet& set)
{
    set.FilterSetByChar.fill(NoHighlightEntry);
    set.LineSwitchByChar.fill(NoHighlightEntry);
    for (auto& chain : set.ReservedWordChains)
        chain.clear();
    set.Tables.reset();
}

}  // namespace

HighlightingSet::HighlightingSet() { ClearTables(*this); }
HighlightingSet::~HighlightingSet() = default;
// Moving hands over the entries without relocating them, so the word pointers in the chains stay
// good.
HighlightingSet::HighlightingSet(HighlightingSet&&) noexcept = default;
HighlightingSet& HighlightingSet::operator=(HighlightingSet&&) noexcept = default;

// The tables are not copied, because the chains of the other set point into its own words.
HighlightingSet::HighlightingSet(const HighlightingSet& other)
    : SampleFont(other.SampleFont),
      SampleTextColor(other.SampleTextColor),
      SampleBackgroundColor(other.SampleBackgroundColor),
      FilterSets(DeepCopy(other.FilterSets)),
      LineSwitches(DeepCopy(other.LineSwitches)),
      ReservedWordLists(DeepCopy(other.ReservedWordLists))
{
    ClearTables(*this);
}

HighlightingSet& HighlightingSet::operator=(const HighlightingSet& other)
{
    // The copy is complete before it is moved in, so a failed allocation leaves this set as it
    // was. Without the test, assigning a set to itself would empty its tables.
    if (this != &other)
        *this = HighlightingSet(other);
    return *this;
}

// The comparison is case-sensitive, and the first of several equal names wins. The limit keeps
// results within 0 to 254.
std::int16_t FindFilterSetByName(const HighlightingSet& set, const std::string& name)
{
    if (name.empty())
        return -1;
    size_t count = UsableCount(set.FilterSets);
    for (size_t i = 0; i < count; ++i)
        if (set.FilterSets[i] && set.FilterSets[i]->Name == name)
            return static_cast<std::int16_t>(i);
    return -1;
}

namespace {

// ---- The tables of the set ----------------------------------------------------------------

void ResolveFilterSets(HighlightingSet& set)
{
    size_t count = UsableCount(set.FilterSets);
    for (size_t i = 0; i < count; ++i) {
        FilterSet* f = set.FilterSets[i].get();
        if (!f)
            continue;
        // Resolved before the test of Enabled, so disabled sets have current indices too.
        f->BeforeIndex = FindFilterSetByName(set, f->BeforeName);
        f->AfterIndex = FindFilterSetByName(set, f->AfterName);
        if (!f->Enabled)
            continue;
        // A later set overwrites an earlier one: if sets 2 and 5 both contain a character, its
        // entry is 5.
        for (unsigned c = 0; c < 256; ++c)
            if (f->Set.Contains(static_cast<unsigned char>(c)))
                set.FilterSetByChar[c] = static_cast<BYTE>(i);
    }
}

void ResolveLineSwitches(HighlightingSet& set)
{
    size_t count = UsableCount(set.LineSwitches);
    for (size_t i = 0; i < count; ++i) {
        LineSwitch* s = set.LineSwitches[i].get();
        if (!s)
            continue;
        s->BeginIndex = FindFilterSetByName(set, s->BeginName);
        s->EndIndex = FindFilterSetByName(set, s->EndName);
        // Without a begin set there is no character to enter the switch under; a missing end set
        // does not keep it out.
        if (!s->Enabled || s->BeginIndex < 0)
            continue;
        // The index leads to a non-null entry, as the search skips null ones. The begin set need
        // not be enabled itself.
        const CharacterSet& begin = set.FilterSets[static_cast<size_t>(s->BeginIndex)]->Set;
        for (unsigned c = 0; c < 256; ++c)
            if (begin.Contains(static_cast<unsigned char>(c)))
                set.LineSwitchByChar[c] = static_cast<BYTE>(i);
    }
}

// The other-case form of a word's first character, as the case conversion gives it.
unsigned char OtherCase(char first)
{
    // Upper case is tried first, then lower: 'a' gives 'A', 'A' gives 'a', and '1' comes back
    // unchanged, which the caller takes as having no partner.
    char upper[2] = {first, 0}, lower[2] = {first, 0};
    AnsiUpperBuffUser(upper, 1);
    if (upper[0] != first)
        return static_cast<unsigned char>(upper[0]);
    AnsiLowerBuffUser(lower, 1);
    return static_cast<unsigned char>(lower[0]);
}

void BuildWordChains(HighlightingSet& set)
{
    size_t count = UsableCount(set.ReservedWordLists);
    for (size_t i = 0; i < count; ++i) {
        ReservedWordList* l = set.ReservedWordLists[i].get();
        if (!l)
            continue;
        l->BeforeIndex = FindFilterSetByName(set, l->BeforeName);
        l->AfterIndex = FindFilterSetByName(set, l->AfterName);
        if (!l->Enabled)
            continue;
        for (const std::string& word : l->Words) {
            // A word is one line of at most 255 characters; its length is kept in a byte.
            size_t length = std::min(word.find('\0'), word.size());
            if (length == 0 || length > 255)
                continue;
            // The node borrows the word's characters, so it is good only while that string is
            // neither changed nor moved.
            ReservedWordNode node{word.c_str(), static_cast<BYTE>(i), static_cast<BYTE>(length)};
            unsigned char first = static_cast<unsigned char>(word[0]);
            set.ReservedWordChains[first].push_back(node);
            unsigned char other = OtherCase(word[0]);
            // "For" in a list that ignores case goes into the chains of both 'F' and 'f'. Within a
            // chain, words stand in list order, then word order.
            if (!l->CaseSensitive && other != first)
                set.ReservedWordChains[other].push_back(node);
        }
    }
}

}  // namespace

void BuildHighlightingTables(HighlightingSet& set)
{
    // Needed first, since the steps below write only the characters they cover and append to the
    // chains.
    ClearTables(set);
    ResolveFilterSets(set);
    ResolveLineSwitches(set);
    BuildWordChains(set);

    set.Tables = BuildScanTables(set);
}

// A failed definition does not stop the loop; the others are still compiled and the tables
// rebuilt.
bool RecompileHighlightingSet(HighlightingSet& set)
{
    bool allCompiled = true;
    for (auto& f : set.FilterSets)
        if (f && !CompileSetDefinition(f->Definition.c_str(), f->Set, nullptr))
            allCompiled = false;
    BuildHighlightingTables(set);
    return allCompiled;
}

void FreeHighlightingSet(HighlightingSet& set)
{
    set.FilterSets.clear();
    set.LineSwitches.clear();
    set.ReservedWordLists.clear();
    // The chains still point into the freed words until this call empties them.
    ClearTables(set);
}
