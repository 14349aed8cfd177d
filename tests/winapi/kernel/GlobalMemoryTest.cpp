/*
 * Checks the Win16 global heap through its handles: allocate, lock to get an address, unlock,
 * resize, free, and hand a block over to the system. The lock count links these steps, since a
 * locked block can be neither freed, moved nor given away. Refusals show in the return value, and
 * its meaning differs by call: GlobalFree gives 0 on success and the handle on failure, while
 * GlobalAlloc and GlobalReAlloc give 0 on failure.
 */
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/kernel/Heap.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GlobalMemory, HandlesAndSizes)
{
    std::size_t before = GlobalBlockCount();
    // The requests include 0, which still has to yield a handle that can be locked, the values on
    // both sides of 32, and 70000, which does not fit in 16 bits.
    for (DWORD request : {0u, 1u, 31u, 32u, 33u, 1000u, 70000u}) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, request);
        ASSERT_NE(h, 0) << request;
        EXPECT_LT(h, 0xC000) << "handles stay below the atom range";
        EXPECT_GE(GlobalSize(h), request) << "the size may exceed the request, never fall short";
        auto* bytes = static_cast<unsigned char*>(GlobalLock(h));
        ASSERT_NE(bytes, nullptr);
        for (DWORD i = 0; i < GlobalSize(h); ++i)
            ASSERT_EQ(bytes[i], 0) << "GMEM_ZEROINIT clears the whole block";
        GlobalUnlock(h);
        EXPECT_EQ(GlobalFree(h), 0);
    }
    EXPECT_EQ(GlobalBlockCount(), before);
}

TEST(GlobalMemory, LocksGuardTheBlockAndDeadHandlesAreRefused)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 10);
    void* p = GlobalLock(h);
    EXPECT_EQ(GlobalLock(h), p) << "a block does not move while locked";
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
    EXPECT_TRUE(GlobalFlags(h) & GMEM_DDESHARE);
    EXPECT_EQ(GlobalHandle(p), h);
    EXPECT_EQ(GlobalFree(h), h) << "a locked block is not freed";
    EXPECT_TRUE(GlobalUnlock(h)) << "still locked once";
    // FALSE means the count is now 0, and the next line gets FALSE for a block that had no lock,
    // so the result alone does not tell the two apart.
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h)) << "unlocking an unlocked block is refused";
    EXPECT_EQ(GlobalFree(h), 0);

    // Nothing is allocated after the free, so h cannot have come to name a new block, and each
    // call must answer with its own failure value.
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalFlags(h), GMEM_DISCARDED);
    EXPECT_EQ(GlobalFree(h), h) << "a second free of the same handle is refused";
    EXPECT_EQ(GlobalReAlloc(h, 100, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalFree(0), 0) << "0 is no block";
}

TEST(GlobalMemory, ReallocationKeepsTheContents)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 5);
    std::memcpy(GlobalLock(h), "abcde", 5);
    GlobalUnlock(h);

    ASSERT_EQ(GlobalReAlloc(h, 5000, GMEM_MOVEABLE | GMEM_ZEROINIT), h) << "the handle stays";
    auto* bytes = static_cast<char*>(GlobalLock(h));
    EXPECT_EQ(std::string(bytes, 5), "abcde");
    EXPECT_EQ(bytes[4999], 0) << "GMEM_ZEROINIT clears the added bytes";

    // Locked: it may shrink and grow back within its capacity, but not move.
    EXPECT_EQ(GlobalReAlloc(h, 100, GMEM_MOVEABLE), h);
    // The block was sized to at least 5000 bytes, so 4000 fits where it lies. 100000 would need a
    // move, which the lock forbids.
    EXPECT_EQ(GlobalReAlloc(h, 4000, GMEM_MOVEABLE), h);
    EXPECT_EQ(GlobalReAlloc(h, 100000, GMEM_MOVEABLE), 0);
    // This lock both proves that the address is unchanged and adds a second count, hence the two
    // unlocks.
    EXPECT_EQ(GlobalLock(h), bytes);
    GlobalUnlock(h);
    GlobalUnlock(h);

    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY | GMEM_DDESHARE), h);
    EXPECT_TRUE(GlobalFlags(h) & GMEM_DDESHARE);
    EXPECT_GE(GlobalSize(h), 4000u) << "GMEM_MODIFY changes only the flags";

    InjectHeapFailure(0);
    // The size lies far beyond the block's capacity, so the resize has to ask the heap for memory
    // and meets the armed failure. -1 disarms it afterwards.
    EXPECT_EQ(GlobalReAlloc(h, 1'000'000, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 10), 0) << "a failed allocation gives 0";
    InjectHeapFailure(-1);
    EXPECT_EQ(std::string(static_cast<char*>(GlobalLock(h)), 5), "abcde") << "a failed resize keeps the block";
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0);
}

TEST(GlobalMemory, ABlockGivenToTheSystemIsNoLongerTheProgramsToFree)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 10);
    GlobalLock(h);
    EXPECT_FALSE(GlobalGiveToSystem(h)) << "a locked block cannot be given";
    GlobalUnlock(h);
    ASSERT_TRUE(GlobalGiveToSystem(h));
    EXPECT_TRUE(GlobalIsSystemOwned(h));
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GlobalReAlloc(h, 100, GMEM_MOVEABLE), 0);
    // Giving works once: the block is no longer the program's to give.
    EXPECT_FALSE(GlobalGiveToSystem(h));
    EXPECT_NE(GlobalLock(h), nullptr) << "the program may still read it";
    GlobalUnlock(h);
    EXPECT_EQ(SystemGlobalFree(h), 0);
    EXPECT_EQ(GlobalSize(h), 0u);

    HGLOBAL mine = GlobalAlloc(GMEM_MOVEABLE, 10);
    EXPECT_EQ(SystemGlobalFree(mine), mine) << "the system frees only its own blocks";
    GlobalFree(mine);
}

}
