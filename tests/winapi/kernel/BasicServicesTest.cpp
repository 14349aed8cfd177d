/*
 * Checks three separate services: the millisecond clock, the handle table and the heap. FakeClock
 * and InjectHeapFailure override what the clock and the heap do. The tests undo both before they
 * end, the fake clock by leaving its scope and the heap fault with -1.
 */
#include "winapi/kernel/Clock.h"
#include "winapi/base/HandleTable.h"

#include <gtest/gtest.h>

#include <set>

TEST(Clock, CountsFromProgramStartAndCanBeFaked)
{
    DWORD real = GetTickCount();
    EXPECT_LT(real, 600000u) << "the clock counts from program start, not from boot";
    {
        FakeClock clock(5000);
        EXPECT_EQ(GetTickCount(), 5000u);
        clock.Advance(666);
        EXPECT_EQ(GetCurrentTime(), 5666u);
        clock.Set(0x1'0000'0005ull);  // the 32-bit view wraps
        EXPECT_EQ(GetTickCount(), 5u);
        EXPECT_EQ(MillisecondsSinceStart(), 0x1'0000'0005ull);
    }
    EXPECT_GE(GetTickCount(), real);
}

TEST(HandleTable, HandlesAreNeverZeroAndStayBelowTheAtomRange)
{
    HandleTable<int> table;
    std::set<HANDLE> seen;
    HANDLE h = 0;
    for (int i = 0; i < 0xBFFF; ++i) {
        h = table.Add(std::make_unique<int>(i));
        ASSERT_NE(h, 0);
        ASSERT_LT(h, 0xC000);
        seen.insert(h);
    }
    EXPECT_EQ(seen.size(), 0xBFFFu);
    EXPECT_EQ(table.Add(std::make_unique<int>(0)), 0) << "a full table refuses";
    EXPECT_TRUE(table.Remove(h));
    EXPECT_EQ(table.Find(h), nullptr);
    EXPECT_FALSE(table.Remove(h)) << "a dead handle is refused";
    // h is the only free value in the otherwise full table, so Add has no other to give.
    EXPECT_EQ(table.Add(std::make_unique<int>(7)), h) << "the freed slot is reused when full";
    EXPECT_EQ(table.Find(0), nullptr);
    EXPECT_EQ(table.Find(0xC001), nullptr);
}

#include "winapi/kernel/Heap.h"

TEST(Heap, InjectedFailuresReachTheCaller)
{
    // Two allocations succeed, then each further one fails, reallocation included, until -1 lifts
    // the fault.
    InjectHeapFailure(2);
    void* a = AllocateBlock(10);
    void* b = AllocateBlock(10);
    void* c = AllocateBlock(10);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(ReallocateBlock(a, 20), nullptr) << "the old block stays valid";
    InjectHeapFailure(-1);
    void* d = ReallocateBlock(a, 20);
    EXPECT_NE(d, nullptr);
    // The successful reallocation took over a, so freeing a as well as d would free it twice.
    FreeBlock(d);
    FreeBlock(b);
}
