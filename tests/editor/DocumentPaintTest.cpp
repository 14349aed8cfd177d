// Document painting, read back from the window's backing image: highlighting runs in their
// colours and font variants on the cell grid, the selection in both modes, the text modes of
// the flash and the delimiter marks, the screen conversion, the system window colour, every
// character in every kind of text mode at any scroll position, and a proportional font.
#include "core/highlight/DefaultHighlighting.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/ConversionTableSet.h"
#include "editor/DocumentWindow.h"
#include "editor/SelectionSpan.h"
#include "tests/editor/DocumentTestSupport.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/Screenshot.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Pixels are compared exactly with these two, so they stand for an unselected background and for
// ordinary ink; a system with other default window colours would fail nearly all the checks below.
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);

// Gives the ink expected for a style. The unstyled value is tested first and by equality, because
// it is a marker and not a set of flags; a style that only changes the font carries the default
// colour flag and stays black too.
COLORREF StyleColour(HighlightStyle style)
{
    if (style == NoHighlightStyle || (style & StyleDefaultColor))
        return Black;
    // The low 24 bits of a style are its colour in COLORREF layout; the mask drops the flag bits
    // above them, which would otherwise make every comparison with a pixel fail.
    return static_cast<COLORREF>(style & 0xFFFFFF);
}

// The colour most pixels of the cells have.
COLORREF Majority(const CellPixels& cells)
{
    // Works on a sorted copy, so equal colours lie next to each other and the longest run is the
    // most frequent colour.
    std::vector<COLORREF> sorted = cells.Pixels;
    std::sort(sorted.begin(), sorted.end());
    // With no pixels the result is 0, which equals Black, so an empty reading looks like an
    // inverted cell.
    COLORREF best = sorted.empty() ? 0 : sorted[0];
    std::size_t bestRun = 0;
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j < sorted.size() && sorted[j] == sorted[i])
            ++j;
        // The strict comparison keeps the first run on a tie, which is the smaller colour value:
        // two black and two white pixels give black.
        if (j - i > bestRun) {
            bestRun = j - i;
            best = sorted[i];
        }
        i = j;
    }
    return best;
}

// Tests change settings, buffer fields or stacks directly and then call Repaint, because such
// assignments alone do not bring the backing image up to date. The pixel helpers read that image,
// so anything to be compared later has to be read before the next Repaint.
class DocumentPaintTest : public DocumentFixture {
protected:
    void UseShippedHighlighting()
    {
        Settings.Preferences->Highlighting = 1;
        FillDefaultHighlighting(*Settings.HighlightingSet);
    }
    // Gives one style for each byte of a line, taken from the document's own ScanStyles. The
    // expected values therefore come from the scanner, and the tests using them check how styles
    // are painted, not which style a character deserves.
    std::vector<HighlightStyle> Styles(DocumentWindow& doc, LONG line)
    {
        // A line without text counts as empty and gives an empty vector.
        const char* text = doc.Buffer.GetLineText(line);
        LONG length = text ? static_cast<LONG>(std::strlen(text)) : 0;
        std::vector<HighlightStyle> styles(static_cast<std::size_t>(length), NoHighlightStyle);
        // Skipped for an empty line, where the vector has no element for the scanner to write to.
        if (length)
            doc.ScanStyles(text, 0, length, styles.data());
        return styles;
    }
    // Puts the anchor and the caret in place and repaints. The mode is the number of the text mode
    // that paints the selection: 1 inverts, and 7 takes whatever colours the table holds for the
    // delimiter error. The caret may lie before the anchor.
    void Select(DocumentWindow& doc, LONG mode, LONG anchorCol, LONG anchorLine, LONG col, LONG line, bool block)
    {
        TextBuffer& b = doc.Buffer;
        b.MoveTo(anchorCol, anchorLine);
        b.AnchorCol = anchorCol;
        b.AnchorLine = anchorLine;
        b.MoveTo(col, line);
        b.SelectionMode = mode;
        b.ColumnBlock = block ? 1 : 0;
        Repaint(doc);
    }
};

// The longest of the three lines has 45 characters, which matters for the empty columns checked at
// the end of the next test. The first line is also reused, with its newline, to build a long
// document for the partial paints.
const char LaTeXSample[] =
    "\\section{Results} see \\ref{tab:one} % checked\n"
    "\\begin{itemize} $x^2 + y_1$ and \\textbf{bold}\n"
    "\\item [first] #1 {\\em text} % again\n";

// Paints the sample twice on the same grid, first highlighted and then plain, and compares the two
// pictures cell by cell. The plain picture shows which pixels the normal font inks, so a different
// variant shows up as more ink or as moved ink.
TEST_F(DocumentPaintTest, HighlightedRunsHaveTheirStyleColourAndVariantInWholeCells)
{
    UseShippedHighlighting();
    DocumentWindow* doc = OpenDocument("paper.tex", LaTeXSample, 50, 4);
    const int lines = 3;
    // The highlighted rows are copied here because the Repaint below replaces the picture they
    // come from.
    std::vector<CellPixels> styled;
    for (LONG line = 0; line < lines; ++line)
        styled.push_back(ReadCells(*doc, 0, line, 50));
    // From here on the window shows plain text, yet Styles is still asked for the styles; the list
    // of wanted styles at the end relies on ScanStyles giving them with the preference off.
    Settings.Preferences->Highlighting = 0;
    Repaint(*doc);

    std::vector<HighlightStyle> seen;
    for (LONG line = 0; line < lines; ++line) {
        std::vector<HighlightStyle> styles = Styles(*doc, line);
        CellPixels plainRow = ReadCells(*doc, 0, line, 50);
        for (LONG col = 0; col < static_cast<LONG>(styles.size()); ++col) {
            HighlightStyle style = styles[static_cast<std::size_t>(col)];
            int x0 = static_cast<int>(col) * cellWidth;
            // Inside the cell (one pixel kept free at each side for slanted neighbours) every
            // ink pixel has the style's colour.
            COLORREF colour = StyleColour(style);
            for (int y = 0; y < lineHeight; ++y)
                for (int x = x0 + 1; x < x0 + cellWidth - 1; ++x) {
                    COLORREF p = styled[static_cast<std::size_t>(line)].At(x, y);
                    if (p != White) {
                        // Exact equality also rules out blended edge pixels, so smoothed glyphs
                        // would fail here. The assertion ends the test at the first wrong pixel
                        // instead of reporting each one.
                        ASSERT_EQ(p, colour) << "line " << line << " column " << col << " style " << std::hex << style;
                    }
                }
            // Collects each style once, to prove at the end that the sample really exercised the
            // interesting ones.
            if (std::find(seen.begin(), seen.end(), style) == seen.end())
                seen.push_back(style);
        }
        // The variant: bold adds ink, italic moves it, a plain style draws the same glyphs.
        for (LONG col = 0; col < static_cast<LONG>(styles.size()); ++col) {
            HighlightStyle style = styles[static_cast<std::size_t>(col)];
            int x0 = static_cast<int>(col) * cellWidth;
            int styledInk = 0, plainInk = 0;
            bool same = true;
            for (int y = 0; y < lineHeight; ++y)
                for (int x = x0; x < x0 + cellWidth; ++x) {
                    bool a = styled[static_cast<std::size_t>(line)].At(x, y) != White, b = plainRow.At(x, y) != White;
                    styledInk += a;
                    plainInk += b;
                    same = same && a == b;
                }
            if (plainInk == 0)
                continue;  // a blank
            // The condition covers both tests before the question mark: an unstyled character or
            // one with the default font flag expects variant 0, and only other styles are asked
            // for their variant bits.
            int variant = style == NoHighlightStyle || (style & StyleDefaultFont) ? 0 : VariantIndexOfStyle(style);
            if (variant == 0) {
                // Slanted neighbours may reach into the cell's edge columns.
                bool neighbourSlanted = false;
                // Looks at the cells on both sides; the bounds test drops column -1 and the column
                // after the last character.
                for (LONG n : {col - 1, col + 1})
                    if (n >= 0 && n < static_cast<LONG>(styles.size()) && styles[static_cast<std::size_t>(n)] != NoHighlightStyle
                        && (styles[static_cast<std::size_t>(n)] & StyleItalic))
                        neighbourSlanted = true;
                // A plain cell beside a slanted one is not compared at all, since foreign ink in
                // its edge columns would look like another font.
                if (!neighbourSlanted) {
                    EXPECT_TRUE(same) << "line " << line << " column " << col << " drawn in another font";
                }
            } else if (variant & VariantBold) {
                // Bold is tested before italic, so a style with both is judged by its ink alone.
                // The italic check below is kept to letters, because a slanted punctuation mark
                // can cover the same pixels as an upright one; the cast there keeps bytes above
                // 127 valid for isalpha.
                EXPECT_GT(styledInk, plainInk) << "line " << line << " column " << col << " not bold";
            } else if ((variant & VariantItalic) && std::isalpha(static_cast<unsigned char>(doc->Buffer.GetLineText(line)[col]))) {
                EXPECT_FALSE(same) << "line " << line << " column " << col << " not italic";
            }
        }
    }
    // The sample covers plain text and bold, italic and plain coloured runs.
    for (HighlightStyle wanted : {NoHighlightStyle, DefaultStyle::Command, DefaultStyle::Comment, DefaultStyle::Math,
                                  DefaultStyle::Key, DefaultStyle::Brace})
        EXPECT_NE(std::find(seen.begin(), seen.end(), wanted), seen.end()) << std::hex << wanted;
    // Nothing is drawn in the margin or after the text.
    EXPECT_EQ(CountOther(ReadPixels(doc->Handle, 0, 0, Margin - 1, lines * lineHeight), White), 0);
    // The longest line ends at column 44, so columns 48 and 49 are empty in all three rows, with
    // three columns to spare for overhanging glyphs.
    EXPECT_EQ(CountOther(ReadCells(*doc, 48, 0, 2, lines), White), 0);
}

// Which cells of rows 0..3 and columns 0..19 show inverted, one string per row.
struct SelectionCase {
    const char* Name;
    // When set, a line the selection runs on from is inverted to the right edge of the window,
    // while the last line still stops at the caret.
    bool FullWidth;
    // When set, the line end counts as one more cell: the ten characters of the first line,
    // selected from column 2, show nine inverted cells instead of eight, and the empty line shows
    // one.
    bool CaretToEoln;
    bool Block;
    // The end column is exclusive, so an end at column 3 inverts columns 0 to 2 of the last line.
    LONG AnchorCol, AnchorLine, Col, Line;
    const char* Rows[4];
};

const SelectionCase SelectionCases[] = {
    {"stream", false, false, false, 2, 0, 3, 3,
     {"..########..........", "....................", "#####...............", "###................."}},
    {"stream with caret to line end", false, true, false, 2, 0, 3, 3,
     {"..#########.........", "#...................", "######..............", "###................."}},
    {"stream full width", true, false, false, 2, 0, 3, 3,
     {"..##################", "####################", "####################", "###................."}},
    {"stream from below", false, false, false, 3, 3, 2, 0,
     {"..########..........", "....................", "#####...............", "###................."}},
    {"column block past short lines", false, false, true, 3, 0, 8, 3,
     {"...#####............", "...#####............", "...#####............", "...#####............"}},
};

// Takes the parameter from WithParamInterface and not from TestWithParam, because the fixture
// already brings the googletest base class and a second one would make it ambiguous.
class SelectionPaintTest : public DocumentPaintTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionPaintTest, InvertsExactlyTheSelectedCells)
{
    const SelectionCase& c = GetParam();
    // Both preferences are set before the document opens, and the selection is repainted after it,
    // so the picture read below is made with them.
    Settings.Preferences->FullWidthSelection = c.FullWidth;
    Settings.Preferences->CaretToEoln = c.CaretToEoln;
    DocumentWindow* doc = OpenDocument("a.txt", "alpha beta\n\ngamma\ndelta epsilon\n", 20, 5);
    Select(*doc, 1, c.AnchorCol, c.AnchorLine, c.Col, c.Line, c.Block);
    for (LONG line = 0; line < 4; ++line) {
        std::string shown;
        // Reads the row back one cell at a time. A glyph covers less than half of its cell, so the
        // majority colour is the background: black means inverted.
        for (LONG col = 0; col < 20; ++col)
            shown += Majority(ReadCells(*doc, col, line, 1)) == Black ? '#' : '.';
        EXPECT_EQ(shown, c.Rows[line]) << "line " << line;
    }
    // Inside the selection the text stays readable: its ink is the inverted text colour.
    EXPECT_GT(CountColour(ReadCells(*doc, 3, 0, 2), White), 0);
    // The buffer is untouched by painting.
    EXPECT_EQ(DocumentText(doc->Buffer), "alpha beta\n\ngamma\ndelta epsilon\n");
}

// Runs the selection test once for each entry of the table.
INSTANTIATE_TEST_SUITE_P(Cases, SelectionPaintTest, ::testing::ValuesIn(SelectionCases),
                         [](const auto& info) {
                             // Test names may hold no blanks, so "stream full width" becomes
                             // "stream_full_width". Names must also stay unique after the
                             // replacement.
                             std::string name = info.param.Name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(DocumentPaintTest, FlashAndDelimiterMarksUseTheirTextModes)
{
    // The arguments after the mode number are the invert switch, the text colour and the
    // background; DefaultColor leaves that part as it would be without the mode.
    TextModeColorTable& modes = *Settings.TextModeColorTable;
    SetTextModeColor(modes, 4, false, RGB(0, 0, 255), RGB(200, 255, 200));  // stack
    SetTextModeColor(modes, 5, false, RGB(255, 255, 255), RGB(200, 0, 0));  // being compared
    SetTextModeColor(modes, 6, true, DefaultColor, DefaultColor);           // flash
    SetTextModeColor(modes, 7, false, DefaultColor, RGB(255, 255, 0));      // delimiter error
    DocumentWindow* doc = OpenDocument("a.tex", "{ab{cd}ef}\n", 20, 3);
    // The stack and the flash are filled in by hand, so the test needs neither delimiter matching
    // nor a timer. In the text, the braces at columns 0 and 3 open the two groups and the one at
    // column 6 closes the inner group.
    DelimiterTokenStack& stack = doc->DelimiterTokens;
    // Entries in use start at index 1, so a depth of 2 means entries 1 and 2.
    stack.Depth = 2;
    stack.Entries[1].Col = 0;
    stack.Entries[1].Length = 1;
    stack.Entries[2].Col = 3;
    stack.Entries[2].Length = 1;
    // The flag moves this entry from the colours of mode 4 to those of mode 5; entry 1 has no such
    // mark and keeps mode 4.
    stack.Entries[2].Flags = DelimiterBeingCompared;
    doc->FlashPending = true;
    doc->FlashRange = FlashRange{6, 1, 0};
    Repaint(*doc);
    EXPECT_EQ(Majority(ReadCells(*doc, 0, 0, 1)), RGB(200, 255, 200));
    EXPECT_GT(CountColour(ReadCells(*doc, 0, 0, 1), RGB(0, 0, 255)), 0) << "the mode's text colour";
    EXPECT_EQ(Majority(ReadCells(*doc, 3, 0, 1)), RGB(200, 0, 0));
    EXPECT_EQ(Majority(ReadCells(*doc, 6, 0, 1)), Black);
    // The two letters between the marked braces stay plain, so a mark covers no more than its own
    // length.
    EXPECT_EQ(Majority(ReadCells(*doc, 1, 0, 2)), White);

    // With the error selection, the innermost entry is the selection's to paint.
    Select(*doc, 7, 3, 0, 4, 0, false);
    // Column 3 now shows the yellow of mode 7 instead of the red of mode 5, while the outer entry
    // keeps its own mark.
    EXPECT_EQ(Majority(ReadCells(*doc, 3, 0, 1)), RGB(255, 255, 0));
    EXPECT_EQ(Majority(ReadCells(*doc, 0, 0, 1)), RGB(200, 255, 200));
}

// Compares pictures instead of characters: "banana" drawn with a mapped to o must look exactly
// like a real "bonono" drawn without conversion, and with translation off like a plain "banana".
TEST_F(DocumentPaintTest, ScreenConversionChangesWhatIsDrawnButNotTheText)
{
    ConversionTable& screen = Settings.ConversionTableSet->Tables[ScreenTable];
    screen.CharMapOn = 1;
    screen.CharMap['a'] = 'o';
    // The table is indexed again after each change made to it here, so that painting works from
    // the current map.
    IndexConversionTable(screen);
    DocumentWindow* doc = OpenDocument("a.txt", "banana\n", 10, 2);
    CellPixels converted = ReadCells(*doc, 0, 0, 6);
    doc->NoTranslation = true;
    Repaint(*doc);
    CellPixels untranslated = ReadCells(*doc, 0, 0, 6);
    // Cleared before the second half, where the table itself is switched off and the reference
    // pictures are painted.
    doc->NoTranslation = false;
    EXPECT_EQ(DocumentText(doc->Buffer), "banana\n");

    screen.CharMapOn = 0;
    IndexConversionTable(screen);
    LoadDocument(doc->Buffer, "bonono\n");
    Repaint(*doc);
    EXPECT_EQ(converted.Pixels, ReadCells(*doc, 0, 0, 6).Pixels);
    LoadDocument(doc->Buffer, "banana\n");
    Repaint(*doc);
    EXPECT_EQ(untranslated.Pixels, ReadCells(*doc, 0, 0, 6).Pixels);
    // Without this check the two equalities above would also hold if nothing were drawn at all.
    EXPECT_NE(converted.Pixels, untranslated.Pixels);
}

// Text modes of the three kinds: inverting, filling with a brush, and colouring the text only.
struct ModeKind {
    const char* Name;
    // Assigned to the buffer's SelectionMode; 0 means no selection.
    LONG Mode;
    COLORREF Background;  // of a selected cell
    COLORREF TextInk;     // of its glyphs
};

TEST_F(DocumentPaintTest, EveryCharacterInEveryKindOfTextModeAtAnyScrollPosition)
{
    UseShippedHighlighting();
    SetTextModeColor(*Settings.TextModeColorTable, 2, false, RGB(0, 0, 160), RGB(255, 240, 160));
    // With a default background only the glyphs change colour, so the cells are expected to stay
    // white.
    SetTextModeColor(*Settings.TextModeColorTable, 3, false, RGB(200, 0, 0), DefaultColor);
    const ModeKind kinds[] = {
        {"normal", 0, White, 0},  // ink: the highlighting colours
        {"inverted", 1, Black, White},
        {"brush", 2, RGB(255, 240, 160), RGB(0, 0, 160)},
        {"text colour only", 3, White, RGB(200, 0, 0)},
    };
    // Two rounds of the 254 characters from 1 to 255 without the newline make a line of 508. Zero
    // is left out because it would end the text, and the second round puts each character at a
    // second column, on the far side of column 255 for most of them.
    std::string line;
    for (int round = 0; round < 2; ++round)
        for (int c = 1; c < 256; ++c)
            if (c != '\n')  // a line end is never part of a line
                line += static_cast<char>(c);
    const LONG length = static_cast<LONG>(line.size());
    const LONG columns = 40;
    DocumentWindow* doc = OpenDocument("chars.tex", line + "\nnext\n", columns, 3);
    for (const ModeKind& kind : kinds) {
        // The positions lie around columns 255 and 256 and near the end. The last one is 508 - 40
        // + 1 = 469, which leaves 39 characters and one empty column in view; at 470 there are 38.
        for (LONG x : std::vector<LONG>{0, 1, 200, 255, 256, 300, 470, length - columns + 1}) {
            SCOPED_TRACE(std::string(kind.Name) + " at column " + std::to_string(x));
            TextBuffer& b = doc->Buffer;
            // The selection spans the whole first line, so each visible character lies in the mode
            // under test, wherever the window is scrolled.
            b.AnchorLine = 0;
            b.AnchorCol = 0;
            b.MoveTo(length, 0);
            b.SelectionMode = kind.Mode;
            b.ColumnBlock = 0;
            doc->Scroller->ScrollTo(x, 0);
            // The cells below are addressed by document column, so a scroll position that was
            // silently limited would make them read outside the window.
            ASSERT_EQ(doc->Scroller->XPos, x);
            Repaint(*doc);
            LONG visible = std::min(columns, length - x);
            for (LONG col = x; col < x + visible; ++col) {
                CellPixels cell = ReadCells(*doc, col, 0, 1);
                COLORREF background = Majority(cell);
                ASSERT_EQ(background, kind.Mode != 0 ? kind.Background : White) << "column " << col;
                // Without a mode the ink has the highlighting's colours, which the first test
                // covers; only the background is checked here.
                if (kind.Mode == 0)
                    continue;
                // Glyph pixels inside the cell's middle have the mode's text colour: inside a
                // mode the highlighting changes fonts only.
                for (int yy = 0; yy < lineHeight; ++yy)
                    for (int xx = 1; xx < cellWidth - 1; ++xx) {
                        COLORREF p = cell.At(xx, yy);
                        if (p != background) {
                            // The cast to BYTE prints characters above 127 as positive numbers.
                            ASSERT_EQ(p, kind.TextInk) << "column " << col << " character " << int(BYTE(line[col]));
                        }
                    }
            }
            // Past the line's end nothing is drawn, and the next line stays plain.
            if (visible < columns) {
                EXPECT_EQ(CountOther(ReadCells(*doc, x + visible, 0, 1), White), 0);
            }
            EXPECT_EQ(Majority(ReadCells(*doc, x, 1, 4)), White);
        }
    }
}

// Past the first 255 columns of a line the highlighting goes on: the styles are scanned for
// every painted column, however wide the window.
TEST_F(DocumentPaintTest, StylesGoOnPastTheFirst255ColumnsOfARun)
{
    UseShippedHighlighting();
    // A single comment of 402 characters, so each visible column must have the same style.
    std::string comment = "% " + std::string(400, 'x');
    DocumentWindow* doc = OpenDocument("long.tex", comment + "\n", 160, 2);
    // With 160 columns in view, scrolling to 200 shows columns 200 to 359; the list below takes
    // both ends and the neighbours of column 255.
    doc->Scroller->ScrollTo(200, 0);
    Repaint(*doc);
    COLORREF grey = StyleColour(DefaultStyle::Comment);
    for (LONG col : std::vector<LONG>{200, 254, 255, 256, 300, 359}) {
        CellPixels cell = ReadCells(*doc, col, 0, 1);
        EXPECT_GT(CountColour(cell, grey), 0) << "column " << col;
        // Black is the ink of unstyled text, so any black pixel means the style was lost at that
        // column.
        EXPECT_EQ(CountColour(cell, Black), 0) << "column " << col;
    }
}

// A proportional font: every character sits centred in its own cell; a run of narrow
// glyphs is clipped to its cells, not to its measured width.
TEST_F(DocumentPaintTest, ProportionalGlyphsAreCentredInTheirCells)
{
    // The record is changed before the document opens, so the window is laid out with the
    // proportional font from the start.
    FontRecord& font = *Settings.EditorFont;
    std::strcpy(font.LogFont.lfFaceName, "DejaVu Sans");
    ASSERT_TRUE(CreateFontRecord(font));
    // The fixture's cell size has to follow the new font, or the pixel arithmetic below would step
    // through cells of the old width.
    cellWidth = font.Metrics.tmAveCharWidth;
    lineHeight = font.Metrics.tmHeight;
    DocumentWindow* doc = OpenDocument("a.txt", "iiiiiiiiWWWW.mm\n", 20, 2);
    CellPixels row = ReadCells(*doc, 0, 0, 15);
    for (int col = 0; col < 15; ++col) {
        int ink = 0;
        long sumX = 0;
        for (int y = 0; y < lineHeight; ++y)
            for (int x = -2; x < cellWidth + 2; ++x) {
                int px = col * cellWidth + x;
                // Only ink inside the cell enters the mean, so what a wide neighbour spills over
                // does not shift it beyond the cell's own columns.
                if (px >= 0 && px < row.Width && row.At(px, y) != White && (x >= 0 && x < cellWidth)) {
                    ++ink;
                    sumX += x;
                }
            }
        // Stops the test on an empty cell, which also keeps the division below from dividing by
        // zero.
        ASSERT_GT(ink, 0) << "column " << col << " drawn";
        double centre = static_cast<double>(sumX) / ink;
        // Cell pixels count from 0, hence the minus one: a cell 8 pixels wide has its centre at
        // 3.5 and accepts a mean from 1.9 to 5.1. A two-pixel glyph left at the cell's edge has a
        // mean of 0.5 and fails.
        EXPECT_NEAR(centre, (cellWidth - 1) / 2.0, 1.6) << "column " << col;
    }
}

TEST_F(DocumentPaintTest, ANewSystemWindowColourRepaintsOnceInThatColour)
{
    DocumentWindow* doc = OpenDocument("a.txt", "text\n", 10, 2);
    // Drops messages from opening the document, so the counts below start at zero.
    frame->Clear();
    COLORREF old = GetSysColor(COLOR_WINDOW);
    const int index = COLOR_WINDOW;
    const COLORREF cream = RGB(250, 245, 220);
    SetSysColors(1, &index, &cream);
    // The first paint after the change notices the new colour and sends the frame one repaint
    // request; the next one is read for the colour, and a third shows that no further request
    // follows.
    Repaint(*doc);
    EXPECT_EQ(frame->Received(UM_REPAINT).size(), 1u);
    Repaint(*doc);
    EXPECT_EQ(Majority(ReadCells(*doc, 0, 0, 4)), cream);
    Repaint(*doc);
    EXPECT_EQ(frame->Received(UM_REPAINT).size(), 1u) << "no repaint once the brush has the colour";
    // System colours outlive the test, so the old one is put back. The checks above are
    // expectations and not assertions, so a failure among them still reaches this line.
    SetSysColors(1, &index, &old);
}

// Painting only what scrolling uncovers, or any rectangle of the client area, gives the same
// picture as painting everything: the paint range covers cut cells and the margin column.
TEST_F(DocumentPaintTest, PartialPaintsMatchAFullRepaint)
{
    UseShippedHighlighting();
    std::string text;
    // The first 46 characters of the sample are its first line with the newline, so each round
    // adds two lines and the document has 60, more than enough to scroll in a window of 8.
    for (int i = 0; i < 30; ++i)
        text += std::string(LaTeXSample).substr(0, 46) + std::to_string(i) + " \\emph{x} $y$\n";
    DocumentWindow* doc = OpenDocument("paper.tex", text, 30, 8);
    RECT client;
    GetClientRect(doc->Handle, &client);
    // Returns a copy of the whole client area's pixels, so a picture stays valid after later
    // paints.
    auto picture = [&] { return ReadPixels(doc->Handle, 0, 0, client.right, client.bottom).Pixels; };
    struct Step {
        LONG X, Y;
    };
    // The steps cover one line, several lines, one column, both directions at once and the way
    // back to the origin.
    for (Step step : {Step{0, 1}, Step{0, 3}, Step{1, 3}, Step{2, 2}, Step{1, 0}, Step{0, 0}}) {
        doc->Scroller->ScrollTo(step.X, step.Y);
        // Lets the pending paint for the uncovered strip run without invalidating the rest; the
        // full Repaint after it supplies the picture to compare with.
        RunUntilIdle();
        auto scrolled = picture();
        Repaint(*doc);
        EXPECT_EQ(scrolled, picture()) << "scrolled to " << step.X << ", " << step.Y;
    }
    doc->Scroller->ScrollTo(1, 2);
    Repaint(*doc);
    auto whole = picture();
    // The rectangles touch the top left corner, cut through cells and lines at odd pixels, start
    // in the middle of a cell, and take the bottom right corner.
    for (RECT r : {RECT{0, 0, 2, 2}, RECT{5, 7, 17, 30}, RECT{Margin + cellWidth / 2, lineHeight / 2, 90, 61},
                   RECT{client.right - 3, client.bottom - 5, client.right, client.bottom}}) {
        // Asks for the background to be erased, so anything the partial paint leaves out stays
        // blank. Comparing the whole picture also finds changes outside the rectangle.
        InvalidateRect(doc->Handle, &r, TRUE);
        RunUntilIdle();
        EXPECT_EQ(whole, picture()) << r.left << "," << r.top << " - " << r.right << "," << r.bottom;
    }
}

// The screenshots of the notes: highlighted LaTeX with a stream selection and with a block.
TEST_F(DocumentPaintTest, Screenshots)
{
    UseShippedHighlighting();
    std::string text;
    {
        std::string path = "/usr/share/texlive/texmf-dist/tex/latex/base/sample2e.tex";
        FILE* f = std::fopen(path.c_str(), "rb");
        // The sample comes from an installed TeX Live; without it the test fails here.
        ASSERT_NE(f, nullptr);
        char buffer[512];
        int lines = 0;
        // The count is tested first, so no line is read and lost after the fortieth. A line longer
        // than 511 characters arrives in pieces, each counted as a line.
        while (lines < 40 && std::fgets(buffer, sizeof buffer, f)) {
            text += buffer;
            ++lines;
        }
        std::fclose(f);
    }
    DocumentWindow* doc = OpenDocument("sample2e.tex", text, 80, 30);
    Select(*doc, 1, 10, 5, 24, 9, false);
    EXPECT_FALSE(SaveScreenshot(doc->Handle, "document-stream-selection").empty());
    Select(*doc, 1, 4, 12, 30, 20, true);
    EXPECT_FALSE(SaveScreenshot(doc->Handle, "document-column-block").empty());
}

}  // namespace
