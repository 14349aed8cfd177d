// Field kinds shared by the settings records: Booleans kept as 16-bit or 8-bit words
// holding 0 or 1, and the longest text each kind of string field holds. An empty string
// field is the null string.
#pragma once

#include "winapi/base/Types.h"

#include <cstddef>

using Boolean16 = WORD;
using Boolean8 = BYTE;

constexpr std::size_t StringFieldLength = 286;     // a "string" field
constexpr std::size_t ShortStringLength = 111;     // the file-type and extension fields
constexpr std::size_t ListEntryLength = 255;       // an entry of a string list
// Fields that hold a path. Longer than the other strings: Linux paths reach 4096 bytes.
constexpr std::size_t PathFieldLength = 4095;
