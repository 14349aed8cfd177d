/*
 * Checks how a command line is split into words and which Win16 code WinExec returns for a launch.
 * Splitting follows the Windows quoting rules and no shell takes part, so a semicolon is an
 * ordinary character.
 */
#include "winapi/kernel/ProgramLaunch.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(ProgramLaunch, CommandLinesSplitByTheWindowsRules)
{
    using Words = std::vector<std::string>;
    // The lines are C++ literals, so the fourth one really reads x a\\"b c". Its two backslashes
    // become one and the quote opens a group, which keeps the blank inside the word a\b c.
    struct Case {
        const char* line;
        Words words;
    } cases[] = {
        {"latex paper.tex", {"latex", "paper.tex"}},
        {"  latex   a\tb  ", {"latex", "a", "b"}},
        {"\"/opt/my tex/latex\" \"my paper.tex\"", {"/opt/my tex/latex", "my paper.tex"}},
        {"x a\\\\\"b c\"", {"x", "a\\b c"}},        // 2n backslashes + quote: n backslashes, quote groups
        {"x a\\\"b", {"x", "a\"b"}},               // 2n + 1: a literal quote
        {"x a\\b\\\\c", {"x", "a\\b\\\\c"}},       // backslashes without a quote stay
        {"x \"a \"\"b\"\" c\"", {"x", "a \"b\" c"}},  // two quotes inside quotes: one quote
        {"x \"\"", {"x", ""}},                     // an empty argument
        {"c:\\tex\\bin\\latex.exe x", {"c:\\tex\\bin\\latex.exe", "x"}},  // the first word keeps its backslashes
        {"x a;rm -rf b", {"x", "a;rm", "-rf", "b"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
}

TEST(ProgramLaunch, WinExecReportsWin16ErrorCodes)
{
    // Results from 32 up mean the program was started; smaller ones are error codes.
    EXPECT_GE(WinExec("/bin/true", 1), 32u);
    EXPECT_GE(WinExec("true", 1), 32u) << "found along PATH";
    EXPECT_EQ(WinExec("tarnel-no-such-program", 1), 2u);
    EXPECT_EQ(WinExec("/no/such/folder/program", 1), 2u);
    EXPECT_EQ(WinExec("/etc/passwd", 1), 5u) << "not executable";
    EXPECT_EQ(WinExec("", 1), 2u);
    // A missing folder gave 2 above; 3 is for a path that runs through something that is not a
    // folder.
    EXPECT_EQ(WinExecErrorFromErrno(ENOTDIR), 3u);
    EXPECT_EQ(WinExecErrorFromErrno(ENOMEM), 8u);
    EXPECT_EQ(WinExecErrorFromErrno(ENOEXEC), 11u);
    CollectEndedPrograms();
}

}
