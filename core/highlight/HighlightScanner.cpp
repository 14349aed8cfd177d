// The line scanner: turns one line into a style per column by the rules of the set, trying
// at each position a line switch, then a reserved word, then a filter set.
#include "core/highlight/HighlightScanTables.h"
#include "core/highlight/HighlightingSet.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kStoredColumns = 256;

class LineScanner {
public:
    LineScanner(const HighlightingSet& set, const char* text, HighlightStyle* out, int first, int end)
        : set_(set), t_(*set.Tables), plan_(t_.Plan), text_(reinterpret_cast<const unsigned char*>(text)),
          out_(out), first_(first), end_(end), length_(static_cast<int>(std::strlen(text))),
          limit_(std::min(end, length_)), kind_(plan_.Kind.data()), beforeSteps_(t_.Before.Steps.data()),
          beforeNext_(t_.Before.Next.data()), atLineStart_(t_.Before.AtLineStart.data()),
          afterSteps_(t_.After.Steps.data()), afterNext_(t_.After.Next.data()),
          cyclic_(t_.HasCycles), wholeLine_(first == 0 && limit_ == length_ && length_ < kStoredColumns)
    {
    }

    void Run()
    {
        // Every column is unstyled until something styles it, and those past the text stay so.
        // A line stored whole has every position of its text stored as it is scanned.
        Fill(wholeLine_ ? length_ : 0, end_, NoHighlightStyle);
        int p = 0;
        for (;;) {
            p = wholeLine_ ? WholeLineRun(plan_.RunStops.data(), p, NoHighlightStyle)
                           : RunEnd(plan_.RunStops.data(), p);
            if (p >= limit_)
                return;
            if (!TrySwitch(p) && !TryReservedWord(p) && !TryFilterSet(p)) {
                if (wholeLine_)
                    out_[p] = NoHighlightStyle;
                ++p;
            }
        }
    }

private:
    // ---- Output ----

    [[gnu::always_inline]] void Put(int pos, HighlightStyle style)
    {
        unsigned k = static_cast<unsigned>(pos - first_);
        if (k < kStoredColumns)
            out_[k] = style;
    }

    // Positions from .. to - 1, as far as they are stored. Most runs are short.
    [[gnu::always_inline]] void Fill(int from, int to, HighlightStyle style)
    {
        int lo = std::max(from, first_), hi = std::min(to, first_ + kStoredColumns);
        int n = hi - lo;
        HighlightStyle* out = out_ + (lo - first_);
        if (n > 8)
            std::fill_n(out, n, style);
        else
            for (; n > 0; --n)
                *out++ = style;
    }

    // Whether some line switch may begin at p, by the quick test of the candidates there.
    [[gnu::always_inline]] bool PrefilterPasses(int p) const
    {
        std::int16_t prefilter = plan_.PrefilterOf[text_[p]];
        return plan_.Prefilters[static_cast<size_t>(prefilter)].MayBegin(text_, p);
    }

    // Whether the run ends at the stop at p: a character that could only begin a switch
    // ends it only when its quick test lets one begin. (A character a filter set may style
    // ends it too: only a run of a line stored whole styles such characters as it goes.)
    [[gnu::always_inline]] bool RunEndsAt(const BYTE* stops, int p) const
    {
        return p >= limit_ || stops[text_[p]] != StopUnlessPrefiltered || PrefilterPasses(p);
    }

    // The run from p of a line scanned from column 0 to its end, every position of which is
    // stored: plain characters take the run's style, characters of fixed style take theirs,
    // those of a filter set with a context take the set's style where it holds, and the run
    // ends at the first character that needs a decision.
    [[gnu::always_inline]] int WholeLineRun(const BYTE* stops, int p, HighlightStyle style)
    {
        for (;; ++p) {
            p = StyleToStop(stops, p, style);
            unsigned char c = text_[p];
            BYTE stop = stops[c];
            if ((stop & kDecidingStops) || ((stop & StopUnlessPrefiltered) && PrefilterPasses(p)))
                return p;
            if (stop & StopFixedStyle)
                out_[p] = plan_.FixedStyle[c];
            else if (stop & StopFilterInRun)
                out_[p] = FilterStyleAt(p, style);
            else
                out_[p] = style;
        }
    }

    // NextStop for a line stored whole, styling the positions it passes.
    [[gnu::always_inline]] int StyleToStop(const BYTE* stops, int p, HighlightStyle style) const
    {
        const unsigned char* text = text_;
        HighlightStyle* out = out_;
        for (;; p += 2) {
            if (stops[text[p]])
                return p;
            out[p] = style;
            if (stops[text[p + 1]])
                return p + 1;
            out[p + 1] = style;
        }
    }

    [[gnu::always_inline]] int RunEnd(const BYTE* stops, int p) const
    {
        for (;; ++p) {
            p = NextStop(stops, p);
            if (RunEndsAt(stops, p))
                return p;
        }
    }

    // The first position from p on, below the limit, whose character is marked in stops.
    // Every stops table marks the terminator, so when the limit is the end of the text the
    // loop needs no bound and passes over four characters at a time.
    [[gnu::always_inline]] int NextStop(const BYTE* stops, int p) const
    {
        const unsigned char* text = text_;
        if (limit_ == length_) {
            for (;; p += 4) {
                if (stops[text[p]])
                    return p;
                if (stops[text[p + 1]])
                    return p + 1;
                if (stops[text[p + 2]])
                    return p + 2;
                if (stops[text[p + 3]])
                    return p + 3;
            }
        }
        while (p < limit_ && !stops[text[p]])
            ++p;
        return p;
    }

    // Styles the positions from p on up to the end of the run and returns it.
    [[gnu::always_inline]] int StyleRun(const BYTE* stops, int p, HighlightStyle style)
    {
        if (wholeLine_)
            return WholeLineRun(stops, p, style);
        int from = p;
        p = RunEnd(stops, p);
        Fill(from, p, style);
        return p;
    }

    // ---- Context conditions ----

    // The before condition of state s at p: each step tests the character to the left.
    [[gnu::always_inline]] bool BeforeHolds(int s, int p)
    {
        if (cyclic_)
            return CyclicHolds<true>(t_.Before, 0, s, p);
        for (;;) {
            if (s < 0)
                return p > 0 || s == EdgeHoldsState;
            if (p == 0)
                return atLineStart_[s];
            BYTE step = beforeSteps_[s][text_[p - 1]];
            if (step != StepGoesOn)
                return step;
            s = beforeNext_[s];
            --p;
        }
    }

    // The after condition of state s for an entry ending at q: each step tests the character
    // at q and moves right; the terminator always answers, so the walk never passes it.
    [[gnu::always_inline]] bool AfterHolds(int s, int q)
    {
        if (cyclic_)
            return CyclicHolds<false>(t_.After, t_.Before.MemoSlots, s, q);
        for (;;) {
            if (s < 0)
                return text_[q] != 0 || s == EdgeHoldsState;
            BYTE step = afterSteps_[s][text_[q]];
            if (step != StepGoesOn)
                return step;
            s = afterNext_[s];
            ++q;
        }
    }

    // With a cycle among the states every visited (state on the cycle, position) is
    // remembered for the line, so a self-referencing chain costs each position once instead
    // of a walk to the line's end.
    template <bool Before>
    [[gnu::noinline]] bool CyclicHolds(const ConditionStates& states, int slotBase, int s, int pos)
    {
        size_t pathStart = t_.MemoPath.size();
        bool result;
        for (;;) {
            if (s < 0) {
                result = (Before ? pos > 0 : text_[pos] != 0) || s == EdgeHoldsState;
                break;
            }
            std::int16_t slot = states.MemoSlot[static_cast<size_t>(s)];
            if (slot >= 0) {
                std::uint8_t& m = MemoEntry(slotBase + slot, pos);
                if (m) {
                    result = m == 2;
                    break;
                }
                t_.MemoPath.push_back(static_cast<std::int32_t>(&m - t_.Memo.data()));
            }
            if (Before && pos == 0) {
                result = states.AtLineStart[static_cast<size_t>(s)];
                break;
            }
            BYTE step = states.Steps[static_cast<size_t>(s)][text_[Before ? pos - 1 : pos]];
            if (step != StepGoesOn) {
                result = step;
                break;
            }
            s = states.Next[static_cast<size_t>(s)];
            pos += Before ? -1 : 1;
        }
        for (size_t i = pathStart; i < t_.MemoPath.size(); ++i)
            t_.Memo[static_cast<size_t>(t_.MemoPath[i])] = result ? 2 : 1;
        t_.MemoPath.resize(pathStart);
        return result;
    }

    std::uint8_t& MemoEntry(int slot, int pos)
    {
        size_t stride = static_cast<size_t>(length_) + 1;
        if (!memoReady_) {
            t_.Memo.assign(static_cast<size_t>(t_.Before.MemoSlots + t_.After.MemoSlots) * stride, 0);
            memoReady_ = true;
        }
        return t_.Memo[static_cast<size_t>(slot) * stride + static_cast<size_t>(pos)];
    }

    [[gnu::always_inline]] bool OwnContext(const ScanFilter& f, int p) { return BeforeHolds(f.BeforeState, p) && AfterHolds(f.AfterState, p + 1); }

    // ---- Reserved words ----

    // Of the chain's words that match at p, the one first in the chain that applies. The
    // conditions are free of effects, so testing the matches in any order and keeping the
    // earliest that applies gives the chain order's answer.
    struct WordMatch {
        std::uint32_t Position = UINT32_MAX;
        int List = 0;
        int Length = 0;
    };

    [[gnu::noinline]] void ConsiderEnds(const WordTrie& trie, std::uint32_t node, int p, WordMatch& best)
    {
        const WordTrie::Node& n = trie.Nodes[node];
        const std::uint32_t* ends = trie.Ends.data() + n.FirstEnd;
        for (std::uint32_t i = 0; i < n.EndCount; ++i) {
            std::uint32_t position = ends[i];
            if (position >= best.Position)
                continue;
            const ReservedWordNode& word = (*chain_)[position];
            if (!plan_.ListApplies[word.ListIndex])
                continue;
            const ScanWordList& l = t_.Lists[word.ListIndex];
            if (BeforeHolds(l.BeforeState, p) && AfterHolds(l.AfterState, p + word.Length))
                best = {position, word.ListIndex, word.Length};
        }
    }

    // Most walks end after a few characters without passing the end of any word.
    void WalkExact(const WordTrie& trie, int p, WordMatch& best)
    {
        const WordTrie::Node* nodes = trie.Nodes.data();
        const unsigned char* q = text_ + p + 1;
        for (std::uint32_t node = 0;;) {
            if (nodes[node].EndCount)
                ConsiderEnds(trie, node, p, best);
            unsigned char x = *q++;
            if (!x || !(node = trie.Child(node, x)))
                return;
        }
    }

    // A word character y matches the text character x when x is y or y's case partner, so
    // a walk may branch.
    [[gnu::noinline]] void WalkFolded(const WordTrie& trie, int p, WordMatch& best)
    {
        ConsiderEnds(trie, 0, p, best);
        std::vector<std::uint32_t>& stack = t_.TrieStack;
        stack.assign({0, static_cast<std::uint32_t>(p + 1)});
        while (!stack.empty()) {
            int q = static_cast<int>(stack.back());
            stack.pop_back();
            std::uint32_t node = stack.back();
            stack.pop_back();
            unsigned char x = text_[q];
            if (!x)
                continue;
            auto follow = [&](BYTE label) {
                if (std::uint32_t child = trie.Child(node, label)) {
                    ConsiderEnds(trie, child, p, best);
                    stack.push_back(child);
                    stack.push_back(static_cast<std::uint32_t>(q + 1));
                }
            };
            follow(x);
            for (BYTE y : t_.PartnersOf[x])
                follow(y);
        }
    }

    // Only for a character whose chain holds words of a list that applies in this file.
    [[gnu::noinline]] WordMatch MatchReservedWord(int p)
    {
        unsigned char c = text_[p];
        const ChainTries& tries = t_.Tries[static_cast<size_t>(t_.TriesOfChar[c])];
        chain_ = &set_.ReservedWordChains[c];
        WordMatch best;
        if (!tries.Exact.Empty())
            WalkExact(tries.Exact, p, best);
        if (!tries.Folded.Empty())
            WalkFolded(tries.Folded, p, best);
        return best;
    }

    // A walk of the words of case-sensitive lists that passes no word's end is the common
    // answer, found without setting up a match.
    [[gnu::always_inline]] bool MayMatchWord(int p) const
    {
        unsigned char c = text_[p];
        if (!(kind_[c] & KindWord))
            return false;
        const ChainTries& tries = t_.Tries[static_cast<size_t>(t_.TriesOfChar[c])];
        return !tries.Folded.Empty() || tries.Exact.WalkPassesAnEnd(text_ + p + 1);
    }

    [[gnu::always_inline]] bool TryReservedWord(int& p)
    {
        if (!MayMatchWord(p))
            return false;
        WordMatch word = MatchReservedWord(p);
        if (word.Position == UINT32_MAX)
            return false;
        int stop = std::min(p + word.Length, end_);
        Fill(p, stop, t_.Lists[static_cast<size_t>(word.List)].Style);
        p = stop;
        return true;
    }

    // ---- Filter sets ----

    // The style at p of a character that only a filter set with a context may style: the
    // set's where its context holds, the enclosing run's elsewhere.
    [[gnu::always_inline]] HighlightStyle FilterStyleAt(int p, HighlightStyle style)
    {
        const ScanFilter& f = t_.Filters[static_cast<size_t>(plan_.FilterOf[text_[p]])];
        return OwnContext(f, p) ? f.Style : style;
    }

    [[gnu::always_inline]] bool TryFilterSet(int& p)
    {
        std::int16_t index = plan_.FilterOf[text_[p]];
        if (index < 0)
            return false;
        const ScanFilter& f = t_.Filters[static_cast<size_t>(index)];
        if (!OwnContext(f, p))
            return false;
        Put(p, f.Style);
        ++p;
        return true;
    }

    // ---- Line switches ----

    [[gnu::always_inline]] bool SameText(const unsigned char* text, const char* s, int length, bool caseSensitive) const
    {
        for (int i = length; i-- > 0;) {
            unsigned char x = text[i], y = static_cast<unsigned char>(s[i]);
            if (x != y && (caseSensitive || x != t_.CasePartner[y]))
                return false;
        }
        return true;
    }

    // The conditions are all required and free of effects, so the cheapest go first.
    [[gnu::always_inline]] bool SwitchBegins(const PlanSwitch& s, int p)
    {
        int n = s.SwitchStringLength;
        if (n && (p < n || !SameText(text_ + p - n, s.SwitchString, n, s.CaseSensitive)))
            return false;
        if (!BeforeHolds(s.BeginBefore, p) || !AfterHolds(s.BeginAfter, p + 1))
            return false;
        return s.HighPriority || !WordAppliesAt(p + 1);
    }

    [[gnu::always_inline]] bool WordAppliesAt(int p) { return MayMatchWord(p) && MatchReservedWord(p).Position != UINT32_MAX; }

    [[gnu::always_inline]] int FindSwitch(int p)
    {
        unsigned char c = text_[p];
        unsigned i = plan_.SwitchesFrom[c], e = plan_.SwitchesFrom[c + 1u];
        if (i == e)
            return -1;
        std::int16_t prefilter = plan_.PrefilterOf[c];
        if (prefilter >= 0 && !plan_.Prefilters[static_cast<size_t>(prefilter)].MayBegin(text_, p))
            return -1;
        const BYTE* order = plan_.SwitchOrder.data();
        for (; i < e; ++i)
            if (SwitchBegins(plan_.Switches[order[i]], p))
                return order[i];
        return -1;
    }

    [[gnu::always_inline]] bool TrySwitch(int& p)
    {
        int s = FindSwitch(p);
        if (s < 0)
            return false;
        RunSwitch(s, p);
        return true;
    }

    // The begin character: an ordinary switch leaves it to a reserved word or a filter set
    // when one applies.
    [[gnu::always_inline]] void BeginSwitch(const PlanSwitch& s, int& p)
    {
        if (!s.HighPriority && (TryReservedWord(p) || TryFilterSet(p)))
            return;
        Put(p, s.Style);
        ++p;
    }

    // Whether the switch stops at p; an end character of a switch with include OFF is its own.
    [[gnu::always_inline]] bool SwitchEnds(const PlanSwitch& s, int& p)
    {
        if (p >= limit_)
            return true;
        if (!(s.RunStops[text_[p]] & StopInEndSet) || !BeforeHolds(s.EndBefore, p) || !AfterHolds(s.EndAfter, p + 1))
            return false;
        if (s.IncludeOff) {
            Put(p, s.Style);
            ++p;
        }
        return true;
    }

    // Runs switch index from its begin character at p. Characters that cannot end the switch
    // and (in an ordinary switch) can start nothing take its style at once. Nested switches
    // are kept on a stack of their own, so a line of nested openings cannot exhaust the call
    // stack.
    void RunSwitch(int index, int& p)
    {
        std::vector<BYTE>& enclosing = t_.EnclosingSwitches;
        enclosing.clear();
        const PlanSwitch* s = &plan_.Switches[static_cast<size_t>(index)];
        BeginSwitch(*s, p);
        for (;;) {
            p = StyleRun(s->RunStops.data(), p, s->Style);
            if (SwitchEnds(*s, p)) {
                if (enclosing.empty())
                    return;
                s = &plan_.Switches[enclosing.back()];
                enclosing.pop_back();
                continue;
            }
            if (!s->HighPriority) {
                int nested = FindSwitch(p);
                if (nested >= 0) {
                    enclosing.push_back(static_cast<BYTE>(s - plan_.Switches.data()));
                    s = &plan_.Switches[static_cast<size_t>(nested)];
                    BeginSwitch(*s, p);
                    continue;
                }
                if (TryReservedWord(p) || TryFilterSet(p))
                    continue;
            }
            Put(p, s->Style);
            ++p;
        }
    }

    const HighlightingSet& set_;
    const ScanTables& t_;
    const FilePlan& plan_;
    const unsigned char* text_;
    HighlightStyle* out_;
    int first_;
    int end_;
    int length_;
    int limit_;  // positions below it lie before the end column and hold a character
    const BYTE* kind_;
    const std::vector<ReservedWordNode>* chain_ = nullptr;  // of the word being matched
    const std::array<BYTE, 256>* beforeSteps_;
    const std::int16_t* beforeNext_;
    const BYTE* atLineStart_;
    const std::array<BYTE, 256>* afterSteps_;
    const std::int16_t* afterNext_;
    bool cyclic_;  // some condition reaches around a cycle of filter sets: results are remembered
    bool wholeLine_;  // every position up to the end of the text is scanned and stored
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
        if (!FilePlanFits(set.Tables->Plan, fileName))
            PrepareFilePlan(*set.Tables, set, fileName);
        LineScanner(set, text, styles, firstColumn, endColumn).Run();
    } else {
        int lo = std::max(firstColumn, 0), hi = std::min(endColumn, firstColumn + kStoredColumns);
        for (int pos = lo; pos < hi; ++pos)
            styles[pos - firstColumn] = NoHighlightStyle;
    }
    styles[std::clamp(endColumn - firstColumn, 0, kStoredColumns - 1)] = EndOfHighlightRun;
}
