// The paragraph, alignment and case commands run on a document window's text and selection.
#include "editor/ParagraphCommands.h"
#include "editor/TextFormatting.h"
#include "tests/editor/CommandWindowFixture.h"

namespace {

using ParagraphCommands = CommandWindowTest;

TEST_F(ParagraphCommands, LineEndCommandsCoverTheLinesAboveTheSelectionsEnd)
{
    const std::string text = "l0\nl1\nl2\nl3\nl4\nline5  \nline6\nline7 \nline8\nl9\n";
    // Stored lines must keep their trailing blanks here, or the appended ones would vanish before
    // the comparison.
    Settings.LayoutSettings->TrimLines = 0;
    Open(text);
    Select(3, 5, 0, 8);
    RunParagraphCommand(*doc, CM_APPEND_BLANK);
    EXPECT_EQ("l0\nl1\nl2\nl3\nl4\nline5   \nline6 \nline7  \nline8\nl9\n", Text());
    EXPECT_EQ(2, UndoOnce());
    EXPECT_EQ(text, Text());

    Select(3, 5, 0, 8);
    RunParagraphCommand(*doc, CM_REMOVE_TRAILING_BLANKS);
    EXPECT_EQ("l0\nl1\nl2\nl3\nl4\nline5\nline6\nline7\nline8\nl9\n", Text());

    Open(text);
    Select(0, 5, 7, 5);
    RunParagraphCommand(*doc, CM_REMOVE_TRAILING_BLANKS);
    EXPECT_EQ(text, Text()) << "a selection inside one line changes nothing";
}

TEST_F(ParagraphCommands, UpperCaseWithoutASelectionChangesTheWordAndKeepsTheCaret)
{
    Open("a word  here\n");
    // Column 4 is inside "word", which spans columns 2 to 5; the command finds both ends itself
    // and leaves no selection behind.
    Caret(4, 0);
    RunParagraphCommand(*doc, CM_UPPER_CASE);
    EXPECT_EQ("a WORD  here\n", Text());
    EXPECT_EQ(4, B().CurCol);
    EXPECT_EQ(0, B().SelectionMode);
    Caret(7, 0);  // in the blanks before "here"
    RunParagraphCommand(*doc, CM_CAPITALIZE);
    EXPECT_EQ("a WORD  Here\n", Text());
    EXPECT_EQ(8, B().CurCol) << "at the start of the word found after the caret";
}

TEST_F(ParagraphCommands, TogglingASelectionAndUndoingGivesTheOriginal)
{
    const std::string text = "Mixed Case TEXT\nsecond Line\nthird\n";
    Open(text);
    Select(6, 0, 3, 2);
    RunParagraphCommand(*doc, CM_TOGGLE_CASE);
    EXPECT_EQ("Mixed cASE text\nSECOND lINE\nTHIrd\n", Text());
    EXPECT_EQ(1, B().SelectionMode) << "the selection stays";
    EXPECT_EQ(2, UndoOnce());
    EXPECT_EQ(text, Text());
}

TEST_F(ParagraphCommands, FormatSelectionReflowsEveryParagraphAndKeepsTheCaretInItsText)
{
    // At 20 columns "one two three four" takes 18 and adding "five" would need 23, so the line
    // breaks there. Likewise "eight nine ten" takes 14 and "eleven" would bring it to 21.
    Settings.LayoutSettings->RightMargin = 20;
    const std::string text = "one two\nthree four five six seven\n\n\\section{Next}\neight nine ten eleven twelve thirteen\n";
    Open(text);
    Caret(2, 4);  // in "eight"
    RunParagraphCommand(*doc, CM_FORMAT_SELECTION);
    EXPECT_EQ("one two three four\nfive six seven\n\n\\section{Next}\neight nine ten\neleven twelve\nthirteen\n", Text());
    EXPECT_EQ(4, B().CurLine);
    EXPECT_EQ(2, B().CurCol);
    EXPECT_EQ(20, Settings.LayoutSettings->RightMargin);
    EXPECT_EQ(2, UndoOnce());
    EXPECT_EQ(text, Text());
}

TEST_F(ParagraphCommands, FormattingStopsAtEnvironmentsSectionsAndCommentLines)
{
    // The margin is wide enough for neighbouring lines to fit together, so only the limits between
    // them can keep them apart.
    Settings.LayoutSettings->RightMargin = 70;
    const std::string text = "Words before\n\\begin{itemize}\nitem words\n% a comment\nmore words\n\\section{S}\nlast words\n";
    Open(text);
    RunParagraphCommand(*doc, CM_FORMAT_SELECTION);
    EXPECT_EQ(text, Text()) << "no line joins across a limit";
    Open("one\ntwo\n\\end{itemize}\nthree\nfour\n");
    RunParagraphCommand(*doc, CM_FORMAT_SELECTION);
    EXPECT_EQ("one two\n\\end{itemize}\nthree four\n", Text());
}

TEST_F(ParagraphCommands, FormatParagraphWithASelectionUsesItsColumnsForThisRunOnly)
{
    Settings.LayoutSettings->RightMargin = 70;
    Open("          aaa bbb ccc ddd eee fff ggg hhh iii jjj kkk lll mmm nnn ooo\n\nafter\n");
    // Columns 10 and 40 serve as the margins. Seven words after the indent end at column 37, and
    // an eighth would reach 41, so each full line holds seven.
    Select(10, 0, 40, 0);
    RunParagraphCommand(*doc, CM_FORMAT_PARAGRAPH);
    EXPECT_EQ("          aaa bbb ccc ddd eee fff ggg\n          hhh iii jjj kkk lll mmm nnn\n          ooo\n\nafter\n",
              Text());
    EXPECT_EQ(70, Settings.LayoutSettings->RightMargin) << "the margin is the settings' again";
}

TEST_F(ParagraphCommands, SelectParagraphSelectsFromTheIndentToTheEndLine)
{
    Open("intro\n\n  body one\n  body two\n\\section{X}\n");
    Caret(3, 3);
    RunParagraphCommand(*doc, CM_SELECT_PARAGRAPH);
    Settings.LayoutSettings->FormatIndentedLines = 1;
    // The caret is put back so that this run starts from the second body line again, whatever the
    // run before did to the caret and selection.
    Caret(3, 3);
    RunParagraphCommand(*doc, CM_SELECT_PARAGRAPH);
    EXPECT_EQ(1, B().SelectionMode);
    EXPECT_EQ(2, B().AnchorLine);
    EXPECT_EQ(2, B().AnchorCol);
    // The selection ends at column 0 of the section line, which takes in both body lines whole but
    // none of the heading.
    EXPECT_EQ(4, B().CurLine);
    EXPECT_EQ(0, B().CurCol);
}

TEST_F(ParagraphCommands, JustifyingSelectedLinesLeavesAOneWordLineAlone)
{
    // "ab cd ef" is 8 wide, so 4 blanks are missing to 12 and each of the two gaps gets 2 more.
    // "word" has no gap to widen.
    Settings.LayoutSettings->RightMargin = 12;
    Settings.LayoutSettings->FormatLeftMargin = 0;
    Open("ab cd ef\nword\n");
    Select(0, 0, 4, 1);
    RunParagraphCommand(*doc, CM_JUSTIFY_LINES);
    EXPECT_EQ("ab   cd   ef\nword\n", Text());
}

TEST_F(ParagraphCommands, TheAutomaticReWrapRefillsTheTypedLineButNotInAColumnBlock)
{
    Settings.LayoutSettings->RightMargin = 10;
    Open("short words that run past\nthe margin\n");
    // The text is already too long for the margin, so the false result comes from the column block
    // mode and not from a lack of work.
    B().ColumnBlock = 1;
    EXPECT_FALSE(ReformatParagraph(*doc, false));
    B().ColumnBlock = 0;
    Caret(3, 0);
    EXPECT_TRUE(ReformatParagraph(*doc, false));
    // "short words" would need 11 columns, so "short" stands alone, while "words that" fits
    // exactly in 10. "run past" cannot take "the" either, so the second line stays as it was.
    EXPECT_EQ("short\nwords that\nrun past\nthe margin\n", Text());
    EXPECT_FALSE(ReformatParagraph(*doc, false)) << "laid out now";
}

}  // namespace
