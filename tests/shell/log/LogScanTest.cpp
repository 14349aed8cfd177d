// The marker lines of real pdflatex runs (log mode, the input stack at its depth and at its
// bottom) and the compiler-style messages.
#include "tests/shell/log/LogTestSupport.h"

#include "core/settings/SettingsRecords.h"
#include "shell/log/ErrorLocation.h"
#include "shell/log/LogScanState.h"

#include <gtest/gtest.h>

namespace {

class LogScanTest : public ::testing::Test {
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

    // Every stop up to the report: "file:line first-characters-of-the-log-line".
    std::vector<std::string> Navigate(FakeFrame& frame)
    {
        std::vector<std::string> stops;
        for (NavigationStop stop = NextStop(frame, folder_); !stop.File.empty() && stops.size() < 60;
             stop = NextStop(frame, folder_))
            stops.push_back(stop.File + ":" + std::to_string(stop.CaretLine) + " " + stop.LogLine.substr(0, 12));
        return stops;
    }

    ScratchFolder folder_;
};

constexpr const char* Preamble = "\\documentclass{article}\n\\begin{document}\n";

TEST_F(LogScanTest, ALogModeMarkerEnablesOnlyTheTypesItNames)
{
    REQUIRE_PDFLATEX();
    // Types II and IV only: the context lines (I) and the reference (III) are passed over.
    folder_.Write("mode.tex", std::string(Preamble) +
                                  "\\TarnelLogMode{0101}\n"
                                  "Text \\foo.\n"
                                  "\\hbox to 10pt{Far too wide for ten points}\n"
                                  "See \\ref{nowhere}.\n"
                                  "\\end{document}\n");
    std::string log = RunPdfLaTeX(folder_, "mode.tex");
    FakeFrame frame(folder_.Path());
    frame.Open(folder_ / "mode.tex");
    EXPECT_EQ((std::vector<std::string>{"mode.tex:1 ! Undefined ", "mode.tex:5 Overfull \\hb",
                                        "mode.tex:5 LaTeX Warnin", "mode.tex:5 LaTeX Warnin"}),
              Navigate(frame));
    EXPECT_EQ("No more Errors Detected in " + log + ".\n\rLog Mode: 0101\n\rTotal: 0 Errors, 4 Warnings.",
              frame.Infos.back());
    EXPECT_TRUE(frame.Warnings.empty());
}

TEST_F(LogScanTest, ALogModeMarkerWithAnotherCharacterKeepsTheModeAndWarns)
{
    REQUIRE_PDFLATEX();
    folder_.Write("bad.tex", std::string(Preamble) + "\\TarnelLogMode{01x1}\nText \\foo.\n\\end{document}\n");
    RunPdfLaTeX(folder_, "bad.tex");
    FakeFrame frame(folder_.Path());
    frame.Open(folder_ / "bad.tex");
    EXPECT_EQ((std::vector<std::string>{"bad.tex:1 ! Undefined ", "bad.tex:4 l.4 Text \\fo"}), Navigate(frame));
    EXPECT_EQ((std::vector<std::string>{"Error Setting LOG MODE mask: >?01x1"}), frame.Warnings);
    EXPECT_NE(std::string::npos, frame.Infos.back().find("Log Mode: 1111"));
}

TEST_F(LogScanTest, TheFifteenthNestedFileIsRefusedWithTheFullStackWarning)
{
    REQUIRE_PDFLATEX();
    // main.tex inputs n1.tex, which inputs n2.tex, ... n15.tex; n14 and n15 have an error.
    folder_.Write("main.tex", std::string(Preamble) + "\\input{n1}\n\\end{document}\n");
    auto name = [](int i) { return std::string("n").append(std::to_string(i)); };
    for (int i = 1; i <= 15; ++i) {
        std::string body = i >= 14 ? "Level " + std::to_string(i) + " \\foo\n" : std::string();
        if (i < 15)
            body.append("\\input{").append(name(i + 1)).append("}\n");
        folder_.Write(name(i) + ".tex", body);
    }
    // TeX itself reads at most 15 files at once unless told otherwise.
    RunPdfLaTeX(folder_, "main.tex", "-cnf-line=max_in_open=20");
    FakeFrame frame(folder_.Path());
    frame.Open(folder_ / "main.tex");
    std::vector<std::string> stops = Navigate(frame);
    ASSERT_EQ(4u, stops.size());
    // The fourteenth push fills entry 15; the fifteenth finds no room, so its error is shown
    // in the file the stack still names.
    EXPECT_EQ("n14.tex:1 l.1 Level 14", stops[1]);
    EXPECT_EQ("n14.tex:1 l.1 Level 15", stops[3]);
    ASSERT_FALSE(frame.Warnings.empty());
    EXPECT_EQ("Input Stack is full: SP=15.\n\rSupposed/Actual Stack Input: \n\r" + folder_ / "n15.tex" + "\n\r" +
                  folder_ / "n14.tex",
              frame.Warnings[0]);
}

TEST_F(LogScanTest, APopAtTheBottomOfTheStackGoesBackToTheMainSource)
{
    REQUIRE_PDFLATEX();
    folder_.Write("notes.tex", "first\nsecond\n");
    folder_.Write("main.tex", std::string(Preamble) +
                                  "\\TarnelInputFile{notes.tex}\n"
                                  "Text \\foo\n"
                                  "\\typeout{|<-main.tex}\n"
                                  "Again \\foo\n"
                                  "\\end{document}\n");
    RunPdfLaTeX(folder_, "main.tex");
    FakeFrame frame(folder_.Path());
    frame.Open(folder_ / "main.tex");
    // The first error is taken to be in notes.tex (its line 4 does not exist there, so the
    // caret stays); after the pop, main.tex is the source again.
    std::vector<std::string> stops = Navigate(frame);
    ASSERT_EQ(4u, stops.size());
    EXPECT_EQ("notes.tex:1 ! Undefined ", stops[0]);
    EXPECT_EQ("notes.tex:1 l.4 Text \\fo", stops[1]);
    EXPECT_EQ("main.tex:1 ! Undefined ", stops[2]);
    EXPECT_EQ("main.tex:6 l.6 Again \\f", stops[3]);
    EXPECT_TRUE(frame.Warnings.empty()) << frame.Warnings[0];
}

// Compiler-style messages: after the introduction, the first line of the next nine that
// reads "name(line):" names the file and line. These are another compiler's lines, not a
// LaTeX log.
TEST_F(LogScanTest, CompilerStyleMessagesNameTheirFileAndLine)
{
    LaTeXErrorSettings& s = *Settings.LaTeXErrorSettings;
    s.CppStyle = 1;
    s.CppStyleAfter = "Compiling";
    struct Case {
        const char* What;
        std::string Text;  // after the introduction line
        long Line;         // 0: not a compiler-style error
    };
    const std::vector<Case> cases = {
        {"name(line):", "src.tex(12): syntax error\n", 12},
        {"a blank before the colon", "src.tex(7) : warning\n", 7},
        {"no colon", "src.tex(7) warning\n", 0},
        {"leading blanks", "   src.tex(3): x\n", 3},
        {"after two empty lines", "\n\nsrc.tex(5): x\n", 5},
        {"after three empty lines", "\n\n\nsrc.tex(5): x\n", 0},
        {"a line of just ?", "?\nsrc.tex(5): x\n", 0},
        {"the ninth line", "1\n2\n3\n4\n5\n6\n7\n8\nsrc.tex(9): x\n", 9},
        {"the tenth line", "1\n2\n3\n4\n5\n6\n7\n8\n9\nsrc.tex(9): x\n", 0},
        {"too many digits", "src.tex(999999999): x\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ScratchFolder folder;
        folder.Write("src.tex", "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine\nten\neleven\ntwelve\n");
        FakeFrame frame(folder.Path());
        FakeDocument& log = frame.Open(folder.Write("build.txt", "Compiling src.tex\n" + c.Text));
        LogScanState state;
        InitLogScanState(state, folder / "main.tex");
        LogScanContext context{log, state, frame, s};
        LogScanHit hit;
        bool found = ScanLogLine(context, 0, hit);
        EXPECT_EQ(c.Line != 0, found);
        if (c.Line == 0)
            continue;
        EXPECT_EQ(LogErrorKind::CompilerStyle, hit.Kind);
        EXPECT_EQ(c.Line, hit.CompilerLine);
        EXPECT_EQ(folder / "src.tex", state.CurrentFile());

        // The whole reported line is selected, with one line above it in view.
        FakeDocument& source = frame.Open(folder / "src.tex");
        ErrorPlace place = LocateCompilerStyleError(source.Buffer(), hit.CompilerLine);
        TextBuffer& b = source.Buffer();
        EXPECT_EQ(c.Line - 1, b.CurLine);
        EXPECT_EQ(0, b.CurCol);
        EXPECT_EQ(c.Line, b.AnchorLine);
        EXPECT_EQ(0, b.AnchorCol);
        EXPECT_EQ(SourceLineErrorMode, b.SelectionMode);
        EXPECT_EQ(c.Line - 2, place.FirstVisibleLine);
    }
}

}  // namespace
