// Font records: measuring, the installed face, the variants that fit the base font's cell,
// no objects left behind, and the status bar's layout values.

#include "core/settings/FontRecord.h"
#include "core/settings/StatusBarFont.h"
#include "winapi/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Compares the fonts a record makes with fonts measured directly through GDI, counts GDI objects
// around making and deleting, and checks the status bar's layout against a table of metrics.
// MakeRecord supplies only height, weight and face; CreateFontRecord then fills in the metrics and
// handles, which DeleteFontObjects has to release before a test ends.
FontRecord MakeRecord(const char* face, int height)
{
    FontRecord record;
    record.LogFont.lfHeight = static_cast<std::int16_t>(height);
    record.LogFont.lfWeight = FW_NORMAL;
    std::strncpy(record.LogFont.lfFaceName, face, LF_FACESIZE - 1);
    return record;
}

// The rounded width of one digit of a font made from the LOGFONT, measured directly.
int DigitWidth(LOGFONT log, int weight)
{
    log.lfWeight = static_cast<std::int16_t>(weight);
    HFONT font = CreateFontIndirect(&log);
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, font);
    // The string has 11 characters, a blank and ten digits, and adding 5 before dividing by 11
    // rounds to the nearest pixel: an extent of 97 gives 102 / 11 = 9.
    int width = (LOWORD(GetTextExtent(dc, " 0123456789", 11)) + 5) / 11;
    // GDI does not delete a font while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    DeleteObject(font);
    return width;
}

TEST(FontRecordTest, MonospaceFontIsMeasuredWithAllEightVariants)
{
    FontRecord record = MakeRecord("DejaVu Sans Mono", -15);
    ASSERT_TRUE(CreateFontRecord(record));
    EXPECT_NE(record.Font, 0);
    for (int i = 0; i < VariantCount; ++i)
        EXPECT_NE(record.Variants[i], 0) << "variant " << i;
    EXPECT_STREQ(record.LogFont.lfFaceName, "DejaVu Sans Mono");
    EXPECT_EQ(record.Metrics.tmAveCharWidth, DigitWidth(record.LogFont, FW_NORMAL));
    // A negative lfHeight asks for a character height without internal leading, so the whole cell
    // comes out taller than 15.
    EXPECT_GT(record.Metrics.tmHeight, 15);
    EXPECT_EQ(VariantFont(record, VariantIndexOfStyle(0x28000000)), record.Variants[5]) << "bold and underline";
    DeleteFontObjects(record);
}

TEST(FontRecordTest, VariantsWiderThanTwoPixelsAreNotMade)
{
    // A proportional face at a large size: its bold digits are several pixels wider.
    FontRecord record = MakeRecord("DejaVu Sans", -60);
    int plain = DigitWidth(record.LogFont, FW_NORMAL), bold = DigitWidth(record.LogFont, FW_BOLD);
    ASSERT_GE(bold - plain, 3) << "the fixture needs a bold face at least 3 pixels wider";
    ASSERT_TRUE(CreateFontRecord(record));
    for (int i = 0; i < VariantCount; ++i)
        EXPECT_EQ(record.Variants[i] != 0, (i & VariantBold) == 0) << "variant " << i;
    // Bold italic falls back to variant 0, not to the italic variant, although that one was made.
    EXPECT_EQ(VariantFont(record, VariantBold | VariantItalic), record.Variants[0]) << "painted plain";
    DeleteFontObjects(record);
}

TEST(FontRecordTest, RemakingAndDeletingLeaveNoObjects)
{
    GdiCounts before = GetGdiCounts();
    FontRecord record = MakeRecord("Courier New", -13);
    ASSERT_TRUE(CreateFontRecord(record));
    GdiCounts once = GetGdiCounts();
    // The nine objects are Font and its eight variants.
    EXPECT_EQ(once.Objects, before.Objects + 9);
    ASSERT_TRUE(CreateFontRecord(record));
    // Remaking has to free the first nine, or the count would rise to before + 18.
    EXPECT_EQ(GetGdiCounts().Objects, once.Objects);
    EXPECT_EQ(GetGdiCounts().DeviceContexts, before.DeviceContexts);
    EXPECT_LT(std::strlen(record.LogFont.lfFaceName), std::size_t(LF_FACESIZE)) << "the installed face, terminated";

    FontRecord copy = CopyFontValues(record);
    // The copy takes values but no handles, so it owns nothing and only the record needs deleting.
    EXPECT_EQ(copy.Font, 0);
    EXPECT_EQ(copy.Variants[0], 0);
    EXPECT_EQ(copy.Metrics.tmHeight, record.Metrics.tmHeight);
    DeleteFontObjects(record);
    EXPECT_EQ(record.Font, 0);
    EXPECT_EQ(GetGdiCounts().Objects, before.Objects);
    EXPECT_EQ(GetGdiCounts().Faults, before.Faults);
}

TEST(FontRecordTest, StatusBarLayoutFollowsTheMetrics)
{
    struct Case {
        std::int16_t Height, InternalLeading, Descent, ExternalLeading;
        std::int16_t BarHeight, TextOffset;
    };
    // In these rows the bar height equals height minus internal leading plus 9: 16 - 3 + 9 = 22
    // and 12 - 0 + 9 = 21.
    const Case cases[] = {
        {16, 3, 4, 0, 22, 0},
        {16, 3, 1, 0, 22, -1},  // a small descent lowers the text
        {16, 3, 4, 2, 22, -1},  // so does external leading
        {12, 0, 1, 1, 21, 1},
    };
    for (const Case& c : cases) {
        // The layout needs the metrics alone; no font is made, so there is nothing to delete.
        StatusBarFont bar;
        bar.Font.Metrics.tmHeight = c.Height;
        bar.Font.Metrics.tmInternalLeading = c.InternalLeading;
        bar.Font.Metrics.tmDescent = c.Descent;
        bar.Font.Metrics.tmExternalLeading = c.ExternalLeading;
        UpdateBarLayout(bar);
        EXPECT_EQ(bar.BarHeight, c.BarHeight) << c.Height << " " << c.InternalLeading;
        EXPECT_EQ(bar.TextOffset, c.TextOffset) << c.Descent << " " << c.ExternalLeading;
    }
}

} // namespace
