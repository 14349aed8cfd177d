// The line commands on the text buffer, on small documents: spacing, numbering, shifting the
// selected part of lines, strings at the lines, sorting, converting and the parts of the
// caret line the word commands take; the ranges, the columns, numbers past 32 bits, and Undo
// of each as one step.
#include "core/settings/EnumerateSettings.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/ConversionTables.h"
#include "editor/LineCommands.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/UndoRoundTrip.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives each test a buffer of its own. The box recorder is static, so it is made at the first call
// and stays in place for the tests that follow.
std::unique_ptr<TextBuffer> Document(const std::string& text)
{
    static BoxRecorder boxes;  // a box never waits for an answer here
    auto b = NewTextBuffer();
    LoadDocument(*b, text);
    return b;
}

// The caret is moved first and the anchor, mode and block flag are written afterwards, so nothing
// MoveTo does to them can survive. The caret is the selection's end, and its column decides
// whether the last line belongs to a stream selection.
void Select(TextBuffer& b, LONG anchorCol, LONG anchorLine, LONG col, LONG line, bool block = false)
{
    b.MoveTo(col, line);
    b.AnchorCol = anchorCol;
    b.AnchorLine = anchorLine;
    b.SelectionMode = 1;
    b.ColumnBlock = block;
}

TEST(LineCommands, EnumerateNumbersTheRangeAtItsColumn)
{
    EnumerateSettings s;
    // Five lines from 8 give 8 to 12. The automatic width comes from the widest number, so 8 and 9
    // get a leading zero.
    s.FirstLine = 8;
    s.Increment = 1;
    s.AutoLength = 1;
    s.LeadingZeros = 1;
    s.Before = "";
    s.After = ". ";
    auto b = Document("a\nb\nc\nd\ne\n\n  \n");
    EnumerateLines(*b, s);
    EXPECT_EQ("08. a\n09. b\n10. c\n11. d\n12. e\n\n  \n", DocumentText(*b)) << "blank lines at the end are left";
    EXPECT_EQ(2, b->Undo());
    EXPECT_EQ("a\nb\nc\nd\ne\n\n  \n", DocumentText(*b));

    s.LeadingZeros = 0;
    s.AutoLength = 0;
    // With a fixed width and no leading zeros the number is padded with blanks: 8 becomes "  8",
    // five characters with the brackets. They go in at the block's left column 2.
    s.Length = 3;
    s.Before = "[";
    s.After = "]";
    b = Document("xxxx\nyyyy\nzzzz\n");
    Select(*b, 2, 0, 3, 1, true);  // a column block over lines 0 and 1
    EnumerateLines(*b, s);
    EXPECT_EQ("xx[  8]xx\nyy[  9]yy\nzzzz\n", DocumentText(*b));
    EXPECT_EQ(3 + 5, b->CurCol) << "the block's right column moves by the inserted length";

    b = Document("p\nq\n\nr\n");
    Select(*b, 1, 0, 0, 2);  // a stream selection ending on the empty line 2
    s.Length = 1;
    EnumerateLines(*b, s);
    EXPECT_EQ("[8]p\n[9]q\n\nr\n", DocumentText(*b));
}

TEST(LineCommands, EnumerateCountsPast32Bits)
{
    EnumerateSettings s;
    s.FirstLine = 999999999;
    s.Increment = 999999;
    s.AutoLength = 1;
    s.LeadingZeros = 1;
    s.After = " ";
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "line\n";
    auto b = Document(text);
    EXPECT_EQ(10, EnumerationWidth(s, 0, 2999)) << "2,999 x 999,999 + 999,999,999 has ten digits";
    EnumerateLines(*b, s);
    EXPECT_STREQ("0999999999 line", b->GetLineText(0));
    EXPECT_STREQ("2146998852 line", b->GetLineText(1147));
    EXPECT_STREQ("2147998851 line", b->GetLineText(1148)) << "past 2^31 - 1";
    EXPECT_STREQ("3998997000 line", b->GetLineText(2999));
    EXPECT_EQ("12345", EnumerationText({.LeadingZeros = 0, .AutoLength = 0, .Before = "", .After = ""}, 1234567, 5))
        << "a wider number keeps its first digits";
}

TEST(LineCommands, IndentAndUnindentShiftTheSelectedPartAndUndoAsOneStep)
{
    // A stream selection shifts its first line from the anchor column and later lines from column
    // 0, and leaves out a line it ends in column 0 of. A block shifts only inside its columns:
    // indenting "abcdef" by 3 over columns 1 to 5 keeps "b" and drops "cde", unindenting keeps "e"
    // and fills up with blanks. In both, the "f" behind the block stays in place.
    struct Case {
        const char* Name;
        std::string Text;
        LONG AnchorCol, AnchorLine, Col, Line;
        bool Block, Indent;
        std::string Expected;
    } cases[] = {
        {"stream indent of whole lines", "a\n b\nc\n", 0, 0, 0, 2, false, true, "   a\n    b\nc\n"},
        {"stream indent from a column", "ab\ncd\n", 1, 0, 1, 1, false, true, "a   b\n   cd\n"},
        {"stream unindent removes blanks only", "     a\n b\nc\n  d\n", 0, 0, 1, 3, false, false, "  a\nb\nc\n  d\n"},
        {"stream unindent keeps text after a part ending inside", "x    yz\n", 1, 0, 4, 0, false, false, "x    yz\n"},
        {"block indent keeps the block's width", "abcdef\nabcdef\nab\n", 1, 0, 5, 2, true, true,
         "a   bf\na   bf\na   b\n"},
        {"block unindent", "abcdef\na  cdef\n", 1, 0, 5, 1, true, false, "ae   f\nad   ef\n"},
    };
    for (const Case& c : cases) {
        auto b = Document(c.Text);
        Select(*b, c.AnchorCol, c.AnchorLine, c.Col, c.Line, c.Block);
        if (c.Indent)
            IndentBlock(*b, 3);
        else
            UnindentBlock(*b, 3);
        EXPECT_EQ(c.Expected, DocumentText(*b)) << c.Name;
        // A case that changes nothing has no step of its own to undo, so Undo is called only when
        // the text was expected to change.
        if (c.Expected != c.Text)
            b->Undo();
        EXPECT_EQ(c.Text, DocumentText(*b)) << c.Name << ": undone";
    }
}

TEST(LineCommands, CommentAndUncommentTheSelectedLines)
{
    const std::string text = "l0\nl1\nl2\nl3\nl4\nl5\nl6\nl7\n";
    auto b = Document(text);
    Select(*b, 0, 3, 0, 6);
    InsertStringAtLines(*b, "%", false);
    EXPECT_EQ("l0\nl1\nl2\n%l3\n%l4\n%l5\nl6\nl7\n", DocumentText(*b)) << "the line the selection ends in column 0 of";
    b->Undo();
    EXPECT_EQ(text, DocumentText(*b));

    b = Document(text);
    Select(*b, 0, 3, 2, 6);
    InsertStringAtLines(*b, "%", false);
    EXPECT_EQ("l0\nl1\nl2\n%l3\n%l4\n%l5\n%l6\nl7\n", DocumentText(*b));
    EXPECT_EQ(7, b->CurLine);
    EXPECT_EQ(0, b->CurCol) << "the selection covers whole lines";
    RemoveStringFromLines(*b, "%", false);
    EXPECT_EQ(text, DocumentText(*b));

    b = Document("ab\ncd\nef\n");
    Select(*b, 1, 0, 2, 1, true);
    // The last argument chooses the end of the line instead of its start. The caret column goes
    // from 2 to 4 with the two characters added.
    InsertStringAtLines(*b, "--", true);
    EXPECT_EQ("ab--\ncd--\nef\n", DocumentText(*b));
    EXPECT_EQ(4, b->CurCol) << "the block widens by the string";

    // Two per cent signs as the comment string, over a line holding one.
    b = Document("%\n%%x\ny\n");
    Select(*b, 0, 0, 0, 2);
    RemoveStringFromLines(*b, "%%", false);
    EXPECT_EQ("\nx\ny\n", DocumentText(*b)) << "a stream selection takes what of the string there is";
    b = Document("%\n%%x\ny\n");
    Select(*b, 0, 0, 1, 1, true);
    RemoveStringFromLines(*b, "%%", false);
    EXPECT_EQ("%\nx\ny\n", DocumentText(*b)) << "a column block only the whole string";
}

TEST(LineCommands, SortLinesPutsTheSortedListBackAsOneStep)
{
    // The sort is handed in as a function on the word list. Its result tells SortLines whether to
    // put the list back, so false leaves the text as it was.
    auto ascending = [](WordList& list) {
        list.Mode = WordList::Ascending;
        return list.Sort(0, list.Count() - 1, true);
    };
    // The empty line between the words is sorted with them and comes first, followed by "  fig",
    // as a blank sorts before letters. Only the empty line at the end is outside the range.
    const std::string text = "pear\n  fig\napple\n\nkiwi\n\n";
    auto b = Document(text);
    SortLines(*b, ascending);
    EXPECT_EQ("\n  fig\napple\nkiwi\npear\n\n", DocumentText(*b)) << "leading blanks kept, the blank end left";
    b->Undo();
    EXPECT_EQ(text, DocumentText(*b));

    b = Document("x3 b\nx1 c\nx2 a\nzz\n");
    // The keys are b, c and a, so the lines come out as x2, x3, x1. Whole lines move although the
    // block is one column wide, and "zz" below it stays.
    Select(*b, 3, 0, 4, 2, true);  // the block's column 3 is the key
    SortLines(*b, ascending);
    EXPECT_EQ("x2 a\nx3 b\nx1 c\nzz\n", DocumentText(*b));

    b = Document("b\na\n");
    SortLines(*b, [](WordList&) { return false; });
    EXPECT_EQ("b\na\n", DocumentText(*b)) << "cancelled";
}

// Numbers its lines from 0, so a line's text tells where it stood before a command moved it.
std::string Lines(int n, const char* prefix = "line ")
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += prefix + std::to_string(i) + "\n";
    return text;
}

TEST(LineSpacing, EachCommandOverTheTextOrTheSelectedLines)
{
    // SingleSpace deletes an empty line and keeps one directly behind it, so three in a row leave
    // one. SqueezeEmptyLines halves a run and rounds up: three and four both leave two. A line of
    // blanks counts as empty. In the selected range of DoubleEmptyLines the last selected line is
    // left out and the one before it is not doubled, so only the first of the two empty lines
    // grows.
    struct Case {
        const char* Name;
        SpacingCommand Command;
        std::string Text;
        LONG AnchorLine, Line;  // a selection when they differ, else the caret line
        std::string Expected;
        LONG ResultLine, ResultAnchorLine;
    } cases[] = {
        {"double space", SpacingCommand::DoubleSpace, "a\nb\nc\n", 2, 2, "a\n\nb\n\nc\n\n", 4, 4},
        {"double space of the selected lines less the last", SpacingCommand::DoubleSpace, "a\nb\nc\nd\n", 1, 3,
         "a\nb\n\nc\n\nd\n", 5, 1},
        {"single space keeps a blank that follows a deleted one", SpacingCommand::SingleSpace, "a\n\n\n\nb\n\nc\n", 6, 6,
         "a\n\nb\nc\n", 3, 3},
        {"double empty lines", SpacingCommand::DoubleEmptyLines, "a\n\nb\n  \nc\n", 4, 4, "a\n\n\nb\n  \n\nc\n", 6, 6},
        {"double empty lines stops before the range's last line", SpacingCommand::DoubleEmptyLines, "a\n\n\nb\n", 0, 3,
         "a\n\n\n\nb\n", 4, 0},
        {"three empty lines squeezed become two", SpacingCommand::SqueezeEmptyLines, "a\n\n\n\nb\n\n\n\n\nc\n", 0, 0,
         "a\n\n\nb\n\n\nc\n", 0, 0},
        {"remove empty lines", SpacingCommand::RemoveEmptyLines, "\na\n \n\nb\n", 4, 4, "a\nb\n", 1, 1},
        {"a caret on a removed line goes up", SpacingCommand::RemoveEmptyLines, "a\n\nb\n", 1, 1, "a\nb\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto b = Document(c.Text);
        // Equal lines make an empty selection at column 1, which the command treats as no
        // selection and works on the whole text. A real selection starts with columns 3 and 1, so
        // that their reset to 0 can be seen.
        if (c.AnchorLine != c.Line)
            Select(*b, 3, c.AnchorLine, 1, c.Line);
        else
            Select(*b, 1, c.Line, 1, c.Line);
        ChangeLineSpacing(*b, c.Command);
        EXPECT_EQ(c.Expected, DocumentText(*b));
        EXPECT_EQ(c.ResultLine, b->CurLine);
        EXPECT_EQ(c.ResultAnchorLine, b->AnchorLine);
        if (c.AnchorLine != c.Line) {
            EXPECT_EQ(1, b->SelectionMode);
            EXPECT_EQ(0, b->CurCol);
            EXPECT_EQ(0, b->AnchorCol);
        } else {
            EXPECT_EQ(0, b->SelectionMode) << "the selection is cleared";
            EXPECT_EQ(1, b->CurCol);
        }
        // Only a minimum is asked for here, since the case is about the text coming back and not
        // about the number of steps.
        EXPECT_GE(UndoAll(*b), 1);
        EXPECT_EQ(c.Text, DocumentText(*b)) << "undone";
    }
}

// Each command and its counterpart give the lines back; the round trip of Undo All and Redo
// All holds through the whole-line records.
TEST(LineSpacing, DoublingAndHalvingGiveTheLinesBack)
{
    // The last line has no line end, but the text read back ends each line with one, hence the
    // added "\n" in the expectations. Runs of one and three empty lines become two and six when
    // doubled, which halve back exactly.
    const std::string text = "\\section{A}\n\ntext\n\n\n\nmore\nend";
    auto b = Document(text);
    ChangeLineSpacing(*b, SpacingCommand::DoubleSpace);
    ChangeLineSpacing(*b, SpacingCommand::SingleSpace);
    EXPECT_EQ(text + "\n", DocumentText(*b));
    ChangeLineSpacing(*b, SpacingCommand::DoubleEmptyLines);
    EXPECT_EQ("\\section{A}\n\n\ntext\n\n\n\n\n\n\nmore\nend\n", DocumentText(*b));
    ChangeLineSpacing(*b, SpacingCommand::SqueezeEmptyLines);
    EXPECT_EQ(text + "\n", DocumentText(*b));

    for (SpacingCommand command : {SpacingCommand::DoubleSpace, SpacingCommand::SingleSpace, SpacingCommand::DoubleEmptyLines,
                                   SpacingCommand::SqueezeEmptyLines, SpacingCommand::RemoveEmptyLines})
        ExpectUndoRoundTrip({"spacing", text, [command](TextBuffer& buffer) {
                                 // The caret is put on the line "text", between the two runs of
                                 // empty lines, so lines are added or removed both above and below
                                 // it.
                                 buffer.MoveTo(0, 2);
                                 ChangeLineSpacing(buffer, command);
                             }});
}

TEST(LineSpacing, ALongDocumentIsDoubleSpacedWithTheCaretKeepingItsPlace)
{
    const std::string text = Lines(100000);
    auto b = Document(text);
    b->MoveTo(4, 76543);
    EXPECT_TRUE(ChangeLineSpacing(*b, SpacingCommand::DoubleSpace));
    EXPECT_EQ(200000, b->LineCount);
    // One line is added behind each of the 76,543 lines above the caret, so its line number
    // doubles. The text in LineBuffer must be that of the same line as before.
    EXPECT_EQ(2 * 76543, b->CurLine);
    EXPECT_STREQ("line 76543", b->LineBuffer);
    // The added line has no text at all, and an empty line is returned as a null pointer, not as
    // an empty string.
    EXPECT_EQ(nullptr, b->GetLineText(2 * 76543 + 1));
    EXPECT_STREQ("line 99999", b->GetLineText(199998));
    b->Undo();
    EXPECT_EQ(text, DocumentText(*b));
    EXPECT_EQ(76543, b->CurLine);
}

TEST(LineSpacing, ACancelKeepsWhatWasDone)
{
    auto b = Document("a\nb\nc\nd\n");
    int polls = 0;
    // The function is asked before each line and says stop at the third call. Lines a and b are
    // doubled by then, c and d are not, and the part done is still one undo step.
    ChangeLineSpacing(*b, SpacingCommand::DoubleSpace, [&] { return ++polls > 2; });
    EXPECT_EQ("a\n\nb\n\nc\nd\n", DocumentText(*b));
    b->Undo();
    EXPECT_EQ("a\nb\nc\nd\n", DocumentText(*b));
}

TEST(LineConversion, TheChosenTableConvertsTheTextOrTheSelectedPart)
{
    // The records must be allocated before the custom table can be reached through Settings.
    AllocateFirstSettingsRecords();
    AllocateRemainingSettingsRecords();
    ConversionTable& custom = Settings.ConversionTableSet->Tables[CustomTable];
    custom.StringPairsOn = 1;
    custom.Pairs = {{"ae", "\\\"a"}, {"ss", "\\ss{}"}};
    // The index is built from the pairs, so it has to follow every change to them and come before
    // the first conversion.
    IndexConversionTable(custom);

    auto b = Document("Strasse\n\nnaev\nxyz\n");
    EXPECT_EQ(2, ConvertLines(*b, CustomTable));
    EXPECT_EQ("Stra\\ss{}e\n\nn\\\"av\nxyz\n", DocumentText(*b));
    b->Undo();
    EXPECT_EQ("Strasse\n\nnaev\nxyz\n", DocumentText(*b));

    b = Document("ssss\nssss\nssss\n");
    Select(*b, 2, 0, 4, 1, true);  // the block's columns 2 and 3 of lines 0 and 1
    EXPECT_EQ(2, ConvertLines(*b, CustomTable));
    EXPECT_EQ("ss\\ss{}\nss\\ss{}\nssss\n", DocumentText(*b));
    EXPECT_EQ(0, b->SelectionMode);

    // A replacement that would pass the line limit is left out; the line stays whole.
    b = Document(std::string(11100, 'a') + "ss\n");
    // The replacement is three characters longer than the match: 11,102 becomes 11,105 and is
    // accepted. Below, 11,110 would become 11,113 and is refused, with a count of 0.
    EXPECT_EQ(1, ConvertLines(*b, CustomTable));
    EXPECT_EQ(std::string(11100, 'a') + "\\ss{}\n", DocumentText(*b));
    b = Document(std::string(11108, 'a') + "ss\n");
    EXPECT_EQ(0, ConvertLines(*b, CustomTable));
    FreeSettingsRecords();
}

TEST(LineParts, TheWordCommandsTakeTheirStretchOfTheCaretLine)
{
    // End is the column behind the last character taken. In "x \section{A} y" the deletion runs
    // from the backslash at 2 through the blank at 13 and ends at 14. Selecting is narrower: in "a
    // \emph{b}" it stops at 7, before the argument.
    struct Case {
        const char* Name;
        const char* Line;
        LONG Col;
        bool Select;
        LONG Start, End;  // -1: nothing on the caret line
    } cases[] = {
        {"delete a command with its argument and the blank", "x \\section{A} y", 4, false, 2, 14},
        {"delete runs over control characters", "ab\t\t cd", 0, false, 0, 5},
        {"delete takes the next word when the caret is between words", "ab   cd", 3, false, 5, 7},
        {"nothing after the last word", "ab  ", 3, false, -1, -1},
        {"select takes the backslash", "a \\emph{b}", 4, true, 2, 7},
        {"select takes an elided article", "voir l'exemple", 9, true, 5, 14},
        {"two apostrophes are a quotation mark", "''quoted''", 4, true, 2, 8},
        {"select takes the letters after an apostrophe", "I don't", 3, true, 2, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto b = Document(std::string(c.Line) + "\nnext\n");
        b->MoveTo(c.Col, 0);
        LONG start = 0, end = 0;
        bool found = c.Select ? WordToSelect(*b, start, end) : WordToDelete(*b, start, end);
        EXPECT_EQ(c.Start >= 0, found);
        // The columns are compared only when something was found; otherwise the result alone
        // counts.
        if (found) {
            EXPECT_EQ(c.Start, start);
            EXPECT_EQ(c.End, end);
        }
    }
}

TEST(LineParts, TheCharacterCodeIsTheOneAtTheCaretOrBeforeASelectionsEnd)
{
    // The escape ends before the "z", which is no hexadecimal digit, so the line has three
    // characters. The code of the middle one is above 127 and must come back as 0xE9, not as a
    // negative number.
    auto b = Document("A\xE9z\n");
    b->MoveTo(1, 0);
    EXPECT_EQ(0xE9, CharacterCodeAtCaret(*b));
    Select(*b, 0, 0, 1, 0);
    EXPECT_EQ('A', CharacterCodeAtCaret(*b)) << "the selection ends at the caret";
    // The selection is switched off first, so that the character at the caret counts again and not
    // the one before it.
    b->SelectionMode = 0;
    b->MoveTo(3, 0);
    EXPECT_EQ(0, CharacterCodeAtCaret(*b)) << "at the line's end";
    EXPECT_EQ("\r\n   ASCII Code: 65\r\n   Char: A", CharacterCodeReport('A'));
    // For code 0 the report ends after the blank. The comparison covers the full length of the
    // string, so an appended zero character would fail it.
    EXPECT_EQ("\r\n   ASCII Code: 0\r\n   Char: ", CharacterCodeReport(0));
}

}
