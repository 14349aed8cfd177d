// The line scanner: turns one line into a style per column by the rules of the set, trying
// at each position a line switch, then a reserved word, then a filter set.
#include "core/HighlightScanTables.h"
#include "core/HighlightingSet.h"
#include "platform/PathServices.h"
#include "platform/PlatformFlags.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kStoredColumns = 256;

class LineScanner {
public:
    LineScanner(const HighlightingSet& set, LPCSTR fileName, const char* text, HighlightStyle* out, int first,
                int end)
        : set_(set), t_(*set.Tables), fileName_(fileName), text_(reinterpret_cast<const unsigned char*>(text)),
          out_(out), first_(first), end_(end), filters_(t_.FileFilters)
    {
        PrepareFilterCache();
        kind_ = filters_.Kind.data();
    }

    void Run()
    {
        int p = 0;
        while (p < end_ && text_[p]) {
            BYTE kind = kind_[text_[p]];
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
            int from = p++;
            p = RunEnd(filters_.RunStops.data(), p);
            Fill(from, p, NoHighlightStyle);
        }
        Fill(p, end_, NoHighlightStyle);
    }

private:
    // ---- Output ----

    void Put(int pos, HighlightStyle style)
    {
        unsigned k = static_cast<unsigned>(pos - first_);
        if (k < kStoredColumns)
            out_[k] = style;
    }

    // Positions from .. to - 1, as far as they are stored.
    void Fill(int from, int to, HighlightStyle style)
    {
        int lo = std::max(from, first_), hi = std::min(to, first_ + kStoredColumns);
        for (; lo < hi; ++lo)
            out_[lo - first_] = style;
    }

    // The first position from p on, below the end column, whose character is marked in stops
    // (every table marks the terminator).
    int RunEnd(const BYTE* stops, int p) const
    {
        while (p < end_ && !stops[text_[p]])
            ++p;
        return p;
    }

    // Conditions look at most at the terminator, never past it.
    unsigned char At(int q) const { return text_[q]; }

    // ---- File filters, decided once per file name ----

    void PrepareFilterCache()
    {
        ScanTables::FilterCache& c = filters_;
        bool nullName = fileName_ == nullptr;
        bool caseSensitive = Platform().NamesCaseSensitive;
        if (c.Valid && c.NullName == nullName && c.CaseSensitive == caseSensitive && (nullName || c.Name == fileName_))
            return;
        c.Valid = true;
        c.NullName = nullName;
        c.CaseSensitive = caseSensitive;
        c.Name = nullName ? std::string() : std::string(fileName_);
        // The file filters hold types; the type is taken from the name's last component.
        std::string type = nullName ? std::string() : std::string(PathExtension(fileName_));
        LPCSTR fileType = nullName ? nullptr : type.c_str();
        // The tables are built from the entries, which stay as they are until the next build.
        auto passes = [&](const auto& entries, std::vector<std::uint8_t>& result, size_t count) {
            result.assign(count, 0);
            for (size_t i = 0; i < count; ++i) {
                const auto* e = entries[i].get();
                result[i] = e && (!e->ApplyFileFilter || MatchFileTypes(e->FileFilter.c_str(), fileType));
            }
        };
        passes(set_.FilterSets, c.Filters, t_.Filters.size());
        passes(set_.LineSwitches, c.Switches, t_.Switches.size());
        passes(set_.ReservedWordLists, c.Lists, t_.Lists.size());
        for (unsigned ch = 0; ch < 256; ++ch) {
            c.Kind[ch] = KindInThisFile(static_cast<unsigned char>(ch));
            c.RunStops[ch] = ch == 0 || c.Kind[ch] != 0;
        }
        c.SwitchRunStops.resize(t_.Switches.size());
        for (size_t i = 0; i < t_.Switches.size(); ++i) {
            const ScanSwitch& s = t_.Switches[i];
            for (unsigned ch = 0; ch < 256; ++ch)
                c.SwitchRunStops[i][ch] = ch == 0 || (!s.HighPriority && c.Kind[ch]) ||
                                          (s.End >= 0 && t_.Filters[static_cast<size_t>(s.End)].Set.Contains(
                                                             static_cast<unsigned char>(ch)));
        }
    }

    // What the character may start in this file: entries whose filter fails never apply.
    BYTE KindInThisFile(unsigned char ch) const
    {
        BYTE kind = 0;
        BYTE filter = t_.FilterByChar[ch];
        if (filter != NoHighlightEntry && t_.Filters[filter].Enabled && filters_.Filters[filter])
            kind |= KindFilter;
        for (BYTE s : t_.SwitchCandidates[ch])
            if (filters_.Switches[s]) {
                kind |= KindSwitch;
                break;
            }
        for (const ReservedWordNode& node : set_.ReservedWordChains[ch]) {
            const ScanWordList& l = t_.Lists[node.ListIndex];
            if (l.Exists && l.Enabled && filters_.Lists[node.ListIndex]) {
                kind |= KindWord;
                break;
            }
        }
        return kind;
    }

    // ---- Context conditions ----

    std::uint8_t& MemoEntry(int slot, int q)
    {
        if (!memoReady_) {
            memoStride_ = std::strlen(reinterpret_cast<const char*>(text_)) + 1;
            t_.Memo.assign(static_cast<size_t>(t_.BeforeSlots + t_.AfterSlots) * memoStride_, 0);
            memoReady_ = true;
        }
        return t_.Memo[static_cast<size_t>(slot) * memoStride_ + static_cast<size_t>(q)];
    }

    // The character at q is in filter set b and b's own before condition holds at q.
    bool InBeforeChain(int b, int q)
    {
        if (t_.BeforeSlots)
            return InCyclicBeforeChain(b, q);
        for (;;) {
            const ScanFilter& f = t_.Filters[static_cast<size_t>(b)];
            if (!f.Set.Contains(text_[q]))
                return false;
            if (q - 1 < 0)
                return f.BeginningOfLine;
            if (f.Before < 0)
                return true;
            b = f.Before;
            --q;
        }
    }

    // The same to the right: the character at q is in filter set a and a's own after
    // condition holds at q + 1.
    bool InAfterChain(int a, int q)
    {
        if (t_.AfterSlots)
            return InCyclicAfterChain(a, q);
        for (;;) {
            const ScanFilter& f = t_.Filters[static_cast<size_t>(a)];
            if (!f.Set.Contains(text_[q]))
                return false;
            if (At(q + 1) == 0)
                return f.EndOfLine;
            if (f.After < 0)
                return true;
            a = f.After;
            ++q;
        }
    }

    // With a cycle of links among the filter sets every visited (set, position) on the cycle
    // is remembered for the line, so a self-referencing chain costs each position once
    // instead of a walk to the line's end.
    __attribute__((noinline)) bool InCyclicBeforeChain(int b, int q)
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

    __attribute__((noinline)) bool InCyclicAfterChain(int a, int q)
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
        if (!f.HasContext())
            return (p > 0 || f.BeginningOfLine) && (At(p + 1) != 0 || f.EndOfLine);
        return BeforeHolds(f.Before, f.BeginningOfLine, p) && AfterHolds(f.After, f.EndOfLine, p + 1);
    }

    // ---- Reserved words ----

    inline __attribute__((always_inline)) void AddEnds(const WordTrie& trie, std::uint32_t node)
    {
        const WordTrie::Node& n = trie.Nodes[node];
        if (!n.EndCount)
            return;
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
        if (candidates.size() > 1)
            std::sort(candidates.begin(), candidates.end());
        const auto& chain = set_.ReservedWordChains[c];
        for (std::uint16_t position : candidates) {
            const ReservedWordNode& node = chain[position];
            const ScanWordList& l = t_.Lists[node.ListIndex];
            if (!l.Exists || !l.Enabled || !filters_.Lists[node.ListIndex])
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
        if (!f.Enabled || !filters_.Filters[index] || !OwnContext(index, p))
            return false;
        Put(p, f.Style);
        ++p;
        return true;
    }

    // ---- Line switches ----

    bool SameText(const unsigned char* text, const std::string& s, bool caseSensitive) const
    {
        for (size_t i = s.size(); i-- > 0;) {
            unsigned char x = text[i], y = static_cast<unsigned char>(s[i]);
            if (x != y && (caseSensitive || x != t_.CasePartner[y]))
                return false;
        }
        return true;
    }

    // The conditions are all required and free of effects, so the cheapest go first.
    bool SwitchBegins(int index, int p)
    {
        const ScanSwitch& s = t_.Switches[static_cast<size_t>(index)];
        if (!s.Usable() || !filters_.Switches[static_cast<size_t>(index)])
            return false;
        int stringLength = static_cast<int>(s.SwitchString.size());
        if (stringLength && (p < stringLength || !SameText(text_ + p - stringLength, s.SwitchString, s.CaseSensitive)))
            return false;
        if (!BeforeHolds(s.BeginBefore, s.BeginAtLineStart, p) || !AfterHolds(s.BeginAfter, s.BeginAtLineEnd, p + 1))
            return false;
        return s.HighPriority || !(kind_[At(p + 1)] & KindWord) || !WordAppliesAt(p + 1);
    }

    __attribute__((noinline)) bool WordAppliesAt(int p)
    {
        int list = 0, length = 0;
        return MatchReservedWord(p, list, length);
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
        if (p >= end_ || !text_[p])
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
        active.clear();
        active.push_back(static_cast<BYTE>(index));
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
                BYTE kind = kind_[text_[p]];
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
            StyleRun(s, p);
        }
    }

    // Characters that cannot end the switch and (in an ordinary switch) can start nothing
    // take the switch's style at once.
    void StyleRun(const ScanSwitch& s, int& p)
    {
        size_t index = static_cast<size_t>(&s - t_.Switches.data());
        int from = p;
        p = RunEnd(filters_.SwitchRunStops[index].data(), p);
        Fill(from, p, s.Style);
    }

    const HighlightingSet& set_;
    const ScanTables& t_;
    LPCSTR fileName_;
    const unsigned char* text_;
    HighlightStyle* out_;
    int first_;
    int end_;
    ScanTables::FilterCache& filters_;
    const BYTE* kind_ = nullptr;
    bool memoReady_ = false;
    size_t memoStride_ = 0;  // the line's length + 1, once a memo is needed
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
