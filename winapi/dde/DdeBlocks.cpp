/*
 * Builds and reads the movable shared memory blocks that carry DDE commands and data. Both
 * builders go through NewBlock, which puts an optional header before the text and a NUL behind it.
 * The readers check the block's size, lock it and copy the text out, so their results stay valid
 * once the block is freed.
 */
#include "winapi/dde/DdeBlocks.h"

#include "winapi/kernel/GlobalMemory.h"

#include <cstring>

namespace {
HGLOBAL NewBlock(std::string_view head, std::string_view text)
{
    DWORD size = static_cast<DWORD>(head.size() + text.size() + 1);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    char* p = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!p) {
        // A block that cannot be locked is freed here, so a caller who gets 0 has nothing to
        // release.
        if (block)
            GlobalFree(block);
        return 0;
    }
    if (!head.empty())
        std::memcpy(p, head.data(), head.size());
    if (!text.empty())
        std::memcpy(p + head.size(), text.data(), text.size());
    p[head.size() + text.size()] = '\0';
    GlobalUnlock(block);
    return block;
}

WORD WordAt(const unsigned char* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
}

HGLOBAL NewDdeCommandBlock(std::string_view text) { return NewBlock({}, text); }

std::string DdeCommandText(HGLOBAL block)
{
    DWORD size = block ? GlobalSize(block) : 0;
    const char* p = size ? static_cast<const char*>(GlobalLock(block)) : nullptr;
    if (!p)
        return {};
    std::string text(p, strnlen(p, size));
    GlobalUnlock(block);
    return text;
}

HGLOBAL NewDdeDataBlock(std::string_view text, WORD flags, WORD format)
{
    // Low byte first, as WordAt reads it back: flags 0xB000 are stored as 00 B0.
    const char head[DdeDataHeaderSize] = {static_cast<char>(flags & 0xFF), static_cast<char>(flags >> 8),
                                          static_cast<char>(format & 0xFF), static_cast<char>(format >> 8)};
    return NewBlock(std::string_view(head, sizeof head), text);
}

std::optional<DdeData> ReadDdeData(HGLOBAL block)
{
    DWORD size = block ? GlobalSize(block) : 0;
    // A block of exactly 4 bytes passes and gives an empty text.
    if (size < DdeDataHeaderSize)
        return std::nullopt;
    const auto* p = static_cast<const unsigned char*>(GlobalLock(block));
    if (!p)
        return std::nullopt;
    DdeData data;
    data.Flags = WordAt(p);
    data.Format = WordAt(p + 2);
    const char* bytes = reinterpret_cast<const char*>(p + DdeDataHeaderSize);
    data.Text.assign(bytes, strnlen(bytes, size - DdeDataHeaderSize));
    GlobalUnlock(block);
    return data;
}
