// Where the shipped files and the user's working initialization file are found, and how the
// working file comes into being.
#include "tests/support/EnvironmentVariable.h"

#include "core/startup/ProgramFilePaths.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST(ProgramFilePaths, ShippedFilesBesideTheProgramElseInShare)
{
    ScratchFolder folder;
    fs::create_directories(folder / "bin");
    fs::create_directories(folder / "share/tarnel");
    std::string program = folder / "bin/tarnel";
    // With the file in neither place, the path beside the program is still returned, so the caller
    // gets a definite name and not an empty one.
    EXPECT_EQ(ShippedFilePath(program, ".dat"), folder / "bin/tarnel.dat") << "neither: the place beside it";
    folder.Write("share/tarnel/tarnel.dat", "x");
    // The paths are compared as text, so the ".." has to stay in the result unresolved.
    EXPECT_EQ(ShippedFilePath(program, ".dat"), folder / "bin/../share/tarnel/tarnel.dat");
    folder.Write("bin/tarnel.dat", "x");
    EXPECT_EQ(ShippedFilePath(program, ".dat"), folder / "bin/tarnel.dat") << "beside it wins";

    // The folder comes from the initialization file and the name from the program: "my.ini" has no
    // influence on "tarnel.run".
    EXPECT_EQ(RunLogPath("/home/u/.config/tarnel/my.ini", "/usr/bin/tarnel"), "/home/u/.config/tarnel/tarnel.run");
}

TEST(ProgramFilePaths, WorkingFileUnderTheUsersConfigFolder)
{
    // HOME is fixed as well, because the fallback path is built from it and would otherwise depend
    // on who runs the test.
    EnvironmentVariable home("HOME", "/home/someone");
    EnvironmentVariable xdg("XDG_CONFIG_HOME", "/elsewhere/cfg");
    EXPECT_EQ(DefaultInitFilePath(), "/elsewhere/cfg/tarnel/tarnel.ini");
    ::setenv("XDG_CONFIG_HOME", "relative/cfg", 1);
    EXPECT_EQ(DefaultInitFilePath(), "/home/someone/.config/tarnel/tarnel.ini") << "a relative value is ignored";
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(DefaultInitFilePath(), "/home/someone/.config/tarnel/tarnel.ini");
}

TEST(ProgramFilePaths, TheWorkingFileIsCopiedOnceAndNeverReplaced)
{
    ScratchFolder folder;
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end. The copy is thereby checked beyond that byte.
    std::string shipped = folder.Write("tarnel.ini", std::string("30\r\nTarnel 1.41-e\r\n\0x\r\n", 22));
    std::string working = folder / "config/deep/tarnel/tarnel.ini";

    ASSERT_TRUE(EnsureWorkingInitFile(working, shipped));
    EXPECT_EQ(ScratchFolder::Read(working), ScratchFolder::Read(shipped)) << "byte for byte, folders made";

    folder.Write("config/deep/tarnel/tarnel.ini", "the user's own");
    EXPECT_TRUE(EnsureWorkingInitFile(working, shipped));
    EXPECT_EQ(ScratchFolder::Read(working), "the user's own");

    std::string other = folder / "config/other/tarnel.ini";
    // The target's folder is made before the copy fails, so the checks below find the folder there
    // but empty.
    EXPECT_FALSE(EnsureWorkingInitFile(other, folder / "missing.ini"));
    EXPECT_FALSE(fs::exists(other));
    EXPECT_TRUE(fs::is_empty(folder / "config/other")) << "no half-made copy is left behind";
}

}  // namespace
