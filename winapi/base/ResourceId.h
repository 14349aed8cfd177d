// Resource names: a resource is named by a string or by a 16-bit number carried in the
// pointer itself (MAKEINTRESOURCE), as in Win16.
#pragma once

#include "winapi/base/Types.h"

#include <cstdint>
#include <string>

inline LPSTR MAKEINTRESOURCE(WORD id) { return reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(id)); }
inline bool IS_INTRESOURCE(LPCSTR name) { return reinterpret_cast<std::uintptr_t>(name) <= 0xFFFF; }
inline WORD ResourceNumber(LPCSTR name) { return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name)); }

// The name as text: a numbered resource is "#" and its number, as resource files write it.
inline std::string ResourceNameText(LPCSTR name)
{
    if (!IS_INTRESOURCE(name))
        return name;
    std::string text(1, '#');
    text += std::to_string(ResourceNumber(name));
    return text;
}
