/*
 * Copies, compares and parses zero-terminated strings; StrNewOrNil only measures its text and
 * leaves allocation to NewStrPrefix, whose blocks FreeStr releases.
 */
#include "core/text/StringUtils.h"

#include "winapi/kernel/Heap.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

LPSTR StrNewOrNil(LPCSTR text)
{
    if (!text)
        return nullptr;
    return NewStrPrefix(text, static_cast<LONG>(std::strlen(text)));
}

LPSTR NewStrPrefix(LPCSTR buffer, LONG n)
{
    // The whole buffer is measured even for a small n, so it must be zero-terminated. A null
    // buffer counts as length 0 and yields an empty string, not null.
    std::size_t length = buffer ? std::strlen(buffer) : 0;
    if (n < 0)
        n = 0;
    if (static_cast<std::size_t>(n) < length)
        length = static_cast<std::size_t>(n);
    auto* copy = static_cast<LPSTR>(AllocateBlock(length + 1));
    if (!copy)
        return nullptr;
    if (length)
        std::memcpy(copy, buffer, length);
    copy[length] = 0;
    return copy;
}

void FreeStr(LPSTR text) { FreeBlock(text); }

bool SameStrOrBothEmpty(LPCSTR a, LPCSTR b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }

LPSTR CopyHugeChars(LPCSTR source, LPSTR target, LONG n)
{
    if (n > 0) {
        // memmove lets source and target overlap.
        std::memmove(target, source, static_cast<std::size_t>(n));
        target += n;
    }
    *target = 0;
    return target;
}

bool ParseLongInRange(LPCSTR text, LONG low, LONG high, LONG& value)
{
    if (!text)
        return false;
    while (*text == ' ')
        ++text;
    // Room for 31 characters and the NUL.
    char word[32];
    int length = 0;
    while (length < 31 && static_cast<unsigned char>(text[length]) > ' ') {
        word[length] = text[length];
        ++length;
    }
    word[length] = 0;
    // A longer word is no number: converting only its first 31 characters would accept
    // "000...0x" or a number cut short.
    if (static_cast<unsigned char>(text[length]) > ' ')
        return false;
    // strtol alone would take leading white space and a "0x" prefix; the word is a plain
    // signed decimal number or nothing.
    int digits = (word[0] == '+' || word[0] == '-') ? 1 : 0;
    // Rejects an empty word and a lone sign, which the digit loop below would let through.
    if (word[digits] == 0)
        return false;
    for (int i = digits; i < length; ++i)
        if (word[i] < '0' || word[i] > '9')
            return false;
    // An overflow shows only in errno, which keeps older errors unless cleared. It can happen
    // here, since 31 digits may exceed 64 bits.
    errno = 0;
    char* end = nullptr;
    long long number = std::strtoll(word, &end, 10);
    if (errno == ERANGE || number < INT32_MIN || number > INT32_MAX)
        return false;
    if (number < low || number > high)
        return false;
    value = static_cast<LONG>(number);
    return true;
}

LONG MinLong(LONG a, LONG b) { return a < b ? a : b; }
LONG MaxLong(LONG a, LONG b) { return a > b ? a : b; }
