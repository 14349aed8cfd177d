// Numbering lines and shifting the selected part of lines, on small documents: the ranges,
// the columns, numbers past 32 bits, and Undo of each as one step.
#include "core/settings/EnumerateSettings.h"
#include "editor/LineCommands.h"
#include "tests/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::unique_ptr<TextBuffer> Document(const std::string& text)
{
    static BoxRecorder boxes;  // a box never waits for an answer here
    auto b = NewTextBuffer();
    LoadDocument(*b, text);
    return b;
}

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
    auto ascending = [](WordList& list) {
        list.Mode = WordList::Ascending;
        return list.Sort(0, list.Count() - 1, true);
    };
    const std::string text = "pear\n  fig\napple\n\nkiwi\n\n";
    auto b = Document(text);
    SortLines(*b, ascending);
    EXPECT_EQ("\n  fig\napple\nkiwi\npear\n\n", DocumentText(*b)) << "leading blanks kept, the blank end left";
    b->Undo();
    EXPECT_EQ(text, DocumentText(*b));

    b = Document("x3 b\nx1 c\nx2 a\nzz\n");
    Select(*b, 3, 0, 4, 2, true);  // the block's column 3 is the key
    SortLines(*b, ascending);
    EXPECT_EQ("x2 a\nx3 b\nx1 c\nzz\n", DocumentText(*b));

    b = Document("b\na\n");
    SortLines(*b, [](WordList&) { return false; });
    EXPECT_EQ("b\na\n", DocumentText(*b)) << "cancelled";
}

}
