// Where the tool bar's items lie and how the appearance dialog edits the list: the strict and
// loose hit tests, compaction of gaps and the full list.
#include "shell/bars/ToolBarAppearanceDialog.h"
#include "shell/bars/ToolBarGeometry.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

constexpr std::int16_t Break = ToolBarRowBreak, End = ToolBarLayoutEnd;

// Builds a bar without a frame. The geometry is reset first and Rows set afterwards, so the row
// count given here is the one that stands.
ToolBarSettings Bar(std::initializer_list<std::int16_t> items, int rows)
{
    ToolBarSettings bar;
    ResetToolBarGeometry(bar);
    bar.Rows = static_cast<std::int16_t>(rows);
    std::size_t i = 0;
    for (std::int16_t item : items)
        bar.Layout[i++] = item;
    return bar;
}

using Layout = std::array<std::int16_t, ToolBarLayoutLength>;
// The unused entries are zero, which would read as button 0, so a list has to carry its own End.
Layout List(std::initializer_list<std::int16_t> items)
{
    Layout layout{};
    std::size_t i = 0;
    for (std::int16_t item : items)
        layout[i++] = item;
    return layout;
}
// Cuts the array behind End, so that expected results can be written as short lists.
std::vector<std::int16_t> Items(const Layout& layout)
{
    std::vector<std::int16_t> items;
    for (std::int16_t item : layout) {
        items.push_back(item);
        if (IsToolBarLayoutEnd(item))
            break;
    }
    return items;
}

TEST(ToolBarGeometry, HitTestsFindTheItemUnderThePoint)
{
    // Slots of row 0: button 0 [0, 27), button 1 [27, 54), gap [54, 61), button 2 [61, 88).
    const ToolBarSettings bar = Bar({0, 1, -7, 2, Break, 3, End}, 2);
    // A position is an index into the list, with gaps and row breaks counted: here the break is 4,
    // button 3 is 5 and End is 6. The second row starts at y = 27, so y = 37 lies 10 pixels down
    // in it, the same height as the cases with y = 10.
    struct Case {
        const char* name;
        int x, y;
        ToolBarHit form;
        int position;
    } cases[] = {
        {"x = 0 is no hit", 0, 10, ToolBarHit::Strict, -1},
        {"inside the first button", 1, 10, ToolBarHit::Strict, 0},
        {"the last pixel before the three right ones", 23, 10, ToolBarHit::Strict, 0},
        {"the three rightmost slot pixels", 24, 10, ToolBarHit::Strict, -1},
        {"the slot's last pixel", 26, 10, ToolBarHit::Strict, -1},
        {"the next slot", 27, 10, ToolBarHit::Strict, 1},
        {"a gap is its own position", 55, 10, ToolBarHit::Strict, 2},
        {"beyond the row: its row break", 300, 10, ToolBarHit::Strict, 4},
        {"second row", 5, 37, ToolBarHit::Strict, 5},
        {"beyond the last row's items: the end", 60, 37, ToolBarHit::Strict, 6},
        {"above the buttons' height", 5, 4, ToolBarHit::Strict, -1},
        {"below the buttons' height", 5, 25, ToolBarHit::Strict, -1},
        {"loose ignores the height", 5, 4, ToolBarHit::Loose, 0},
        {"loose takes x = 0", 0, 10, ToolBarHit::Loose, 0},
        {"loose takes the right pixels", 26, 10, ToolBarHit::Loose, 0},
        {"a row beyond the bar", 5, 2 * 27 + 10, ToolBarHit::Loose, -1},
        {"above the bar", 5, -1, ToolBarHit::Loose, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolBarHitTest(bar, c.x, c.y, c.form), c.position) << c.name;

    // Three rows are shown but the list fills just one. y = 64 falls into the third row, where
    // there is neither an item nor a break to return, so the result is -1 and not the position of
    // End.
    const ToolBarSettings missingRow = Bar({0, End}, 3);
    EXPECT_EQ(ToolBarHitTest(missingRow, 5, 2 * 27 + 10, ToolBarHit::Strict), -1) << "a row the list does not reach";
}

TEST(ToolBarGeometry, ButtonRectanglesAndAnEmptyBar)
{
    const ToolBarSettings bar = Bar({0, -7, 2, Break, 3, End}, 1);
    RECT r{};
    // The argument is a button number, not a position. Button 2 begins after one slot of 27 and a
    // gap of 7, at 34, and ends at 34 + 27 = 61.
    ASSERT_TRUE(ToolBarButtonRect(bar, 2, &r));
    EXPECT_EQ(r.left, 34);
    EXPECT_EQ(r.right, 61);
    EXPECT_EQ(r.top, 4);
    EXPECT_EQ(r.bottom, 27);
    // Button 3 stands behind the row break, and the bar shows one row.
    EXPECT_FALSE(ToolBarButtonRect(bar, 3, &r)) << "a button in a row that is not shown";
    EXPECT_FALSE(ToolBarButtonRect(bar, 5, &r)) << "a button not laid out";
    const ToolBarSettings empty = Bar({End}, 1);
    EXPECT_FALSE(ToolBarButtonRect(empty, 0, &r));
    // The hit test gives position 0, where End stands. It is a valid index, so the entry can be
    // looked up, and the button check then turns it down.
    EXPECT_FALSE(IsToolBarButton(empty.Layout[static_cast<std::size_t>(ToolBarHitTest(empty, 5, 10, ToolBarHit::Strict))]))
        << "a click on an empty bar finds no button";
}

// Neighbouring gaps are summed first, and the sum is kept only if a button follows. In the third
// case -6 and -3 stand before End, so both go.
TEST(ToolBarLayoutEditing, CompactionMergesGapsAndKeepsOnlyThoseBeforeAButton)
{
    struct Case {
        const char* name;
        Layout in;
        std::vector<std::int16_t> out;
    } cases[] = {
        {"two gaps of 6 become one of 12", List({0, -6, -6, 1, End}), {0, -12, 1, End}},
        {"a gap before a row break goes", List({0, -6, Break, 1, End}), {0, Break, 1, End}},
        {"a gap at the end goes", List({0, 1, -6, -3, End}), {0, 1, End}},
        {"a leading gap stays", List({-5, 0, End}), {-5, 0, End}},
        {"a sum never becomes a row break", List({0, -9000, -9000, 1, End}), {0, -9998, 1, End}},
    };
    // The reference is not const because compaction works on the array in place.
    for (Case& c : cases) {
        CompactToolBarLayout(c.in);
        EXPECT_EQ(Items(c.in), c.out) << c.name;
    }
}

// The arguments are the list, the source position, the target position and the item. A source of
// -1 inserts the item instead of moving one. The target counts in the list before the change: 3 is
// the place of End in the first call, so button 0 ends up just in front of it, at index 2.
TEST(ToolBarLayoutEditing, MovesAndInsertionsAndAFullList)
{
    Layout layout = List({0, 1, 2, End});
    ASSERT_TRUE(MoveToolBarItem(layout, 0, 3, 0));
    EXPECT_EQ(Items(layout), (std::vector<std::int16_t>{1, 2, 0, End})) << "to the end";
    ASSERT_TRUE(MoveToolBarItem(layout, 2, 0, 0));
    EXPECT_EQ(Items(layout), (std::vector<std::int16_t>{0, 1, 2, End})) << "to the front";
    ASSERT_TRUE(MoveToolBarItem(layout, -1, 1, -6));
    EXPECT_EQ(Items(layout), (std::vector<std::int16_t>{0, -6, 1, 2, End})) << "a gap inserted";

    // 64 icons followed by gaps of one pixel up to the last entry, which holds End, so there is no
    // free place left.
    Layout full{};
    for (std::size_t i = 0; i + 1 < full.size(); ++i)
        full[i] = static_cast<std::int16_t>(i < 64 ? i : -1);
    full.back() = End;
    // A refused insertion must leave the list exactly as it was, so a copy is kept to compare
    // with.
    const Layout before = full;
    EXPECT_FALSE(MoveToolBarItem(full, -1, 3, -6)) << "no room for another item";
    EXPECT_EQ(full, before);
    EXPECT_TRUE(MoveToolBarItem(full, 0, 5, 0)) << "a move within a full list keeps its length";
    // Removing the item at 0 shifts the others down by one, so target 5 becomes index 4.
    EXPECT_EQ(full[4], 0);
    EXPECT_EQ(full.back(), End);
}

}  // namespace
