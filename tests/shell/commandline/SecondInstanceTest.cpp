// A second process of the real program hands its command line to the running frame: the
// frame publishes its title, opens the file at the line the switch names (as a PDF viewer's
// inverse search asks) and the second process ends with success.
#include "tests/core/ProgramProcess.h"
#include "tests/shell/ShellFixture.h"

#include "editor/DocumentWindow.h"
#include "editor/TextBuffer.h"
#include "tests/support/MessageLoop.h"
#include "winapi/transport/LocalTransport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class SecondInstanceTest : public ShellFixture {};

TEST_F(SecondInstanceTest, ASecondProcessHandsOverAFileAndALineAndEnds)
{
    std::string text;
    for (int i = 1; i <= 200; ++i)
        text += "line " + std::to_string(i) + "\n";
    std::string paper = WriteTexFile("paper with blank.tex", text), other = WriteTexFile("other.tex", "other\n");
    StartFrame({other});
    ASSERT_EQ(Documents().size(), 1u);
    EnvironmentChanges environment{{"XDG_CONFIG_HOME", folder / "config"}};
    auto serve = [] {
        ServiceTransport(5);
        RunUntilIdle();
    };
    ProgramRun run = RunProgram({paper, "-G(1,150,0)"}, environment, serve);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output.find("start-up complete"), std::string::npos) << "it did not start a frame of its own";
    RunUntilIdle();
    ASSERT_EQ(Documents().size(), 2u);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->FileName, paper);
    EXPECT_EQ(Active()->Buffer.CurLine, 149);

    // An open file is shown again at the new line, not opened twice.
    run = RunProgram({paper, "-G(1,20,0)"}, environment, serve);
    EXPECT_EQ(run.ExitCode, 0);
    RunUntilIdle();
    EXPECT_EQ(Documents().size(), 2u);
    EXPECT_EQ(Active()->Buffer.CurLine, 19);
}

}  // namespace
