// LaTeX logs: Next LaTeX Error steps through any log beside its source with the shipped
// patterns, each stop further down the log, and ends with its report.
#include "tests/fuzz/FuzzSupport.h"

#include "shell/log/LogScan.h"
#include "tests/shell/log/LogTestSupport.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Prepare();
    static ScratchFolder* folder = [] {
        LoadShippedSettings();
        auto* made = new ScratchFolder;
        CopyFixture("paper", *made);
        fuzz::OnEnd([made] { delete made; });
        return made;
    }();
    std::string_view log = fuzz::Bytes(data, size);
    folder->Write("paper.log", log);
    LONG lines = 1;
    for (char c : log)
        lines += c == '\n';
    ForgetLogDocument(nullptr);
    {
        FakeFrame frame(folder->Path());
        frame.Open(*folder / "paper.tex");
        LONG last = -1;
        for (LONG stops = 0;; ++stops) {
            std::size_t infos = frame.Infos.size();
            FindNextLogError(frame);
            if (!LogDocument || frame.Infos.size() > infos)
                break;
            // A log of one line is laid out again by each command, so it shows its one
            // error every time; the round ends only on longer logs.
            if (LogDocument->Buffer().LineCount <= 1)
                break;
            LONG at = LogDocument->Buffer().CurLine;
            if (stops > lines + 1 || at < last)
                fuzz::Fail("each stop is further down the log",
                           "stop " + std::to_string(stops) + " at line " + std::to_string(at) + " after line " +
                               std::to_string(last) + " of " + std::to_string(lines));
            last = at;
        }
        ForgetLogDocument(nullptr);
    }
    return 0;
}
