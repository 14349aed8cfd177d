// Painting a document: every character in one cell of the font's average width, the text in
// runs of equal highlighting style, then the selection, the flashed delimiter and the
// delimiter checker's marks in the colours of their text modes. The background comes from
// the class brush when the update area is erased; text is drawn transparently over it.
#include "editor/EditorDocument.h"

#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/ConversionTables.h"
#include "editor/SelectionSpan.h"
#include "winapi/base/Text.h"
#include "winapi/gdi/Font.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int NormalMode = 0;
constexpr int FlashMode = 6;
constexpr int StackMode = 4;
constexpr int ComparedMode = 5;
constexpr LONG DelimiterSelectionMode = 7;

// Null when no colour table is loaded or the mode lies outside it. PaintSelection passes on
// whatever selection mode the buffer holds, so the range is checked here; callers read null as
// default colours and inversion.
const TextModeColor* ModeEntry(int mode)
{
    const TextModeColorTable* table = Settings.TextModeColorTable.get();
    if (!table || mode < 0 || mode >= TextModeCount)
        return nullptr;
    return &table->Modes[static_cast<std::size_t>(mode)];
}

// A negative TextColor means that no colour of its own is set, and the system's window text colour
// takes its place.
COLORREF NormalTextColor()
{
    const TextModeColor* normal = ModeEntry(NormalMode);
    if (normal && normal->TextColor >= 0)
        return static_cast<COLORREF>(normal->TextColor);
    return GetSysColor(COLOR_WINDOWTEXT);
}

// Falls back in two steps: the entry's colour, then the normal text's, then the system's.
COLORREF ModeTextColor(const TextModeColor* entry)
{
    if (entry && entry->TextColor >= 0)
        return static_cast<COLORREF>(entry->TextColor);
    return NormalTextColor();
}

// With no preferences loaded every option reads as off.
bool Pref(Boolean16 Preferences::*field) { return Settings.Preferences && (*Settings.Preferences).*field; }

// The painting of one update rectangle: the range of cells, the DC's current style and
// whether a text mode's colours are in force.
class DocumentPainter {
public:
    // SetUpRange must run before PaintRows: until then the column and row counts are 0.
    DocumentPainter(EditorDocument& doc, HDC dc) : doc_(doc), b_(doc.Buffer), dc_(dc) {}

    void SetUpRange(const RECT& update);
    void PaintRows();

private:
    void PaintLine(LONG line, int y);
    void PaintSelection(LONG line, const char* text, LONG length, int y);
    void PaintModeSpan(int mode, LONG start, LONG width, const char* text, LONG length, int y);
    void PaintText(const char* text, LONG length, LONG col, LONG count, int y);
    void PaintHighlighted(const char* text, LONG length, LONG col, LONG count, int x, int y);
    void ApplyStyle(HighlightStyle style);
    void PaintPlain(const char* text, LONG length, LONG col, LONG count, int x, int y);
    void SelectFont(HFONT font);
    // Columns are absolute, so the first painted column is subtracted before scaling to pixels.
    int CellX(LONG col) const { return firstX_ + static_cast<int>(col - c0_) * cellWidth_; }

    EditorDocument& doc_;
    TextBuffer& b_;
    HDC dc_;
    int cellWidth_ = 1, lineHeight_ = 1;
    LONG c0_ = 0, columns_ = 0;  // the first painted column (absolute) and the count
    LONG firstRow_ = 0, rows_ = 0;
    int firstX_ = 0, firstY_ = 0;
    // While set, highlighting may change the font but not the text colour.
    bool inMode_ = false;
    HighlightStyle style_ = NoHighlightStyle;
    // The font this painter last selected; it holds true only as long as SelectFont makes all font
    // changes.
    HFONT font_ = 0;
    std::vector<HighlightStyle> styles_;
};

// The first column is where the update area's left edge falls; with the view scrolled right
// the column half hidden in the margin is painted too.
void DocumentPainter::SetUpRange(const RECT& update)
{
    cellWidth_ = doc_.GetAverageCharWidth();
    // At least 1, because rows are found by dividing by it.
    lineHeight_ = std::max(1, doc_.GetLineHeight());
    int margin = doc_.GetLeftMargin();
    LONG xPos = doc_.Scroller->XPos;
    // Counted from the margin in window cells, not yet scrolled. With cells of 8, a margin of 4,
    // XPos 10 and an update from 0 to 100, -4 / 8 truncates to 0; the scrolled branch below makes
    // it -1, so painting starts with column 9 at x = -4.
    LONG first = (update.left - margin) / cellWidth_;
    LONG extra = 0;
    if (xPos + first < 0) {
        // Left of the text's first column there is nothing to paint, so the range starts at column
        // 0.
        first = -xPos;
    } else if (xPos > 0 && margin >= 1 && first <= 0) {
        --first;
        extra = 1;
    }
    LONG width = update.right - update.left;
    // One cell for a remainder and one more because the left edge may fall inside a cell. In the
    // example: 12 + 1 + 1 + 1 = 15 columns.
    columns_ = width / cellWidth_ + (width % cellWidth_ != 0 ? 1 : 0) + 1 + extra;
    firstRow_ = update.top / lineHeight_;
    // The offset of the last row rather than a count, so PaintRows runs up to and including it.
    // With rows of 16 and an update from 20 to 60 this is 3 + 1 - 1 = 3: four rows starting at row
    // 1.
    rows_ = update.bottom / lineHeight_ + ((update.bottom - update.top) % lineHeight_ != 0 ? 1 : 0) - firstRow_;
    c0_ = std::max<LONG>(0, first + xPos);
    firstX_ = margin + static_cast<int>(first) * cellWidth_;
    firstY_ = static_cast<int>(firstRow_) * lineHeight_;
}

void DocumentPainter::PaintRows()
{
    LONG yPos = doc_.Scroller->YPos;
    int y = firstY_;
    for (LONG row = 0; row <= rows_; ++row, y += lineHeight_) {
        LONG line = yPos + firstRow_ + row;
        // LineCount is the index of the last line, so that line is still painted; below it the
        // erased background stays.
        if (line > b_.LineCount)
            break;
        PaintLine(line, y);
    }
}

void DocumentPainter::PaintLine(LONG line, int y)
{
    const char* text = b_.GetLineText(line);
    // A line without text still goes through the selection and the marks below.
    if (!text)
        text = "";
    // The cap leaves room for the NUL that PaintPlain puts after a run in the scratch line.
    LONG length = static_cast<LONG>(strnlen(text, LineBufferSize - 1));
    if (length > c0_) {
        LONG count = std::min(columns_, length - c0_);
        LONG start = c0_, selected = count;
        bool columnBlock = b_.SelectionMode == 1 && b_.ColumnBlock != 0;
        // The span goes in as the painted text cells and comes back as the selected part. If it
        // comes back unchanged, PaintSelection draws that text and the plain pass is left out; a
        // column block is always painted plain first.
        bool covered = GetSelectedSpan(b_, line, start, selected) && start == c0_ && selected == count;
        if (!covered || columnBlock) {
            SetTextColor(dc_, NormalTextColor());
            PaintText(text, length, c0_, count, y);
        }
    }
    // The order matters: flash and delimiter marks are painted after the selection and so act on
    // top of it.
    PaintSelection(line, text, length, y);
    if (doc_.FlashPending && doc_.FlashRange.Line == line)
        PaintModeSpan(FlashMode, doc_.FlashRange.Col, doc_.FlashRange.Width, text, length, y);
    const DelimiterTokenStack& tokens = doc_.DelimiterTokens;
    // Clamped since it bounds an index. Entries are read from 1, so entry 0 is never painted; in
    // the delimiter selection mode the top entry is left out too, and a depth of 3 marks entries 1
    // and 2.
    LONG depth = std::clamp<LONG>(tokens.Depth, 0, DelimiterStackSize);
    if (b_.SelectionMode == DelimiterSelectionMode && depth > 0)
        --depth;
    for (LONG i = 1; i <= depth; ++i) {
        const DelimiterToken& token = tokens.Entries[static_cast<std::size_t>(i)];
        if (token.Line == line)
            PaintModeSpan((token.Flags & DelimiterBeingCompared) ? ComparedMode : StackMode, token.Col, token.Length,
                          text, length, y);
    }
}

// A stream selection that goes on past this line's end shows up to the end of the text (and
// the line end's cell with "Set Caret to EOLN"), or to the window's edge with "Full Width
// Selection".
void DocumentPainter::PaintSelection(LONG line, const char* text, LONG length, int y)
{
    LONG start = c0_, count = columns_;
    if (!GetSelectedSpan(b_, line, start, count))
        return;
    bool stream = b_.SelectionMode == 1 && !b_.ColumnBlock;
    LONG lastLine = std::max(b_.CurLine, b_.AnchorLine);
    // Only lines before the selection's last are cut to their text; on the last line the span ends
    // at the caret or the anchor.
    if (stream && line < lastLine && !Pref(&Preferences::FullWidthSelection)) {
        bool toEoln = Pref(&Preferences::CaretToEoln);
        bool cut = true;
        if (line == b_.AnchorLine)
            cut = b_.AnchorCol < length || (toEoln && b_.AnchorLine < b_.CurLine);
        else if (line == b_.CurLine)
            cut = b_.CurLine < b_.AnchorLine;
        if (cut) {
            if (length > 0) {
                // For a text of 10 characters, start 4 and count 20, the count becomes 6, or 7
                // with the line end's cell. A start beyond the text can make it zero or negative,
                // which the test at the end drops.
                bool reachesEnd = start + count >= length;
                count = std::min(count, length - start) + (toEoln && reachesEnd ? 1 : 0);
            } else {
                // An empty line shows at most its line end, at column 0; PaintModeSpan drops that
                // cell when the view is scrolled past it.
                start = 0;
                count = toEoln ? 1 : 0;
            }
        }
    }
    // The mode doubles as the index of its colours, and a negative mode shares those of its
    // positive counterpart.
    if (count > 0)
        PaintModeSpan(static_cast<int>(std::labs(b_.SelectionMode)), start, count, text, length, y);
}

void DocumentPainter::PaintModeSpan(int mode, LONG start, LONG width, const char* text, LONG length, int y)
{
    // Only the painted columns: a span may reach far beyond the window.
    LONG end = std::min(start + width, c0_ + columns_);
    start = std::max(start, c0_);
    if (end <= start)
        return;
    width = end - start;
    const TextModeColor* entry = ModeEntry(mode);
    bool invert = !entry || entry->Invert;
    HBRUSH brush = entry ? entry->Brush : 0;
    // Keeps the mode's colour in force while PaintText runs the highlighting; it must be cleared
    // again before the next plain text.
    inMode_ = true;
    SetTextColor(dc_, ModeTextColor(entry));
    HGDIOBJ oldBrush = brush ? SelectObject(dc_, brush) : 0;
    int x = CellX(start), w = static_cast<int>(width) * cellWidth_;
    // PATINVERT combines the pixels already there with the selected brush, so the text has to be
    // drawn first. Without a brush of its own the mode inverts with the one Paint selected; with
    // neither brush nor inversion only the text is redrawn in the mode's colour.
    if (invert || !brush) {
        if (start < length)
            PaintText(text, length, start, std::min(width, length - start), y);
        if (invert)
            PatBlt(dc_, x, y, w, lineHeight_, PATINVERT);
    } else {
        // A solid fill would cover the text, so here it comes first. Cells past the line's end get
        // the fill alone.
        PatBlt(dc_, x, y, w, lineHeight_, PATCOPY);
        if (start < length)
            PaintText(text, length, start, std::min(width, length - start), y);
    }
    // The next span without a brush inverts with whatever is selected, so Paint's brush must be
    // back.
    if (oldBrush)
        SelectObject(dc_, oldBrush);
    inMode_ = false;
}

void DocumentPainter::PaintText(const char* text, LONG length, LONG col, LONG count, int y)
{
    // The previous run may have left a font variant selected. Main font and empty style are set
    // together, so that ApplyStyle compares against what the DC really holds.
    SelectFont(Settings.EditorFont ? Settings.EditorFont->Font : 0);
    style_ = NoHighlightStyle;
    if (Pref(&Preferences::Highlighting) && Settings.HighlightingSet)
        PaintHighlighted(text, length, col, count, CellX(col), y);
    else
        PaintPlain(text, length, col, count, CellX(col), y);
}

// Styles are computed for the columns painted, however many the window shows.
void DocumentPainter::PaintHighlighted(const char* text, LONG length, LONG col, LONG count, int x, int y)
{
    // ApplyStyle does nothing for a first run without style, because style_ already says so; its
    // colour is therefore set here.
    if (!inMode_)
        SetTextColor(dc_, NormalTextColor());
    styles_.assign(static_cast<std::size_t>(count), NoHighlightStyle);
    doc_.ScanStyles(text, col, count, styles_.data());
    // Neighbouring cells of one style are drawn in one call: styles A A B give a run of two at x
    // and a run of one at x plus two cells.
    for (LONG i = 0; i < count;) {
        HighlightStyle style = styles_[static_cast<std::size_t>(i)];
        LONG j = i + 1;
        while (j < count && styles_[static_cast<std::size_t>(j)] == style)
            ++j;
        ApplyStyle(style);
        PaintPlain(text, length, col + i, j - i, x + static_cast<int>(i) * cellWidth_, y);
        i = j;
    }
}

void DocumentPainter::ApplyStyle(HighlightStyle style)
{
    // Only a change of style touches the DC, which is why PaintText must reset style_ whenever it
    // resets the font.
    if (style == style_)
        return;
    style_ = style;
    const FontRecord* record = Settings.EditorFont.get();
    HFONT main = record ? record->Font : 0;
    if (style == NoHighlightStyle) {
        SelectFont(main);
        if (!inMode_)
            SetTextColor(dc_, NormalTextColor());
        return;
    }
    // The low 24 bits of a style are its colour, unless the flag asks for the normal one.
    if (!inMode_)
        SetTextColor(dc_, (style & StyleDefaultColor) ? NormalTextColor() : static_cast<COLORREF>(style & 0xFFFFFF));
    HFONT font = main;
    if (record && !(style & StyleDefaultFont)) {
        // A variant that does not exist falls back to the main font, so the text is still drawn.
        HFONT variant = record->Variants[static_cast<std::size_t>(VariantIndexOfStyle(style))];
        if (variant)
            font = variant;
    }
    SelectFont(font);
}

void DocumentPainter::SelectFont(HFONT font)
{
    // A null font leaves the current one selected.
    if (font && font != font_) {
        SelectObject(dc_, font);
        font_ = font;
    }
}

// A run of count characters from column col of the line, at x: drawn at once when the
// font's widths fit the grid, else each character centred in its cells.
void DocumentPainter::PaintPlain(const char* text, LONG length, LONG col, LONG count, int x, int y)
{
    if (count <= 0)
        return;
    LONG end = std::min(col + count, length);
    // Whether a byte starts a double-byte character can't be told from the byte alone, so the walk
    // begins at the line's start. With characters at bytes 0-1 and 2-3 and col 3, it stops at
    // boundary 2, and x moves one cell left to match.
    if (DoubleByteCharacters()) {
        LONG boundary = 0;
        while (true) {
            LONG next = static_cast<LONG>(AnsiNext(text + boundary) - text);
            // AnsiNext does not move past the terminating NUL, so the second test ends the walk at
            // the end of the text.
            if (next > col || next <= boundary)
                break;
            boundary = next;
        }
        x -= static_cast<int>(col - boundary) * cellWidth_;
        col = boundary;
        LONG p = col;
        while (p < end) {
            LONG next = static_cast<LONG>(AnsiNext(text + p) - text);
            // The end moves out to a whole character; stepping at least one byte keeps the loop
            // from standing still.
            p = next > p ? next : p + 1;
        }
        end = std::min(p, length);
    }
    if (end <= col)
        return;
    const char* run = text + col;
    int k = static_cast<int>(end - col);
    const ConversionTableSet* tables = Settings.ConversionTableSet.get();
    // The conversion works on a copy, as the line itself must stay unchanged. The length it
    // returns replaces k, and everything below measures and draws the converted run.
    if (tables && tables->Tables[ScreenTable].Active && !doc_.NoTranslation) {
        std::memcpy(doc_.ScratchLine, run, static_cast<std::size_t>(k));
        doc_.ScratchLine[k] = '\0';
        k = ApplyConversionTable(doc_.ScratchLine, k, LineBufferSize, ScreenTable);
        run = doc_.ScratchLine;
    }
    if (k <= 0)
        return;
    SIZE size{};
    GetTextExtentPoint(dc_, run, k, &size);
    int gridWidth = k * cellWidth_;
    // Clipped to the run's cells however narrow its glyphs are measured.
    RECT clip{std::max(0, x - 1), std::max(0, y - 1), x + std::max<int>(size.cx, gridWidth) + 1,
              y + static_cast<int>(size.cy) + 1};
    int ty = y;
    // One pixel up for a font taller than the line, one pixel down for a lower one.
    if (size.cy != lineHeight_)
        ty += lineHeight_ < size.cy ? -1 : 1;
    if (size.cx == gridWidth) {
        ExtTextOut(dc_, x, ty, ETO_CLIPPED, &clip, run, static_cast<UINT>(k), nullptr);
        return;
    }
    for (int i = 0; i < k;) {
        int bytes = static_cast<int>(AnsiNext(run + i) - (run + i));
        // At least one byte, so the loop ends, and never past the run.
        bytes = std::clamp(bytes, 1, k - i);
        SIZE one{};
        GetTextExtentPoint(dc_, run + i, bytes, &one);
        // A character takes one cell per byte. In a cell of 8 a glyph 4 wide starts 2 pixels in;
        // one 12 wide starts 2 pixels before its cell.
        int cx = x + i * cellWidth_ + (bytes * cellWidth_ - static_cast<int>(one.cx)) / 2;
        ExtTextOut(dc_, cx, ty, ETO_CLIPPED, &clip, run + i, static_cast<UINT>(bytes), nullptr);
        i += bytes;
    }
}

}  // namespace

// The window brush follows the system window colour while the normal text's background is
// the default; a changed colour repaints every document (through the frame) once.
void EditorDocument::RefreshWindowBrush()
{
    TextModeColorTable* table = Settings.TextModeColorTable.get();
    if (!table)
        return;
    TextModeColor& normal = table->Modes[NormalMode];
    // A background chosen by the user is not tied to the system colour.
    if (normal.Brush && normal.Background != DefaultColor)
        return;
    auto system = static_cast<std::int32_t>(GetSysColor(COLOR_WINDOW));
    if (normal.Brush && system == LastSystemWindowColor)
        return;
    LastSystemWindowColor = system;
    // The table is reached through Settings, not owned by this document, so its brush may already
    // have the new colour.
    if (normal.Brush && system == table->NormalBackground)
        return;
    // Taken before NormalBackground is overwritten, since it decides below whether a repaint is
    // posted.
    bool changed = system != table->NormalBackground;
    table->NormalBackground = system;
    if (normal.Brush)
        DeleteObject(normal.Brush);
    normal.Brush = CreateSolidBrush(static_cast<COLORREF>(system));
    // This sets the brush for the whole window class, not just this window.
    if (normal.Brush)
        SetClassWord(Handle, GCW_HBRBACKGROUND, normal.Brush);
    // A brush that cannot be made is tried again at the next paint, without a repaint storm.
    if (changed && FrameHandle)
        PostMessage(FrameHandle, UM_REPAINT, 0, 0);
}

void EditorDocument::Paint(HDC dc, const PAINTSTRUCT& paint)
{
    // Nothing is drawn for a document that is closing or not live; WMPaint still ends the paint.
    if (Buffer.Closing || !Live())
        return;
    COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ oldFont = Settings.EditorFont && Settings.EditorFont->Font ? SelectObject(dc, Settings.EditorFont->Font) : 0;
    int oldMode = SetBkMode(dc, TRANSPARENT);
    // Must come before the normal brush is selected, since it may delete that brush and make
    // another.
    RefreshWindowBrush();
    const TextModeColor* normal = ModeEntry(NormalMode);
    // Some brush is always selected here, as PaintModeSpan may invert with it.
    HGDIOBJ oldBrush = normal && normal->Brush ? SelectObject(dc, normal->Brush) : SelectObject(dc, GetStockObject(WHITE_BRUSH));
    // The painter works in client coordinates from the window's corner.
    DWORD oldOrigin = SetViewportOrg(dc, 0, 0);
    DocumentPainter painter(*this, dc);
    painter.SetUpRange(paint.rcPaint);
    painter.PaintRows();
    SetTextColor(dc, oldColor);
    if (oldFont)
        SelectObject(dc, oldFont);
    SetBkMode(dc, oldMode);
    if (oldBrush)
        SelectObject(dc, oldBrush);
    // Each half is a signed 16-bit value: an origin of -5 comes back as 0xFFFB and must be widened
    // as -5, not 65531.
    SetViewportOrg(dc, static_cast<std::int16_t>(LOWORD(oldOrigin)), static_cast<std::int16_t>(HIWORD(oldOrigin)));
    // The message is posted, so its invalidation comes after this paint has ended. The flag is
    // cleared here, so the repaint that follows does not ask for yet another.
    if (PaintAfterFocus) {
        if (!FirstPaint)
            PostMessage(Handle, UM_AFTER_PAINT, 0, 0);
        PaintAfterFocus = false;
    }
    FirstPaint = false;
}

void EditorDocument::WMPaint(Message&)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(Handle, &paint);
    if (dc)
        Paint(dc, paint);
    // Called on every path: without the BeginPaint and EndPaint pair the update area would stay
    // invalid and WM_PAINT would keep coming.
    EndPaint(Handle, &paint);
}

void EditorDocument::UMAfterPaint(Message&)
{
    // The document may have begun to close between posting and arrival, so its state is tested
    // again. The range is empty and stands at the caret.
    if (Live() && !Buffer.Closing)
        InvalidateRange(true, Buffer.CurCol, Buffer.CurLine, Buffer.CurCol, Buffer.CurLine);
}
