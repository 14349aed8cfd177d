/*
 * Works out the styles of a line in two stages. Derive turns the entries into resolved set
 * numbers, tables from character to entry and chains of words by first character. Each Scan then
 * builds a short-lived scanner, which settles the file filters and walks the text, trying a line
 * switch first, then a reserved word, then a filter set. The walk starts at position 0 even when
 * later columns are wanted, since a switch begun earlier may still be running. Chains point into
 * the strings of the set, so the set must not change while the highlighter is in use.
 */
#include "tests/core/highlight/ReferenceHighlightScanner.h"

#include "core/text/CharacterClasses.h"
#include "platform/PathServices.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The most slots ever written to the caller's array, the end mark included.
constexpr int kStored = 256;
// Usable as "no entry" because a list counts for at most 255 entries, which makes 254 the highest
// index.
constexpr int kNone = 255;

// Word points into a string owned by the set's word list; nothing is copied.
struct WordRef {
    int List;
    const char* Word;
    int Length;
};

}  // namespace

// Everything the rules derive from the entries before a scan: resolved names, the two
// character tables and the word chains.
struct ReferenceHighlighter::Derived {
    // Each vector runs parallel to its list, with a place for null entries too, so a list index
    // fits both. A value of -1 means no reference.
    std::vector<int> FilterBefore, FilterAfter, SwitchBegin, SwitchEnd, ListBefore, ListAfter;
    std::array<int, 256> FilterByChar;
    std::array<int, 256> SwitchByChar;
    // Indexed by the first byte of the text. Within a chain the words keep list order and then
    // word order, which decides between several matches.
    std::array<std::vector<WordRef>, 256> Chains;
};

namespace {

using Derived = ReferenceHighlighter::Derived;

// Gives null both for an index out of range and for an empty slot, so callers need one test for
// either.
template <typename T>
const T* EntryAt(const std::vector<std::unique_ptr<T>>& list, int i)
{
    if (i < 0 || i >= static_cast<int>(std::min<size_t>(list.size(), MaxHighlightEntries)))
        return nullptr;
    return list[static_cast<size_t>(i)].get();
}

template <typename T>
int CountOf(const std::vector<std::unique_ptr<T>>& list)
{
    return static_cast<int>(std::min<size_t>(list.size(), MaxHighlightEntries));
}

// The first set with exactly this name wins, and a disabled set can be named as well.
int Resolve(const HighlightingSet& set, const std::string& name)
{
    if (name.empty())
        return -1;
    for (int i = 0; i < CountOf(set.FilterSets); ++i)
        if (const FilterSet* f = EntryAt(set.FilterSets, i); f && f->Name == name)
            return i;
    return -1;
}

// For 'a' the upper-case attempt gives 'A'; for 'A' it changes nothing, so the lower-case one
// gives 'a'. A character without case comes back as itself.
unsigned char OtherCaseOf(char c)
{
    char upper[2] = {c, 0}, lower[2] = {c, 0};
    AnsiUpperBuffUser(upper, 1);
    if (upper[0] != c)
        return static_cast<unsigned char>(upper[0]);
    AnsiLowerBuffUser(lower, 1);
    return static_cast<unsigned char>(lower[0]);
}

Derived Derive(const HighlightingSet& set)
{
    Derived d;
    d.FilterByChar.fill(kNone);
    d.SwitchByChar.fill(kNone);
    for (int i = 0; i < CountOf(set.FilterSets); ++i) {
        const FilterSet* f = EntryAt(set.FilterSets, i);
        d.FilterBefore.push_back(f ? Resolve(set, f->BeforeName) : -1);
        d.FilterAfter.push_back(f ? Resolve(set, f->AfterName) : -1);
        // Later sets overwrite earlier ones: if sets 2 and 5 both hold 'a', the table ends with 5.
        // The loop condition also skips null and disabled sets.
        for (int c = 0; f && f->Enabled && c < 256; ++c)
            if (f->Set.Contains(static_cast<unsigned char>(c)))
                d.FilterByChar[c] = i;
    }
    for (int i = 0; i < CountOf(set.LineSwitches); ++i) {
        const LineSwitch* s = EntryAt(set.LineSwitches, i);
        int begin = s ? Resolve(set, s->BeginName) : -1;
        d.SwitchBegin.push_back(begin);
        d.SwitchEnd.push_back(s ? Resolve(set, s->EndName) : -1);
        // A switch without a resolved begin set can never start, so it gets no place in the table.
        // The begin set itself need not be enabled.
        for (int c = 0; s && s->Enabled && begin >= 0 && c < 256; ++c)
            if (EntryAt(set.FilterSets, begin)->Set.Contains(static_cast<unsigned char>(c)))
                d.SwitchByChar[c] = i;
    }
    for (int i = 0; i < CountOf(set.ReservedWordLists); ++i) {
        const ReservedWordList* l = EntryAt(set.ReservedWordLists, i);
        d.ListBefore.push_back(l ? Resolve(set, l->BeforeName) : -1);
        d.ListAfter.push_back(l ? Resolve(set, l->AfterName) : -1);
        if (!l || !l->Enabled)
            continue;
        for (const std::string& word : l->Words) {
            int length = static_cast<int>(std::strlen(word.c_str()));
            if (length == 0 || length > 255)
                continue;
            unsigned char first = static_cast<unsigned char>(word[0]), other = OtherCaseOf(word[0]);
            d.Chains[first].push_back({i, word.c_str(), length});
            // A word that ignores case goes into two chains, so either form of its first character
            // finds it. The comparison keeps a caseless character from entering the word twice.
            if (!l->CaseSensitive && other != first)
                d.Chains[other].push_back({i, word.c_str(), length});
        }
    }
    return d;
}

class ReferenceScanner {
public:
    ReferenceScanner(const HighlightingSet& set, const Derived& d, const char* fileName, const char* text,
                     HighlightStyle* out, int first, int end)
        : set_(set), d_(d), text_(reinterpret_cast<const unsigned char*>(text)),
          length_(static_cast<int>(std::strlen(text))), out_(out), first_(first), end_(end)
    {
        std::string type = fileName ? std::string(PathExtension(fileName)) : std::string();
        // Adds one flag per entry, with false for a null one, so the flags share the index of the
        // list.
        auto passes = [&](const auto& entries, std::vector<bool>& result) {
            for (int i = 0; i < CountOf(entries); ++i) {
                const auto* e = EntryAt(entries, i);
                result.push_back(e && (!e->ApplyFileFilter || !fileName || MatchFileTypes(e->FileFilter.c_str(), type.c_str())));
            }
        };
        passes(set.FilterSets, filterPasses_);
        passes(set.LineSwitches, switchPasses_);
        passes(set.ReservedWordLists, listPasses_);
    }

    void Run()
    {
        int p = 0;
        // Each branch moves p forward by at least one, which is what ends the loop.
        while (p < end_) {
            // Columns past the end of the text are still filled, up to the end column.
            if (p >= length_) {
                Put(p++, NoHighlightStyle);
                continue;
            }
            int s = FindSwitch(p);
            if (s >= 0) {
                RunSwitch(s, p);
                continue;
            }
            if (TryWord(p) || TryFilter(p))
                continue;
            Put(p++, NoHighlightStyle);
        }
    }

private:
    void Put(int pos, HighlightStyle style)
    {
        // Positions outside the window are dropped here, so callers may pass any. With first_ at
        // 10, position 12 goes to slot 2 and position 9 nowhere.
        int k = pos - first_;
        if (k >= 0 && k < kStored)
            out_[k] = style;
    }

    static HighlightStyle Stored(HighlightStyle style) { return MaskHighlightStyle(static_cast<std::uint32_t>(style)); }

    const FilterSet& Filter(int i) const { return *EntryAt(set_.FilterSets, i); }

    // x in the text matches y of a word or switch string.
    static bool SameChar(unsigned char x, unsigned char y, bool caseSensitive)
    {
        return x == y || (!caseSensitive && x == CharClasses().CasePartner[y]);
    }

    bool TextEquals(int at, const char* s, int length, bool caseSensitive) const
    {
        // The zero at the end of the text stops the comparison before it can read further.
        for (int i = 0; i < length; ++i)
            if (!text_[at + i] || !SameChar(text_[at + i], static_cast<unsigned char>(s[i]), caseSensitive))
                return false;
        return true;
    }

    // ---- Context conditions, as the rules state them (the recursion is a loop) ----

    bool Before(int b, bool flag, int p) const
    {
        for (;;) {
            if (p - 1 < 0)
                return flag;
            if (b < 0)
                return true;
            if (!Filter(b).Set.Contains(text_[p - 1]))
                return false;
            flag = Filter(b).BeginningOfLine;
            b = d_.FilterBefore[static_cast<size_t>(b)];
            --p;
        }
    }

    // The mirror of Before, with q as the first position after the item. It returns at the
    // terminating zero and so never reads past it.
    bool After(int a, bool flag, int q) const
    {
        for (;;) {
            if (text_[q] == 0)
                return flag;
            if (a < 0)
                return true;
            if (!Filter(a).Set.Contains(text_[q]))
                return false;
            flag = Filter(a).EndOfLine;
            a = d_.FilterAfter[static_cast<size_t>(a)];
            ++q;
        }
    }

    bool OwnContext(int f, int p) const
    {
        return Before(d_.FilterBefore[static_cast<size_t>(f)], Filter(f).BeginningOfLine, p) &&
               After(d_.FilterAfter[static_cast<size_t>(f)], Filter(f).EndOfLine, p + 1);
    }

    // ---- Reserved words ----

    const WordRef* WordAt(int p) const
    {
        // The first match in chain order wins, not the longest. The chain for character 0 is
        // empty, so asking at the end of the text finds nothing.
        for (const WordRef& w : d_.Chains[text_[p]]) {
            const ReservedWordList& l = *EntryAt(set_.ReservedWordLists, w.List);
            size_t i = static_cast<size_t>(w.List);
            if (TextEquals(p, w.Word, w.Length, l.CaseSensitive) && l.Enabled && listPasses_[i] &&
                Before(d_.ListBefore[i], l.BeginningOfLine, p) && After(d_.ListAfter[i], l.EndOfLine, p + w.Length))
                return &w;
        }
        return nullptr;
    }

    bool TryWord(int& p)
    {
        const WordRef* w = WordAt(p);
        if (!w)
            return false;
        HighlightStyle style = Stored(EntryAt(set_.ReservedWordLists, w->List)->Style);
        // Only columns before end_ are styled, but p moves past the whole word.
        for (int q = p; q < std::min(p + w->Length, end_); ++q)
            Put(q, style);
        p += w->Length;
        return true;
    }

    // ---- Filter sets ----

    bool TryFilter(int& p)
    {
        // Only the set that owns the character is tried. If its file filter or context refuses, no
        // other set holding the character steps in.
        int f = d_.FilterByChar[text_[p]];
        if (f == kNone)
            return false;
        const FilterSet& set = Filter(f);
        if (!set.Enabled || !filterPasses_[static_cast<size_t>(f)] || !OwnContext(f, p))
            return false;
        Put(p++, Stored(set.Style));
        return true;
    }

    // ---- Line switches ----

    bool Begins(int i, int p) const
    {
        const LineSwitch* s = EntryAt(set_.LineSwitches, i);
        int begin = d_.SwitchBegin[static_cast<size_t>(i)];
        if (!s || !s->Enabled || begin < 0 || !switchPasses_[static_cast<size_t>(i)])
            return false;
        if (!Before(d_.FilterBefore[static_cast<size_t>(begin)], Filter(begin).BeginningOfLine, p) ||
            !After(d_.FilterAfter[static_cast<size_t>(begin)], Filter(begin).EndOfLine, p + 1))
            return false;
        int n = static_cast<int>(std::strlen(s->SwitchString.c_str()));
        // The switch string must stand directly before the begin character: for "\\verb|" with p
        // at 5, positions 0 to 4 are compared. Testing p < n first keeps the start from going
        // negative.
        if (n && (p < n || !TextEquals(p - n, s->SwitchString.c_str(), n, s->CaseSensitive)))
            return false;
        // Without high priority, a reserved word right after the begin character keeps the switch
        // from starting.
        return s->HighPriority || !WordAt(p + 1);
    }

    int FindSwitch(int p) const
    {
        unsigned char c = text_[p];
        int first = d_.SwitchByChar[c];
        if (first == kNone)
            return -1;
        // The table names the last switch for the character, and the others follow in list order:
        // of three sharing it, 2 is tried, then 0, then 1.
        if (Begins(first, p))
            return first;
        for (int i = 0; i < CountOf(set_.LineSwitches); ++i) {
            const LineSwitch* s = EntryAt(set_.LineSwitches, i);
            int begin = d_.SwitchBegin[static_cast<size_t>(i)];
            if (i != first && s && s->Enabled && begin >= 0 && Filter(begin).Set.Contains(c) && Begins(i, p))
                return i;
        }
        return -1;
    }

    void RunSwitch(int i, int& p)
    {
        const LineSwitch& s = *EntryAt(set_.LineSwitches, i);
        HighlightStyle style = Stored(s.Style);
        int end = d_.SwitchEnd[static_cast<size_t>(i)];
        // The first character is taken without looking for the end, so a switch whose begin and
        // end sets are the same does not stop where it starts.
        for (bool first = true;; first = false) {
            if (!first) {
                if (p >= end_ || text_[p] == 0)
                    return;
                if (end >= 0 && Filter(end).Set.Contains(text_[p]) && OwnContext(end, p)) {
                    // Without IncludeOff, p stays on the end character and the caller judges it
                    // afresh.
                    if (s.IncludeOff)
                        Put(p++, style);
                    return;
                }
            }
            if (s.HighPriority) {
                Put(p++, style);
                continue;
            }
            // Looking for a switch at the first character would find this same one again and
            // recurse without end.
            int nested = first ? -1 : FindSwitch(p);
            if (nested >= 0)
                RunSwitch(nested, p);
            else if (!TryWord(p) && !TryFilter(p))
                Put(p++, style);
        }
    }

    const HighlightingSet& set_;
    const Derived& d_;
    const unsigned char* text_;
    int length_;
    HighlightStyle* out_;
    int first_;
    int end_;
    // Whether each entry's file filter lets this file through (a null name passes them all).
    std::vector<bool> filterPasses_, switchPasses_, listPasses_;
};

}  // namespace

// Derives everything once; later changes to the entries do not reach the tables.
ReferenceHighlighter::ReferenceHighlighter(const HighlightingSet& set)
    : set_(set), derived_(std::make_unique<Derived>(Derive(set)))
{
}

// Defined here because unique_ptr needs the complete Derived to destroy it, and the header only
// declares it.
ReferenceHighlighter::~ReferenceHighlighter() = default;

void ReferenceHighlighter::Scan(const char* fileName, const char* text, HighlightStyle* styles, int firstColumn,
                                int endColumn) const
{
    if (!text) {
        styles[0] = EndOfHighlightRun;
        return;
    }
    ReferenceScanner(set_, *derived_, fileName, text, styles, firstColumn, endColumn).Run();
    // With 300 columns asked for, the mark goes to slot 255 and replaces the style there; an end
    // before the first column puts it in slot 0.
    styles[std::clamp(endColumn - firstColumn, 0, kStored - 1)] = EndOfHighlightRun;
}
