// The line scanner: turns one line into a style per column by the rules of the set, trying
// at each position a line switch, then a reserved word, then a filter set.
#include "core/HighlightFileFilter.h"
#include "core/HighlightScanTables.h"
#include "core/HighlightingSet.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kStoredColumns = 256;

class LineScanner {
public:
    LineScanner(const HighlightingSet& set, LPCSTR fileName, const char* text, HighlightStyle* out, int first,
                int end)
        : set_(set), t_(*set.Tables), fileName_(fileName), text_(reinterpret_cast<const unsigned char*>(text)),
          length_(static_cast<int>(std::strlen(text))), out_(out), first_(first), end_(end)
    {
        PrepareFilterCache();
    }

    void Run()
    {
        int p = 0;
        const int limit = std::min(end_, length_);
        while (p < limit) {
            BYTE kind = t_.Kind[text_[p]];
            if (kind) {
                if (kind & KindSwitch) {
                    int s = FindSwitch(p);
                    if (s >= 0) {
                        RunSwitch(s, p);
                        continue;
                    }
                }
                if ((kind & KindWord) && TryReservedWord(p))
                    continue;
                if ((kind & KindFilter) && TryFilterSet(p))
                    continue;
            }
            Put(p, NoHighlightStyle);
            ++p;
        }
        FillUnstyled(p, end_);
    }

private:
    // ---- Output ----

    void Put(int pos, HighlightStyle style)
    {
        unsigned k = static_cast<unsigned>(pos - first_);
        if (k < kStoredColumns)
            out_[k] = style;
    }

    void FillUnstyled(int from, int to)
    {
        int lo = std::max(from, first_), hi = std::min(to, first_ + kStoredColumns);
        for (int pos = lo; pos < hi; ++pos)
            out_[pos - first_] = NoHighlightStyle;
    }

    unsigned char At(int q) const { return q < length_ ? text_[q] : 0; }

    // ---- File filters, cached per file name across scans ----

    void PrepareFilterCache()
    {
        ScanTables::FilterCache& c = t_.FileFilters;
        bool nullName = fileName_ == nullptr;
        if (c.Valid && c.NullName == nullName && c.CaseSensitive == set_.NamesCaseSensitive &&
            (nullName || c.Name == fileName_))
            return;
        c.Valid = true;
        c.NullName = nullName;
        c.CaseSensitive = set_.NamesCaseSensitive;
        c.Name = nullName ? std::string() : std::string(fileName_);
        c.Filters.assign(t_.Filters.size(), -1);
        c.Switches.assign(t_.Switches.size(), -1);
        c.Lists.assign(t_.Lists.size(), -1);
    }

    bool Passes(bool apply, const std::string& filter, std::int8_t& cached) const
    {
        if (!apply)
            return true;
        if (cached < 0)
            cached = HighlightFileFilterPasses(filter, fileName_, set_.NamesCaseSensitive) ? 1 : 0;
        return cached == 1;
    }

    // ---- Context conditions ----

    std::uint8_t& MemoEntry(int slot, int q)
    {
        if (!memoReady_) {
            t_.Memo.assign(static_cast<size_t>(t_.BeforeSlots + t_.AfterSlots) * static_cast<size_t>(length_ + 1), 0);
            memoReady_ = true;
        }
        return t_.Memo[static_cast<size_t>(slot) * static_cast<size_t>(length_ + 1) + static_cast<size_t>(q)];
    }

    // The character at q is in filter set b and b's own before condition holds at q. Walked
    // without recursion; on a cycle of before links every visited (set, position) is
    // remembered, so a self-referencing chain costs each position once per line.
    bool InBeforeChain(int b, int q)
    {
        size_t pathStart = t_.MemoPath.size();
        bool result;
        for (;;) {
            const ScanFilter& f = t_.Filters[static_cast<size_t>(b)];
            if (f.BeforeSlot >= 0) {
                std::uint8_t& m = MemoEntry(f.BeforeSlot, q);
                if (m) {
                    result = m == 2;
                    break;
                }
                t_.MemoPath.push_back(static_cast<std::int32_t>(&m - t_.Memo.data()));
            }
            if (!f.Set.Contains(text_[q])) {
                result = false;
                break;
            }
            if (q - 1 < 0) {
                result = f.BeginningOfLine;
                break;
            }
            if (f.Before < 0) {
                result = true;
                break;
            }
            b = f.Before;
            --q;
        }
        SettleMemoPath(pathStart, result);
        return result;
    }

    // The same to the right: the character at q is in filter set a and a's own after
    // condition holds at q + 1.
    bool InAfterChain(int a, int q)
    {
        size_t pathStart = t_.MemoPath.size();
        bool result;
        for (;;) {
            const ScanFilter& f = t_.Filters[static_cast<size_t>(a)];
            if (f.AfterSlot >= 0) {
                std::uint8_t& m = MemoEntry(t_.BeforeSlots + f.AfterSlot, q);
                if (m) {
                    result = m == 2;
                    break;
                }
                t_.MemoPath.push_back(static_cast<std::int32_t>(&m - t_.Memo.data()));
            }
            if (!f.Set.Contains(text_[q])) {
                result = false;
                break;
            }
            if (At(q + 1) == 0) {
                result = f.EndOfLine;
                break;
            }
            if (f.After < 0) {
                result = true;
                break;
            }
            a = f.After;
            ++q;
        }
        SettleMemoPath(pathStart, result);
        return result;
    }

    void SettleMemoPath(size_t pathStart, bool result)
    {
        for (size_t i = pathStart; i < t_.MemoPath.size(); ++i)
            t_.Memo[static_cast<size_t>(t_.MemoPath[i])] = result ? 2 : 1;
        t_.MemoPath.resize(pathStart);
    }

    // An entry's before condition at p (its before set, its beginning-of-line flag).
    bool BeforeHolds(std::int16_t before, bool beginningOfLine, int p)
    {
        if (p - 1 < 0)
            return beginningOfLine;
        return before < 0 || InBeforeChain(before, p - 1);
    }

    // An entry's after condition when it ends at q (q being the first position after it).
    bool AfterHolds(std::int16_t after, bool endOfLine, int q)
    {
        if (At(q) == 0)
            return endOfLine;
        return after < 0 || InAfterChain(after, q);
    }

    bool OwnContext(int filter, int p)
    {
        const ScanFilter& f = t_.Filters[static_cast<size_t>(filter)];
        return BeforeHolds(f.Before, f.BeginningOfLine, p) && AfterHolds(f.After, f.EndOfLine, p + 1);
    }

    // ---- Reserved words ----

    void AddEnds(const WordTrie& trie, std::uint32_t node)
    {
        const WordTrie::Node& n = trie.Nodes[node];
        for (std::uint16_t i = 0; i < n.EndCount; ++i)
            t_.Candidates.push_back(trie.Ends[n.FirstEnd + i]);
    }

    void CollectExact(const WordTrie& trie, int p)
    {
        if (trie.Empty())
            return;
        std::uint32_t node = 0;
        AddEnds(trie, node);
        for (int q = p + 1;; ++q) {
            unsigned char x = At(q);
            if (!x || !(node = trie.Child(node, x)))
                return;
            AddEnds(trie, node);
        }
    }

    // A word character y matches the text character x when x is y or y's case partner.
    void CollectFolded(const WordTrie& trie, int p)
    {
        if (trie.Empty())
            return;
        AddEnds(trie, 0);
        std::vector<std::uint32_t>& stack = t_.TrieStack;
        stack.clear();
        stack.push_back(0);
        stack.push_back(static_cast<std::uint32_t>(p + 1));
        while (!stack.empty()) {
            int q = static_cast<int>(stack.back());
            stack.pop_back();
            std::uint32_t node = stack.back();
            stack.pop_back();
            unsigned char x = At(q);
            if (!x)
                continue;
            auto follow = [&](BYTE label) {
                if (std::uint32_t child = trie.Child(node, label)) {
                    AddEnds(trie, child);
                    stack.push_back(child);
                    stack.push_back(static_cast<std::uint32_t>(q + 1));
                }
            };
            follow(x);
            for (BYTE y : t_.PartnersOf[x])
                follow(y);
        }
    }

    // The first word of the chain of the character at p that applies there: its list and
    // its length.
    bool MatchReservedWord(int p, int& list, int& length)
    {
        unsigned char c = At(p);
        std::int32_t tries = t_.TriesOfChar[c];
        if (tries < 0)
            return false;
        std::vector<std::uint16_t>& candidates = t_.Candidates;
        candidates.clear();
        CollectExact(t_.Tries[static_cast<size_t>(tries)].Exact, p);
        CollectFolded(t_.Tries[static_cast<size_t>(tries)].Folded, p);
        if (candidates.empty())
            return false;
        std::sort(candidates.begin(), candidates.end());
        const auto& chain = set_.ReservedWordChains[c];
        for (std::uint16_t position : candidates) {
            const ReservedWordNode& node = chain[position];
            const ScanWordList& l = t_.Lists[node.ListIndex];
            if (!l.Exists || !l.Enabled || !Passes(l.ApplyFileFilter, l.FileFilter, t_.FileFilters.Lists[node.ListIndex]))
                continue;
            if (BeforeHolds(l.Before, l.BeginningOfLine, p) && AfterHolds(l.After, l.EndOfLine, p + node.Length)) {
                list = node.ListIndex;
                length = node.Length;
                return true;
            }
        }
        return false;
    }

    bool TryReservedWord(int& p)
    {
        int list = 0, length = 0;
        if (!MatchReservedWord(p, list, length))
            return false;
        int stop = std::min(p + length, end_);
        HighlightStyle style = t_.Lists[static_cast<size_t>(list)].Style;
        for (; p < stop; ++p)
            Put(p, style);
        return true;
    }

    // ---- Filter sets ----

    bool TryFilterSet(int& p)
    {
        BYTE index = t_.FilterByChar[text_[p]];
        if (index == NoHighlightEntry)
            return false;
        const ScanFilter& f = t_.Filters[index];
        if (!f.Enabled || !Passes(f.ApplyFileFilter, f.FileFilter, t_.FileFilters.Filters[index]) || !OwnContext(index, p))
            return false;
        Put(p, f.Style);
        ++p;
        return true;
    }

    // ---- Line switches ----

    bool SameText(const unsigned char* text, const std::string& s, bool caseSensitive) const
    {
        for (size_t i = 0; i < s.size(); ++i) {
            unsigned char x = text[i], y = static_cast<unsigned char>(s[i]);
            if (x != y && (caseSensitive || x != t_.CasePartner[y]))
                return false;
        }
        return true;
    }

    bool SwitchBegins(int index, int p)
    {
        const ScanSwitch& s = t_.Switches[static_cast<size_t>(index)];
        if (!s.Exists || !s.Enabled || s.Begin < 0 ||
            !Passes(s.ApplyFileFilter, s.FileFilter, t_.FileFilters.Switches[static_cast<size_t>(index)]))
            return false;
        const ScanFilter& begin = t_.Filters[static_cast<size_t>(s.Begin)];
        if (!BeforeHolds(begin.Before, begin.BeginningOfLine, p) || !AfterHolds(begin.After, begin.EndOfLine, p + 1))
            return false;
        int stringLength = static_cast<int>(s.SwitchString.size());
        if (stringLength && (p < stringLength || !SameText(text_ + p - stringLength, s.SwitchString, s.CaseSensitive)))
            return false;
        int list = 0, length = 0;
        return s.HighPriority || !MatchReservedWord(p + 1, list, length);
    }

    int FindSwitch(int p)
    {
        for (BYTE candidate : t_.SwitchCandidates[text_[p]])
            if (SwitchBegins(candidate, p))
                return candidate;
        return -1;
    }

    bool SwitchStops(const ScanSwitch& s, int p, bool& atEndCharacter)
    {
        atEndCharacter = false;
        if (p >= end_ || p >= length_)
            return true;
        if (s.End >= 0 && t_.Filters[static_cast<size_t>(s.End)].Set.Contains(text_[p]) && OwnContext(s.End, p))
            return atEndCharacter = true;
        return false;
    }

    // Runs switch index from its begin character at p; nested switches are kept on a stack of
    // their own, so a line of nested openings cannot exhaust the call stack.
    void RunSwitch(int index, int& p)
    {
        std::vector<BYTE>& active = t_.ActiveSwitches;
        active.assign(1, static_cast<BYTE>(index));
        bool beginning = true;
        while (!active.empty()) {
            const ScanSwitch& s = t_.Switches[active.back()];
            bool atEnd = false;
            if (!beginning && SwitchStops(s, p, atEnd)) {
                if (atEnd && s.IncludeOff) {
                    Put(p, s.Style);
                    ++p;
                }
                active.pop_back();
                continue;
            }
            if (s.HighPriority) {
                Put(p, s.Style);
                ++p;
            } else {
                BYTE kind = t_.Kind[text_[p]];
                int nested = !beginning && (kind & KindSwitch) ? FindSwitch(p) : -1;
                if (nested >= 0) {
                    active.push_back(static_cast<BYTE>(nested));
                    beginning = true;
                    continue;
                }
                if (!((kind & KindWord) && TryReservedWord(p)) && !((kind & KindFilter) && TryFilterSet(p))) {
                    Put(p, s.Style);
                    ++p;
                }
            }
            beginning = false;
        }
    }

    const HighlightingSet& set_;
    const ScanTables& t_;
    LPCSTR fileName_;
    const unsigned char* text_;
    int length_;
    HighlightStyle* out_;
    int first_;
    int end_;
    bool memoReady_ = false;
};

}  // namespace

void ScanHighlightLine(const HighlightingSet& set, LPCSTR fileName, LPCSTR text, HighlightStyle* styles,
                       int firstColumn, int endColumn)
{
    if (!text) {
        styles[0] = EndOfHighlightRun;
        return;
    }
    if (set.Tables) {
        LineScanner(set, fileName, text, styles, firstColumn, endColumn).Run();
    } else {
        int lo = std::max(firstColumn, 0), hi = std::min(endColumn, firstColumn + kStoredColumns);
        for (int pos = lo; pos < hi; ++pos)
            styles[pos - firstColumn] = NoHighlightStyle;
    }
    styles[std::clamp(endColumn - firstColumn, 0, kStoredColumns - 1)] = EndOfHighlightRun;
}
