/*
 * Checks which part of a line's column range GetSelectedSpan reports as selected, for stream
 * selections and column blocks, and how SetSelectionMode treats the anchor. Select writes the
 * selection fields straight into a new buffer, and Measure turns the answer into a Span that can
 * be compared and printed. No text is stored in these tests, so the results rest on the selection
 * fields alone.
 */
#include "editor/SelectionSpan.h"

#include "tests/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct Span {
    bool selected;
    LONG start, count;
    friend bool operator==(const Span&, const Span&) = default;
};

std::ostream& operator<<(std::ostream& out, const Span& s)
{
    return out << (s.selected ? "selected " : "not selected ") << s.start << "+" << s.count;
}

Span Measure(const TextBuffer& b, LONG line, LONG start, LONG count)
{
    // GetSelectedSpan changes start and count in place. They are this function's own copies, so
    // the rows of the caller stay as they were.
    bool selected = GetSelectedSpan(b, line, start, count);
    return {selected, start, count};
}

void Select(TextBuffer& b, LONG mode, bool block, LONG anchorCol, LONG anchorLine, LONG col, LONG line)
{
    // The fields are set directly because SetSelectionMode would take the anchor from the caret;
    // here the two ends can stand in either order.
    b.SelectionMode = mode;
    b.ColumnBlock = block;
    b.AnchorCol = anchorCol;
    b.AnchorLine = anchorLine;
    b.CurCol = col;
    b.CurLine = line;
}

TEST(SelectionSpan, StreamAcrossLines)
{
    auto b = NewTextBuffer();
    struct Row {
        LONG line, start, count;
        Span expected;
    };
    const Row rows[] = {
        {6, 0, 80, {true, 0, 80}},  // a line strictly inside keeps any range
        {6, 30, 5, {true, 30, 5}},
        {5, 0, 80, {true, 2, 78}},  // the first line from the first position's column
        {5, 0, 2, {false, 0, 2}},
        {7, 0, 80, {true, 0, 10}},  // the last line up to the caret's column
        {7, 10, 5, {false, 10, 5}},
        {8, 0, 80, {false, 0, 80}},
        {4, 0, 80, {false, 0, 80}},
        // An empty range is tested as given: inside the selection it is selected.
        {5, 4, 0, {true, 4, 0}},
        {5, 2, 0, {false, 2, 0}},
        {7, 3, 0, {true, 3, 0}},
        {7, 10, 0, {false, 10, 0}},
    };
    // Anchor (2, 5) to caret (10, 7), then the same selection made backwards.
    for (bool backwards : {false, true}) {
        // Both directions must pass the same rows: the ends count by their position, not by which
        // of them is the anchor.
        if (backwards)
            Select(*b, 1, false, 10, 7, 2, 5);
        else
            Select(*b, 1, false, 2, 5, 10, 7);
        for (const Row& r : rows)
            EXPECT_EQ(Measure(*b, r.line, r.start, r.count), r.expected) << "line " << r.line << " backwards " << backwards;
    }
}

TEST(SelectionSpan, StreamWithinOneLine)
{
    auto b = NewTextBuffer();
    Select(*b, 2, false, 9, 3, 4, 3);
    // The selection runs from column 4 up to but not including 9, so the count is 9 - 4 = 5.
    EXPECT_EQ(Measure(*b, 3, 0, 80), (Span{true, 4, 5}));
    EXPECT_EQ(Measure(*b, 3, 6, 1), (Span{true, 6, 1}));
    EXPECT_EQ(Measure(*b, 3, 9, 4), (Span{false, 9, 4}));
    EXPECT_EQ(Measure(*b, 3, 0, 4), (Span{false, 0, 4}));
    EXPECT_EQ(Measure(*b, 3, 6, 0), (Span{true, 6, 0}));
    EXPECT_EQ(Measure(*b, 3, 4, 0), (Span{false, 4, 0}));
    EXPECT_EQ(Measure(*b, 2, 0, 80), (Span{false, 0, 80}));
}

TEST(SelectionSpan, ColumnBlockReplacesTheRange)
{
    auto b = NewTextBuffer();
    Select(*b, 1, true, 4, 3, 9, 6);
    // The block's own columns 4 to 9 come back as 4+5 even for the range 20+3, which lies wholly
    // outside it, so a caller must not expect the result to lie within the range it asked for.
    for (LONG line = 3; line <= 6; ++line)
        for (auto [start, count] : {std::pair<LONG, LONG>{0, 80}, {20, 3}, {5, 1}})
            EXPECT_EQ(Measure(*b, line, start, count), (Span{true, 4, 5})) << line;
    EXPECT_FALSE(Measure(*b, 2, 0, 80).selected);
    EXPECT_FALSE(Measure(*b, 7, 0, 80).selected);

    Select(*b, 1, true, 4, 3, 4, 6);
    EXPECT_FALSE(Measure(*b, 4, 0, 80).selected) << "a block of no width";
    Select(*b, 1, true, 4, 3, 9, 3);
    EXPECT_EQ(Measure(*b, 3, 0, 80), (Span{true, 4, 5})) << "on one line a block is a stream";
    Select(*b, 2, true, 4, 3, 9, 6);
    EXPECT_EQ(Measure(*b, 4, 0, 80), (Span{true, 0, 80})) << "only mode 1 makes blocks";
    Select(*b, 0, false, 4, 3, 9, 6);
    EXPECT_FALSE(Measure(*b, 4, 0, 80).selected);
    Select(*b, -1, false, 4, 3, 9, 6);
    EXPECT_FALSE(Measure(*b, 4, 0, 80).selected) << "a selection being fixed shows nothing";
}

TEST(SelectionSpan, SettingTheMode)
{
    auto b = NewTextBuffer();
    b->CurLine = 2;
    b->CurCol = 7;
    EXPECT_TRUE(SetSelectionMode(*b, 1));
    EXPECT_EQ(b->AnchorLine, 2);
    EXPECT_EQ(b->AnchorCol, 7);
    b->CurCol = 12;
    EXPECT_FALSE(SetSelectionMode(*b, 1));
    EXPECT_EQ(b->AnchorCol, 7) << "the same mode keeps the anchor";
    EXPECT_TRUE(SetSelectionMode(*b, -1));
    EXPECT_EQ(b->AnchorCol, 7) << "the same magnitude keeps the anchor";
    b->CurCol = 15;
    // From mode -1 the call goes to 1 whatever is passed, and the caret's column 15 is kept as the
    // painted end.
    EXPECT_FALSE(SetSelectionMode(*b, 3)) << "fixing the end ignores the argument";
    EXPECT_EQ(b->SelectionMode, 1);
    EXPECT_EQ(b->PaintedEndCol, 15);
    EXPECT_TRUE(SetSelectionMode(*b, 0));
    // Clearing the mode leaves the anchor at 7 although the caret stands at 15.
    EXPECT_EQ(b->AnchorCol, 7);
}

}  // namespace
