// Refilling paragraphs, their TeX limits, aligning lines, changing case and finding the word
// at the caret, on the buffer of a document window with the shipped settings.
#include "editor/TextFormatting.h"
#include "tests/editor/CommandWindowFixture.h"

#include <sstream>
#include <vector>

namespace {

using TextFormatting = CommandWindowTest;

// Splits at blanks and line breaks, so two texts with the same words in the same order compare
// equal however their lines are broken.
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

FormatOptions Margin(LONG right)
{
    FormatOptions o = CurrentFormatOptions();
    o.RightMargin = right;
    return o;
}

TEST_F(TextFormatting, RefillsToTheMarginAndReportsInsertedOrDeletedLines)
{
    struct Case {
        LONG Margin;
        const char* Expected;
        int Result;
    };
    // The right margin is inclusive: "aaa bbb ccc" is 11 wide, so margin 11 joins it and margin 8
    // leaves two lines. The result is 1 when the line count stays the same and 2 when a line is
    // deleted (margin 11) or inserted (margin 4).
    for (const Case& c : {Case{8, "aaa bbb\nccc\n", 1}, Case{11, "aaa bbb ccc\n", 2}, Case{4, "aaa\nbbb\nccc\n", 2}}) {
        SCOPED_TRACE(c.Margin);
        Open("aaa bbb\nccc\n");
        LONG first = 0, last = 2;
        EXPECT_EQ(c.Result, FormatParagraph(B(), first, last, 0, Margin(c.Margin)));
        EXPECT_EQ(c.Expected, Text());
        UndoAll();
        EXPECT_EQ("aaa bbb\nccc\n", Text());
    }
}

TEST_F(TextFormatting, LongLinesIntoANarrowMarginLoseNoWordAndUndoRestoresThem)
{
    const std::string text = "alphabet betamax gammaray deltawing epsilonic zetawave etaline thetaword\n"
                             "iota kappa\n\nnext paragraph\n";
    Open(text);
    LONG first = 0, last = 2;
    ASSERT_EQ(2, FormatParagraph(B(), first, last, 0, Margin(5)));
    std::string after = Text();
    EXPECT_EQ(Words(text), Words(after));
    EXPECT_EQ("alphabet\nbetamax\ngammaray\ndeltawing\nepsilonic\nzetawave\netaline\nthetaword\niota\nkappa\n\nnext paragraph\n",
              after);
    UndoAll();
    EXPECT_EQ(text, Text());
}

TEST_F(TextFormatting, TheCaretAndTheSpellingEndFollowTheirWords)
{
    Open("one two three four\nfive six\n");
    Caret(10, 0);  // inside "three", two characters after its start
    B().SpellEndLine = 1;
    B().SpellEndCol = 6;  // inside "six"
    LONG first = 0, last = 2;
    FormatParagraph(B(), first, last, 0, Margin(10));
    EXPECT_EQ("one two\nthree four\nfive six\n", Text());
    EXPECT_EQ(1, B().CurLine);
    EXPECT_EQ(2, B().CurCol);
    EXPECT_EQ(2, B().SpellEndLine);
    EXPECT_EQ(6, B().SpellEndCol);
}

TEST_F(TextFormatting, TeXParagraphsEndAtEnvironmentsSectionsAndComments)
{
    const std::string text = "\\section{Intro}\n"
                             "first words of a\n"
                             "paragraph here\n"
                             "\\begin{itemize}\n"
                             "% a comment line\n"
                             "more words\n";
    Open(text);
    Caret(3, 2);
    LONG first = 0, last = 0, indent = 0;
    ASSERT_TRUE(GetParagraphBounds(B(), first, last, indent, CurrentFormatOptions()));
    EXPECT_EQ(1, first);
    EXPECT_EQ(3, last);
    Caret(0, 5);
    ASSERT_TRUE(GetParagraphBounds(B(), first, last, indent, CurrentFormatOptions()));
    EXPECT_EQ(5, first) << "the comment line ends the walk up";
    Caret(0, 4);
    EXPECT_FALSE(GetParagraphBounds(B(), first, last, indent, CurrentFormatOptions()));
}

TEST_F(TextFormatting, IndentedParagraphsBeginAtAMoreIndentedLine)
{
    Settings.LayoutSettings->FormatIndentedLines = 1;
    Open("plain line\n   Indented first\nsecond line\nthird line\n   Next one\n");
    FormatOptions o = CurrentFormatOptions();
    o.IndentedParagraphs = true;
    Caret(0, 2);
    LONG first = 0, last = 0, indent = 0;
    ASSERT_TRUE(GetParagraphBounds(B(), first, last, indent, o));
    EXPECT_EQ(1, first);
    EXPECT_EQ(4, last);
    EXPECT_EQ(0, indent);
}

TEST_F(TextFormatting, NeedsWrapFindsTheFirstLineNotLaidOut)
{
    Open("aaa bbb\nccc\nddd  eee\n");
    LONG first = 0;
    EXPECT_FALSE(NeedsWrap(B(), first, 2, 0, Margin(8)));
    EXPECT_TRUE(NeedsWrap(B(), first, 2, 0, Margin(11))) << "ccc fits behind bbb";
    EXPECT_EQ(0, first);
    // NeedsWrap starts at first and also reports the line through it, so first is set anew for
    // each new range.
    first = 1;
    EXPECT_TRUE(NeedsWrap(B(), first, 3, 0, Margin(40)));
    EXPECT_EQ(1, first);
    first = 2;
    EXPECT_TRUE(NeedsWrap(B(), first, 3, 0, Margin(40))) << "two blanks between words";
}

TEST_F(TextFormatting, AlignsLinesBetweenTheMargins)
{
    struct Case {
        const char* Name;
        int Mode;
        const char* Text;
        LONG Left, Right;
        const char* Expected;
    };
    // Justifying "ab cd" between 2 and 10 leaves 8 columns for 4 letters, so the gap grows to 4.
    // "a b c" in 8 columns has 5 blanks for two gaps, and the odd one goes to the right gap.
    // Compressing keeps the indent but shrinks the trailing run to one blank. Centring puts (10 -
    // 4) / 2 = 3 blanks before "abcd".
    const Case cases[] = {
        {"justify", AlignJustify, "ab cd", 2, 10, "  ab    cd"},
        {"justify from the right", AlignJustify, "a b c", 0, 8, "a  b   c"},
        {"one word justified", AlignJustify, "   word", 2, 10, "  word"},
        {"compress", AlignCompress, "  a   b   ", 0, 10, "  a b "},
        {"left", AlignLeft, "     x y", 1, 10, " x y"},
        {"right", AlignRight, "x y  ", 0, 10, "       x y"},
        {"right already there", AlignRight, "0123456789ab", 0, 10, "0123456789ab"},
        {"centre", AlignCentre, "abcd", 0, 10, "   abcd"},
        {"centre wider than the margins", AlignCentre, "  abcdefghijkl", 0, 4, "abcdefghijkl"},
    };
    Open("x\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FormatOptions o;
        o.LeftMargin = c.Left;
        o.RightMargin = c.Right;
        std::string text = c.Text;
        AlignLine(B(), text, c.Mode, -1, o);
        EXPECT_EQ(c.Expected, text);
    }
}

TEST_F(TextFormatting, CaseModesChangeTheSelection)
{
    struct Case {
        int Mode;
        const char* Expected;
    };
    // Capitalizing treats a letter after a hyphen or a digit as the start of a word, hence
    // "World-Wide" and "9X".
    for (const Case& c : {Case{CaseCapitalize, "Hello World-Wide 9X"}, Case{CaseUpper, "HELLO WORLD-WIDE 9X"},
                          Case{CaseLower, "hello world-wide 9x"}, Case{CaseToggle, "Hello World-wIDE 9X"}}) {
        SCOPED_TRACE(c.Mode);
        Open("hELLO wORLD-Wide 9x\n");
        Select(0, 0, 19, 0);
        EXPECT_TRUE(ChangeCase(B(), c.Mode));
        EXPECT_EQ(std::string(c.Expected) + "\n", Text());
    }
}

bool cancelAfterFirst() { return true; }  // polled from the second line on

// Toggling is its own inverse, so an undo that ran over the whole selection would turn the
// untouched "Ghi jkl" into "gHI JKL".
TEST_F(TextFormatting, UndoingACancelledToggleRestoresOnlyWhatWasToggled)
{
    const std::string text = "abc DEF\nGhi jkl\nMNO pqr\n";
    Open(text);
    Select(0, 0, 3, 2);
    EXPECT_TRUE(ChangeCase(B(), CaseToggle, &cancelAfterFirst));
    EXPECT_EQ("ABC def\nGhi jkl\nMNO pqr\n", Text()) << "stopped after the first line";
    UndoAll();
    EXPECT_EQ(text, Text());
}

TEST_F(TextFormatting, FindsTheWordAtOrAfterTheCaret)
{
    Open("  x2 ab\n\n   word here\n12 ++\n");
    struct Case {
        LONG Col, Line;
        bool Found;
        LONG WordLine, Start, End;
    };
    for (const Case& c : {Case{7, 0, true, 0, 5, 7}, Case{6, 0, true, 0, 5, 7}, Case{0, 1, true, 2, 3, 7},
                          Case{1, 2, true, 2, 3, 7}, Case{0, 3, false, 3, 0, 0}}) {
        SCOPED_TRACE(c.Line * 100 + c.Col);
        Caret(c.Col, c.Line);
        // Starting at -1 shows that the outputs are written even when no word is found.
        LONG line = -1, start = -1, end = -1;
        EXPECT_EQ(c.Found, FindWordAt(B(), line, start, end));
        EXPECT_EQ(c.WordLine, line);
        EXPECT_EQ(c.Start, start);
        EXPECT_EQ(c.End, end);
    }
}

}  // namespace
