/*
 * Condenses what a line switch needs around its begin character into a quick test on the character
 * before it and the two after it. Each call only adds to the filter, so one filter can serve
 * several candidates. Passing it is no proof that a switch begins; the scanner still checks the
 * full conditions.
 */
#include "core/highlight/HighlightSwitchPrefilter.h"

#include "core/highlight/HighlightScanTables.h"

namespace {

// The characters at which the first step of a condition does not fail.
CharacterSet FirstStepMayHold(const ConditionStates& states, std::int16_t state)
{
    CharacterSet result;
    for (unsigned c = 0; c < 256; ++c) {
        unsigned char x = static_cast<unsigned char>(c);
        // A step that goes on counts as possible, since only later characters can refuse it.
        // Without a filter set, only the terminator can fail.
        bool holds = state < 0 ? x != 0 || state == EdgeHoldsState : states.Steps[static_cast<size_t>(state)][x] != StepFails;
        if (holds)
            result.Add(x);
    }
    return result;
}

// Row x1 of NextTwo gets the characters of row (every character for null).
void SetRow(SwitchPrefilter& filter, unsigned x1, const CharacterSet* row)
{
    // A row is 256 bits in four words, filled from eight bytes each: byte 10 of the set lands in
    // word 1, shifted by 16. Or-ing keeps what earlier candidates allowed.
    for (unsigned word = 0; word < 4; ++word) {
        std::uint64_t bits = ~std::uint64_t{0};
        if (row) {
            bits = 0;
            for (unsigned k = 0; k < 8; ++k)
                bits |= std::uint64_t{row->Bits[word * 8 + k]} << (8 * k);
        }
        filter.NextTwo[x1 * 4 + word] |= bits;
    }
}

void AddPrevious(SwitchPrefilter& filter, const ScanTables& t, const PlanSwitch& s)
{
    unsigned char last = s.SwitchStringLength ? static_cast<unsigned char>(s.SwitchString[s.SwitchStringLength - 1]) : 0;
    CharacterSet before = FirstStepMayHold(t.Before, s.BeginBefore);
    for (unsigned c = 1; c < 256; ++c) {
        unsigned char x = static_cast<unsigned char>(c);
        // Only the switch string's last character is compared, with the same case rule as the
        // scanner's full comparison.
        bool stringMayFit = !s.SwitchStringLength || x == last || (!s.CaseSensitive && x == t.CasePartner[last]);
        if (stringMayFit && before.Contains(x))
            filter.Previous.Add(x);
    }
    // At position 0 there is no character before: no switch string fits, and the before
    // condition answers with its flag.
    std::int16_t state = s.BeginBefore;
    bool flag = state < 0 ? state == EdgeHoldsState : t.Before.AtLineStart[static_cast<size_t>(state)] != 0;
    filter.AtLineStart |= !s.SwitchStringLength && flag;
}

void AddNextTwo(SwitchPrefilter& filter, const ScanTables& t, const PlanSwitch& s)
{
    std::int16_t state = s.BeginAfter;
    if (state < 0) {
        for (unsigned x1 = 1; x1 < 256; ++x1)
            SetRow(filter, x1, nullptr);
        if (state == EdgeHoldsState)
            SetRow(filter, 0, nullptr);
        return;
    }
    const std::array<BYTE, 256>& first = t.After.Steps[static_cast<size_t>(state)];
    CharacterSet second = FirstStepMayHold(t.After, t.After.Next[static_cast<size_t>(state)]);
    for (unsigned x1 = 0; x1 < 256; ++x1) {
        // If the first character settles the condition, the second is free; if the condition goes
        // on, the second must pass the next state. A failing character adds nothing. The
        // terminator's step never goes on, so row 0 is never narrowed by a character beyond the
        // text.
        if (first[x1] == StepHolds)
            SetRow(filter, x1, nullptr);
        else if (first[x1] == StepGoesOn)
            SetRow(filter, x1, &second);
    }
}

}  // namespace

void AddToPrefilter(SwitchPrefilter& filter, const ScanTables& t, const PlanSwitch& candidate)
{
    AddPrevious(filter, t, candidate);
    AddNextTwo(filter, t, candidate);
}
