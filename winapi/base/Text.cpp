// Fixed cp1252 character tables and the functions on them.
#include "winapi/base/Text.h"

#include <algorithm>
#include <cstring>

namespace {
#include "winapi/base/CharTables.inc"

// Bits of a kCharClass entry, tested by mask so that one entry can combine several.
constexpr unsigned char kAlpha = 1, kUpper = 2, kLower = 4, kDigit = 8;

// One switch for the whole program, read by AnsiNext and AnsiPrev.
bool doubleByteMode = false;

// Makes a table index of a character. Where char is signed, 0xE9 would otherwise index entry -23.
inline unsigned char U(char c) { return static_cast<unsigned char>(c); }
}

BOOL IsCharAlpha(char c) { return (kCharClass[U(c)] & kAlpha) != 0; }
BOOL IsCharAlphaNumeric(char c) { return (kCharClass[U(c)] & (kAlpha | kDigit)) != 0; }
BOOL IsCharUpper(char c) { return (kCharClass[U(c)] & kUpper) != 0; }
BOOL IsCharLower(char c) { return (kCharClass[U(c)] & kLower) != 0; }

char AnsiUpper(char c) { return static_cast<char>(kCharUpper[U(c)]); }
char AnsiLower(char c) { return static_cast<char>(kCharLower[U(c)]); }

LPSTR AnsiUpper(LPSTR s)
{
    for (char* p = s; p && *p; ++p)
        *p = static_cast<char>(kCharUpper[U(*p)]);
    return s;
}

LPSTR AnsiLower(LPSTR s)
{
    for (char* p = s; p && *p; ++p)
        *p = static_cast<char>(kCharLower[U(*p)]);
    return s;
}

// Counts bytes and does not stop at a zero byte, so length must lie within the buffer.
UINT AnsiUpperBuff(LPSTR s, UINT length)
{
    for (UINT i = 0; i < length; ++i)
        s[i] = static_cast<char>(kCharUpper[U(s[i])]);
    return length;
}

UINT AnsiLowerBuff(LPSTR s, UINT length)
{
    for (UINT i = 0; i < length; ++i)
        s[i] = static_cast<char>(kCharLower[U(s[i])]);
    return length;
}

void SetDoubleByteCharacters(BOOL on) { doubleByteMode = on != 0; }
BOOL DoubleByteCharacters() { return doubleByteMode; }

LPSTR AnsiNext(LPCSTR p)
{
    // At the terminator the pointer stays put, so a caller's loop cannot step past the end.
    if (!p || !*p)
        return const_cast<LPSTR>(p);
    // A lead byte right before the terminator is stepped over alone; a step of two would jump the
    // terminator.
    if (doubleByteMode && U(*p) >= 0x81 && U(*p) <= 0xFE && p[1])
        return const_cast<LPSTR>(p + 2);
    return const_cast<LPSTR>(p + 1);
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR p)
{
    if (!start || p <= start)
        return const_cast<LPSTR>(start);
    if (!doubleByteMode)
        return const_cast<LPSTR>(p - 1);
    // Walk forward from the start: a trailing byte cannot be told from a lead byte backwards.
    LPCSTR q = start;
    // With the bytes 81 41 62 and p at offset 3, q goes from 0 to 2, and the next step reaches p,
    // so the answer is 2. With p at 2 the answer is 0. The test next == q ends the walk at a
    // terminator that comes before p.
    for (;;) {
        LPCSTR next = AnsiNext(q);
        if (next >= p || next == q)
            return const_cast<LPSTR>(q);
        q = next;
    }
}

int lstrcmp(LPCSTR a, LPCSTR b)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    while (*x && *x == *y) {
        ++x;
        ++y;
    }
    // Gives exactly -1, 0 or 1, by unsigned byte value, so 0xE9 sorts after 'z'. A string that
    // ends first is the smaller.
    return (*x > *y) - (*x < *y);
}

int lstrcmpi(LPCSTR a, LPCSTR b)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (;; ++x, ++y) {
        unsigned char cx = kCharLower[*x], cy = kCharLower[*y];
        // Ends at the first difference or when both strings end together.
        if (cx != cy || !cx)
            return (cx > cy) - (cx < cy);
    }
}

namespace {
// Adds 32 to 'A'..'Z' only ('A' 65 becomes 'a' 97); accented letters keep their case.
inline unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
}

int StrNICmpAscii(LPCSTR a, LPCSTR b, UINT n)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (UINT i = 0; i < n; ++i) {
        unsigned char cx = FoldAscii(x[i]), cy = FoldAscii(y[i]);
        // The zero test stops the loop at a common end, so n may exceed both lengths. StrICmpAscii
        // depends on that when it passes the largest UINT.
        if (cx != cy || !cx)
            return (cx > cy) - (cx < cy);
    }
    return 0;
}

int StrICmpAscii(LPCSTR a, LPCSTR b) { return StrNICmpAscii(a, b, ~0u); }

void AnsiToOemBuff(LPCSTR source, LPSTR dest, UINT length)
{
    // Each byte maps to one byte at the same place, so source and dest may be the same buffer. No
    // terminator is added.
    for (UINT i = 0; i < length; ++i)
        dest[i] = static_cast<char>(kAnsiToOem[U(source[i])]);
}

void OemToAnsiBuff(LPCSTR source, LPSTR dest, UINT length)
{
    for (UINT i = 0; i < length; ++i)
        dest[i] = static_cast<char>(kOemToAnsi[U(source[i])]);
}

void AnsiToOem(LPCSTR source, LPSTR dest)
{
    UINT i = 0;
    for (; source[i]; ++i)
        dest[i] = static_cast<char>(kAnsiToOem[U(source[i])]);
    // The loop stops before the terminator, so it is written here; dest needs the length of source
    // plus one.
    dest[i] = 0;
}

void OemToAnsi(LPCSTR source, LPSTR dest)
{
    UINT i = 0;
    for (; source[i]; ++i)
        dest[i] = static_cast<char>(kOemToAnsi[U(source[i])]);
    dest[i] = 0;
}

const unsigned char* CharClassTable() { return kCharClass; }
const unsigned char* CharUpperTable() { return kCharUpper; }
const unsigned char* CharLowerTable() { return kCharLower; }

int CopyTextToBuffer(std::string_view text, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // One byte is kept for the terminator: "hello" into a size of 4 copies "hel" and returns 3.
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}
