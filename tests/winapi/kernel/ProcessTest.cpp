/*
 * Checks the process services: program path and arguments, exit code, free memory, the local clock
 * and the random numbers. Several of them rest on state shared by the whole process, namely the
 * argument list, the TZ variable and the clock source, so the tests that change these save the old
 * value first and restore it before they end.
 */
#include "winapi/kernel/DateTime.h"
#include "winapi/kernel/Process.h"
#include "winapi/kernel/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <set>
#include <unistd.h>

namespace {

TEST(Process, ProgramPathAndArguments)
{
    char resolved[PATH_MAX];
    ASSERT_TRUE(::realpath("/proc/self/exe", resolved));
    EXPECT_EQ(ProgramPath(), resolved);
    EXPECT_NE(ProgramPath().find("ProcessTest"), std::string::npos) << "the case of the path is kept";

    char buffer[PATH_MAX];
    EXPECT_EQ(GetModuleFileName(0, buffer, sizeof buffer), static_cast<int>(ProgramPath().size()));
    EXPECT_EQ(std::string(buffer), ProgramPath());
    EXPECT_EQ(GetModuleFileName(0, buffer, 4), 0) << "a path that does not fit is refused, not cut";

    ASSERT_FALSE(ProgramArguments().empty()) << "read from the command line before they are set";
    std::vector<std::string> saved = ProgramArguments();
    char word0[] = "tarnel", word1[] = "-X", word2[] = "a b.tex";
    char* argv[] = {word0, word1, word2};
    SetProgramArguments(3, argv);
    EXPECT_EQ(ProgramArguments(), (std::vector<std::string>{"tarnel", "-X", "a b.tex"}));
    // The pointers lead into the strings of saved, which must therefore live until the call has
    // returned.
    std::vector<char*> restore;
    for (std::string& s : saved)
        restore.push_back(s.data());
    SetProgramArguments(static_cast<int>(restore.size()), restore.data());
}

TEST(Process, ExitCodeReachesTheSystem)
{
    // The exit happens in a child process that the death test starts, so the test program itself
    // goes on.
    EXPECT_EXIT(ExitProgram(3), ::testing::ExitedWithCode(3), "");
}

TEST(Process, AvailableMemory)
{
    std::uint64_t bytes = 0;
    ASSERT_TRUE(QueryAvailableMemory(bytes));
    EXPECT_GT(bytes, 0u);
    EXPECT_GT(GetFreeSpace(0), 0u);
}

TEST(DateTime, LocalDateWithWeekday)
{
    // Copied into a string because setenv may invalidate the pointer from getenv. hadTz keeps an
    // unset variable apart from an empty one.
    std::string savedTz = std::getenv("TZ") ? std::getenv("TZ") : "";
    bool hadTz = std::getenv("TZ") != nullptr;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // 2024-02-29 13:45:07.89 UTC, a Thursday.
    auto when = std::chrono::system_clock::from_time_t(1709214307) + std::chrono::milliseconds(890);
    SetWallClockSource([when] { return when; });
    LocalDateTime now = GetLocalDateTime();
    SetWallClockSource({});
    EXPECT_EQ(now.Year, 2024);
    EXPECT_EQ(now.Month, 2);
    EXPECT_EQ(now.Day, 29);
    // Days count from Sunday as 0, so Thursday is 4.
    EXPECT_EQ(now.DayOfWeek, 4);
    EXPECT_EQ(now.Hour, 13);
    EXPECT_EQ(now.Minute, 45);
    EXPECT_EQ(now.Second, 7);
    // 890 milliseconds are 89 hundredths.
    EXPECT_EQ(now.Hundredths, 89);
    if (hadTz)
        ::setenv("TZ", savedTz.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    EXPECT_GE(GetLocalDateTime().Year, 2024) << "the real clock is back";
}

TEST(Random, StaysInItsRangeAndRepeatsFromASeed)
{
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        std::uint32_t r = Random(667);
        ASSERT_LT(r, 667u);
        seen.insert(r);
    }
    // 2000 even draws from 667 values hit about 630 of them, so 400 leaves ample room for chance
    // yet catches a generator stuck in a short cycle.
    EXPECT_GT(seen.size(), 400u);
    EXPECT_EQ(Random(0), 0u);
    SeedRandom(42);
    std::uint32_t first = Random(1000000);
    SeedRandom(42);
    EXPECT_EQ(Random(1000000), first);
    Randomize();
}

}
