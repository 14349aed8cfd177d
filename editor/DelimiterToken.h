// One recognised TeX delimiter, and the stack of them that a delimiter check builds in its
// document window; painting shows every stacked entry that lies on a painted line.
#pragma once

#include "winapi/base/Types.h"

#include <array>
#include <cstdint>

// A token's flags are those of its delimiter table entry (left, right, control, double,
// ignore in math), and this one: the innermost entry while a right one is matched with it.
constexpr WORD DelimiterBeingCompared = 0x800;

constexpr int DelimiterNameLength = 64;
constexpr int DelimiterStackSize = 100;

struct DelimiterToken {
    BYTE Kind = 0;       // 0 character, 1 \begin, 2 \end, 4 \if..., 8 \fi, 16 \left, 32 \right, 128 string pair
    BYTE Character = 0;  // the delimiter character; 0 when none
    WORD Flags = 0;
    WORD Length = 0;     // characters the token occupies in its line
    LONG Col = 0;
    LONG Line = 0;
    const void* Pair = nullptr;  // the string pair of kind 128; observed only
    char Name[DelimiterNameLength + 1] = {};
};

// Entry 0 is the token being read; entries 1..Depth are the stack.
struct DelimiterTokenStack {
    LONG Depth = 0;
    std::array<DelimiterToken, DelimiterStackSize + 1> Entries{};
};
