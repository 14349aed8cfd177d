// Small string services shared across the program: heap copies of strings (freed with
// FreeStr), comparison that takes null for the empty string, number parsing with a range
// check, 32-bit minimum and maximum, and the copy of text of any size between memory blocks.
#pragma once

#include "winapi/base/Types.h"

// Characters fixed for the whole process: the tab and the bullet of the line commands.
constexpr char TabChar = 9;
constexpr char BulletChar = 127;

// A heap copy of text; null for null (and when the heap is exhausted).
LPSTR StrNewOrNil(LPCSTR text);
// A heap copy of the first n characters of buffer (all of it when n is not below its length).
LPSTR NewStrPrefix(LPCSTR buffer, LONG n);
// Frees a string made by the functions above; null is allowed.
void FreeStr(LPSTR text);

// Equal by exact comparison; null counts as the empty string on either side.
bool SameStrOrBothEmpty(LPCSTR a, LPCSTR b);

// Copies n bytes from source to target, writes a NUL after them and returns the address of
// that NUL. n of 0 or less copies nothing but still terminates. The target must hold n + 1
// bytes.
LPSTR CopyHugeChars(LPCSTR source, LPSTR target, LONG n);

// Skips leading blanks, takes the characters up to the first blank or control character (at
// most 31; a longer word fails) and converts them as a signed decimal number. True, with the
// value stored, only when the whole word is a number and low <= value <= high; otherwise
// false and value untouched.
bool ParseLongInRange(LPCSTR text, LONG low, LONG high, LONG& value);

// The smaller and the larger of two values; on equality the second argument.
LONG MinLong(LONG a, LONG b);
LONG MaxLong(LONG a, LONG b);
