// Command lines, as a second instance or a tool hands them over: any words open what they
// name, put the caret or the selection, or are reported; the frame goes on either way.
#include "tests/fuzz/FuzzSupport.h"

#include "core/services/CommandIds.h"
#include "shell/commandline/CommandLine.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/MessageLoop.h"

#include <unistd.h>

namespace {
// The shell tests' frame, started once for the whole run in a scratch folder.
class Shell : public ShellFixture {
public:
    Shell()
    {
        SetUp();
        StartFrame();
        closeAll = MenuIdOfCommand(CM_CLOSE_ALL);
        folder.Write("paper.tex", "\\documentclass{article}\n\\begin{document}\nText.\n\\end{document}\n");
        folder.Write("notes.txt", "one\ntwo\nthree\n");
        if (::chdir(folder.Path().c_str()) != 0)
            fuzz::Fail("the scratch folder is entered");
    }
    void TestBody() override {}
    void End()
    {
        CloseFrame();
        TearDown();
    }
    void Run(const std::string& line, bool keepNames)
    {
        ProcessCommandLine(line, keepNames, false, Frame());
        RunUntilIdle();
        if (closeAll)
            Choose(closeAll);
        RunUntilIdle();
    }
    WORD closeAll = 0;
};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Prepare();
    static Shell* shell = [] {
        auto* made = new Shell;
        fuzz::OnEnd([made] {
            made->End();
            delete made;
        });
        return made;
    }();
    std::string line(fuzz::Bytes(data, size));
    line = line.substr(0, line.find('\0'));
    // Device and system files would be read without end; they are no part of what is tested.
    for (const char* place : {"/dev", "/proc", "/sys"})
        if (line.find(place) != std::string::npos)
            return 0;
    shell->Run(line, size % 2 == 0);
    return 0;
}
