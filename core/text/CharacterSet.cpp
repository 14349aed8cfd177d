/*
 * Implements the set operations on the 32-byte bitmap. Union, intersection and difference work
 * byte by byte, eight codes at a time, and change the left-hand set in place.
 */
#include "core/text/CharacterSet.h"

void CharacterSet::AddRange(unsigned char lo, unsigned char hi)
{
    if (lo > hi)
        std::swap(lo, hi);
    // The counter is wider than a byte: an unsigned char would wrap from 255 to 0 and never get
    // past hi = 255.
    for (unsigned c = lo; c <= hi; ++c)
        Add(static_cast<unsigned char>(c));
}

bool CharacterSet::Empty() const
{
    for (BYTE b : Bits)
        if (b)
            return false;
    return true;
}

CharacterSet& CharacterSet::operator|=(const CharacterSet& other)
{
    for (std::size_t i = 0; i < Bits.size(); ++i)
        Bits[i] |= other.Bits[i];
    return *this;
}

CharacterSet& CharacterSet::operator&=(const CharacterSet& other)
{
    for (std::size_t i = 0; i < Bits.size(); ++i)
        Bits[i] &= other.Bits[i];
    return *this;
}

CharacterSet& CharacterSet::operator-=(const CharacterSet& other)
{
    for (std::size_t i = 0; i < Bits.size(); ++i)
        Bits[i] &= static_cast<BYTE>(~other.Bits[i]);
    return *this;
}

CharacterSet Complement(const CharacterSet& set)
{
    CharacterSet result;
    for (std::size_t i = 0; i < set.Bits.size(); ++i)
        result.Bits[i] = static_cast<BYTE>(~set.Bits[i]);
    // Inverting the bytes brings in code 0 whenever the set lacks it, so it is taken out
    // afterwards.
    result.Remove(0);
    return result;
}

void IncludeChars(CharacterSet& set, LPCSTR text)
{
    for (const char* p = text; p && *p; ++p)
        set.Add(static_cast<unsigned char>(*p));
}
