/*
 * Keeps global blocks in one static handle table, with their bytes drawn from the Heap functions.
 * GlobalAlloc creates a record, GlobalLock hands out its address and counts the lock, and
 * GlobalReAlloc and GlobalFree consult that count and the systemOwned mark before they move or
 * free the bytes. GlobalGiveToSystem sets the mark for good; from then on SystemGlobalFree, not
 * GlobalFree, ends the block.
 */
#include "winapi/kernel/GlobalMemory.h"

#include "winapi/base/HandleTable.h"
#include "winapi/kernel/Heap.h"

#include <cstring>

namespace {
constexpr DWORD kGranule = 32;  // Win16 rounded global blocks up to 32 bytes

// The destructor frees the bytes, so removing a record from the table releases both. size never
// exceeds capacity.
struct GlobalBlock {
    char* data = nullptr;
    DWORD size = 0;      // what GlobalSize reports
    DWORD capacity = 0;  // what is allocated
    UINT flags = 0;
    int locks = 0;
    bool systemOwned = false;

    ~GlobalBlock() { FreeBlock(data); }
};

HandleTable<GlobalBlock>& Blocks()
{
    static HandleTable<GlobalBlock> table;
    return table;
}

// 0 becomes 32 and 33 becomes 64. Above 0xFFFFFFDF the sum could wrap, so 0 is returned, which no
// rounded size equals.
DWORD RoundUp(DWORD bytes)
{
    if (bytes > 0xFFFFFFFFu - kGranule)
        return 0;
    return bytes == 0 ? kGranule : (bytes + kGranule - 1) / kGranule * kGranule;
}

constexpr UINT kKeptFlags = GMEM_MOVEABLE | GMEM_DISCARDABLE | GMEM_DDESHARE | GMEM_NOTIFY;

bool Resize(GlobalBlock& b, DWORD bytes, UINT flags)
{
    DWORD size = RoundUp(bytes);
    if (size == 0)
        return false;
    // Shrinking keeps the capacity: a block of 128 cut to 64 can grow back to 128 even while
    // locked, without moving.
    if (size > b.capacity) {
        if (b.locks > 0)
            return false;  // a locked block must not move
        void* grown = ReallocateBlock(b.data, size);
        if (!grown)
            return false;
        b.data = static_cast<char*>(grown);
        b.capacity = size;
    }
    // Clears from the old size, not the capacity, because bytes left over from a shrink still hold
    // old data; size must therefore be updated afterwards.
    if ((flags & GMEM_ZEROINIT) && size > b.size)
        std::memset(b.data + b.size, 0, size - b.size);
    b.size = size;
    return true;
}
}

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes)
{
    DWORD size = RoundUp(bytes);
    if (size == 0)
        return 0;
    auto block = std::make_unique<GlobalBlock>();
    block->data = static_cast<char*>(AllocateBlock(size));
    if (!block->data)
        return 0;
    if (flags & GMEM_ZEROINIT)
        std::memset(block->data, 0, size);
    block->size = block->capacity = size;
    block->flags = flags & kKeptFlags;
    return Blocks().Add(std::move(block));
}

HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD bytes, UINT flags)
{
    GlobalBlock* b = Blocks().Find(h);
    if (!b || b->systemOwned)
        return 0;
    if (flags & GMEM_MODIFY) {
        b->flags = (b->flags & ~(GMEM_DISCARDABLE | GMEM_DDESHARE)) | (flags & (GMEM_DISCARDABLE | GMEM_DDESHARE));
        return h;
    }
    return Resize(*b, bytes, flags) ? h : 0;
}

LPVOID GlobalLock(HGLOBAL h)
{
    GlobalBlock* b = Blocks().Find(h);
    if (!b)
        return nullptr;
    // Stops at 255 so that the count fits the low byte GlobalFlags puts it in.
    if (b->locks < 0xFF)
        ++b->locks;
    return b->data;
}

BOOL GlobalUnlock(HGLOBAL h)
{
    GlobalBlock* b = Blocks().Find(h);
    if (!b || b->locks == 0)
        return FALSE;
    return --b->locks > 0;
}

DWORD GlobalSize(HGLOBAL h)
{
    GlobalBlock* b = Blocks().Find(h);
    return b ? b->size : 0;
}

UINT GlobalFlags(HGLOBAL h)
{
    GlobalBlock* b = Blocks().Find(h);
    if (!b)
        return GMEM_DISCARDED;
    return (b->flags & (GMEM_DISCARDABLE | GMEM_DDESHARE)) | static_cast<UINT>(b->locks);
}

HGLOBAL GlobalFree(HGLOBAL h)
{
    GlobalBlock* b = Blocks().Find(h);
    if (!b || b->locks > 0 || b->systemOwned)
        return h;
    Blocks().Remove(h);
    return 0;
}

HGLOBAL GlobalHandle(LPCVOID address)
{
    HGLOBAL found = 0;
    if (address)
        Blocks().ForEach([&](HANDLE h, const GlobalBlock& b) {
            if (b.data == address)
                found = h;
        });
    return found;
}

BOOL GlobalGiveToSystem(HGLOBAL h)
{
    GlobalBlock* b = Blocks().Find(h);
    if (!b || b->systemOwned || b->locks > 0)
        return FALSE;
    b->systemOwned = true;
    return TRUE;
}

BOOL GlobalIsSystemOwned(HGLOBAL h)
{
    GlobalBlock* b = Blocks().Find(h);
    return b && b->systemOwned;
}

HGLOBAL SystemGlobalFree(HGLOBAL h)
{
    // Does not look at the lock count: addresses from GlobalLock are invalid once this succeeds.
    GlobalBlock* b = Blocks().Find(h);
    if (!b || !b->systemOwned)
        return h;
    Blocks().Remove(h);
    return 0;
}

std::size_t GlobalBlockCount() { return Blocks().Count(); }
