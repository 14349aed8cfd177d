// The program as built, started with its shipped files and a fresh user configuration: it
// makes the working initialization file and gets through start-up, on the 32-bit and on the
// 16-bit paths.
#include "tests/support/EnvironmentVariable.h"
#include "tests/core/ProgramProcess.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST(ProgramMain, StartsWithTheShippedFilesAndAFreshConfiguration)
{
    const std::string shipped = ScratchFolder::Read(fs::path(TARNEL_PROGRAM).parent_path() / "tarnel.ini");
    ASSERT_FALSE(shipped.empty());
    for (const char* bridge : {"", "-X"}) {
        SCOPED_TRACE(*bridge ? "16-bit paths" : "32-bit bridge");
        ScratchFolder folder;
        EnvironmentVariable config("XDG_CONFIG_HOME", folder / "config");
        EnvironmentVariable runtime("XDG_RUNTIME_DIR", folder.Path());
        std::vector<std::string> arguments;
        if (*bridge)
            arguments.push_back(bridge);
        ProgramRun run = RunProgram(arguments, {});
        ASSERT_FALSE(run.TimedOut) << "a message box would wait here";
        EXPECT_EQ(run.ExitCode, 0);
        std::string working = folder / "config/tarnel/tarnel.ini";
        EXPECT_EQ(run.Output,
                  "Tarnel start-up complete: instance \"Tarnel\", initialization file \"" + working + "\"\n");
        EXPECT_EQ(ScratchFolder::Read(working), shipped) << "the working file is the shipped default";
    }
}

}  // namespace
