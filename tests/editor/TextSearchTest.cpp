/*
 * Runs FindText on small documents and checks where it leaves the caret and the anchor. The
 * helpers build the settings, start the search and pack the buffer's position into one comparable
 * value. A match leaves the caret at its far end in the direction of the search, so calling again
 * from there moves on to the next match, and the search stops at the end of the document without
 * wrapping. The callbacks in SearchServices count their calls in static locals, which each test
 * sets to zero before it searches.
 */
#include "editor/TextSearch.h"

#include "editor/CaretMoves.h"
#include "tests/editor/CharacterDefaults.h"
#include "tests/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The columns depend on the direction: "ab" at column 0 gives anchor 0 and caret 2 going forward,
// but "cat" at column 0 gives anchor 3 and caret 0 going backward.
struct Found {
    bool found;
    LONG line, anchor, caret;
    friend bool operator==(const Found&, const Found&) = default;
};

std::ostream& operator<<(std::ostream& out, const Found& f)
{
    return out << (f.found ? "found" : "not found") << " line " << f.line << " anchor " << f.anchor << " caret " << f.caret;
}

Found Search(TextBuffer& b, const FindSettings& search)
{
    bool found = FindText(b, search);
    return {found, b.CurLine, b.AnchorCol, b.CurCol};
}

// Starts from the default settings and sets the two direction flags as opposites, so that exactly
// one of them is on.
FindSettings For(const char* text, bool forward = true)
{
    FindSettings s = *NewFindSettings();
    s.SearchText = text;
    s.Forward = forward;
    s.Backward = !forward;
    return s;
}

class TextSearchTest : public ::testing::Test {
protected:
    DefaultCharacterClasses classes;
};

TEST_F(TextSearchTest, MatchesWithEveryOption)
{
    struct Row {
        const char* what;
        const char* document;
        LONG line, column;
        FindSettings search;
        Found expected;
    };
    auto with = [](FindSettings s, auto change) {
        change(s);
        return s;
    };
    const Row rows[] = {
        {"forward from column 0", "abab", 0, 0, For("ab"), {true, 0, 0, 2}},
        {"backward from the end", "abab", 0, 4, For("ab", false), {true, 0, 4, 2}},
        {"forward to a later line", "one\ntwo cat\n", 0, 1, For("cat"), {true, 1, 4, 7}},
        {"backward to an earlier line", "cat one\ntwo\n", 1, 2, For("cat", false), {true, 0, 3, 0}},
        {"forward from virtual space", "cat\ncat\n", 0, 40, For("cat"), {true, 1, 0, 3}},
        {"backward lowers the caret to the line end", "cat\n", 0, 40, For("cat", false), {true, 0, 3, 0}},
        {"no wrap around the end", "cat one\n", 0, 1, For("cat"), {false, 0, 0, 1}},
        {"case ignored", "Begin BEGIN", 0, 1, For("begin"), {true, 0, 6, 11}},
        {"case ignored for cp1252 letters", "x \xC4PFEL", 0, 0, For("\xE4pfel"), {true, 0, 2, 7}},
        {"case sensitive", "Begin begin", 0, 0, with(For("begin"), [](FindSettings& s) { s.CaseSensitive = true; }),
         {true, 0, 6, 11}},
        {"whole words: not inside a word", "concatenate", 0, 0,
         with(For("cat"), [](FindSettings& s) { s.WordStart = s.WordEnd = true; }), {false, 0, 0, 0}},
        {"whole words: between separators", "concatenate the cat.", 0, 0,
         with(For("cat"), [](FindSettings& s) { s.WordStart = s.WordEnd = true; }), {true, 0, 16, 19}},
        {"word start only", "concat catalog", 0, 0, with(For("cat"), [](FindSettings& s) { s.WordStart = true; }),
         {true, 0, 7, 10}},
        {"word end only", "catalog concat", 0, 0, with(For("cat"), [](FindSettings& s) { s.WordEnd = true; }),
         {true, 0, 11, 14}},
        {"line start only", "a cat\ncat", 0, 0, with(For("cat"), [](FindSettings& s) { s.LineStart = true; }),
         {true, 1, 0, 3}},
        {"line end only", "cat a\na cat", 0, 0, with(For("cat"), [](FindSettings& s) { s.LineEnd = true; }),
         {true, 1, 2, 5}},
        {"the empty text finds a TAB", "ab\tc\n", 0, 0, For(""), {true, 0, 2, 3}},
        {"the empty text finds a form feed on a later line", "abc\nx\fy\n", 0, 3, For(""), {true, 1, 1, 2}},
        {"the empty text backward", "ab\tc\n", 0, 4, For("", false), {true, 0, 3, 2}},
        {"exact: a rare letter of a candidate left of the caret", "zoo bazaar baz", 0, 5,
         with(For("baz"), [](FindSettings& s) { s.CaseSensitive = true; }), {true, 0, 11, 14}},
        {"exact: a line shorter than the rare letter's offset", "z\nabz\n", 0, 0,
         with(For("abz"), [](FindSettings& s) { s.CaseSensitive = true; }), {true, 1, 0, 3}},
        {"exact: whole words", "quiz quizzes quiz.", 0, 1,
         with(For("quiz"), [](FindSettings& s) { s.CaseSensitive = s.WordStart = s.WordEnd = true; }), {true, 0, 13, 17}},
        {"exact: line end", "xyz xyz\nxyz", 0, 0,
         with(For("xyz"), [](FindSettings& s) { s.CaseSensitive = s.LineEnd = true; }), {true, 0, 4, 7}},
        {"a backward search without a match ends", "one\ntwo\nthree\n", 3, 0, For("zebra", false),
         {false, 3, 0, 0}},
    };
    for (const Row& r : rows) {
        auto b = NewTextBuffer();
        LoadDocument(*b, r.document);
        b->MoveTo(r.column, r.line);
        // Read back from the buffer, so the check for an unmoved caret compares with the column
        // MoveTo really set.
        LONG before = b->CurCol;
        SCOPED_TRACE(r.what);
        Found f = Search(*b, r.search);
        // Without a match the anchor is not compared: both sides get 0, and only the line and the
        // caret must be unchanged.
        if (!r.expected.found)
            EXPECT_EQ((Found{f.found, f.line, 0, f.caret}), (Found{false, r.line, 0, before}));
        else
            EXPECT_EQ(f, r.expected);
    }
}

TEST_F(TextSearchTest, RepeatedSearchesMoveOn)
{
    auto b = NewTextBuffer();
    LoadDocument(*b, "\ta\tb\n\tc\n");
    b->MoveTo(0, 1);
    // Backward for the empty text: each search finds the control character before the
    // previous match, never the same one again.
    std::vector<Found> backward;
    while (FindText(*b, For("", false)))
        backward.push_back({true, b->CurLine, b->AnchorCol, b->CurCol});
    EXPECT_EQ(backward, (std::vector<Found>{{true, 0, 3, 2}, {true, 0, 1, 0}}));

    b->MoveTo(0, 0);
    std::vector<Found> forward;
    while (FindText(*b, For("")))
        forward.push_back({true, b->CurLine, b->AnchorCol, b->CurCol});
    EXPECT_EQ(forward, (std::vector<Found>{{true, 0, 0, 1}, {true, 0, 2, 3}, {true, 1, 0, 1}}));
}

TEST_F(TextSearchTest, SelectionAndMarking)
{
    auto b = NewTextBuffer();
    LoadDocument(*b, "one cat\ntwo cat\n");
    // Static, so that the lambda below can count without a capture; it is reset because a static
    // keeps its value if the test runs again.
    static int hintsCleared;
    hintsCleared = 0;
    SearchServices services;
    services.ClearBusyUndoHint = [] { ++hintsCleared; };
    FindSettings s = For("cat");
    ASSERT_TRUE(FindText(*b, s, services));
    EXPECT_EQ(b->SelectionMode, 2);
    EXPECT_EQ(b->AnchorLine, 0);
    EXPECT_EQ(b->PaintedEndLine, 0);
    EXPECT_EQ(b->PaintedEndCol, 7);
    EXPECT_EQ(hintsCleared, 1);

    s.ReplaceMode = s.ReplaceAll = 1;
    s.PromptThisRun = 0;
    ASSERT_TRUE(FindText(*b, s, services));
    EXPECT_EQ(b->SelectionMode, 0) << "replacing everything without prompts marks nothing";
    EXPECT_EQ(b->CurLine, 1);
    EXPECT_STREQ(b->LineBuffer, "two cat") << "the line of the match is loaded";
    EXPECT_EQ(hintsCleared, 1);
}

TEST_F(TextSearchTest, ACancelAtALineChangeEndsTheSearch)
{
    auto b = NewTextBuffer();
    LoadDocument(*b, "one\ntwo\ncat\n");
    static int polls;
    polls = 0;
    SearchServices services;
    services.PollCancel = [] { return ++polls == 2; };
    EXPECT_FALSE(FindText(*b, For("cat"), services));
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(b->CurLine, 0);
    services.PollCancel = [] { return false; };
    EXPECT_TRUE(FindText(*b, For("cat"), services));
}

TEST_F(TextSearchTest, CountChars)
{
    auto b = NewTextBuffer();
    LoadDocument(*b, "ab\tc\n\f\x7F\x81\xC4\n");
    CharacterCounts counts = CountChars(*b);
    // Four characters on each of the two lines; the line breaks are not counted.
    EXPECT_EQ(counts.Total, 8);
    EXPECT_EQ(counts.Control, 2);  // TAB, form feed
    EXPECT_EQ(counts.Special, 2);  // DEL and the unassigned 0x81; Ä is a letter
}

}  // namespace
