// The font sections of the initialization file: the shipped fonts are made with their
// variants, the status bar's layout follows its font, and an old file's printing font is
// the editor font.
#include "tests/core/SettingsTestSupport.h"

#include "core/initfile/FontSections.h"
#include "core/initfile/InitFile.h"
#include "core/settings/SettingsRecords.h"

#include <string>

namespace {
class FontSectionsTest : public SettingsTest {
protected:
    // Gives the sixteen lines of a font record in file order: extra line spacing 2, colour -1 for
    // the default, then the LOGFONT fields from the height to the face name. The weight is 400 and
    // the other fields are 0, so the cases differ just in height, pitch and family, and face.
    static std::string FontLines(const char* face, int height, int pitchAndFamily)
    {
        return Lines({"2", "-1", std::to_string(height), "0", "0", "0", "400", "0", "0", "0", "0", "0",
                      "0", "0", std::to_string(pitchAndFamily), face});
    }
};
}

TEST_F(FontSectionsTest, ShippedFontsAreMadeWithTheirVariantsAndBarLayout)
{
    std::string shipped = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";
    ASSERT_TRUE(CheckInitFileHeader(shipped, {}));
    ASSERT_TRUE(LoadInitFile(shipped));
    const FontRecord& editor = *Settings.EditorFont;
    ASSERT_NE(editor.Font, 0);
    EXPECT_STREQ(editor.LogFont.lfFaceName, "DejaVu Sans Mono");
    for (HFONT variant : editor.Variants)
        EXPECT_NE(variant, 0) << "a fixed-pitch face keeps every variant";

    const StatusBarFont& bar = *Settings.StatusBarFont;
    ASSERT_NE(bar.Font.Font, 0);
    EXPECT_STREQ(bar.Font.LogFont.lfFaceName, "DejaVu Sans");
    // The bar is as high as the characters without their internal leading, plus 9. A font with
    // tmHeight 15 and tmInternalLeading 2 gives 15 - 2 + 9 = 22.
    EXPECT_EQ(bar.BarHeight, bar.Font.Metrics.tmHeight - bar.Font.Metrics.tmInternalLeading + 9);
    // Metrics that were never filled in would give 0 - 0 + 9 = 9 and still satisfy the equation
    // above; this bound catches them.
    EXPECT_GT(bar.BarHeight, 12);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(FontSectionsTest, AFileOfFormatTwentyOrLessPrintsWithTheEditorFont)
{
    struct Case {
        int Format;
        bool PrintsWithEditorFont;
    };
    // 20 and 21 lie on the two sides of the limit, and 8 stands for a much older file.
    for (Case c : {Case{20, true}, Case{21, false}, Case{8, true}}) {
        SCOPED_TRACE(c.Format);
        // Fresh records for each format; otherwise the printing font made in the round for 20
        // would still be there in the round for 21, which expects none.
        AllocateRemainingSettingsRecords();
        // Section 24 holds the editor font and section 25 the status bar font. No printing font is
        // given, so whatever PrintFont holds afterwards comes from the rule for old formats.
        std::string path = WriteFile("old.ini", Header(c.Format) + SectionHead(24)
                                                    + FontLines("DejaVu Sans Mono", -17, 49) + SectionHead(25)
                                                    + FontLines("DejaVu Sans", -11, 34) + EndSection());
        ASSERT_TRUE(CheckInitFileHeader(path, {}));
        ASSERT_TRUE(LoadInitFile(path));
        const FontRecord& editor = *Settings.EditorFont;
        const FontRecord& print = Settings.LayoutSettings->PrintFont;
        EXPECT_EQ(editor.LogFont.lfHeight, -17);
        EXPECT_EQ(editor.ExtraLineSpacing, 2);
        EXPECT_EQ(Settings.StatusBarFont->Font.LogFont.lfHeight, -11);
        if (c.PrintsWithEditorFont) {
            EXPECT_EQ(print.LogFont.lfHeight, -17);
            EXPECT_STREQ(print.LogFont.lfFaceName, editor.LogFont.lfFaceName);
            EXPECT_NE(print.Font, 0);
            // The description is the same but the handle is not, so deleting or replacing one font
            // leaves the other usable.
            EXPECT_NE(print.Font, editor.Font) << "a font of its own, not the editor's";
        } else {
            // From format 21 on nothing is copied, and the record stays zero-filled when its
            // section is absent.
            EXPECT_EQ(print.Font, 0);
            EXPECT_EQ(print.LogFont.lfHeight, 0);
        }
    }
}
