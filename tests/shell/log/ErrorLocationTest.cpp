// The place of an error in its source, by the kind of the log line: the context line of a
// real run (type I), a line range (type II), a quoted string (type III).
#include "tests/shell/log/LogTestSupport.h"

#include "core/settings/SettingsRecords.h"
#include "editor/TextSearch.h"
#include "shell/log/ErrorLocation.h"

#include <gtest/gtest.h>

namespace {

// Works on plain text buffers without a frame or window. The settings records are loaded because
// the quoted-string test borrows the find settings from them.
class ErrorLocationTest : public ::testing::Test {
protected:
    void SetUp() override { LoadShippedSettings(); }
    void TearDown() override { FreeSettingsRecords(); }

    std::unique_ptr<TextBuffer> Source(const std::string& text)
    {
        auto buffer = std::make_unique<TextBuffer>(0, DefaultMaxLineLength);
        LoadText(*buffer, text);
        return buffer;
    }

    // The caret may stand at either end of the selection, so the smaller column is its start. With
    // columns 20 and 17 it returns the three characters from 17. A selection over several lines,
    // or one starting at or past the line's end, gives an empty string.
    static std::string Selected(const TextBuffer& b)
    {
        const char* text = b.GetLineText(b.CurLine);
        std::string line = text ? text : "";
        LONG from = std::min(b.CurCol, b.AnchorCol), to = std::max(b.CurCol, b.AnchorCol);
        return b.AnchorLine == b.CurLine && from < static_cast<LONG>(line.size())
            ? line.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)) : "";
    }
};

// Looks for the text right after a line end, so it matches only at the start of a line and never
// in the log's first line. A last line without a line end is returned to the end of the log.
std::string LogLineStarting(const std::string& log, const std::string& start)
{
    std::size_t at = log.find("\n" + start);
    if (at == std::string::npos)
        return {};
    std::size_t end = log.find('\n', at + 1);
    return log.substr(at + 1, end - at - 1);
}

TEST_F(ErrorLocationTest, AContextLineSelectsTheLastWordWhereItStandsAndCentresItsLine)
{
    REQUIRE_PDFLATEX();
    ScratchFolder folder;
    std::string text = "\\documentclass{article}\n\\begin{document}\n";
    // Two lines of preamble and these nine put the "\foo" line at 12 and the long "\bar" line at
    // 13, the numbers the log lines below start with.
    for (int i = 3; i <= 11; ++i)
        text += "Line " + std::to_string(i) + ".\n";
    text += "\\section{Intro} \\foo\n"
            "This is a rather long line of ordinary words that goes on and on and on until TeX has to shorten "
            "its context \\bar\n"
            "\\end{document}\n";
    folder.Write("locate.tex", text);
    std::string log = ScratchFolder::Read(RunPdfLaTeX(folder, "locate.tex"));
    auto source = Source(text);

    struct Case {
        const char* Start;
        LONG Line;  // 0-based
        LONG Col;
        const char* Word;
    };
    // In "\section{Intro} \foo" the backslash is at column 16, so the word without it starts at
    // 17.
    const std::vector<Case> cases = {
        {"l.12 ", 11, 17, "foo"},
        // TeX shortened the context to " ... until TeX ...": it is found in the line first.
        {"l.13 ...", 12, 110, "bar"},
    };
    for (const Case& c : cases) {
        std::string line = LogLineStarting(log, c.Start);
        SCOPED_TRACE(line);
        ASSERT_FALSE(line.empty());
        ErrorPlace place = LocateLineError(*source, line, 20);
        EXPECT_TRUE(place.Located);
        EXPECT_EQ(c.Line, source->CurLine);
        EXPECT_EQ(c.Col, source->CurCol);
        EXPECT_EQ(c.Word, Selected(*source));
        EXPECT_EQ(SourceLineErrorMode, source->SelectionMode);
        // With 20 visible lines the error goes 10 below the top: line index 11 gives a first
        // visible line of 1.
        EXPECT_EQ(c.Line - 10, place.FirstVisibleLine);
    }

    // In a source shorter than the line number nothing changes.
    auto shorter = Source("one\ntwo\n");
    // The caret is moved off the start so that an unwanted move or selection would show.
    shorter->MoveTo(1, 1);
    ErrorPlace place = LocateLineError(*shorter, LogLineStarting(log, "l.12 "), 20);
    EXPECT_FALSE(place.Located);
    EXPECT_EQ(1, shorter->CurLine);
    EXPECT_EQ(1, shorter->CurCol);
    EXPECT_EQ(0, shorter->SelectionMode);
}

// TeX counts lines from 1 and the buffer from 0, so 30--35 becomes 29 to 34. The caret goes to the
// first line and the anchor to the last, both at column 0.
TEST_F(ErrorLocationTest, ALineRangeSelectsItsLinesAsAParagraph)
{
    struct Case {
        const char* Message;
        LONG First;  // 0-based; -1: nothing located
        LONG Last;
    };
    const std::vector<Case> cases = {
        {"Overfull \\hbox (15.0pt too wide) in paragraph at lines 30--35", 29, 34},
        {"Underfull \\hbox (badness 10000) in paragraph at lines 30--35.", 29, 34},
        {"Underfull \\vbox (badness 10000) has occurred while \\output is active at lines 3---7 !?;", 2, 6},
        {"Overfull \\hbox (133.55582pt too wide) detected at line 8", 7, 7},
        {"Overfull \\hbox (1.0pt too wide) in alignment", -1, -1},
        {"Overfull \\hbox (1.0pt too wide) in paragraph at lines 40--41", -1, -1},
        {"Overfull \\hbox (1.0pt too wide) in paragraph at lines 0--0", -1, -1},
    };
    std::string text;
    for (int i = 1; i <= 39; ++i)
        text += "line " + std::to_string(i) + "\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        auto source = Source(text);
        // MoveTo takes the column first, then the line. This is the place that must be kept when
        // nothing is located.
        source->MoveTo(2, 3);
        ErrorPlace place = LocateLineRangeError(*source, c.Message);
        EXPECT_EQ(c.First >= 0, place.Located);
        if (c.First < 0) {
            EXPECT_EQ(3, source->CurLine);
            EXPECT_EQ(2, source->CurCol);
            continue;
        }
        EXPECT_EQ(c.First, source->CurLine);
        EXPECT_EQ(0, source->CurCol);
        EXPECT_EQ(c.Last, source->AnchorLine);
        EXPECT_EQ(0, source->AnchorCol);
        EXPECT_EQ(SourceParagraphErrorMode, source->SelectionMode);
        // The view begins one line above the range to show some context: index 29 gives 28.
        EXPECT_EQ(std::max<LONG>(0, c.First - 1), place.FirstVisibleLine);
    }
}

TEST_F(ErrorLocationTest, AQuotedKeyIsFoundCaseSensitivelyFromItsLine)
{
    FindSettings& find = *Settings.FindSettings;
    // The key stands at columns 9 and 29 of the last line, and in other capitals on the first
    // line, where a search ignoring case would stop.
    const std::string text = "See \\ref{Sec:Key}.\n\\section{A}\nAnd \\ref{sec:key} here, \\ref{sec:key} there.\n";
    struct Case {
        const char* What;
        std::string Message;
        bool InputChanged;
        LONG CaretLine;  // where the search starts
        LONG FoundLine;  // -1: not found
        LONG FoundCol;
    };
    const std::vector<Case> cases = {
        {"from the message's line", "LaTeX Warning: Reference `sec:key' on page 1 undefined on input line 3.", false, 1, 2, 9},
        {"the line wins over a changed input", "LaTeX Warning: Reference `sec:key' on page 1 undefined on input line 3.", true, 1, 2, 9},
        {"no line, input changed: from the top", "LaTeX Warning: Label `sec:key' multiply defined.", true, 2, 2, 9},
        {"no line: from the caret", "LaTeX Warning: Label `sec:key' multiply defined.", false, 2, 2, 29},
        {"case matters", "Package natbib Warning: Citation `SEC:KEY' on page 1 undefined on input line 1.", false, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto source = Source(text);
        // Column 20 lies between the two keys of the last line, so a search from the caret finds
        // the one at 29, and one from the line's start the one at 9.
        source->MoveTo(c.CaretLine == 2 && !c.InputChanged ? 20 : 0, c.CaretLine);
        // These are set to the opposite of what the search needs. The callback sees the changed
        // values, and the checks after the call see the first two put back.
        find.CaseSensitive = 0;
        find.WholeDocument = 0;
        find.WordStart = 1;
        bool searched = false;
        ErrorPlace place = LocateStringError(*source, c.Message, c.InputChanged, find, [&] {
            searched = true;
            EXPECT_EQ(1, find.CaseSensitive);
            EXPECT_EQ(1, find.WholeDocument);
            EXPECT_EQ(0, find.WordStart);
            FindText(*source, find);
        });
        // Located holds even for the key that is not found: it says that there was a quoted string
        // and the search was run, not that it matched.
        EXPECT_TRUE(place.Located);
        EXPECT_TRUE(searched);
        EXPECT_EQ(0, find.CaseSensitive);
        EXPECT_EQ(0, find.WholeDocument);
        if (c.FoundLine < 0) {
            EXPECT_EQ(0, source->SelectionMode);
            continue;
        }
        EXPECT_EQ(c.FoundLine, source->CurLine);
        EXPECT_EQ(c.FoundCol, std::min(source->CurCol, source->AnchorCol));
        EXPECT_EQ("sec:key", Selected(*source));
    }

    // Without a quoted string nothing is searched for.
    auto source = Source(text);
    // The callback fails the test if it is called at all.
    EXPECT_FALSE(LocateStringError(*source, "LaTeX Warning: Reference on page 1", false, find, [] { FAIL(); }).Located);
}

}  // namespace
