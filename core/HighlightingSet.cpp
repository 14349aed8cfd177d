/*
 * Turns the editable highlighting entries into lookup tables by character and into the ScanTables
 * snapshot for the scanner. BuildHighlightingTables clears the old tables, resolves names to
 * filter-set indexes, fills the character arrays and word chains, then copies the outcome into a
 * fresh snapshot. The order counts: the snapshot steps read the indexes and arrays that the
 * resolving steps leave in the set, and the switch step reads filters already copied. Copying a
 * set duplicates its entries but not these derived tables, so a copy has to be built before it can
 * be scanned with.
 */
#include "core/HighlightingSet.h"

#include "core/CharacterClasses.h"
#include "core/HighlightScanTables.h"
#include "core/SetDefinition.h"

#include <algorithm>
#include <map>

namespace {

// Null slots are copied as null, because entries are referred to by position and closing a gap
// would shift the indexes behind it.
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
    // The character tables hold entry indexes as bytes, so entries past the limit are left out of
    // name lookups and tables.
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
// Moving keeps built tables usable: the lists are held through unique_ptr, so the strings that the
// word chains point into stay where they are.
HighlightingSet::HighlightingSet(HighlightingSet&&) noexcept = default;
HighlightingSet& HighlightingSet::operator=(HighlightingSet&&) noexcept = default;

HighlightingSet::HighlightingSet(const HighlightingSet& other)
    : SampleFont(other.SampleFont),
      SampleTextColor(other.SampleTextColor),
      SampleBackgroundColor(other.SampleBackgroundColor),
      FilterSets(DeepCopy(other.FilterSets)),
      LineSwitches(DeepCopy(other.LineSwitches)),
      ReservedWordLists(DeepCopy(other.ReservedWordLists))
{
    // The other set's chains point into its own words, so this set starts with empty tables
    // instead of copies of them.
    ClearTables(*this);
}

HighlightingSet& HighlightingSet::operator=(const HighlightingSet& other)
{
    // Assigning a set to itself has to be skipped, as it would swap the built tables for the empty
    // ones of a fresh copy. Otherwise the copy is completed in a temporary and moved in, so a
    // failed allocation leaves the target as it was.
    if (this != &other)
        *this = HighlightingSet(other);
    return *this;
}

// The first entry with exactly this name wins, whether enabled or not. A result of 0 or more
// therefore names an existing entry, which callers rely on when they dereference it; -1 stands for
// an empty or unknown name.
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

// ---- Word tries ---------------------------------------------------------------------------

namespace {

// Gathers words that share a chain into a trie, then flattens it into arrays. Node 0 is the root
// and stands for the point just after the first character.
class TrieBuilder {
public:
    TrieBuilder() : nodes_(1) {}

    void Add(const char* word, BYTE length, std::uint16_t chainPosition)
    {
        std::uint32_t node = 0;
        // Starts at 1 because the first character has already chosen the chain. With "i", "if" and
        // "int" the root itself ends "i" and has the children 'f' and 'n'. A length of 255 still
        // ends the loop, as k reaches 255 without wrapping.
        for (BYTE k = 1; k < length; ++k) {
            BYTE label = static_cast<BYTE>(word[k]);
            auto found = nodes_[node].Children.find(label);
            if (found == nodes_[node].Children.end()) {
                // Children are named by index and not by pointer, since emplace_back below may
                // move all nodes. The edge is stored before that growth.
                std::uint32_t child = static_cast<std::uint32_t>(nodes_.size());
                nodes_[node].Children.emplace(label, child);
                nodes_.emplace_back();
                node = child;
            } else {
                node = found->second;
            }
        }
        // One node may end several words, such as the same word from two lists; they stay in the
        // order they were added.
        nodes_[node].Ends.push_back(chainPosition);
    }

    WordTrie Finish() const
    {
        constexpr std::uint16_t kDirectAbove = 6;
        WordTrie trie;
        trie.Nodes.resize(nodes_.size());
        for (size_t i = 0; i < nodes_.size(); ++i) {
            WordTrie::Node& n = trie.Nodes[i];
            // A node's edges and ends lie in one run each of the shared arrays, given by first
            // position and count. The map yields its labels in ascending order, so the edges of a
            // node are sorted.
            n.FirstEdge = static_cast<std::uint32_t>(trie.Edges.size());
            n.EdgeCount = static_cast<std::uint16_t>(nodes_[i].Children.size());
            for (auto [label, child] : nodes_[i].Children)
                trie.Edges.push_back({label, child});
            n.FirstEnd = static_cast<std::uint32_t>(trie.Ends.size());
            n.EndCount = static_cast<std::uint16_t>(nodes_[i].Ends.size());
            trie.Ends.insert(trie.Ends.end(), nodes_[i].Ends.begin(), nodes_[i].Ends.end());
            // Nodes with seven or more edges also get a table indexed by label. There 0 can mean
            // "no child", because node 0 is the root and is nobody's child.
            if (n.EdgeCount > kDirectAbove) {
                n.Direct = static_cast<std::int32_t>(trie.DirectChildren.size());
                auto& direct = trie.DirectChildren.emplace_back();
                direct.fill(0);
                for (auto [label, child] : nodes_[i].Children)
                    direct[label] = child;
            }
        }
        return trie;
    }

private:
    struct TempNode {
        std::map<BYTE, std::uint32_t> Children;
        std::vector<std::uint16_t> Ends;
    };
    std::vector<TempNode> nodes_;
};

// ---- The snapshot for the scanner ---------------------------------------------------------

// The memo slots of the filter sets on a cycle of links (before or after).
template <typename Link>
int AssignCycleSlots(std::vector<ScanFilter>& filters, Link link, std::int16_t ScanFilter::*slot)
{
    int slots = 0;
    const size_t n = filters.size();
    // Follows the links from each filter for at most n steps, which also bounds walks that run
    // into a cycle elsewhere. Coming back to i proves that i lies on a cycle. With links 0 to 1, 1
    // to 2 and 2 to 1, filter 0 gets no slot, filters 1 and 2 get slots 0 and 1, and the result is
    // 2.
    for (size_t i = 0; i < n; ++i) {
        std::int16_t j = link(filters[i]);
        for (size_t steps = 0; j >= 0 && steps < n; ++steps) {
            if (static_cast<size_t>(j) == i) {
                filters[i].*slot = static_cast<std::int16_t>(slots++);
                break;
            }
            j = link(filters[static_cast<size_t>(j)]);
        }
    }
    return slots;
}

void SnapshotFilters(const HighlightingSet& set, ScanTables& t)
{
    size_t count = UsableCount(set.FilterSets);
    t.Filters.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const FilterSet* f = set.FilterSets[i].get();
        if (!f)
            continue;
        ScanFilter& s = t.Filters[i];
        // The two slots start at -1 and keep it unless the filter turns out to be on a cycle.
        s = {true, f->Enabled, f->BeginningOfLine, f->EndOfLine, f->Set,
             MaskHighlightStyle(static_cast<std::uint32_t>(f->Style)), f->BeforeIndex, f->AfterIndex, -1, -1};
    }
    t.BeforeSlots = AssignCycleSlots(t.Filters, [](const ScanFilter& f) { return f.Before; }, &ScanFilter::BeforeSlot);
    t.AfterSlots = AssignCycleSlots(t.Filters, [](const ScanFilter& f) { return f.After; }, &ScanFilter::AfterSlot);
}

void SnapshotSwitches(const HighlightingSet& set, ScanTables& t)
{
    size_t count = UsableCount(set.LineSwitches);
    t.Switches.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const LineSwitch* s = set.LineSwitches[i].get();
        // A null entry leaves a default record in its place, so snapshot indexes equal those in
        // the set.
        if (!s)
            continue;
        t.Switches[i] = {true, s->Enabled, s->HighPriority, s->IncludeOff, s->CaseSensitive,
                         MaskHighlightStyle(static_cast<std::uint32_t>(s->Style)), s->BeginIndex, s->EndIndex,
                         s->SwitchString};
    }
    // Copies what the begin filter says about its surroundings into the switch. Indexing Filters
    // here relies on Usable() being false for a switch without a begin filter.
    for (ScanSwitch& s : t.Switches) {
        if (!s.Usable())
            continue;
        const ScanFilter& begin = t.Filters[static_cast<size_t>(s.Begin)];
        s.BeginBefore = begin.Before;
        s.BeginAfter = begin.After;
        s.BeginAtLineStart = begin.BeginningOfLine;
        s.BeginAtLineEnd = begin.EndOfLine;
    }
    for (unsigned c = 0; c < 256; ++c) {
        std::vector<BYTE>& candidates = t.SwitchCandidates[c];
        candidates.clear();
        BYTE first = set.LineSwitchByChar[c];
        if (first == NoHighlightEntry)
            continue;
        // The switch from LineSwitchByChar goes first, the others follow in ascending order. If
        // switches 0, 1 and 2 are usable and all begin with '%', the array holds 2 and the
        // candidates are 2, 0, 1.
        candidates.push_back(first);
        for (size_t i = 0; i < count; ++i) {
            const ScanSwitch& s = t.Switches[i];
            if (i != first && s.Usable() &&
                t.Filters[static_cast<size_t>(s.Begin)].Set.Contains(static_cast<unsigned char>(c)))
                candidates.push_back(static_cast<BYTE>(i));
        }
    }
}

void SnapshotLists(const HighlightingSet& set, ScanTables& t)
{
    size_t count = UsableCount(set.ReservedWordLists);
    t.Lists.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const ReservedWordList* l = set.ReservedWordLists[i].get();
        if (!l)
            continue;
        t.Lists[i] = {true, l->Enabled, l->BeginningOfLine, l->EndOfLine, l->CaseSensitive,
                      MaskHighlightStyle(static_cast<std::uint32_t>(l->Style)), l->BeforeIndex, l->AfterIndex};
    }
    t.Tries.clear();
    for (unsigned c = 0; c < 256; ++c) {
        const auto& chain = set.ReservedWordChains[c];
        t.TriesOfChar[c] = -1;
        if (chain.empty())
            continue;
        // Words of case-sensitive lists and of the other lists go into separate tries, but both
        // number their words by position in the common chain. Words enter the folded trie as
        // written; no case conversion happens here.
        TrieBuilder exact, folded;
        for (size_t k = 0; k < chain.size(); ++k) {
            const ReservedWordNode& node = chain[k];
            (t.Lists[node.ListIndex].CaseSensitive ? exact : folded)
                .Add(node.Word, node.Length, static_cast<std::uint16_t>(k));
        }
        t.TriesOfChar[c] = static_cast<std::int32_t>(t.Tries.size());
        t.Tries.push_back({exact.Finish(), folded.Finish()});
    }
}

void SnapshotCharacters(const HighlightingSet& set, ScanTables& t)
{
    const CharacterClasses& classes = CharClasses();
    t.CasePartner = classes.CasePartner;
    for (auto& partners : t.PartnersOf)
        partners.clear();
    // Builds the inverse of CasePartner: PartnersOf[x] lists the other characters that map to x.
    // If 'A' maps to 'a', then 'A' is listed under 'a'; characters that map to themselves are left
    // out.
    for (unsigned y = 0; y < 256; ++y) {
        BYTE x = t.CasePartner[y];
        if (x != y)
            t.PartnersOf[x].push_back(static_cast<BYTE>(y));
    }
    t.FilterByChar = set.FilterSetByChar;
}

// ---- The tables of the set ----------------------------------------------------------------

void ResolveFilterSets(HighlightingSet& set)
{
    size_t count = UsableCount(set.FilterSets);
    for (size_t i = 0; i < count; ++i) {
        FilterSet* f = set.FilterSets[i].get();
        if (!f)
            continue;
        // Links are resolved for disabled sets too, but a disabled set claims no characters.
        f->BeforeIndex = FindFilterSetByName(set, f->BeforeName);
        f->AfterIndex = FindFilterSetByName(set, f->AfterName);
        if (!f->Enabled)
            continue;
        // A later set overwrites an earlier one, so if enabled sets 1 and 4 both contain '{', its
        // entry is 4.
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
        if (!s->Enabled || s->BeginIndex < 0)
            continue;
        // The begin set supplies its characters even when it is disabled itself. As with filter
        // sets, the last switch claiming a character keeps it.
        const CharacterSet& begin = set.FilterSets[static_cast<size_t>(s->BeginIndex)]->Set;
        for (unsigned c = 0; c < 256; ++c)
            if (begin.Contains(static_cast<unsigned char>(c)))
                set.LineSwitchByChar[c] = static_cast<BYTE>(i);
    }
}

// The other-case form of a word's first character, as the case conversion gives it.
unsigned char OtherCase(char first)
{
    // Upper case is tried first and lower case only if that changed nothing: 'a' gives 'A', 'A'
    // gives 'a', and '7' comes back as itself.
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
            // An embedded NUL cuts the word short; without one, find gives npos, the largest
            // value, and min picks the full size. An empty word has no first character to choose a
            // chain by.
            if (length == 0 || length > 255)
                continue;
            // The node points into the list's own string, so the words must not change or go away
            // while the chains are in use.
            ReservedWordNode node{word.c_str(), static_cast<BYTE>(i), static_cast<BYTE>(length)};
            unsigned char first = static_cast<unsigned char>(word[0]);
            set.ReservedWordChains[first].push_back(node);
            unsigned char other = OtherCase(word[0]);
            // A word from a case-insensitive list goes into both chains, "Begin" under 'B' and
            // 'b'. The comparison keeps a word starting with a caseless character from entering
            // one chain twice.
            if (!l->CaseSensitive && other != first)
                set.ReservedWordChains[other].push_back(node);
        }
    }
}

}  // namespace

// The tables describe the entries as they are at this call. After a change to names, order, flags,
// characters or words they are stale until the next build.
void BuildHighlightingTables(HighlightingSet& set)
{
    ClearTables(set);
    ResolveFilterSets(set);
    ResolveLineSwitches(set);
    BuildWordChains(set);

    auto tables = std::make_unique<ScanTables>();
    SnapshotFilters(set, *tables);
    SnapshotSwitches(set, *tables);
    SnapshotLists(set, *tables);
    SnapshotCharacters(set, *tables);
    // Attached last, so the set does not hold a half-filled snapshot.
    set.Tables = std::move(tables);
}

bool RecompileHighlightingSet(HighlightingSet& set)
{
    // A definition that fails does not stop the others, and the tables are built either way.
    // Compiling comes first because the build reads the characters of the compiled sets.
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
    // The chains have to go along with the lists, as they would otherwise point into freed words.
    ClearTables(set);
}
