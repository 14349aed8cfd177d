/*
 * Paints short sample texts inside a framed box, in the colours and fonts of the settings. Setting
 * a style, font or background stores what to draw and invalidates the control; the next WM_PAINT
 * fills the box, outlines it if the control has no border, and draws the text. The text's height
 * is compared with the control's first, and a font too tall for it gives way to the control's
 * default drawing font. Brushes are made and deleted here, while fonts stay with their records.
 */
#include "dialogs/controls/SampleControls.h"

#include "core/settings/SettingsRecords.h"
#include "core/text/TextFitting.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/Paint.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"

namespace {
constexpr std::size_t StyleTextLength = 46;
constexpr std::size_t FaceTextLength = 286;
// This flag and the next lie above the 24 colour bits, so a style can carry a colour and both
// flags in one number.
constexpr std::int32_t DefaultColorFlag = 0x02000000;
constexpr std::int32_t DefaultFontFlag = 0x04000000;

COLORREF ColorOrSystem(std::int32_t color, int systemIndex)
{
    // Negative means no colour of its own; 0 is a real colour, black.
    return color < 0 ? GetSysColor(systemIndex) : static_cast<COLORREF>(color) & 0xFFFFFF;
}

const FontRecord* TextFont() { return Settings.EditorFont.get(); }

// A control without a border of its own has its client area at its window's origin.
bool HasOwnBorder(HWND hwnd)
{
    RECT window;
    GetWindowRect(hwnd, &window);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    return origin.x != window.left || origin.y != window.top;
}

int WindowHeight(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    return r.bottom - r.top;
}

RECT ClientFrame(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    // The frame names the last pixels inside the client area, not the edges past them: a client
    // 100 wide gives right = 99, where a pen line is still visible.
    return RECT{r.left, r.top, r.right - 1, r.bottom - 1};
}

void Outline(HDC dc, const RECT& r)
{
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveTo(dc, r.left, r.top);
    LineTo(dc, r.right, r.top);
    LineTo(dc, r.right, r.bottom);
    LineTo(dc, r.left, r.bottom);
    LineTo(dc, r.left, r.top);
    SelectObject(dc, old);
}

// The text at x = 4, cut to what fits left of the frame's right edge less five pixels.
void DrawSampleText(HDC dc, const std::string& text, COLORREF color, HFONT font, bool useFont, int y, int width)
{
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    // A zero result means that no font was selected, so there is nothing to put back below.
    HGDIOBJ old = useFont && font ? SelectObject(dc, font) : 0;
    int n = FitTextToWidth(dc, text.c_str(), width - 5);
    if (n > 0)
        TextOut(dc, 4, y, text.c_str(), n);
    if (old)
        SelectObject(dc, old);
}

// FillRect leaves out the right and bottom edges, so the inclusive frame grows by one: right = 99
// becomes 100 and column 99 is filled.
RECT Inclusive(const RECT& r) { return RECT{r.left, r.top, r.right + 1, r.bottom + 1}; }
}  // namespace

COLORREF DefaultSampleTextColor()
{
    std::int32_t color = Settings.TextModeColorTable ? Settings.TextModeColorTable->Modes[0].TextColor : -1;
    return ColorOrSystem(color, COLOR_WINDOWTEXT);
}

// ---- StyleSample ---------------------------------------------------------------------------

StyleSample::StyleSample(Window* parent, HFONT font, int id, std::int32_t textColor, std::int32_t background)
    : StaticControl(parent, id, 31), TextColor(ColorOrSystem(textColor, COLOR_WINDOWTEXT)), Font(font)
{
    // The background is fixed here for the life of the object; SetStyle changes the text, its
    // colour and font only.
    background_ = CreateSolidBrush(ColorOrSystem(background, COLOR_WINDOW));
}

StyleSample::~StyleSample()
{
    if (background_)
        DeleteObject(background_);
}

void StyleSample::SetupWindow()
{
    StaticControl::SetupWindow();
    const FontRecord* record = TextFont();
    int charHeight = record ? record->Metrics.tmHeight : 0;
    // Centres the text, one pixel high. A window of 24 and a character height of 16 give 3. A
    // window of 18 gives 0, so the editor font is judged too tall and the fallback below applies.
    TextOffset = std::max(0, (WindowHeight(Handle) - charHeight) / 2 - 1);
    UseFont = true;
    if (TextOffset <= 0) {
        TextOffset = 2;
        UseFont = false;
    }
}

void StyleSample::SetStyle(const char* text, std::int32_t style)
{
    Text = text ? std::string(text).substr(0, StyleTextLength) : std::string();
    const FontRecord* record = TextFont();
    HFONT base = record ? record->Font : 0;
    if (style == -1) {
        Font = base;
        TextColor = DefaultSampleTextColor();
    } else {
        // The low 24 bits are a colour only while the default-colour flag is clear.
        TextColor = (style & DefaultColorFlag) ? DefaultSampleTextColor() : static_cast<COLORREF>(style) & 0xFFFFFF;
        int variant = VariantIndexOfStyle(style);
        HFONT variantFont = record ? record->Variants[static_cast<std::size_t>(variant)] : 0;
        // The base font also serves when the record has no font for this variant.
        Font = (style & DefaultFontFlag) || !variantFont ? base : variantFont;
    }
    if (Handle)
        InvalidateRect(Handle, nullptr, TRUE);
}

void StyleSample::WMPaint(Message&)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle, &ps);
    // The frame is measured at the first paint and then kept, so a later change of the control's
    // size would not be followed.
    if (!framed_) {
        frame_ = ClientFrame(Handle);
        framed_ = true;
    }
    RECT fill = Inclusive(frame_);
    FillRect(dc, &fill, background_);
    bool bordered = HasOwnBorder(Handle);
    if (!bordered)
        Outline(dc, frame_);
    // The offset was worked out from the window's outer height, but a bordered control's client
    // area starts further in, so two pixels are taken off.
    int y = frame_.top + TextOffset - (bordered ? 2 : 0);
    DrawSampleText(dc, Text, TextColor, Font, UseFont, y, frame_.right - frame_.left + 1);
    EndPaint(Handle, &ps);
}

const HandlerTable& StyleSample::ClassHandlers()
{
    static const HandlerTable table{Window::ClassHandlers(), {On(WM_PAINT, &StyleSample::WMPaint, "the sample text")}};
    return table;
}

// ---- FontSample ----------------------------------------------------------------------------

FontSample::FontSample(Window* parent, int id) : StaticControl(parent, id, static_cast<int>(FaceTextLength) + 1)
{
    TransferEnabled = false;
    TextColor = GetSysColor(COLOR_WINDOWTEXT);
}

FontSample::~FontSample()
{
    if (background_)
        DeleteObject(background_);
}

void FontSample::SetFont(const FontRecord& record)
{
    // The height is known only once the window exists. Before that the offset is 0, which selects
    // the fallback of no font and offset 4, so a call made too early does not show the record's
    // font.
    TextOffset = Handle ? (WindowHeight(Handle) - record.Metrics.tmHeight) / 2 : 0;
    UseFont = TextOffset > 0;
    if (UseFont) {
        Font = record.Font;
    } else {
        Font = 0;
        TextOffset = 4;
    }
    Text = std::string(record.LogFont.lfFaceName).substr(0, FaceTextLength);
    TextColor = static_cast<COLORREF>(record.Color) & 0xFFFFFF;
    if (Handle)
        InvalidateRect(Handle, nullptr, TRUE);
}

void FontSample::SetBackground(std::int32_t color)
{
    if (background_)
        DeleteObject(background_);
    // Black (0) still gets a brush; only a negative colour leaves none, and the paint then shows
    // the white base.
    background_ = color >= 0 ? CreateSolidBrush(static_cast<COLORREF>(color) & 0xFFFFFF) : 0;
    if (Handle)
        InvalidateRect(Handle, nullptr, TRUE);
}

void FontSample::WMPaint(Message&)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle, &ps);
    if (!framed_) {
        frame_ = ClientFrame(Handle);
        framed_ = true;
    }
    RECT fill = Inclusive(frame_);
    FillRect(dc, &fill, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    bool bordered = HasOwnBorder(Handle);
    if (!bordered)
        Outline(dc, frame_);
    if (background_) {
        // The rectangle starts one pixel in and ends before the frame's right and bottom lines, so
        // the fill leaves the outline standing.
        RECT inside{frame_.left + 1, frame_.top + 1, frame_.right, frame_.bottom};
        FillRect(dc, &inside, background_);
    }
    int y = frame_.top + TextOffset - (bordered ? 2 : 0);
    DrawSampleText(dc, Text, TextColor, Font, UseFont, y, frame_.right - frame_.left + 1);
    EndPaint(Handle, &ps);
}

const HandlerTable& FontSample::ClassHandlers()
{
    static const HandlerTable table{Window::ClassHandlers(), {On(WM_PAINT, &FontSample::WMPaint, "the face name")}};
    return table;
}
