/*
 * Exercises the GDI font calls with GoogleTest, from face mapping and metrics to the pixels that
 * text output leaves behind. A typical case builds a request with MakeLogFont, hands it to a
 * Selected, which creates the font and puts it into the canvas's DC, then draws and compares the
 * ink on the canvas image with the metrics captured at selection. Canvases are declared before the
 * Selected objects that use them, so the fonts are taken out again while the DC still exists.
 * Objects stacked on one DC unwind in reverse order, which lets them restore one another's fonts
 * correctly.
 */
#include "tests/winapi/gdi/GdiTestCanvas.h"

#include "winapi/gdi/Font.h"
#include "winapi/base/Rect.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Builds a font request from the fields the tests vary. Callers that need underline, strike-out or
// a width set those on the returned structure before creating the font. The height keeps its sign,
// because negative and positive values ask for different things.
LOGFONT MakeLogFont(const char* face, int height, int weight = FW_NORMAL, bool italic = false,
                    BYTE pitchAndFamily = DEFAULT_PITCH, BYTE charSet = ANSI_CHARSET)
{
    LOGFONT log;
    log.lfHeight = static_cast<std::int16_t>(height);
    log.lfWeight = static_cast<std::int16_t>(weight);
    log.lfItalic = italic;
    log.lfCharSet = charSet;
    log.lfPitchAndFamily = pitchAndFamily;
    // Copies at most LF_FACESIZE - 1 characters; strncpy fills the remainder of that range with
    // NULs when the name is shorter.
    std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
    return log;
}

// A font selected into a DC for the life of the object.
class Selected {
public:
    // Relies on dc_ being declared before font_ and old_. Metrics and Face are read once here, so
    // they keep describing this font even after another one is selected into the same DC.
    Selected(HDC dc, const LOGFONT& log) : dc_(dc), font_(CreateFontIndirect(&log))
    {
        // If creation failed, old_ stays 0 and the metrics below are those of whatever font the DC
        // already held, so tests that care check the bool conversion first.
        old_ = font_ ? SelectObject(dc_, font_) : 0;
        GetTextMetrics(dc_, &Metrics);
        char face[LF_FACESIZE];
        GetTextFace(dc_, LF_FACESIZE, face);
        Face = face;
    }
    ~Selected()
    {
        // The previous font goes back before the delete, so that the font is no longer in use by
        // the DC when it is destroyed.
        if (old_)
            SelectObject(dc_, old_);
        if (font_)
            DeleteObject(font_);
    }
    explicit operator bool() const { return font_ != 0; }
    // Measures with the font currently selected in the DC, not with font_. Call it before another
    // Selected is stacked on the same DC, or the answer belongs to the newer font. The extent
    // packs the width in the low word and the height in the high word.
    int Width(const char* text) const { return LOWORD(GetTextExtent(dc_, text, static_cast<int>(std::strlen(text)))); }

    TEXTMETRIC Metrics;
    std::string Face;

private:
    HDC dc_;
    HFONT font_;
    // Stays 0 when nothing was selected, which tells the destructor to leave the DC alone.
    HGDIOBJ old_ = 0;
};

// The flag reads backwards: in TEXTMETRIC a set TMPF_FIXED_PITCH bit means variable pitch, so a
// fixed font is one where it is clear.
bool FixedPitch(const TEXTMETRIC& tm) { return (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0; }
}

// Checks the kind of font chosen rather than its exact name, since the installed families differ
// between machines. The lower-case row shows that names match regardless of case, and the unknown
// name with default pitch is expected to give a fixed, modern font.
TEST(FontMapping, WindowsFacesMapToInstalledFamiliesOfTheirKind)
{
    Canvas canvas;
    struct Case {
        const char* Face;
        BYTE PitchAndFamily;
        bool Fixed;
        BYTE Family;
    } cases[] = {
        {"Courier New", FIXED_PITCH | FF_MODERN, true, FF_MODERN},
        {"Courier", DEFAULT_PITCH, true, FF_MODERN},
        {"Fixedsys", DEFAULT_PITCH, true, FF_MODERN},
        {"Terminal", DEFAULT_PITCH, true, FF_MODERN},
        {"Lucida Console", DEFAULT_PITCH, true, FF_MODERN},
        {"Consolas", DEFAULT_PITCH, true, FF_MODERN},
        {"Arial", DEFAULT_PITCH, false, FF_SWISS},
        {"MS Sans Serif", DEFAULT_PITCH, false, FF_SWISS},
        {"System", DEFAULT_PITCH, false, FF_SWISS},
        {"Times New Roman", DEFAULT_PITCH, false, FF_ROMAN},
        {"times new roman", DEFAULT_PITCH, false, FF_ROMAN},
        {"No Such Face", DEFAULT_PITCH, true, FF_MODERN},
        {"", VARIABLE_PITCH | FF_ROMAN, false, FF_ROMAN},
        {"", VARIABLE_PITCH | FF_SWISS, false, FF_SWISS},
        {"No Such Face", FIXED_PITCH, true, FF_MODERN},
    };
    for (const Case& c : cases) {
        Selected font(canvas.Dc, MakeLogFont(c.Face, -13, FW_NORMAL, false, c.PitchAndFamily));
        ASSERT_TRUE(font) << c.Face;
        // Printed so that a log shows which installed family stood in for the requested face.
        std::printf("  face \"%s\" -> %s\n", c.Face, font.Face.c_str());
        EXPECT_FALSE(font.Face.empty());
        EXPECT_EQ(FixedPitch(font.Metrics), c.Fixed) << c.Face;
        // The high four bits hold the family and the low bits the pitch flags, so the mask keeps
        // the two checks apart.
        EXPECT_EQ(font.Metrics.tmPitchAndFamily & 0xF0, c.Family) << c.Face;
        if (c.Fixed) {
            // Compares measured widths as well, so a font that merely reports fixed pitch but has
            // narrower i than W still fails.
            EXPECT_EQ(font.Width("iiii"), font.Width("WWWW")) << c.Face;
        }
    }
}

TEST(FontMetrics, HeightsFollowTheWin16Conventions)
{
    Canvas canvas;
    for (const char* face : {"Courier New", "Arial", "Times New Roman"}) {
        SCOPED_TRACE(face);
        // A negative height excludes the internal leading: with -13, a font with 2 pixels of
        // leading must report a tmHeight of 15.
        Selected character(canvas.Dc, MakeLogFont(face, -13));
        const TEXTMETRIC& tm = character.Metrics;
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 13) << "negative: the character height";
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_GE(tm.tmInternalLeading, 0);
        EXPECT_GE(tm.tmExternalLeading, 0);
        EXPECT_GT(tm.tmAveCharWidth, 0);
        EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
        EXPECT_EQ(tm.tmWeight, FW_NORMAL);
        EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
        EXPECT_EQ(tm.tmDigitizedAspectY, 96);

        // A positive height is the whole cell, leading included. The result may fall up to 2
        // pixels short of 20 but must not exceed it. This font now sits on top of the first one in
        // the DC, so the extents below are measured with it.
        Selected cell(canvas.Dc, MakeLogFont(face, 20));
        EXPECT_LE(cell.Metrics.tmHeight, 20) << "positive: the cell height";
        EXPECT_GE(cell.Metrics.tmHeight, 18);

        DWORD extent = GetTextExtent(canvas.Dc, "Hello", 5);
        SIZE size;
        ASSERT_TRUE(GetTextExtentPoint(canvas.Dc, "Hello", 5, &size));
        EXPECT_EQ(LOWORD(extent), size.cx);
        EXPECT_EQ(HIWORD(extent), cell.Metrics.tmHeight);
        // The range includes both ends, so H, I, J, K and L fill exactly five entries.
        int widths[5];
        ASSERT_TRUE(GetCharWidth(canvas.Dc, 'H', 'L', widths));
        // The mask looks at the width word alone; the height reported for an empty string is left
        // open.
        EXPECT_EQ(GetTextExtent(canvas.Dc, "", 0) & 0xFFFF, 0u);
    }
    Selected bold(canvas.Dc, MakeLogFont("Courier New", -13, FW_BOLD, true));
    EXPECT_EQ(bold.Metrics.tmWeight, FW_BOLD);
    EXPECT_NE(bold.Metrics.tmItalic, 0);
    LOGFONT back;
    // GetObject returns the number of bytes it stored, so equality with the structure size means
    // the whole LOGFONT was filled.
    EXPECT_EQ(GetObject(GetStockObject(SYSTEM_FONT), sizeof back, &back), static_cast<int>(sizeof back));
    EXPECT_EQ(back.lfWeight, FW_BOLD);
}

TEST(FontMetrics, ExtentsAddUpPerCp1252Byte)
{
    Canvas canvas;
    Selected mono(canvas.Dc, MakeLogFont("Courier New", -13));
    int cell = mono.Metrics.tmAveCharWidth;
    // Ten bytes, so the expected extent is ten cells. Decoding them as anything but single-byte
    // text would change the count.
    const char text[] = "caf\xE9 \x80 \x93x\x94";  // é, the euro sign, curly quotes
    int n = static_cast<int>(std::strlen(text));
    EXPECT_EQ(mono.Width(text), n * cell) << "every byte is one cell";
    // Must come after the last use of mono.Width, because from here on the DC measures with this
    // font.
    Selected sans(canvas.Dc, MakeLogFont("Arial", -13));
    EXPECT_EQ(sans.Width("iW"), sans.Width("i") + sans.Width("W")) << "no kerning: pieces add up";
    EXPECT_LT(sans.Width("iiii"), sans.Width("WWWW"));
}

// Draws a string once as a run and once character by character at multiples of the cell width, on
// two separate canvases, and demands identical images. This catches advances that drift from the
// cell width, which extents alone might hide.
TEST(FontDrawing, FixedPitchGlyphsStayInTheirCells)
{
    for (const char* face : {"Courier New", "Fixedsys", "Terminal", "Lucida Console", "Consolas"}) {
        SCOPED_TRACE(face);
        for (const char* text : {"iiii", "WWWW", "i.W_"}) {
            Canvas run(120, 30), cells(120, 30);
            Selected a(run.Dc, MakeLogFont(face, -13));
            Selected b(cells.Dc, MakeLogFont(face, -13));
            // With a cell of 8 pixels the four glyphs start at x = 10, 18, 26 and 34.
            int cell = a.Metrics.tmAveCharWidth;
            TextOut(run.Dc, 10, 5, text, 4);
            for (int k = 0; k < 4; ++k)
                TextOut(cells.Dc, 10 + k * cell, 5, text + k, 1);
            EXPECT_EQ(run.Image, cells.Image) << text << ": glyph k is drawn in cell k";
            QRect ink = run.Ink();
            ASSERT_FALSE(ink.isEmpty());
            // Nothing may spill left of the start, past the fourth cell or outside the line
            // height.
            EXPECT_TRUE(QRect(10, 5, 4 * cell, a.Metrics.tmHeight).contains(ink)) << text;
        }
        Canvas single(40, 30);
        Selected font(single.Dc, MakeLogFont(face, -13));
        TextOut(single.Dc, 10, 5, "W", 1);
        EXPECT_TRUE(QRect(10, 5, font.Metrics.tmAveCharWidth, font.Metrics.tmHeight).contains(single.Ink()))
            << "a wide glyph fits its cell";
    }
}

TEST(FontDrawing, InkLiesWithinTheMetrics)
{
    Canvas canvas(300, 60);
    for (const char* face : {"Courier New", "Arial", "Times New Roman"}) {
        SCOPED_TRACE(face);
        // The canvas is shared by the three faces, so the previous face's ink has to be wiped
        // before measuring.
        canvas.Image.fill(Qt::white);
        Selected font(canvas.Dc, MakeLogFont(face, -16));
        const TEXTMETRIC& tm = font.Metrics;
        // Mixes letters with descenders, tall strokes and an accented capital to push the ink
        // towards both the top and the bottom of the cell.
        const char text[] = "Wgjpqy|(\xC4)";
        int n = static_cast<int>(std::strlen(text));
        TextOut(canvas.Dc, 5, 10, text, n);
        QRect ink = canvas.Ink();
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.top(), 10);
        // QRect::bottom() is the last row inside the rectangle, hence the strict comparison: with
        // a tmHeight of 18 the lowest row allowed is 27.
        EXPECT_LT(ink.bottom(), 10 + tm.tmHeight) << "within tmHeight";
        EXPECT_GT(ink.bottom(), 10 + tm.tmAscent) << "descenders go below the baseline";
        EXPECT_LE(ink.bottom(), 10 + tm.tmAscent + tm.tmDescent);
        // The last pixel inside the measured width is 5 + width - 1, so this bound lets a slanting
        // or overhanging glyph pass it by 2 pixels.
        EXPECT_LE(ink.right(), 5 + font.Width(text) + 1);
    }
}

// The variant rule fonts are built with: a bold, italic or underlined variant whose average
// width (of " 0123456789") or height moves by more than 2 pixels is not used.
TEST(FontDrawing, VariantsOfMonospaceFacesKeepTheCell)
{
    Canvas canvas;
    const char digits[] = " 0123456789";
    // Bit 4 of index asks for bold and bit 2 for italic, so index 6 is bold italic. The font lives
    // for one call, which leaves the DC as it was for the next measurement.
    auto measure = [&](const char* face, int index, int* width, int* height) {
        Selected font(canvas.Dc, MakeLogFont(face, -13, (index & 4) ? FW_BOLD : FW_NORMAL, (index & 2) != 0));
        // Eleven characters are measured; adding 5 before dividing by 11 rounds to the nearest
        // pixel, so 93 gives 8 and 94 gives 9.
        DWORD extent = GetTextExtent(canvas.Dc, digits, 11);
        *width = (LOWORD(extent) + 5) / 11;
        *height = std::max<int>(HIWORD(extent), font.Metrics.tmHeight);
    };
    const char* faces[] = {"Courier New", "Courier", "Fixedsys", "Terminal", "Lucida Console", "Consolas",
                           "Arial", "Times New Roman"};
    for (const char* face : faces) {
        // Index 0, neither bold nor italic, is the reference for the seven variants that follow.
        int baseWidth, baseHeight;
        measure(face, 0, &baseWidth, &baseHeight);
        bool all = true;
        for (int index = 1; index < 8; ++index) {
            int width, height;
            measure(face, index, &width, &height);
            bool fits = std::abs(width - baseWidth) <= 2 && std::abs(height - baseHeight) <= 2;
            all = all && fits;
            // Arial and Times New Roman may exceed the 2 pixels, since their widths legitimately
            // change with weight; for them the outcome is printed, not asserted.
            bool monospace = std::string(face) != "Arial" && std::string(face) != "Times New Roman";
            if (monospace) {
                EXPECT_TRUE(fits) << face << " variant " << index << ": " << width << "x" << height << " against "
                                  << baseWidth << "x" << baseHeight;
            }
        }
        std::printf("  variants of \"%s\": %s\n", face, all ? "all within 2 px" : "some dropped");
    }
}

TEST(FontDrawing, ColoursModesAndClipping)
{
    // Starts from black so that white text shows up; the ink searches in this test therefore pass
    // black as the colour to compare against.
    Canvas canvas(120, 40, 0xFF000000);
    Selected font(canvas.Dc, MakeLogFont("Courier New", -13));
    SetTextColor(canvas.Dc, 0xFFFFFFFF);
    SetBkMode(canvas.Dc, TRANSPARENT);
    TextOut(canvas.Dc, 2, 2, "H", 1);
    QRect ink = canvas.Ink(QRect(0, 0, 20, 20), RGB(0, 0, 0));
    ASSERT_FALSE(ink.isEmpty());
    // One fully white pixel in the middle row of the H is enough, so blended edge pixels do not
    // upset the check.
    bool white = false;
    for (int x = ink.left(); x <= ink.right(); ++x)
        white = white || canvas.At(x, ink.center().y()) == kWhite;
    EXPECT_TRUE(white) << "0xFFFFFFFF paints white";
    EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 0)) << "transparent: the background stays";

    SetBkMode(canvas.Dc, OPAQUE);
    SetBkColor(canvas.Dc, RGB(255, 255, 0));
    SetTextColor(canvas.Dc, RGB(0, 0, 255));
    // The probes below take the first pixel of the cell, its last column and row, and the first
    // column beyond it. With a cell of 8 pixels the fill covers x = 30 to 37 and x = 38 must still
    // be black.
    TextOut(canvas.Dc, 30, 2, "H", 1);
    EXPECT_EQ(canvas.At(30, 2), RGB(255, 255, 0)) << "opaque: the cell gets the background colour";
    EXPECT_EQ(canvas.At(30 + font.Metrics.tmAveCharWidth - 1, 2 + font.Metrics.tmHeight - 1), RGB(255, 255, 0));
    EXPECT_EQ(canvas.At(30 + font.Metrics.tmAveCharWidth, 2), RGB(0, 0, 0));

    // The right edge is exclusive, so columns 60 to 63 may be painted. The ink check covers column
    // 64 to the canvas edge, where the three W's would land if clipping failed.
    RECT clip{60, 2, 64, 30};
    ExtTextOut(canvas.Dc, 60, 2, ETO_CLIPPED | ETO_OPAQUE, &clip, "WWW", 3, nullptr);
    EXPECT_EQ(canvas.At(61, 25), RGB(255, 255, 0)) << "ETO_OPAQUE fills the whole rectangle";
    EXPECT_TRUE(canvas.Ink(QRect(64, 0, 56, 40), RGB(0, 0, 0)).isEmpty()) << "ETO_CLIPPED cuts the text";
}

// Draws the same byte with the same face under two character sets; the difference in ink height
// shows which code page was used to decode it.
TEST(FontDrawing, OemFontsDecodeCodePage437)
{
    Canvas canvas(60, 30);
    LOGFONT oem = MakeLogFont("Terminal", -16, FW_NORMAL, false, FIXED_PITCH, OEM_CHARSET);
    Selected terminal(canvas.Dc, oem);
    EXPECT_EQ(terminal.Metrics.tmCharSet, OEM_CHARSET);
    TextOut(canvas.Dc, 5, 5, "\xB3", 1);  // a vertical box line in cp437, a small superscript 3 in cp1252
    int oemHeight = canvas.Ink().height();
    // Clears the first glyph, since the second is drawn at the same spot and would otherwise be
    // measured together with it.
    canvas.Image.fill(Qt::white);
    Selected ansi(canvas.Dc, MakeLogFont("Terminal", -16));
    TextOut(canvas.Dc, 5, 5, "\xB3", 1);
    int ansiHeight = canvas.Ink().height();
    // terminal.Metrics is still valid here although another font is now selected, because it was
    // copied when terminal was built.
    EXPECT_GE(oemHeight, terminal.Metrics.tmHeight - 1) << "the box line spans the cell";
    EXPECT_LT(ansiHeight, oemHeight / 2);
    HDC screen = GetDC(0);
    SelectObject(screen, GetStockObject(OEM_FIXED_FONT));
    TEXTMETRIC tm;
    GetTextMetrics(screen, &tm);
    EXPECT_EQ(tm.tmCharSet, OEM_CHARSET);
    ReleaseDC(0, screen);
}

TEST(FontDrawing, UnderlineAndStrikeOutRunUnderTheWholeText)
{
    Canvas canvas(100, 30);
    LOGFONT log = MakeLogFont("Courier New", -13);
    log.lfUnderline = 1;
    Selected font(canvas.Dc, log);
    TextOut(canvas.Dc, 10, 5, "a b", 3);
    const TEXTMETRIC& tm = font.Metrics;
    // Looks below the baseline, where a and b have no strokes of their own, so the ink found there
    // is the underline. With a cell of 8 pixels it must run from x = 10 to 33 without stopping at
    // the blank.
    QRect below = canvas.Ink(QRect(10, 5 + tm.tmAscent + 1, 3 * tm.tmAveCharWidth, tm.tmDescent));
    EXPECT_EQ(below.left(), 10);
    EXPECT_EQ(below.right(), 10 + 3 * tm.tmAveCharWidth - 1) << "also under the blank";
}

TEST(FontDrawing, DrawTextAlignsAndMeasures)
{
    Canvas canvas(200, 60);
    Selected font(canvas.Dc, MakeLogFont("Courier New", -13));
    int cell = font.Metrics.tmAveCharWidth;
    // Left is the expected first ink column inside a rectangle from x = 20 to 180. With a cell of
    // 8 pixels the text is 32 wide, giving 20, 84 and 148; the tolerance of 1 absorbs the blank
    // margin inside the M.
    struct Case {
        UINT Format;
        int Left;
    } cases[] = {{DT_LEFT, 20}, {DT_CENTER, 20 + (160 - 4 * cell) / 2}, {DT_RIGHT, 180 - 4 * cell}};
    for (const Case& c : cases) {
        canvas.Image.fill(Qt::white);
        RECT r{20, 10, 180, 50};
        int height = DrawText(canvas.Dc, "MMMM", -1, &r, c.Format | DT_SINGLELINE | DT_VCENTER);
        QRect ink = canvas.Ink();
        EXPECT_NEAR(ink.left(), c.Left, 1) << c.Format;
        EXPECT_NEAR(ink.center().y(), 30, font.Metrics.tmHeight / 2) << "vertically centred";
        EXPECT_GT(height, 0);
    }
    RECT measure{0, 0, 0, 0};
    // DT_CALCRECT writes the needed size into the rectangle. The CR LF pair counts as one line
    // break, so there are two lines and the longer one sets the width of 4 cells.
    int height = DrawText(canvas.Dc, "ab\r\nabcd", -1, &measure, DT_CALCRECT);
    EXPECT_EQ(height, 2 * font.Metrics.tmHeight);
    EXPECT_EQ(measure.right, 4 * cell);
    EXPECT_EQ(measure.bottom, 2 * font.Metrics.tmHeight);

    // Six cells cannot hold "one two", which needs seven, so each word gets a line of its own and
    // the height is three lines.
    RECT narrow{0, 0, 6 * cell, 100};
    EXPECT_EQ(DrawText(canvas.Dc, "one two three", -1, &narrow, DT_WORDBREAK | DT_CALCRECT), 3 * font.Metrics.tmHeight);
    RECT prefix{0, 0, 0, 0};
    // A single & marks the next letter and takes no room, while && stands for one visible &. What
    // is measured is "Open & close", 12 characters.
    DrawText(canvas.Dc, "&Open && close", -1, &prefix, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(prefix.right, 12 * cell) << "the prefix marks are not shown";
}

TEST(FontCreation, RefusalsAndLimits)
{
    EXPECT_EQ(CreateFontIndirect(nullptr), 0);
    // Taken before any font is created, so the comparison at the end shows whether a font made
    // here was left behind.
    GdiCounts before = GetGdiCounts();
    HFONT huge = CreateFont(-32000, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    ASSERT_NE(huge, 0) << "an absurd height is limited, not refused";
    HDC screen = GetDC(0);
    HGDIOBJ old = SelectObject(screen, huge);
    TEXTMETRIC tm;
    GetTextMetrics(screen, &tm);
    EXPECT_LE(tm.tmHeight - tm.tmInternalLeading, 2048);
    // The old font goes back first so that the huge one is not selected anywhere when it is
    // deleted.
    SelectObject(screen, old);
    ReleaseDC(0, screen);
    DeleteObject(huge);
    LOGFONT unterminated = MakeLogFont("", -12);
    // Fills the whole array, so reading the name must stop at LF_FACESIZE instead of searching for
    // a terminator.
    std::memset(unterminated.lfFaceName, 'x', LF_FACESIZE);  // no NUL in the face
    HFONT font = CreateFontIndirect(&unterminated);
    EXPECT_NE(font, 0);
    DeleteObject(font);
    EXPECT_EQ(GetGdiCounts().Objects, before.Objects);
}

TEST(FontDrawing, FacesWithoutABoldFaceAreEmboldenedInTheirCells)
{
    // Qt's font database needs an application object, and no canvas has been created yet at this
    // point.
    EnsureQtApplication();
    if (!QFontDatabase::hasFamily("Noto Mono"))
        GTEST_SKIP() << "needs a monospace family with one face only";
    Canvas plain(80, 30), bold(80, 30);
    Selected a(plain.Dc, MakeLogFont("Noto Mono", -13));
    Selected b(bold.Dc, MakeLogFont("Noto Mono", -13, FW_BOLD));
    // Confirms that the family was not substituted, as the comparison makes sense only for the
    // face just looked up.
    EXPECT_EQ(a.Face, "Noto Mono");
    EXPECT_EQ(a.Metrics.tmAveCharWidth, b.Metrics.tmAveCharWidth);
    EXPECT_EQ(b.Metrics.tmWeight, FW_BOLD);
    TextOut(plain.Dc, 5, 5, "lll", 3);
    TextOut(bold.Dc, 5, 5, "lll", 3);
    // Counts pixels darker than mid-grey, so faint smoothing at the edges is ignored.
    auto inkCount = [](const Canvas& c) {
        int n = 0;
        for (int y = 0; y < c.Image.height(); ++y)
            for (int x = 0; x < c.Image.width(); ++x)
                n += qGray(c.Image.pixel(x, y)) < 128;
        return n;
    };
    // Asks for over a quarter more dark pixels: if the plain text has 40, the bold one needs at
    // least 51.
    EXPECT_GT(inkCount(bold), inkCount(plain) * 5 / 4) << "drawn bolder";
}

// Renders a sample sheet for viewing by eye. Apart from saving the picture nothing is asserted, so
// changes in appearance do not fail the test.
TEST(FontDrawing, Screenshot)
{
    Canvas canvas(520, 268);
    SetBkMode(canvas.Dc, TRANSPARENT);
    struct Line {
        const char* Face;
        int Height;
        int Weight;
        bool Italic, Underline, StrikeOut;
        COLORREF Color;
        const char* Text;
    } lines[] = {
        {"Courier New", -13, FW_NORMAL, false, false, false, RGB(0, 0, 0), "Courier New -13: \\begin{document} 0123456789"},
        {"Courier New", -13, FW_BOLD, false, false, false, RGB(0, 0, 160), "Courier New bold: \\section{Caf\xE9} \x80 12,50"},
        {"Courier New", -13, FW_NORMAL, true, false, false, RGB(160, 0, 0), "Courier New italic: \\emph{\x93quoted\x94}"},
        {"Courier New", -13, FW_BOLD, true, true, false, RGB(0, 120, 0), "Courier New bold italic underlined"},
        {"Arial", -16, FW_NORMAL, false, false, false, RGB(0, 0, 0), "Arial -16: The quick brown fox jumps"},
        {"Arial", -16, FW_BOLD, false, false, true, RGB(128, 0, 128), "Arial bold struck out: WAVE iiii"},
        {"Times New Roman", -18, FW_NORMAL, false, false, false, RGB(0, 0, 0), "Times New Roman -18: Theorem 1."},
        {"Times New Roman", -18, FW_NORMAL, true, true, false, RGB(0, 0, 128), "Times italic underlined: proof"},
        {"Courier New", -10, FW_NORMAL, false, false, false, RGB(64, 64, 64), "Courier New -10: small print 0123456789"},
        {"Arial", -24, FW_BOLD, false, false, false, RGB(200, 80, 0), "Arial -24 bold"},
    };
    int y = 4;
    for (const Line& line : lines) {
        LOGFONT log = MakeLogFont(line.Face, line.Height, line.Weight, line.Italic);
        log.lfUnderline = line.Underline;
        log.lfStrikeOut = line.StrikeOut;
        Selected font(canvas.Dc, log);
        SetTextColor(canvas.Dc, line.Color);
        TextOut(canvas.Dc, 6, y, line.Text, static_cast<int>(std::strlen(line.Text)));
        // Advances by the height of the font actually selected, so lines of different sizes do not
        // overlap.
        y += font.Metrics.tmHeight + 2;
    }
    {
        Selected terminal(canvas.Dc, MakeLogFont("Terminal", -14, FW_NORMAL, false, FIXED_PITCH, OEM_CHARSET));
        SetTextColor(canvas.Dc, RGB(0, 0, 0));
        const char box[] = "\xDA\xC4\xC4\xC2\xC4\xC4\xBF OEM box \xB3 \xB0\xB1\xB2\xDB";
        TextOut(canvas.Dc, 6, y, box, static_cast<int>(std::strlen(box)));
        y += terminal.Metrics.tmHeight + 4;
    }
    {
        Selected mono(canvas.Dc, MakeLogFont("Courier New", -13));
        SetBkMode(canvas.Dc, OPAQUE);
        SetBkColor(canvas.Dc, RGB(255, 255, 0));
        SetTextColor(canvas.Dc, RGB(0, 0, 255));
        TextOut(canvas.Dc, 6, y, " opaque yellow ", 15);
        SetBkColor(canvas.Dc, RGB(0, 0, 0));
        SetTextColor(canvas.Dc, 0xFFFFFFFF);
        // The first text fills 15 cells, so starting at cell 16 leaves one cell between the two
        // backgrounds.
        TextOut(canvas.Dc, 6 + 16 * mono.Metrics.tmAveCharWidth, y, " white on black ", 16);
        HBRUSH selection = CreateSolidBrush(RGB(0, 0, 128));
        HGDIOBJ old = SelectObject(canvas.Dc, selection);
        SetBkMode(canvas.Dc, TRANSPARENT);
        SetTextColor(canvas.Dc, RGB(0, 0, 0));
        TextOut(canvas.Dc, 6 + 34 * mono.Metrics.tmAveCharWidth, y, "inverted", 8);
        // PATINVERT XORs the selected brush with what is already there, so the text must be drawn
        // first. With the navy brush, black text becomes (0, 0, 128) and a white background (255,
        // 255, 127).
        PatBlt(canvas.Dc, 6 + 34 * mono.Metrics.tmAveCharWidth, y, 8 * mono.Metrics.tmAveCharWidth,
               mono.Metrics.tmHeight, PATINVERT);
        SelectObject(canvas.Dc, old);
        DeleteObject(selection);
        y += mono.Metrics.tmHeight + 4;
        RECT r{6, y, 514, y + 20};
        HPEN shadow = CreatePen(PS_SOLID, 1, RGB(96, 96, 96));
        HGDIOBJ oldPen = SelectObject(canvas.Dc, shadow);
        FrameRect(canvas.Dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // Runs just inside the bottom and right sides of the frame. LineTo continues from the
        // current position and leaves out its end point, so the upward stroke stops one row below
        // r.top and does not overwrite the top border.
        MoveTo(canvas.Dc, r.left + 1, r.bottom - 2);
        LineTo(canvas.Dc, r.right - 2, r.bottom - 2);
        LineTo(canvas.Dc, r.right - 2, r.top);
        SelectObject(canvas.Dc, oldPen);
        DeleteObject(shadow);
        DrawText(canvas.Dc, "DrawText centred in a frame", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // Saving does not create directories, so the output directory has to exist before the test
    // runs.
    ASSERT_TRUE(canvas.Image.save(QString(TARNEL_TEST_OUTPUT) + "/gdi-text.png"));
}

// lfWidth requests an average character width. Doubling the natural one, for example from 8 to 16,
// must widen the glyphs within a pixel while height and pitch stay as they were.
TEST(FontMetrics, AWidthStretchesTheFont)
{
    Canvas canvas;
    Selected natural(canvas.Dc, MakeLogFont("Courier New", -13));
    LOGFONT wide = MakeLogFont("Courier New", -13);
    wide.lfWidth = static_cast<std::int16_t>(2 * natural.Metrics.tmAveCharWidth);
    Selected stretched(canvas.Dc, wide);
    EXPECT_NEAR(stretched.Metrics.tmAveCharWidth, 2 * natural.Metrics.tmAveCharWidth, 1);
    EXPECT_EQ(stretched.Metrics.tmHeight, natural.Metrics.tmHeight);
    EXPECT_TRUE(FixedPitch(stretched.Metrics));
}

TEST(FontDrawing, TextAlignmentAndTheCurrentPosition)
{
    Canvas canvas(200, 60);
    Selected font(canvas.Dc, MakeLogFont("Courier New", -13));
    const TEXTMETRIC& tm = font.Metrics;
    int width = font.Width("MM");
    // The point given to TextOut is now the right end of the text on its baseline. The text covers
    // columns 100 - width to 99, and row 29 is the last one above the baseline.
    SetTextAlign(canvas.Dc, TA_RIGHT | TA_BASELINE);
    TextOut(canvas.Dc, 100, 30, "MM", 2);
    QRect ink = canvas.Ink();
    EXPECT_LE(ink.right(), 99);
    EXPECT_GE(ink.left(), 100 - width);
    EXPECT_EQ(ink.bottom(), 29) << "M stands on the baseline";
    EXPECT_GE(ink.top(), 30 - tm.tmAscent);

    canvas.Image.fill(Qt::white);
    // With TA_UPDATECP, TextOut ignores its coordinates and starts at the current position, which
    // is why MoveTo comes first and zeros are passed. If "MM" is 16 pixels wide, the position goes
    // from 10 to 26 and then 42.
    SetTextAlign(canvas.Dc, TA_LEFT | TA_TOP | TA_UPDATECP);
    MoveTo(canvas.Dc, 10, 5);
    TextOut(canvas.Dc, 0, 0, "MM", 2);
    TextOut(canvas.Dc, 0, 0, "MM", 2);
    EXPECT_EQ(LOWORD(GetCurrentPosition(canvas.Dc)), 10 + 2 * width) << "each output moves the position";
    EXPECT_GE(canvas.Ink().left(), 10);
    EXPECT_LT(canvas.Ink().right(), 10 + 2 * width);
    SetTextAlign(canvas.Dc, TA_LEFT | TA_TOP);
}
