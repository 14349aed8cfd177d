// Next LaTeX Error over the logs of real pdflatex runs with the shipped hooks: every error and
// warning in log order, each shown in the right file at the right place, the report at the
// end, a new run restarting the navigation, and the bad logs.
#include "tests/shell/log/LogTestSupport.h"

#include "core/services/Busy.h"
#include "core/settings/SettingsRecords.h"
#include "shell/log/ErrorLocation.h"
#include "shell/log/LogScanState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

class LogNavigationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadShippedSettings();
        ForgetLogDocument(nullptr);
    }
    void TearDown() override
    {
        ForgetLogDocument(nullptr);
        FreeSettingsRecords();
    }

    // One command; the stop it made, its log line cut to the length the tables give.
    Stop Next(FakeFrame& frame)
    {
        NavigationStop stop = NextStop(frame, folder_);
        return {stop.File, stop.CaretLine, stop.AnchorLine, stop.Selected, stop.Mode, stop.LogLine.substr(0, 24)};
    }

    std::string Path(const std::string& name) const { return folder_ / name; }

    ScratchFolder folder_;
};

TEST_F(LogNavigationTest, VisitsEveryErrorAndWarningOfARealRunInLogOrderAndEndsWithTheCounts)
{
    REQUIRE_PDFLATEX();
    CopyFixture("paper", folder_);
    std::string log = RunPdfLaTeX(folder_, "paper.tex");
    FakeFrame frame(folder_.Path());
    frame.Open(Path("paper.tex"));

    const std::vector<Stop>& stops = PaperStops();
    for (std::size_t i = 0; i < stops.size(); ++i)
        ExpectStop(stops[i], Next(frame), i);
    EXPECT_EQ("", Next(frame).File);
    ASSERT_EQ(1u, frame.Infos.size());
    EXPECT_EQ("No more Errors Detected in " + log + ".\n\rLog Mode: 1111\n\rTotal: 5 Errors, 12 Warnings.",
              frame.Infos[0]);
    EXPECT_TRUE(frame.Warnings.empty()) << frame.Warnings[0];

    // The log is read-only and opened once, the chapter when its error came; the log lies
    // across the top, the source below it, in 3:2 of the height left by the bars.
    EXPECT_EQ((std::vector<std::string>{Path("paper.tex"), log, Path("chapters/results.tex")}), frame.Opened);
    FakeDocument& logDocument = *frame.Document(log);
    EXPECT_TRUE(logDocument.ReadOnly);
    EXPECT_FALSE(logDocument.Wrap);
    const int h = 600 - 20 - 56, s = h * 3 / 5 - 4;
    EXPECT_EQ((std::vector<int>{0, 0, 801, h - s}), logDocument.Placement);
    EXPECT_EQ((std::vector<int>{0, h - s, 801, s}), frame.Document(Path("paper.tex"))->Placement);
    EXPECT_EQ((std::vector<int>{0, h - s, 801, s}), frame.Document(Path("chapters/results.tex"))->Placement);

    // After the report the next command starts again at the first error (a message that
    // locates nothing leaves the source's caret where it was).
    Stop again = Next(frame);
    EXPECT_EQ(stops[0].LogStart, again.LogStart);
    EXPECT_EQ("paper.tex", again.File);
    EXPECT_EQ("Searching for ERRORS once again...", frame.Infos.back());
    ExpectStop(stops[1], Next(frame), 1);
}

TEST_F(LogNavigationTest, TheLogLineIsSelectedAsTheThirdVisibleLine)
{
    REQUIRE_PDFLATEX();
    CopyFixture("paper", folder_);
    std::string log = RunPdfLaTeX(folder_, "paper.tex");
    FakeFrame frame(folder_.Path());
    frame.Open(Path("paper.tex"));
    Next(frame);
    FakeDocument& logDocument = *frame.Document(log);
    TextBuffer& b = logDocument.Buffer();
    EXPECT_STREQ("! Undefined control sequence.", b.GetLineText(b.AnchorLine));
    EXPECT_EQ(b.AnchorLine + 1, b.CurLine);
    EXPECT_EQ(0, b.CurCol);
    EXPECT_EQ(LogErrorMode, b.SelectionMode);
    EXPECT_EQ(b.AnchorLine - 2, logDocument.FirstVisible);
}

TEST_F(LogNavigationTest, ASecondRunAfterAFixRestartsFromTheNewLog)
{
    REQUIRE_PDFLATEX();
    CopyFixture("paper", folder_);
    std::string log = RunPdfLaTeX(folder_, "paper.tex");
    FakeFrame frame(folder_.Path());
    frame.Open(Path("paper.tex"));
    for (int i = 0; i < 4; ++i)
        Next(frame);

    // The author fixes everything up to the chapter and runs pdflatex again: the changed log
    // is read again and the navigation starts at its first error, the chapter's.
    std::string text = ScratchFolder::Read(Path("paper.tex"));
    auto cut = [&text](const std::string& from, const std::string& to) {
        std::size_t a = text.find(from), b = text.find(to);
        ASSERT_NE(std::string::npos, a);
        text.replace(a, b - a, std::string(static_cast<std::size_t>(std::count(text.begin() + a, text.begin() + b, '\n')), '\n'));
    };
    cut("Some text", "\\include");
    folder_.Write("paper.tex", text);
    RunPdfLaTeX(folder_, "paper.tex");

    Stop first = Next(frame);
    EXPECT_EQ("chapters/results.tex", first.File);
    EXPECT_EQ("! Undefined control sequ", first.LogStart);
    Stop second = Next(frame);
    EXPECT_EQ("chapters/results.tex", second.File);
    EXPECT_EQ(2, second.CaretLine);
    EXPECT_EQ("undefinedinchapter", second.Selected);
    EXPECT_TRUE(frame.Warnings.empty());
}

TEST_F(LogNavigationTest, ALogWithoutRecognisedLinesEndsAtOnceWithTheReport)
{
    REQUIRE_PDFLATEX();
    folder_.Write("clean.tex", "\\documentclass{article}\n\\begin{document}\nAll is well.\n\\end{document}\n");
    std::string log = RunPdfLaTeX(folder_, "clean.tex");
    FakeFrame frame(folder_.Path());
    frame.Open(Path("clean.tex"));
    EXPECT_EQ("", Next(frame).File);
    ASSERT_EQ(1u, frame.Infos.size());
    EXPECT_EQ("No TeX/LaTeX Errors or Warnings Detected in " + log + ".\n\n\rLog Mode: 1111", frame.Infos[0]);
    EXPECT_FALSE(LogDocument);
}

TEST_F(LogNavigationTest, QuickModeNeitherArrangesTheWindowsNorShowsMarkerLines)
{
    REQUIRE_PDFLATEX();
    CopyFixture("paper", folder_);
    std::string log = RunPdfLaTeX(folder_, "paper.tex");
    for (Boolean8 quick : {Boolean8(0), Boolean8(1)}) {
        SCOPED_TRACE(quick ? "quick mode" : "normal mode");
        ForgetLogDocument(nullptr);
        Settings.LaTeXErrorSettings->QuickMode = quick;
        Settings.LaTeXErrorSettings->EscDelay = 40;
        FakeFrame frame(folder_.Path());
        FakeDocument& paper = frame.Open(Path("paper.tex"));
        ExpectStop(PaperStops()[0], Next(frame), 0);
        const std::vector<WORD> delays = quick ? std::vector<WORD>() : std::vector<WORD>{40};
        EXPECT_EQ(delays, frame.Delays);
        const int h = 600 - 20 - 56, s = h * 3 / 5 - 4;
        const std::vector<int> placement = quick ? std::vector<int>() : std::vector<int>{0, h - s, 801, s};
        EXPECT_EQ(placement, paper.Placement);
    }
}

// The bad logs: each gives the navigation's own answer and nothing else.
TEST_F(LogNavigationTest, BadLogsGiveTheirMessages)
{
    struct Case {
        const char* What;
        std::string Bytes;
        std::string Info;  // after the log's name
    };
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 7919) & 0xFF);
    const std::vector<Case> cases = {
        {"not a LaTeX log", "This is a shopping list.\nMilk\nBread\n", "No TeX/LaTeX Errors or Warnings Detected in "},
        {"binary bytes", binary, "No TeX/LaTeX Errors or Warnings Detected in "},
        {"empty", "", "No TeX/LaTeX Errors or Warnings Detected in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ForgetLogDocument(nullptr);
        ScratchFolder folder;
        folder.Write("doc.tex", "text\n");
        std::string log = folder.Write("doc.log", c.Bytes);
        FakeFrame frame(folder.Path());
        frame.Open(folder / "doc.tex");
        FindNextLogError(frame);
        ASSERT_EQ(1u, frame.Infos.size());
        EXPECT_EQ(0u, frame.Infos[0].find(c.Info + log + "."));
        EXPECT_TRUE(frame.Warnings.empty());
    }

    // No log at all: the file check warns and the command ends.
    ScratchFolder folder;
    folder.Write("doc.tex", "text\n");
    FakeFrame frame(folder.Path());
    frame.Open(folder / "doc.tex");
    FindNextLogError(frame);
    EXPECT_EQ((std::vector<std::string>{"Cannot open " + folder / "doc.log"}), frame.Warnings);
    EXPECT_TRUE(frame.Infos.empty());
    EXPECT_FALSE(LogDocument);
}

TEST_F(LogNavigationTest, ATruncatedRealLogStopsAtWhatItHolds)
{
    REQUIRE_PDFLATEX();
    CopyFixture("paper", folder_);
    std::string log = RunPdfLaTeX(folder_, "paper.tex");
    std::string text = ScratchFolder::Read(log);
    // Cut in the middle of the chapter's context line: the marker that leaves it never came.
    std::size_t cut = text.find("l.2 The results are in");
    ASSERT_NE(std::string::npos, cut);
    folder_.Write("paper.log", text.substr(0, cut + 15));
    FakeFrame frame(folder_.Path());
    frame.Open(Path("paper.tex"));
    for (std::size_t i = 0; i < 12; ++i)
        ExpectStop(PaperStops()[i], Next(frame), i);
    Stop last = Next(frame);
    EXPECT_EQ("l.2 The results", last.LogStart);
    EXPECT_EQ("chapters/results.tex", last.File);
    EXPECT_EQ(2, last.CaretLine);
    EXPECT_EQ("results", last.Selected);  // the last word the cut left
    EXPECT_EQ("", Next(frame).File);
    EXPECT_EQ(0u, frame.Infos.back().find("No more Errors Detected in "));
}

TEST_F(LogNavigationTest, AMarkerNamingAMissingFileWarnsAndKeepsTheCurrentSource)
{
    REQUIRE_PDFLATEX();
    CopyFixture("paper", folder_);
    RunPdfLaTeX(folder_, "paper.tex");
    std::filesystem::remove(Path("chapters/results.tex"));
    FakeFrame frame(folder_.Path());
    frame.Open(Path("paper.tex"));
    std::vector<Stop> stops;
    for (Stop stop = Next(frame); !stop.File.empty() && stops.size() < 40; stop = Next(frame))
        stops.push_back(stop);
    // Every stop is made; the chapter's two are shown in the file the stack still names.
    ASSERT_EQ(PaperStops().size(), stops.size());
    EXPECT_EQ("paper.tex", stops[11].File);
    EXPECT_EQ("paper.tex", stops[12].File);
    EXPECT_EQ(2, stops[12].CaretLine);
    ExpectStop(PaperStops()[14], stops[14], 14);
    EXPECT_EQ((std::vector<std::string>{
                  "Cannot open " + Path("chapters/results.tex"),
                  "Error Setting INPUT file name.\n\rSupposed/Actual Stack Input: \n\r" + Path("chapters/results.tex") +
                      "\n\r" + Path("paper.tex")}),
              frame.Warnings);
    EXPECT_EQ(0u, frame.Infos.back().find("No more Errors Detected in "));
}

TEST_F(LogNavigationTest, TheScanRunsWithTheBusyStateLiftedAndPutBack)
{
    REQUIRE_PDFLATEX();
    CopyFixture("paper", folder_);
    RunPdfLaTeX(folder_, "paper.tex");
    struct WatchingFrame : FakeFrame {
        using FakeFrame::FakeFrame;
        bool PollCancel() override
        {
            SeenActive = SeenActive || BusyActive;
            return false;
        }
        bool SeenActive = false;
    } frame(folder_.Path());
    frame.Open(Path("paper.tex"));
    BusyActive = true;
    BusyUndoHint = true;
    FindNextLogError(frame);
    EXPECT_FALSE(frame.SeenActive);
    EXPECT_TRUE(BusyActive);
    EXPECT_TRUE(BusyUndoHint);
    BusyActive = false;
    BusyUndoHint = false;
}

TEST_F(LogNavigationTest, AHundredMegabyteLogIsScannedToItsEnd)
{
    // Generated lines of the kinds a long run writes, none of them an error.
    ScratchFolder folder;
    folder.Write("big.tex", "text\n");
    std::string line = "LaTeX Font Info:    Font shape `OT1/cmr/bx/n' in size <10.95> not available on input line 12.\n";
    {
        std::ofstream out(folder / "big.log", std::ios::binary);
        for (std::size_t written = 0; written < 100u * 1024 * 1024; written += line.size())
            out << line;
        out << "! Emergency stop.\n";
    }
    FakeFrame frame(folder.Path());
    frame.Open(folder / "big.tex");
    FindNextLogError(frame);
    EXPECT_EQ("! Emergency stop.", frame.LineBuffer());
    FindNextLogError(frame);
    ASSERT_EQ(1u, frame.Infos.size());
    EXPECT_EQ(0u, frame.Infos[0].find("No more Errors Detected in "));
    EXPECT_NE(std::string::npos, frame.Infos[0].find("Total: 0 Errors, 1 Warnings."));
}

}  // namespace
