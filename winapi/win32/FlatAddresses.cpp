/*
 * Hands out 32-bit tokens for 64-bit pointers and turns them back, using one table that lives for
 * the whole run and whose entries are not removed.
 */
#include "winapi/win32/FlatAddresses.h"

#include <unordered_map>
#include <vector>

namespace {
constexpr DWORD kFirstToken = 0x40000000;

struct FlatTable {
    std::unordered_map<const void*, DWORD> Tokens;
    std::vector<const void*> Pointers;
};

FlatTable& Table()
{
    static auto* table = new FlatTable();  // plain data for the whole run
    return *table;
}
}

DWORD FlatAddressOf(const void* pointer)
{
    if (!pointer)
        return 0;
    FlatTable& t = Table();
    auto found = t.Tokens.find(pointer);
    if (found != t.Tokens.end())
        return found->second;
    // Tokens step by 16 from the base: the third pointer gets 0x40000000 + 2 * 16 = 0x40000020.
    DWORD token = kFirstToken + static_cast<DWORD>(t.Pointers.size()) * 16;
    t.Pointers.push_back(pointer);
    t.Tokens.emplace(pointer, token);
    return token;
}

void* PointerOfFlatAddress(DWORD address)
{
    FlatTable& t = Table();
    // A value below the base or between two steps, such as 0x40000021, is no token.
    if (address < kFirstToken || (address - kFirstToken) % 16 != 0)
        return nullptr;
    std::size_t index = (address - kFirstToken) / 16;
    return index < t.Pointers.size() ? const_cast<void*>(t.Pointers[index]) : nullptr;
}
