// A quick test that turns most characters down before any of their line-switch candidates
// is tried: what the candidates need of the character before the begin character (the
// switch string's last character, the first step of the before condition) and of the two
// after it (the first two steps of the after condition). Part of the file plan; only the
// highlighting engine includes this header.
#pragma once

#include "core/text/CharacterSet.h"

#include <array>
#include <cstdint>

struct ScanTables;
struct PlanSwitch;

struct SwitchPrefilter {
    CharacterSet Previous;    // characters before p with which some candidate may begin
    bool AtLineStart = false;  // some candidate may begin at position 0
    // Bit x1 * 256 + x2: some candidate may begin when x1 and x2 follow p (x2 is 0 when x1
    // is the terminator, past which nothing is read).
    std::array<std::uint64_t, 1024> NextTwo{};

    // Whether some candidate may begin at p; false means none does.
    bool MayBegin(const unsigned char* text, int p) const
    {
        if (p > 0 ? !Previous.Contains(text[p - 1]) : !AtLineStart)
            return false;
        unsigned x1 = text[p + 1], x2 = x1 ? text[p + 2] : 0;
        unsigned bit = x1 << 8 | x2;
        return (NextTwo[bit >> 6] >> (bit & 63)) & 1;
    }
};

// Widens the filter by what one more candidate may begin with.
void AddToPrefilter(SwitchPrefilter& filter, const ScanTables& tables, const PlanSwitch& candidate);
