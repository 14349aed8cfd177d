// Character tests, case conversion and ANSI/OEM conversion of the stand-in layer.
// Fixed cp1252 tables, never the host locale; plain lookups, since they run per character
// over whole documents. OEM is code page 437 (see scripts/gen_char_tables.py).
#pragma once

#include "winapi/base/Types.h"

#include <string_view>

BOOL IsCharAlpha(char c);
BOOL IsCharAlphaNumeric(char c);
BOOL IsCharUpper(char c);
BOOL IsCharLower(char c);

// Win16 passes a single character in the low word of the pointer; here that form is an
// overload on char.
char AnsiUpper(char c);
char AnsiLower(char c);
LPSTR AnsiUpper(LPSTR s);
LPSTR AnsiLower(LPSTR s);
UINT AnsiUpperBuff(LPSTR s, UINT length);
UINT AnsiLowerBuff(LPSTR s, UINT length);

// Double-byte characters (lead bytes 0x81..0xFE) are stepped over as one character only
// while the double-byte mode is on; the editor switches it with its Korean option.
void SetDoubleByteCharacters(BOOL on);
BOOL DoubleByteCharacters();
LPSTR AnsiNext(LPCSTR p);
LPSTR AnsiPrev(LPCSTR start, LPCSTR p);

// Compares ignoring case by the cp1252 tables.
int lstrcmpi(LPCSTR a, LPCSTR b);
int lstrcmp(LPCSTR a, LPCSTR b);
// The C run-time comparisons that fold only 'a'..'z'.
int StrICmpAscii(LPCSTR a, LPCSTR b);
int StrNICmpAscii(LPCSTR a, LPCSTR b, UINT n);

void AnsiToOemBuff(LPCSTR source, LPSTR dest, UINT length);
void OemToAnsiBuff(LPCSTR source, LPSTR dest, UINT length);
void AnsiToOem(LPCSTR source, LPSTR dest);
void OemToAnsi(LPCSTR source, LPSTR dest);

// Copies the text into a caller's buffer of `size` bytes, cut to size - 1 bytes and always
// terminated, as the calls that fill a buffer do; returns the number of bytes copied (0 for
// a null buffer or a size below 1).
int CopyTextToBuffer(std::string_view text, LPSTR buffer, int size);

// The raw tables, for loops that must not pay a call per character.
const unsigned char* CharClassTable();  // 1 letter, 2 upper, 4 lower, 8 digit
const unsigned char* CharUpperTable();
const unsigned char* CharLowerTable();
