/*
 * Checks how a path is cut into folder, name and extension, how the process changes folder, how a
 * file's time is packed and how the current date is written. The splitting checks need only
 * strings, while the Folders tests work on the process's current folder, which the fixture saves
 * before each test and restores after it. The date test replaces the global clock source and so
 * must clear it at its end.
 */
#include "core/text/DateText.h"
#include "core/text/PathUtils.h"
#include "winapi/kernel/DateTime.h"
#include "winapi/kernel/FileServices.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <utime.h>

namespace {

struct SplitCase {
    const char* Path;
    const char* Folder;
    const char* Name;
    const char* Extension;
};

TEST(SplitPath, TakesTheExtensionFromTheLastComponentOnly)
{
    // Folder keeps its closing slash, so Folder, Name and Extension joined give back the path. The
    // last dot starts an extension unless it opens the component: .tarnelrc has none, .x.tex has
    // .tex. A backslash is an ordinary character.
    const SplitCase cases[] = {
        {"/home/u/paper.tex", "/home/u/", "paper", ".tex"},
        {"/home/u/tex.dir/README", "/home/u/tex.dir/", "README", ""},
        {"/home/u/.config/tarnel/tarnel.ini", "/home/u/.config/tarnel/", "tarnel", ".ini"},
        {"/home/u/.tarnelrc", "/home/u/", ".tarnelrc", ""},
        {"/home/u/.x.tex", "/home/u/", ".x", ".tex"},
        {"archive.tar.gz", "", "archive.tar", ".gz"},
        {"name.", "", "name", "."},
        {"dir\\file.tex", "", "dir\\file", ".tex"},
        {"/", "/", "", ""},
        {"/home/u/", "/home/u/", "", ""},
        {"", "", "", ""},
    };
    for (const SplitCase& c : cases) {
        PathParts parts = SplitPath(c.Path);
        EXPECT_EQ(parts.Folder, c.Folder) << c.Path;
        EXPECT_EQ(parts.Name, c.Name) << c.Path;
        EXPECT_EQ(parts.Extension, c.Extension) << c.Path;
        EXPECT_EQ(PathFolder(c.Path), c.Folder) << c.Path;
    }
}

TEST(ReplaceExtension, ReplacesOrAddsTheLastComponentsExtension)
{
    EXPECT_EQ(ReplaceExtension("/opt/v1.2/Tarnel", ".ini"), "/opt/v1.2/Tarnel.ini") << "a dot in a folder";
    EXPECT_EQ(ReplaceExtension("/opt/tarnel.exe", ".ini"), "/opt/tarnel.ini");
}

class Folders : public ::testing::Test {
protected:
    void SetUp() override { DosGetCurrentFolder(start); }
    // TearDown runs before the members are destroyed, so the process has left the scratch folder
    // when scratch goes.
    void TearDown() override { DosChangeFolder(start.c_str()); }
    static std::string Current()
    {
        std::string folder;
        DosGetCurrentFolder(folder);
        return folder;
    }
    std::string start;
    ScratchFolder scratch;
};

TEST_F(Folders, ChangeDirectoryToTakesTheFileFolderAndKeepsTheRoot)
{
    std::filesystem::create_directory(scratch / "sub.d");
    // paper.tex is not created here: with true, only the folder part before it has to exist.
    EXPECT_EQ(ChangeDirectoryTo(scratch / "sub.d/paper.tex", true), 0);
    EXPECT_EQ(Current(), scratch / "sub.d");
    EXPECT_EQ(ChangeDirectoryTo(scratch.Path() + "/", false), 0);
    EXPECT_EQ(Current(), scratch.Path());
    // Cutting the closing slash here would leave an empty path, so the root must keep it.
    EXPECT_EQ(ChangeDirectoryTo("/", false), 0);
    EXPECT_EQ(Current(), "/");
    EXPECT_EQ(ChangeDirectoryTo(scratch / "missing/", false), DOS_PATH_NOT_FOUND);
    EXPECT_EQ(Current(), "/");
}

TEST_F(Folders, FileDateTimeIsZeroOnlyForWhatCannotBeOpened)
{
    std::string file = scratch.Write("old.tex", "x");
    // 3652 days after the start of 1970 is 1 January 1980, where DOS dates begin; 400 days less is
    // November 1978, which must still not give 0, the value for failure.
    utimbuf times{315532800 - 86400 * 400, 315532800 - 86400 * 400};  // 1978
    ::utime(file.c_str(), &times);
    EXPECT_NE(GetFileDateTime(file.c_str()), 0u);
    EXPECT_EQ(GetFileDateTime((scratch / "missing.tex").c_str()), 0u);
    EXPECT_EQ(GetFileDateTime(scratch.Path().c_str()), 0u);

    std::string recent = scratch.Write("new.tex", "x");
    DWORD packed = GetFileDateTime(recent.c_str());
    DWORD expected = 0;
    DosGetFileTime(recent.c_str(), expected);
    EXPECT_EQ(packed, expected);
}

struct DateCase {
    int Year, Month, Day;
    const char* Text;
};

TEST(FormatCurrentDate, WeekdayDayMonthAndYear)
{
    const DateCase cases[] = {
        {2024, 2, 7, "Wed 7-FEB-2024"},
        {1999, 12, 31, "Fri 31-DEC-1999"},
        {2030, 1, 1, "Tue 1-JAN-2030"},
    };
    for (const DateCase& c : cases) {
        std::tm t{};
        t.tm_year = c.Year - 1900;
        t.tm_mon = c.Month - 1;
        t.tm_mday = c.Day;
        // Noon keeps the date clear of midnight, and -1 lets mktime decide on summer time.
        t.tm_hour = 12;
        t.tm_isdst = -1;
        auto when = std::chrono::system_clock::from_time_t(std::mktime(&t));
        SetWallClockSource([when] { return when; });
        EXPECT_EQ(FormatCurrentDate(), c.Text);
    }
    SetWallClockSource({});
}

}  // namespace
