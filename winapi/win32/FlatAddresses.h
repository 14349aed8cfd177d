// 32-bit flat addresses for the pointer fields of 32-bit records. Memory is flat here but
// pointers are 64 bits wide, so a record of the 32-bit layout holds a token that stands for
// the pointer: the same pointer always gets the same token, 0 stays 0.
#pragma once

#include "winapi/base/Types.h"

DWORD FlatAddressOf(const void* pointer);
// The pointer a token stands for; null for 0 or a value that is no token.
void* PointerOfFlatAddress(DWORD address);
