// A set of character codes 0..255 as a 32-byte bitmap: code c is a member when bit (c mod 8)
// of byte (c div 8) is set. A plain value; the set operations used by the set-definition
// compiler and the highlighting engine are members.
#pragma once

#include "winapi/base/Types.h"

#include <array>
#include <cstddef>
#include <utility>

struct CharacterSet {
    std::array<BYTE, 32> Bits{};

    bool Contains(unsigned char c) const { return (Bits[c >> 3] >> (c & 7)) & 1; }
    bool Contains(char c) const { return Contains(static_cast<unsigned char>(c)); }
    void Add(unsigned char c) { Bits[c >> 3] |= static_cast<BYTE>(1u << (c & 7)); }
    void Remove(unsigned char c) { Bits[c >> 3] &= static_cast<BYTE>(~(1u << (c & 7))); }
    // Every code from lo to hi inclusive, in either order.
    void AddRange(unsigned char lo, unsigned char hi);
    void Clear() { Bits.fill(0); }
    bool Empty() const;

    CharacterSet& operator|=(const CharacterSet& other);
    CharacterSet& operator&=(const CharacterSet& other);
    CharacterSet& operator-=(const CharacterSet& other);
    friend bool operator==(const CharacterSet&, const CharacterSet&) = default;
};

// The codes 1..255 that are not in the set (code 0 never belongs to a complement).
CharacterSet Complement(const CharacterSet& set);

// Adds every character of a zero-terminated text; a null text adds nothing.
void IncludeChars(CharacterSet& set, LPCSTR text);
