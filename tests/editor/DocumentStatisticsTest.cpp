// Word Count statistics: a LaTeX fixture counted by hand, a selection of it, the token rules
// in a table, a column block and Esc through the document window, and a real TeX Live source
// against an independent count.
#include "core/delimiters/LaTeXModeSettings.h"
#include "core/services/Busy.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentStatistics.h"
#include "tests/editor/DocumentTestSupport.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/Input.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/VirtualKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// Every line of the fixture and, at its end, what the line adds to the counts.
const char kFixture[] =
    "\\section{Intro}\n"              // command 8; symbols { }; word Intro
    "% A comment line\n"              // comment of 16
    "Hello world, 3.14 and 2024.\n"   // words Hello world and; numbers 3.14 2024; , .
    "$x$ and $$y$$ ``quoted text''\n" // equation $x$; display $$y$$; quote of 15
    "x-rays --- ok...\n"              // symbols x - ---; words rays ok; . . .
    "\n"                              // blank: the paragraph ends
    "\\begin{equation}\n"             // display opens (\begin, 6)
    "a=1\n"                           // symbols a =; number 1
    "\\end{equation}\n";              // display closes (\end, 4)

// Fixes the LaTeX options for the tests below. Token rules go through Count, which needs no
// window; selections, column blocks and Esc go through ComputeStatistics of an open document.
class DocumentStatisticsTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        // The base SetUp must run first: it frees and allocates the settings records anew, so
        // options set before it would be lost.
        DocumentFixture::SetUp();
        LaTeXModeSettings& mode = *Settings.LaTeXModeSettings;
        for (int option : {TexCommandsOption, DollarMathOption, LaTeXMathOption, TexQuotesOption, TexCommentsOption,
                           MathEnvironmentsOption})
            mode.Options[static_cast<std::size_t>(option)] = 1;
        mode.CommentString = "%";
        mode.MathEnvironments = {"equation", "align"};
    }

    // Counts a whole text in a fresh buffer. The check is an EXPECT because a googletest ASSERT
    // returns without a value, which a function with a result does not allow.
    DocumentStatistics Count(std::string_view text)
    {
        auto b = NewTextBuffer();
        LoadDocument(*b, text);
        DocumentStatistics s;
        EXPECT_TRUE(CountStatistics(*b, WholeTextStatisticsRange(*b), "a.tex", s));
        return s;
    }
};

// The tokens share out the 136 characters between the line ends: words 53, numbers 9, punctuation
// 5, symbols 15, command 8, comment 16 and blanks 10 make 116. The dollars (2 and 4), the quote
// marks (4), \begin (6) and \end (4) make the other 20. An edit of the fixture has to keep this
// sum.
TEST_F(DocumentStatisticsTest, AFixtureCountedByHand)
{
    DocumentStatistics s = Count(kFixture);
    EXPECT_STREQ("a.tex", s.FileName);
    EXPECT_EQ(9u, s.Lines);
    EXPECT_EQ(1u, s.BlankLines);
    EXPECT_EQ(2u, s.Paragraphs);
    EXPECT_EQ(11u, s.Words);
    EXPECT_EQ(53u, s.WordCharacters);
    EXPECT_EQ(3u, s.Numbers);
    EXPECT_EQ(9u, s.NumberCharacters);
    EXPECT_EQ(5u, s.Punctuation);
    // Braces give 6, the letters inside the dollars 2, the line of x-rays 3 and a=1 gives 2. The
    // run --- is one symbol of three characters, hence 15 characters for 13 symbols.
    EXPECT_EQ(13u, s.Symbols);
    EXPECT_EQ(15u, s.SymbolCharacters);
    EXPECT_EQ(1u, s.Commands);
    EXPECT_EQ(8u, s.CommandCharacters);
    EXPECT_EQ(1u, s.Comments);
    EXPECT_EQ(16u, s.CommentCharacters);
    EXPECT_EQ(2u, s.DisplayedMath);
    // $$y$$ gives 5 and the environment 27: 16 for \begin{equation}, 3 for a=1, 4 for \end, and 2
    // for each of the two line ends between them.
    EXPECT_EQ(32u, s.DisplayedMathCharacters);
    EXPECT_EQ(1u, s.TextEquations);
    EXPECT_EQ(3u, s.TextEquationCharacters);
    EXPECT_EQ(1u, s.TextQuotes);
    EXPECT_EQ(15u, s.QuoteCharacters);
    EXPECT_EQ(0u, s.DisplayedMathErrors + s.TextEquationErrors + s.OpenQuotes);
    EXPECT_EQ(10u, s.WhiteSpace);
    EXPECT_EQ(86u, s.TextCharacters);
    // 136 characters on 9 lines, and 2 for each of the 10 line ends (the empty last line's too).
    EXPECT_EQ(156u, s.Characters);
    // Shares are whole per cents rounded to the nearest: 53 of 156 is 33.97 and 32 of 156 is
    // 20.51, which plain truncation would make 33 and 20.
    EXPECT_EQ(34u, s.WordShare) << "53 of 156";
    EXPECT_EQ(55u, s.TextShare) << "86 of 156";
    EXPECT_EQ(10u, s.CommentShare) << "16 of 156";
    EXPECT_EQ(21u, s.DisplayedMathShare) << "32 of 156";
}

TEST_F(DocumentStatisticsTest, ASelectionCountsOnlyItsColumnsAndNotItsLastLineEnd)
{
    DocumentWindow* doc = OpenDocument("a.tex", kFixture, 40, 12);
    TextBuffer& b = doc->Buffer;
    // MoveTo takes the column before the line, both from 0. The selection runs from the anchor in
    // the third line to this caret in the fourth.
    b.MoveTo(3, 3);  // after "$x$"
    b.AnchorCol = 6;  // "world, 3.14 and 2024."
    b.AnchorLine = 2;
    b.SelectionMode = 1;
    DocumentStatistics s;
    ASSERT_TRUE(doc->ComputeStatistics(s));
    EXPECT_EQ(2u, s.Lines);
    EXPECT_EQ(1u, s.Paragraphs);
    EXPECT_EQ(2u, s.Words) << "world and";
    EXPECT_EQ(2u, s.Numbers);
    EXPECT_EQ(2u, s.Punctuation);
    EXPECT_EQ(1u, s.Symbols) << "x";
    EXPECT_EQ(1u, s.TextEquations);
    EXPECT_EQ(0u, s.TextEquationErrors);
    EXPECT_EQ(0u, s.Commands + s.Comments + s.DisplayedMath + s.TextQuotes);
    EXPECT_EQ(26u, s.Characters) << "21 + 3 characters and one line end";
    EXPECT_EQ(1, b.SelectionMode) << "the selection stays";
    EXPECT_EQ(3, b.CurLine);
    EXPECT_EQ(3, b.CurCol);
}

TEST_F(DocumentStatisticsTest, TokenRules)
{
    struct Case {
        const char* What;
        const char* Text;
        DWORD DocumentStatistics::*Field;
        DWORD Expected;
    };
    // A row checks one field, so a text with several expectations appears in several rows. In "a %
    // b c" the comment runs from the per cent sign to the line end, 5 characters. The full stop of
    // "2024." has no digit after it and stays out of the number, while both marks in "1,000.5"
    // stand between digits.
    const Case cases[] = {
        {"an empty text has no lines", "", &DocumentStatistics::Lines, 0},
        {"an empty text has no share", "", &DocumentStatistics::TextShare, 0},
        {"$a$ and $$b$$: one equation", "$a$ and $$b$$\n", &DocumentStatistics::TextEquations, 1},
        {"$a$ and $$b$$: one display", "$a$ and $$b$$\n", &DocumentStatistics::DisplayedMath, 1},
        {"$a$ and $$b$$: no error", "$a$ and $$b$$\n", &DocumentStatistics::TextEquationErrors, 0},
        {"an unclosed dollar is an error", "text $a\n", &DocumentStatistics::TextEquationErrors, 1},
        {"an unclosed display is an error", "$$a\n", &DocumentStatistics::DisplayedMathErrors, 1},
        {"a closing display without opening", "\\] a\n", &DocumentStatistics::DisplayedMathErrors, 1},
        {"\\[ opens a display", "\\[ x \\]\n", &DocumentStatistics::DisplayedMath, 1},
        {"\\( opens an equation", "\\( x \\)\n", &DocumentStatistics::TextEquations, 1},
        {"a single letter is no word", "a\n", &DocumentStatistics::Words, 0},
        {"a single letter is a symbol", "a\n", &DocumentStatistics::Symbols, 1},
        {"x-rays: the word rays", "x-rays\n", &DocumentStatistics::Words, 1},
        {"x-rays: the symbols x and -", "x-rays\n", &DocumentStatistics::Symbols, 2},
        {"three hyphens are one symbol", "---\n", &DocumentStatistics::Symbols, 1},
        {"of three characters", "---\n", &DocumentStatistics::SymbolCharacters, 3},
        {"three full stops are three marks", "...\n", &DocumentStatistics::Punctuation, 3},
        {"a full stop after a number is punctuation", "2024.\n", &DocumentStatistics::NumberCharacters, 4},
        {"digits with a comma inside are one number", "1,000.5\n", &DocumentStatistics::Numbers, 1},
        {"a blank line separates paragraphs", "one\n   \ntwo\n", &DocumentStatistics::Paragraphs, 2},
        {"and counts as blank", "one\n   \ntwo\n", &DocumentStatistics::BlankLines, 1},
        {"an escaped per cent is a command", "50\\% off\n", &DocumentStatistics::Comments, 0},
        {"the rest of the line is the comment", "a % b c\n", &DocumentStatistics::CommentCharacters, 5},
        {"a closing quote needs an open one", "''\n", &DocumentStatistics::TextQuotes, 0},
        {"an open quote at the end stays open", "``a\n", &DocumentStatistics::OpenQuotes, 1},
        {"no quotes inside math", "$``a''$\n", &DocumentStatistics::TextQuotes, 0},
        {"a line without end", "word", &DocumentStatistics::Lines, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Expected, Count(c.Text).*c.Field) << c.What;
}

TEST_F(DocumentStatisticsTest, SkippedParametersBelongToTheCommand)
{
    Settings.LaTeXModeSettings->Options[SkipParametersOption] = 1;
    DocumentStatistics s = Count("\\newcommand{\\x}[1]{#1} word\n");
    EXPECT_EQ(1u, s.Commands);
    // \newcommand is 11 characters, {\x} 4, [1] 3 and {#1} 4, together 22. The \x is passed with
    // the parameters and makes no second command.
    EXPECT_EQ(22u, s.CommandCharacters);
    EXPECT_EQ(1u, s.Words);
    s = Count("\\textbf{open word\n");
    EXPECT_EQ(7u, s.CommandCharacters) << "a group that does not close on the line is not passed";
}

TEST_F(DocumentStatisticsTest, AColumnBlockCountsOnlyItsColumns)
{
    DocumentWindow* doc = OpenDocument("a.tex", "ab cd efgh\nij kl mnop\n", 40, 12);
    TextBuffer& b = doc->Buffer;
    b.ColumnBlock = 1;
    b.AnchorCol = 3;
    b.AnchorLine = 0;
    // The block spans columns 3 to 5 of both lines, as the caret's column 6 is outside it. Read as
    // running text, the same two ends would also take in efgh and ij and give four words.
    b.MoveTo(6, 1);
    b.SelectionMode = 1;
    DocumentStatistics s;
    ASSERT_TRUE(doc->ComputeStatistics(s));
    EXPECT_EQ(2u, s.Lines);
    EXPECT_EQ(2u, s.Words) << "cd and kl";
    EXPECT_EQ(2u, s.WhiteSpace) << "the blank in column 5 of each line";
}

TEST_F(DocumentStatisticsTest, WithoutAModeOneSelectionTheWholeTextCountsAndTheSelectionGoes)
{
    DocumentWindow* doc = OpenDocument("a.tex", "alpha beta\ngamma\n", 40, 12);
    TextBuffer& b = doc->Buffer;
    b.AnchorCol = 0;
    b.AnchorLine = 0;
    b.MoveTo(5, 0);
    // The marked alpha alone would give one word. This mode is passed over for the three words of
    // the text and ends as 0, whereas the mode 1 selection above is kept.
    b.SelectionMode = 2;  // a found string
    DocumentStatistics s;
    ASSERT_TRUE(doc->ComputeStatistics(s));
    EXPECT_EQ(3u, s.Words);
    EXPECT_EQ(0, b.SelectionMode);
}

TEST_F(DocumentStatisticsTest, EscStopsTheCountWithTheLinesSeen)
{
    DocumentWindow* doc = OpenDocument("a.tex", "one two\nthree four\nfive six\n", 40, 12);
    BoxAnswers boxes;
    // Answer and key must both be waiting before the count starts, because ComputeStatistics
    // returns only after it has met the Esc and the notice has been answered.
    boxes.Answer(IDOK);  // the cancel notice
    InjectKey(VK_ESCAPE, kNoModifier, doc->Handle);
    DocumentStatistics s;
    EXPECT_FALSE(doc->ComputeStatistics(s));
    EXPECT_EQ(1u, s.Lines);
    EXPECT_EQ(2u, s.Words);
    // The cancelled way out must leave no busy state behind.
    EXPECT_EQ(0, BusyNesting());
}

// A real source with the TeX options off, against counts made apart from the scanner: every
// word is a run of two or more letters, at signs or underscores, every number a digit run.
TEST_F(DocumentStatisticsTest, ARealSourceAgreesWithAnIndependentCount)
{
    std::ifstream in("/usr/share/texlive/texmf-dist/tex/latex/base/sample2e.tex", std::ios::binary);
    ASSERT_TRUE(in) << "texlive-latex-base is installed";
    std::stringstream read;
    read << in.rdbuf();
    const std::string text = read.str();
    // Switches off what SetUp switched on, so that backslashes, dollars and per cent signs open
    // nothing and plain patterns over the raw text can supply the expected counts.
    Settings.LaTeXModeSettings->Options.fill(0);
    DocumentStatistics s = Count(text);

    auto matches = [&](const char* pattern) {
        const std::regex re(pattern);
        return static_cast<DWORD>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
    };
    const DWORD newlines = static_cast<DWORD>(std::count(text.begin(), text.end(), '\n'));
    EXPECT_EQ(newlines, s.Lines);
    // The newlines leave the size and each buffer line, the empty last one included, adds 2. The
    // hand-counted fixture fits the same formula: 145 - 9 + 2 * 10 = 156.
    EXPECT_EQ(static_cast<DWORD>(text.size()) - newlines + 2 * (newlines + 1), s.Characters);
    EXPECT_EQ(matches("[A-Za-z@_]{2,}"), s.Words);
    EXPECT_EQ(matches("[0-9]+([.,][0-9]+)*"), s.Numbers);
    // Full stops and commas inside numbers are the numbers' own.
    EXPECT_EQ(matches("[!,.:;?]") - matches("[0-9][.,][0-9]"), s.Punctuation);
    // These kinds need their options; the counts are unsigned, so a sum of 0 covers them all.
    EXPECT_EQ(0u, s.Commands + s.Comments + s.DisplayedMath + s.TextEquations + s.TextQuotes);
}

}  // namespace
