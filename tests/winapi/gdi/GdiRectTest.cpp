/*
 * Checks the rectangle functions against worked coordinates. Intersection and union run through a
 * table of operand pairs, while the point, emptiness and move functions work in sequence on one
 * rectangle. A rectangle holds its left and top edges but not its right and bottom ones, which is
 * why touching edges do not intersect.
 */
#include "winapi/base/Rect.h"

#include <gtest/gtest.h>

namespace {
bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }
}

TEST(Rect, IntersectAndUnion)
{
    struct Case {
        const char* Name;
        RECT A, B, Intersection, Union;
        BOOL Intersects;
    } cases[] = {
        {"overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, {0, 0, 15, 15}, TRUE},
        {"touching edges do not intersect", {0, 0, 10, 10}, {10, 0, 20, 10}, {}, {0, 0, 20, 10}, FALSE},
        {"contained", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, {0, 0, 10, 10}, TRUE},
        {"an empty operand is ignored by union", {0, 0, 10, 10}, {20, 20, 20, 30}, {}, {0, 0, 10, 10}, FALSE},
        {"negative coordinates", {-5, -5, 0, 0}, {-10, -2, -3, 8}, {-5, -2, -3, 0}, {-10, -5, 0, 8}, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starts with non-zero coordinates, so in the rows that expect {} IntersectRect itself has
        // to write the zeros.
        RECT r{1, 1, 1, 1};
        EXPECT_EQ(IntersectRect(&r, &c.A, &c.B), c.Intersects);
        EXPECT_TRUE(Same(r, c.Intersection));
        RECT u;
        UnionRect(&u, &c.A, &c.B);
        EXPECT_TRUE(Same(u, c.Union));
    }
    RECT a{0, 0, 10, 10}, b{5, 5, 20, 20};
    EXPECT_TRUE(IntersectRect(&a, &a, &b)) << "the result may be an operand";
    EXPECT_TRUE(Same(a, RECT{5, 5, 10, 10}));
    EXPECT_FALSE(IntersectRect(&a, nullptr, &a));
}

TEST(Rect, PointsEmptinessAndMoves)
{
    RECT r;
    SetRect(&r, 2, 3, 6, 8);
    EXPECT_TRUE(PtInRect(&r, POINT{2, 3}));
    EXPECT_FALSE(PtInRect(&r, POINT{6, 3})) << "right is outside";
    EXPECT_FALSE(PtInRect(&r, POINT{2, 8})) << "bottom is outside";
    EXPECT_FALSE(IsRectEmpty(&r));
    RECT flat{5, 0, 5, 10}, inverted{5, 0, 4, 10};
    EXPECT_TRUE(IsRectEmpty(&flat));
    EXPECT_TRUE(IsRectEmpty(&inverted));
    EXPECT_TRUE(IsRectEmpty(nullptr));
    // Offsetting 2,3,6,8 by -2,10 gives 0,13,4,18. InflateRect then moves both sides outwards by 1
    // and 2, to -1,11,5,20, so the width grows by 2 and the height by 4.
    OffsetRect(&r, -2, 10);
    EXPECT_TRUE(Same(r, RECT{0, 13, 4, 18}));
    InflateRect(&r, 1, 2);
    EXPECT_TRUE(Same(r, RECT{-1, 11, 5, 20}));
    RECT copy;
    EXPECT_TRUE(CopyRect(&copy, &r));
    EXPECT_TRUE(EqualRect(&copy, &r));
    SetRectEmpty(&copy);
    EXPECT_TRUE(IsRectEmpty(&copy));
    EXPECT_FALSE(EqualRect(&copy, nullptr));
}
