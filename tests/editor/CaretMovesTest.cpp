/*
 * Runs the caret moves by word, paragraph, line and column over small documents and checks both
 * where the caret lands and what the call returns. The word and paragraph tests are tables: each
 * row loads a fresh buffer, places the caret, makes one move and compares the outcome. The word
 * tests need the default character classes, which their fixture keeps in force. Some tests write
 * straight into LineBuffer, the working copy of the caret's line, and rely on the next move to
 * store that text in the document.
 */
#include "editor/CaretMoves.h"

#include "editor/BufferSettings.h"
#include "tests/editor/CharacterDefaults.h"
#include "tests/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct Position {
    LONG line, column;
    friend bool operator==(const Position&, const Position&) = default;
};

// GoogleTest finds this operator by argument-dependent lookup, so it has to stay in the namespace
// of Position. Without it a failed comparison would print the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Position& p) { return out << "(line " << p.line << ", column " << p.column << ")"; }

// MoveTo takes the column first, the reverse of the order in Position; passing the table's pairs
// through here keeps the two from being swapped.
void PlaceCaret(TextBuffer& b, Position p)
{
    b.MoveTo(p.column, p.line);
}

Position Caret(const TextBuffer& b) { return {b.CurLine, b.CurCol}; }

// Lines 0..4, then the empty line 5.
const char* const kWords =
    "\\section{Intro} don't stop\n"  // 0: "'" separates words; "\" joins the word after it
    "\n"                              // 1
    "  a, b\n"                        // 2
    "x1 = 42;\n"                      // 3
    "end\n";                          // 4

class WordMoves : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the classes are set before the test body
    // runs and reset by this member's destructor after it.
    DefaultCharacterClasses classes;
};

TEST_F(WordMoves, Left)
{
    struct Row {
        const char* what;
        Position from;
        bool stopAtLineEnds;
        Position to;
        bool result;
    };
    const Row rows[] = {
        {"a control word takes its backslash", {0, 8}, false, {0, 0}, true},
        {"a closing brace is a word of its own", {0, 15}, false, {0, 14}, true},
        {"an opening brace after a control word", {0, 9}, false, {0, 8}, true},
        {"the apostrophe splits a word", {0, 21}, false, {0, 20}, true},
        {"over the apostrophe", {0, 20}, false, {0, 19}, true},
        {"blanks before the caret are skipped", {0, 22}, false, {0, 20}, true},
        {"a caret beyond the line end starts at its last character", {0, 40}, false, {0, 22}, true},
        {"over an empty line to the previous line's last word", {2, 2}, false, {0, 22}, true},
        {"stopping at the end of the previous non-empty line", {2, 2}, true, {0, 26}, true},
        {"digits belong to words", {3, 7}, false, {3, 5}, true},
        {"separators form a word", {3, 8}, false, {3, 7}, true},
        {"a word in column 0 of a later line is an ordinary move", {4, 3}, false, {4, 0}, true},
        {"from the last, empty line", {5, 0}, false, {4, 0}, true},
        {"the start of the document", {0, 0}, false, {0, 0}, false},
        {"running into the start of the document", {0, 3}, false, {0, 0}, true},
    };
    for (const Row& r : rows) {
        auto b = NewTextBuffer();
        LoadDocument(*b, kWords);
        PlaceCaret(*b, r.from);
        SCOPED_TRACE(r.what);
        EXPECT_EQ(MoveWordLeft(*b, r.stopAtLineEnds), r.result);
        EXPECT_EQ(Caret(*b), r.to);
        // Having reached another line, the buffer must hold that line's text in LineBuffer.
        // GetLineText may give null, which counts as an empty line here because EXPECT_STREQ tells
        // null from "".
        EXPECT_STREQ(b->LineBuffer, b->GetLineText(b->CurLine) ? b->GetLineText(b->CurLine) : "");
    }
}

// The result does not say whether the caret moved: it is also false when the move ends at a line
// end because of stopAtLineEnds, or on the last, empty line. A backslash is treated differently
// from a move left: from column 0 the caret stops at 1, while a move left from 8 takes the whole
// control word back to 0.
TEST_F(WordMoves, Right)
{
    struct Row {
        const char* what;
        Position from;
        bool stopAtLineEnds;
        Position to;
        bool result;
    };
    const Row rows[] = {
        {"a word stops at the comma", {2, 2}, false, {2, 3}, true},
        {"a comma and blanks stop at the next word", {2, 3}, false, {2, 5}, true},
        {"the last word goes on to the next line", {2, 5}, false, {3, 0}, true},
        {"or stops at the line end", {2, 5}, true, {2, 6}, false},
        {"a caret at the line end leaves it", {2, 6}, true, {3, 0}, true},
        {"a backslash is a separator run", {0, 0}, false, {0, 1}, true},
        {"up to the apostrophe", {0, 16}, false, {0, 19}, true},
        {"leading blanks of the next line are skipped", {1, 0}, false, {2, 2}, true},
        {"digits and the operator", {3, 0}, false, {3, 3}, true},
        {"onto the last, empty line", {4, 0}, false, {5, 0}, false},
        {"nothing after the last line", {5, 0}, false, {5, 0}, false},
    };
    for (const Row& r : rows) {
        auto b = NewTextBuffer();
        LoadDocument(*b, kWords);
        PlaceCaret(*b, r.from);
        SCOPED_TRACE(r.what);
        EXPECT_EQ(MoveWordRight(*b, r.stopAtLineEnds), r.result);
        EXPECT_EQ(Caret(*b), r.to);
    }
}

TEST_F(WordMoves, TheCaretLineIsStoredBeforeTheCaretLeavesIt)
{
    auto b = NewTextBuffer();
    LoadDocument(*b, kWords);
    PlaceCaret(*b, {2, 5});
    std::strcpy(b->LineBuffer, "  a, b edited");
    // strcpy changes only the characters, so the length and the caret column have to be brought up
    // to the new 13 characters by hand.
    b->CurLen = static_cast<LONG>(std::strlen(b->LineBuffer));
    b->CurCol = b->CurLen;
    MoveWordRight(*b, false);
    EXPECT_EQ(Caret(*b), (Position{3, 0}));
    EXPECT_STREQ(b->GetLineText(2), "  a, b edited");
}

TEST(Paragraphs, NextAndPrevious)
{
    const char* const text =
        "Intro text\n"      // 0
        "more\n"            // 1
        "\n"                // 2
        "   \n"             // 3: blank
        "\\section{Two}\n"  // 4
        "body\n"            // 5
        "\\cmd\n"           // 6
        "\n"                // 7
        "last\n";           // 8, then the empty line 9
    struct Row {
        const char* what;
        bool next;
        bool texCs;
        LONG from;
        LONG to;
        bool result;
    };
    const Row rows[] = {
        {"over blank lines to the next paragraph", true, false, 0, 4, true},
        {"from a blank line", true, false, 3, 4, true},
        {"a control-word line is an ordinary line", true, false, 4, 8, true},
        {"or begins a paragraph", true, true, 4, 6, true},
        {"to the empty last line", true, false, 8, 9, true},
        {"not past the last line", true, false, 9, 9, false},
        {"back to the paragraph's first line", false, false, 8, 4, true},
        {"back to a control-word line", false, true, 8, 6, true},
        {"from inside the first paragraph", false, false, 1, 0, true},
        {"back over blank lines", false, false, 4, 0, true},
        {"not before line 0", false, false, 0, 0, false},
    };
    for (const Row& r : rows) {
        auto b = NewTextBuffer();
        LoadDocument(*b, text);
        // Column 3 is a marker: a move that succeeds puts the caret in column 0, and a refused one
        // must leave it at 3.
        PlaceCaret(*b, {r.from, 3});
        SCOPED_TRACE(r.what);
        bool result = r.next ? MoveToNextParagraph(*b, r.texCs) : MoveToPreviousParagraph(*b, r.texCs);
        EXPECT_EQ(result, r.result);
        EXPECT_EQ(Caret(*b), (Position{r.to, r.result ? 0 : 3}));
    }

    auto b = NewTextBuffer();
    LoadDocument(*b, "\nfirst\n");
    PlaceCaret(*b, {1, 0});
    EXPECT_TRUE(MoveToPreviousParagraph(*b, false));
    EXPECT_EQ(b->CurLine, 0) << "a move from line 1 stays on an empty line 0";
}

// The values show MoveTo's result bits: 1 for a changed line, 2 for a changed column, 4 for a
// refused column and 8 for a refused line. MoveTo refuses a target out of range, whereas MoveLines
// and MoveColumns go as far as they can.
TEST(CaretMoves, MoveToMoveLinesAndMoveColumns)
{
    auto b = NewTextBuffer();
    LoadDocument(*b, "one\ntwo\nthree\n");
    EXPECT_EQ(b->MoveTo(2, 1), 1 | 2);
    EXPECT_EQ(Caret(*b), (Position{1, 2}));
    EXPECT_EQ(b->MoveTo(2, 1), 0);
    EXPECT_EQ(b->MoveTo(11112, 1), 4);
    EXPECT_EQ(b->MoveTo(-1, 1), 4);
    EXPECT_EQ(b->CurCol, 2);
    EXPECT_EQ(b->MoveTo(11111, 1), 2) << "virtual space up to the column after a full line";

    std::strcpy(b->LineBuffer, "TWO");
    EXPECT_EQ(b->MoveTo(0, 4), 8);
    EXPECT_EQ(Caret(*b), (Position{1, 11111}));
    EXPECT_STREQ(b->GetLineText(1), "TWO") << "the line is stored even when the move is refused";
    EXPECT_EQ(b->MoveTo(0, 3), 1 | 2) << "line LineCount is a line";

    EXPECT_TRUE(MoveLines(*b, 1)) << "the last line: true although the caret stays";
    EXPECT_EQ(b->CurLine, 3);
    // A distance of zero gives false, unlike the step down from the last line above, which also
    // leaves the caret in place.
    EXPECT_FALSE(MoveLines(*b, -5 + 5));
    EXPECT_TRUE(MoveLines(*b, -100));
    EXPECT_EQ(b->CurLine, 0);
    EXPECT_FALSE(MoveLines(*b, -1));

    EXPECT_FALSE(MoveColumns(*b, -1));
    EXPECT_TRUE(MoveColumns(*b, 20000));
    EXPECT_EQ(b->CurCol, 11111);
}

TEST(CaretMoves, AStoredTrimmedLineIsTheCaretLineToo)
{
    auto b = NewTextBuffer();
    // This setting is shared by all buffers, so it is put back at the end. The EXPECT checks do
    // not leave the test when they fail, so the reset is still reached.
    BufferSettings.TrimLines = true;
    LoadDocument(*b, "a\nb\n");
    std::strcpy(b->LineBuffer, "a   ");
    b->CurLen = 4;
    EXPECT_TRUE(MoveLines(*b, 1));
    EXPECT_STREQ(b->GetLineText(0), "a");
    EXPECT_TRUE(MoveLines(*b, -1));
    EXPECT_EQ(b->CurLen, 1);
    BufferSettings.TrimLines = false;
}

}  // namespace
