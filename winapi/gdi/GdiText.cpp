// Text output: TextOut, ExtTextOut and DrawText. Glyphs are placed at the font's integer
// advances (or the caller's), so what is drawn is what GetTextExtent measured.
#include "winapi/gdi/GdiRaster.h"

#include "winapi/base/Rect.h"
#include "winapi/print/PrinterJob.h"

#include <QGlyphRun>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Turns text calls into runs and places their glyphs at integer advances. ExtTextOut resolves
// alignment and current position into a single TextRun; DrawText lays the text out in lines, which
// DrawTextLine cuts into runs between tabs. Both end in DrawRun, which fills the background, draws
// the glyphs and marks what it touched. Coordinates stay logical until the DC's Origin is added,
// once, shortly before drawing. Clips come from TextClip in device pixels.
struct TextRun {
    int X = 0, Y = 0;  // device pixels, top left of the cell
    const char* Text = nullptr;
    int Count = 0;
    const int* Dx = nullptr;
    int Width = 0;
};

int RunWidth(const FontObject& font, const char* text, int count, const int* dx)
{
    if (!dx)
        return font.Extent(text, count);
    // The caller's spacing replaces the font's entirely, so alignment, background and underline
    // all follow the sum of dx.
    int width = 0;
    for (int i = 0; i < count; ++i)
        width += dx[i];
    return width;
}

QGlyphRun GlyphRun(const FontObject& font, const TextRun& run)
{
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(run.Count);
    positions.reserve(run.Count);
    int x = 0;
    for (int i = 0; i < run.Count; ++i) {
        // Unsigned, because a plain char may be negative: byte 0xE9 would index the tables at -23
        // instead of 233.
        auto byte = static_cast<unsigned char>(run.Text[i]);
        glyphs.append(font.Glyphs[byte]);
        positions.append(QPointF(x, 0));
        x += run.Dx ? run.Dx[i] : font.Advances[byte];
    }
    QGlyphRun glyphRun;
    glyphRun.setRawFont(font.Raw);
    glyphRun.setGlyphIndexes(glyphs);
    glyphRun.setPositions(positions);
    return glyphRun;
}

// Draws the run within `clip` (device pixels, already within the drawable area): the
// opaque background when the mode asks for it, the glyphs, underline and strike-out.
void DrawRun(DeviceContext& dc, const FontObject& font, const TextRun& run, const RECT& clip)
{
    const TEXTMETRIC& tm = font.Metrics;
    RECT cell{run.X, run.Y, run.X + run.Width, run.Y + tm.tmHeight};
    RECT opaque;
    if (dc.State.BkMode == OPAQUE && IntersectRect(&opaque, &cell, &clip))
        RasterFill(dc, opaque, dc.State.BkColor, kTernaryCopyPattern);
    if (run.Count <= 0)
        return;

    QColor color = QColor::fromRgb(TargetRgb(dc, dc.State.TextColor));
    int baseline = run.Y + tm.tmAscent;
    const bool printer = dc.Type == DcType::Printer;
    QPainter own;
    // Opened only after RasterFill has written the background, and closed before
    // ThresholdMonochrome, since both write the image's rows directly and must not do so under an
    // active painter.
    if (!printer)
        own.begin(dc.Target);
    QPainter& painter = printer ? dc.Job->Painter : own;
    // RasterFill uses the job's painter too, so a clip left set here would cut its later fills.
    painter.save();
    painter.setClipRect(ToQRect(clip));
    painter.setPen(color);
    QGlyphRun glyphs = GlyphRun(font, run);
    painter.drawGlyphRun(QPointF(run.X, baseline), glyphs);
    if (font.SyntheticBold)
        painter.drawGlyphRun(QPointF(run.X + 1, baseline), glyphs);
    if (font.Log.lfUnderline)
        painter.fillRect(QRect(run.X, baseline + font.UnderlineOffset, run.Width, font.LineThickness), color);
    if (font.Log.lfStrikeOut)
        painter.fillRect(QRect(run.X, baseline - font.StrikeOffset, run.Width, font.LineThickness), color);
    painter.restore();
    if (printer)
        return;
    own.end();

    // Italic and bold ink may reach past the cell.
    RECT inked = cell, touched;
    InflateRect(&inked, tm.tmHeight / 2 + 1, 0);
    if (IntersectRect(&touched, &inked, &clip)) {
        ThresholdMonochrome(dc, touched);
        MarkDirty(dc, touched);
    }
}

// The clip for text of the DC: its drawable area, narrowed to `rect` (logical) if given.
bool TextClip(const DeviceContext& dc, const RECT* rect, RECT* clip)
{
    if (!DrawableArea(dc, clip))
        return false;
    if (!rect)
        return true;
    RECT device = *rect;
    OffsetRect(&device, dc.State.Origin.x, dc.State.Origin.y);
    return IntersectRect(clip, clip, &device) != FALSE;
}

// ---- DrawText ----
struct TextLine {
    std::string Text;
    int Prefix = -1;  // the character shown underlined, -1 for none
};

// Prefix is an index into the stripped text: "Save &As" becomes "Save As" with 5. A double &&
// leaves one & and no mark, a lone & at the end is dropped, and of several marks the last one
// counts.
TextLine StripPrefix(const std::string& raw, bool prefixes)
{
    TextLine line;
    if (!prefixes) {
        line.Text = raw;
        return line;
    }
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '&' && i + 1 < raw.size()) {
            ++i;
            if (raw[i] != '&')
                line.Prefix = static_cast<int>(line.Text.size());
        } else if (raw[i] == '&') {
            continue;
        }
        line.Text.push_back(raw[i]);
    }
    return line;
}

// Keeps a reference to the font, which must outlive it. TabWidth has to be at least 1, since Width
// divides by it.
struct Layout {
    const FontObject& Font;
    bool ExpandTabs;
    int TabWidth;

    // The width of text[0..count), tabs advancing to the next stop when expanded.
    int Width(const char* text, int count) const
    {
        int x = 0;
        for (int i = 0; i < count; ++i) {
            // With TabWidth 40, x 35 moves to 40 and x 40 to 80, so a tab always advances. Left
            // unexpanded, it counts as an ordinary character.
            if (text[i] == '\t' && ExpandTabs)
                x = (x / TabWidth + 1) * TabWidth;
            else
                x += Font.Advances[static_cast<unsigned char>(text[i])];
        }
        return x;
    }
    int Width(const std::string& s) const { return Width(s.data(), static_cast<int>(s.size())); }
};

// CR, LF and CR LF each end one line. What follows the last line end is added even when empty, so
// "a" with a line end gives two lines and empty text gives one.
std::vector<std::string> SplitLines(const char* text, int count, bool singleLine)
{
    std::vector<std::string> lines;
    if (singleLine) {
        lines.emplace_back(text, static_cast<std::size_t>(count));
        return lines;
    }
    std::string current;
    for (int i = 0; i < count; ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < count && text[i + 1] == '\n')
                ++i;
            lines.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(text[i]);
        }
    }
    lines.push_back(std::move(current));
    return lines;
}

// Greedy breaking at blanks; a word wider than the line stays whole on a line of its own.
void BreakWords(const std::string& line, const Layout& layout, int width, std::vector<std::string>* out)
{
    std::size_t start = 0;
    while (true) {
        // `end` runs ahead to the start of the next word and lastFit is the end of the last word
        // accepted. With one unit a character and width 6, "aaa bb cc" reaches lastFit 6, gives
        // "aaa bb", then goes on at 7 with "cc".
        std::size_t end = start, lastFit = std::string::npos;
        while (end < line.size()) {
            std::size_t next = line.find(' ', end);
            std::size_t wordEnd = next == std::string::npos ? line.size() : next;
            // The lastFit test accepts the first word at any width, so lastFit is set whenever the
            // loop breaks and the cut below has a real position.
            if (layout.Width(line.data() + start, static_cast<int>(wordEnd - start)) > width &&
                lastFit != std::string::npos)
                break;
            lastFit = wordEnd;
            end = next == std::string::npos ? line.size() : next + 1;
        }
        if (end >= line.size()) {
            out->push_back(line.substr(start));
            return;
        }
        out->push_back(line.substr(start, lastFit - start));
        // Blanks at the break go to neither line; if only blanks are left, no further line is
        // made.
        start = line.find_first_not_of(' ', lastFit);
        if (start == std::string::npos)
            return;
    }
}

// The lines to show: split at line ends (unless single-line), prefix marks taken out,
// broken at blanks to fit `width` with DT_WORDBREAK.
std::vector<TextLine> LayOutLines(const char* text, int count, UINT format, const Layout& layout, int width)
{
    bool singleLine = (format & DT_SINGLELINE) != 0;
    std::vector<TextLine> lines;
    for (const std::string& raw : SplitLines(text, count, singleLine)) {
        // Marks go before the breaking, so that their & does not count towards the width.
        TextLine stripped = StripPrefix(raw, !(format & DT_NOPREFIX));
        if (!(format & DT_WORDBREAK) || singleLine) {
            lines.push_back(stripped);
            continue;
        }
        std::vector<std::string> parts;
        BreakWords(stripped.Text, layout, width, &parts);
        for (std::string& part : parts)
            lines.push_back(TextLine{std::move(part), -1});
    }
    return lines;
}

void DrawTextLine(DeviceContext& dc, const FontObject& font, const Layout& layout, const TextLine& line, int x,
                  int y, const RECT& clip)
{
    const std::string& s = line.Text;
    std::size_t start = 0;
    int offset = 0;
    // Equality happens for an empty line or after a closing tab; the run is then empty, is not
    // drawn and the loop ends.
    while (start <= s.size()) {
        std::size_t tab = layout.ExpandTabs ? s.find('\t', start) : std::string::npos;
        std::size_t end = tab == std::string::npos ? s.size() : tab;
        TextRun run{x + offset, y, s.data() + start, static_cast<int>(end - start), nullptr, 0};
        run.Width = font.Extent(run.Text, run.Count);
        if (run.Count > 0)
            DrawRun(dc, font, run, clip);
        if (tab == std::string::npos)
            break;
        // Measured from the start of the line, tab included, so the next run begins on a tab stop:
        // with TabWidth 64 and advances of 8, the text after "ab" and a tab starts at 64.
        offset = layout.Width(s.data(), static_cast<int>(tab + 1));
        start = tab + 1;
    }
    if (line.Prefix >= 0) {
        int left = x + layout.Width(s.data(), line.Prefix);
        // StripPrefix sets Prefix only when a character follows the mark, so the index is within
        // the text.
        int width = font.Advances[static_cast<unsigned char>(s[static_cast<std::size_t>(line.Prefix)])];
        RECT mark{left, y + font.Metrics.tmAscent + font.UnderlineOffset, left + width, 0};
        mark.bottom = mark.top + font.LineThickness;
        RECT r;
        if (IntersectRect(&r, &mark, &clip))
            RasterFill(dc, r, dc.State.TextColor, kTernaryCopyPattern);
    }
}
}

BOOL ExtTextOut(HDC h, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx)
{
    DeviceContext* dc = FindDC(h);
    FontObject* font = dc ? SelectedFont(*dc) : nullptr;
    // Null text is accepted with a count of 0, which lets a program fill only the rectangle.
    if (!font || (count > 0 && !text))
        return FALSE;
    RECT clip;
    if ((options & ETO_OPAQUE) && rect && TextClip(*dc, rect, &clip))
        RasterFill(*dc, clip, dc->State.BkColor, kTernaryCopyPattern);

    int n = static_cast<int>(count);
    UINT align = dc->State.TextAlign;
    TextRun run{x, y, text, n, dx, RunWidth(*font, text, n, dx)};
    if (align & TA_UPDATECP) {
        run.X = dc->State.Position.x;
        run.Y = dc->State.Position.y;
    }
    int left = run.X;
    // TA_CENTER contains the TA_RIGHT bit, and TA_BASELINE the TA_BOTTOM bit, so the full masks
    // are compared first; a plain & would take right-aligned text for centred.
    if ((align & TA_CENTER) == TA_CENTER)
        left -= run.Width / 2;
    else if (align & TA_RIGHT)
        left -= run.Width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        run.Y -= font->Metrics.tmAscent;
    else if (align & TA_BOTTOM)
        run.Y -= font->Metrics.tmHeight;
    // The position is logical, so it moves before Origin is added, by the full width even if
    // clipping hides the text. Centred text leaves it in place.
    if (align & TA_UPDATECP) {
        if ((align & TA_CENTER) != TA_CENTER)
            dc->State.Position.x += (align & TA_RIGHT) ? -run.Width : run.Width;
    }
    run.X = left + dc->State.Origin.x;
    run.Y += dc->State.Origin.y;
    if (TextClip(*dc, (options & ETO_CLIPPED) ? rect : nullptr, &clip))
        DrawRun(*dc, *font, run, clip);
    return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count)
{
    // Cast to UINT, a negative count would become a huge length.
    if (count < 0)
        return FALSE;
    return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

int DrawText(HDC h, LPCSTR text, int count, RECT* rect, UINT format)
{
    DeviceContext* dc = FindDC(h);
    FontObject* font = dc ? SelectedFont(*dc) : nullptr;
    if (!font || !rect || !text)
        return 0;
    if (count < 0)
        count = static_cast<int>(std::strlen(text));
    int tabChars = 8;
    if (format & DT_TABSTOP) {
        tabChars = std::max(1, static_cast<int>((format >> 8) & 0xFF));
        // Other flags share them: a tab size of 4 is 0x400 and would read as DT_CALCRECT.
        format &= ~0xFF00u;  // those bits held the tab size
    }
    const TEXTMETRIC& tm = font->Metrics;
    Layout layout{*font, (format & DT_EXPANDTABS) != 0, std::max(1, tabChars * tm.tmAveCharWidth)};
    bool singleLine = (format & DT_SINGLELINE) != 0;
    std::vector<TextLine> lines = LayOutLines(text, count, format, layout, rect->right - rect->left);
    int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    int height = lineHeight * static_cast<int>(lines.size());
    if (format & DT_CALCRECT) {
        int width = 0;
        for (const TextLine& line : lines)
            width = std::max(width, layout.Width(line.Text));
        // Words were broken at the old width; only right and bottom change, and nothing is drawn.
        rect->right = rect->left + width;
        rect->bottom = rect->top + height;
        return height;
    }
    int y = rect->top;
    // In a rectangle 30 high, a line of 16 starts 7 below the top; one taller than the rectangle
    // starts above it.
    if (singleLine && (format & DT_VCENTER))
        y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (singleLine && (format & DT_BOTTOM))
        y = rect->bottom - lineHeight;
    RECT clip;
    // With nothing visible the result is still the one the loop below would reach.
    if (!TextClip(*dc, (format & DT_NOCLIP) ? nullptr : rect, &clip))
        return y - rect->top + height;
    for (const TextLine& line : lines) {
        int width = layout.Width(line.Text);
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (rect->right - rect->left - width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - width;
        DrawTextLine(*dc, *font, layout, line, x + dc->State.Origin.x, y + dc->State.Origin.y, clip);
        y += lineHeight;
    }
    // Counts from the top of the rectangle, so a vertical offset is included: 7 + 16 = 23 for a
    // centred line of 16 in a height of 30.
    return y - rect->top;
}
