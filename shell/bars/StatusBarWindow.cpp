/*
 * Shows the status bar as a row of boxes and keeps the last known value of each. Private messages
 * bring in position, count, modes, hints and activity; their handlers store the text, then
 * invalidate just the box concerned, and painting draws from the stored state alone. The box
 * rectangles come from the layout step, which must run before anything can be drawn, invalidated
 * or matched to a click. A timer keeps clock and date current. Most handlers do nothing until
 * FrameAlive is set.
 */
#include "shell/bars/StatusBarWindow.h"

#include "core/menus/MenuKeyDispatch.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/DateText.h"
#include "winapi/base/Rect.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/kernel/DateTime.h"
#include "winapi/user/Paint.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Timer.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/WindowScreen.h"

#include <cstdio>

StatusBarWindow* StatusBar = nullptr;

namespace {
constexpr UINT ClockTimerId = 1;
// Just under a second. Tick compares the time with what it last stored, so most ticks repaint
// nothing.
constexpr UINT ClockTimerMs = 999;
// The no-document pair the frame sends when the last document has gone.
constexpr WPARAM ResetModesW = 13131;
// UMModes resets the bar only when both values of the pair match.
constexpr LONG ResetModesL = 134134134;

// COLORREF holds blue in the high byte and red in the low one, so 0x800000 is dark blue and
// 0x0000FF is red.
constexpr COLORREF Navy = 0x800000, Blue = 0xFF0000, Maroon = 0x000080, Red = 0x0000FF, Grey = 0x7F7F7F;
constexpr COLORREF Unset = 0xFFFFFFFF;

enum Align { AlignLeft, AlignCentre, AlignRight };

// Shared by everything that calls BarObjects; the pens may belong to the main configuration, so
// they are not deleted here.
BarGdiObjects barObjects;

// A colour of the colour table: applied with "Use Colors" on, or when forced; grey always.
enum class Apply { Optional, Forced };
COLORREF BoxColour(COLORREF colour, COLORREF barColour, Apply apply = Apply::Optional)
{
    if (apply == Apply::Forced || colour == Grey || Settings.LayoutSettings->StatusUseColors)
        return colour;
    return barColour;
}

// A negative stored colour, or no font record at all, gives black.
COLORREF BarColour()
{
    std::int32_t c = Settings.StatusBarFont ? Settings.StatusBarFont->Font.Color : 0;
    return c < 0 ? RGB(0, 0, 0) : static_cast<COLORREF>(c);
}

// Layout, shortening and painting all take the font from here, so that measured widths match the
// drawn text.
HFONT BarFont()
{
    return Settings.StatusBarFont && Settings.StatusBarFont->Font.Font ? Settings.StatusBarFont->Font.Font
                                                                        : static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
}

// Measures with the font currently selected into dc; callers must select BarFont first.
int TextWidth(HDC dc, const std::string& text)
{
    SIZE size{};
    GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}
}

// Pens already held are kept when the configuration has none. It also clears MacroDialogWindow.
void CreateBarGdiObjects()
{
    MacroDialogWindow = 0;
    barObjects.BlackPen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    barObjects.LightGrayBrush = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    const MainConfiguration* config = Settings.MainConfiguration.get();
    barObjects.ShadowPen = config && config->ShadowPen ? config->ShadowPen : barObjects.ShadowPen;
    barObjects.LightPen = config && config->LightPen ? config->LightPen : barObjects.LightPen;
}

// Looks at the configuration's pens on each call, so replaced shared pens are picked up at the
// next paint. The stock objects are fetched here if CreateBarGdiObjects has not run yet.
const BarGdiObjects& BarObjects()
{
    if (!barObjects.BlackPen) {
        barObjects.BlackPen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
        barObjects.LightGrayBrush = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    }
    // Without the shared pens (start-up made none) the bars keep pens of their own for the
    // whole run.
    const MainConfiguration* config = Settings.MainConfiguration.get();
    if (config && config->ShadowPen)
        barObjects.ShadowPen = config->ShadowPen;
    else if (!barObjects.ShadowPen)
        barObjects.ShadowPen = CreatePen(PS_SOLID, 1, RGB(96, 96, 96));
    if (config && config->LightPen)
        barObjects.LightPen = config->LightPen;
    else if (!barObjects.LightPen)
        barObjects.LightPen = CreatePen(PS_SOLID, 1, RGB(224, 224, 224));
    return barObjects;
}

// The newest bar becomes the global StatusBar, through which the frame asks which box was clicked.
StatusBarWindow::StatusBarWindow(Window* parent) : StaticControl(parent, -1, 1)
{
    AutoCreate = true;
    StatusBar = this;
    texts_[Help] = "?";
}

StatusBarWindow::~StatusBarWindow()
{
    // The pointer may already belong to a later bar, or have been cleared by WMDestroy, so it is
    // reset only if it still names this one.
    if (StatusBar == this)
        StatusBar = nullptr;
}

void StatusBarWindow::SetupWindow()
{
    StaticControl::SetupWindow();
    // A "Static" window: clicks on the bar reach the frame, which turns them into commands.
    SetWindowTransparentToMouse(Handle, TRUE);
    StatusBarHandle = Handle;
    SetTimer(Handle, ClockTimerId, ClockTimerMs, nullptr);
    // Forced, so the time and date texts are filled now and not at the next change of minute or
    // day.
    Tick(true);
}

const HandlerTable& StatusBarWindow::ClassHandlers()
{
    // Built once, on first use, and chained to the base class's table. The activity messages share
    // one handler, which tells them apart by message number.
    static const HandlerTable table(StaticControl::ClassHandlers(), {
        On(WM_SIZE, &StatusBarWindow::WMSize, "boxes laid out"),
        On(WM_PAINT, &StatusBarWindow::WMPaint, "the boxes in the update area"),
        On(WM_ERASEBKGND, &StatusBarWindow::WMEraseBkgnd, "painting fills"),
        On(WM_TIMER, &StatusBarWindow::WMTimer, "clock and date"),
        On(WM_DESTROY, &StatusBarWindow::WMDestroy, "timer stopped"),
        On(UM_STATUS_POSITION, &StatusBarWindow::UMPosition, "caret position"),
        On(UM_STATUS_COUNT, &StatusBarWindow::UMCount, "line count"),
        On(UM_SB_FILE_NAME, &StatusBarWindow::UMFileName, "main file"),
        On(UM_STATUS_MODES, &StatusBarWindow::UMModes, "status and modes"),
        On(UM_SB_TOOL_HINT, &StatusBarWindow::UMToolHint, "tool-bar hint"),
        On(UM_SB_LOCKED, &StatusBarWindow::UMActivity, "Locked"),
        On(UM_SB_WORKING, &StatusBarWindow::UMActivity, "Working"),
        On(UM_SB_BUSY, &StatusBarWindow::UMActivity, "Working"),
        On(UM_SB_CLEAR, &StatusBarWindow::UMActivity, "activity cleared"),
        On(UM_SB_READING, &StatusBarWindow::UMActivity, "Reading"),
        On(UM_SB_SAVING, &StatusBarWindow::UMActivity, "Saving"),
        On(UM_SB_DDE, &StatusBarWindow::UMActivity, "DDE"),
        On(UM_SB_TOOL_BAR, &StatusBarWindow::UMActivity, "Tool Bar"),
        On(UM_SB_TOOL_BAR_DRAG, &StatusBarWindow::UMActivity, "Tool Bar..."),
        On(UM_PRINT_BEGIN, &StatusBarWindow::UMActivity, "Printing"),
        On(UM_SB_LOADING_DICTIONARY, &StatusBarWindow::UMActivity, "Loading Dictionary"),
        On(UM_FONT_CHANGED, &StatusBarWindow::UMFontChanged, "frame and bar laid out anew"),
        On(UM_SB_MENU_HINT, &StatusBarWindow::UMMenuHint, "menu bar or armed popup"),
        On(UM_SB_LEVEL, &StatusBarWindow::UMLevel, "nesting level"),
    });
    return table;
}

// The edges do not count: a box from 3 to 52 answers to 4 through 51. Hint is skipped because it
// lies over Help, Position and Count and would hide nothing but confuse the answer. Boxes switched
// off have empty rectangles and never match. BoxCount means no box.
StatusBarWindow::Box StatusBarWindow::BoxAt(int x) const
{
    for (int b = 0; b < BoxCount; ++b) {
        const RECT& r = boxes_[static_cast<std::size_t>(b)];
        if (b != Hint && r.right > r.left && x > r.left && x < r.right)
            return static_cast<Box>(b);
    }
    return BoxCount;
}

void StatusBarWindow::WMSize(Message& msg)
{
    DefaultProcessing(msg);
    if (FrameAlive)
        LayOut();
}

// Widths come from sample texts, not from the current values, so the boxes stay in place while
// their contents change. Must run again whenever the font, the size or the choice of boxes
// changes.
void StatusBarWindow::LayOut()
{
    RECT window{}, client{};
    GetWindowRect(Handle, &window);
    GetClientRect(Handle, &client);
    // A bar at the left screen edge gets a margin of 3 pixels; elsewhere it starts at 0.
    bool atScreenEdge = window.left == 0;
    int s = atScreenEdge ? 3 : 0;
    int bottom = (Settings.StatusBarFont ? Settings.StatusBarFont->BarHeight : client.bottom) - 2;
    const LayoutSettings& layout = *Settings.LayoutSettings;
    struct Sample {
        Box box;
        const char* text;
        bool shown;
    };
    // The order here is the order on screen, from left to right. Hint comes last only to get its
    // top and bottom; its sides are replaced below.
    const Sample samples[] = {
        {Help, "?", true},
        {Position, "16000000:2500", true},
        {Count, "16000000", true},
        {Status, "Readonly", true},
        {Wrap, "WRAP", true},
        {Insert, "Over", true},
        {Block, "Block", true},
        {Spell, "Spell", true},
        {Time, "00:00", layout.StatusTime != 0},
        {Date, "ddd 22-MMM-2222", layout.StatusDate != 0},
        {MainFile, "C:\\TEXT\\WORK\\Thesis.TeX", layout.StatusMainFile != 0},
        {Activity, "********************************************************************", true},
        {Hint, "********************************************************************", true},
    };
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, BarFont());
    int x = s;
    for (const Sample& sample : samples) {
        if (!sample.shown) {
            // The empty rectangle takes no room and keeps the box from being painted, repainted or
            // clicked.
            boxes_[sample.box] = RECT{};
            continue;
        }
        int w = TextWidth(dc, sample.text);
        // With x = 3 and a text 40 wide, the box runs from 3 to 52 and the next one starts at 55,
        // leaving a gap of 3.
        boxes_[sample.box] = RECT{x, 3, x + w + 9, bottom};
        x += w + 12;
    }
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    // Hint covers the first three boxes, which it replaces while a hint is shown. Activity takes
    // whatever is left: with a client width of 800 it ends at 796 at the screen edge, at 797
    // elsewhere.
    boxes_[Hint].left = s;
    boxes_[Hint].right = boxes_[Count].right;
    boxes_[Activity].right = client.right - s - 1 - (atScreenEdge ? 0 : 2);
    // Needs the new width of the MainFile box, so it follows the layout. Its result does not
    // matter here, as the whole bar is invalidated next.
    ShortenMainFileName();
    InvalidateRect(Handle, nullptr, TRUE);
}

// Stores the main file's name, cut at the front if it is too wide, and returns whether the text or
// its enabled state changed, so that callers can skip a needless repaint.
bool StatusBarWindow::ShortenMainFileName()
{
    const ProjectSettings& project = *Settings.ProjectSettings;
    std::string name = project.MainFile;
    bool enabled = project.EnableMainFile != 0;
    const RECT& box = boxes_[MainFile];
    int room = box.right - box.left - 8;
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, BarFont());
    if (TextWidth(dc, name) > room) {
        // The longest tail of the name that fits beside the dots.
        int tailRoom = room - TextWidth(dc, "...");
        std::size_t from = 0;
        // Drops one character at a time from the front. With room for 100 pixels and dots 9 wide,
        // it stops at the first tail of at most 91, or at the end of the name.
        while (from < name.size() && TextWidth(dc, name.substr(from)) > tailRoom)
            ++from;
        name = "..." + name.substr(from);
    }
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    bool changed = name != texts_[MainFile] || enabled != mainFileEnabled_;
    texts_[MainFile] = std::move(name);
    mainFileEnabled_ = enabled;
    return changed;
}

// The frame lines are drawn on r.right and r.bottom, which a rectangle excludes. Erasing therefore
// widens the area by one pixel to take them in, while a plain update shrinks it to leave the frame
// alone: a box from 3 to 52 gives 3 to 53 or 4 to 51. Empty boxes are ignored.
void StatusBarWindow::RepaintBox(Box box, bool erase)
{
    RECT r = boxes_[box];
    if (r.right <= r.left)
        return;
    if (erase) {
        ++r.right;
        ++r.bottom;
    } else {
        InflateRect(&r, -1, -1);
    }
    InvalidateRect(Handle, &r, erase);
}

// Reports the background as erased; WMPaint fills the update area itself, which avoids flicker.
void StatusBarWindow::WMEraseBkgnd(Message& msg) { msg.Result = 1; }

// Expects the bar font and transparent background mode already set in dc. It leaves its last pen
// selected, and WMPaint puts the original back. An empty text still gets its frame, except in
// Activity, which then disappears altogether.
void StatusBarWindow::DrawBox(HDC dc, Box box, const std::string& text, COLORREF color, int align)
{
    const BarGdiObjects& gdi = BarObjects();
    RECT r = boxes_[box];
    if (box == Activity) {
        if (text.empty())
            return;
        // Activity's stored rectangle reaches to the right end of the bar; the drawn frame fits
        // the text but never passes that limit.
        r.right = std::min<LONG>(r.right, r.left + TextWidth(dc, text) + 9);
    }
    if (r.right <= r.left)
        return;
    // Dark lines on the left and top and light ones on the right and bottom make the box look
    // sunken.
    SelectObject(dc, gdi.ShadowPen);
    MoveTo(dc, r.left, r.bottom);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.right, r.top);
    SelectObject(dc, gdi.LightPen);
    MoveTo(dc, r.right, r.top + 1);
    LineTo(dc, r.right, r.bottom);
    LineTo(dc, r.left, r.bottom);
    if (text.empty())
        return;
    COLORREF previous = SetTextColor(dc, color);
    int y = r.top + (Settings.StatusBarFont ? Settings.StatusBarFont->TextOffset : 0);
    int w = TextWidth(dc, text);
    // For a box from 3 to 52 and a text 40 wide, left alignment gives 7, centring gives (3 + 52 -
    // 40 + 1) / 2 = 8, and right alignment gives 8.
    int x = align == AlignLeft ? r.left + 4 : align == AlignRight ? r.right - 4 - w : (r.left + r.right - w + 1) / 2;
    TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
    SetTextColor(dc, previous);
}

void StatusBarWindow::WMPaint(Message&)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle, &ps);
    // BeginPaint and EndPaint are still needed here: without them the area would stay invalid and
    // WM_PAINT would keep coming.
    if (!FrameAlive) {
        EndPaint(Handle, &ps);
        return;
    }
    const BarGdiObjects& gdi = BarObjects();
    FillRect(dc, &ps.rcPaint, gdi.LightGrayBrush);
    HGDIOBJ oldPen = SelectObject(dc, gdi.LightPen);
    // The light line along the top edge is redrawn only if the update area reaches it.
    if (ps.rcPaint.top == 0) {
        MoveTo(dc, ps.rcPaint.left, 0);
        LineTo(dc, ps.rcPaint.right, 0);
    }
    HGDIOBJ oldFont = SelectObject(dc, BarFont());
    SetBkMode(dc, TRANSPARENT);
    COLORREF bar = BarColour();
    SetTextColor(dc, bar);
    const bool colours = Settings.LayoutSettings->StatusUseColors != 0;
    // -1 stands for no known modes. Used as it is, it would have every bit set, so it is read as
    // 0.
    const int modes = modeBits_ < 0 ? 0 : modeBits_;
    // Grown by a pixel to include the right and bottom frame lines. Because of that, the test for
    // an empty box compares with r.left + 1.
    auto meets = [&ps, this](Box b) {
        RECT r = boxes_[b], hit{};
        ++r.right;
        ++r.bottom;
        return r.right > r.left + 1 && IntersectRect(&hit, &r, &ps.rcPaint);
    };
    auto draw = [&](Box b, const std::string& text, COLORREF colour, int align) {
        if (meets(b))
            DrawBox(dc, b, text, colour, align);
    };
    // The hint lies over these three boxes, so either it or they are drawn, never both.
    if (hintMode_ > 0) {
        draw(Hint, texts_[Hint], BoxColour(Blue, bar), AlignLeft);
    } else {
        draw(Help, texts_[Help], BoxColour(Navy, bar), AlignCentre);
        draw(Position, texts_[Position], BoxColour(Navy, bar), AlignCentre);
        draw(Count, texts_[Count], BoxColour(Navy, bar), AlignCentre);
    }
    // A nesting level of 0 or more takes the place of the document status in the same box.
    if (level_ >= 0)
        draw(Status, levelText_, BoxColour(Navy, bar), AlignLeft);
    else
        draw(Status, texts_[Status], BoxColour(statusAlert_ ? Red : Maroon, bar), AlignLeft);
    COLORREF wrap;
    if (modes & 2)
        wrap = (modes & 4) ? Unset : BoxColour(Blue, bar);
    else
        wrap = colours ? Grey : Unset;
    draw(Wrap, texts_[Wrap], wrap, AlignCentre);
    draw(Insert, texts_[Insert], BoxColour((modes & 1) ? Navy : Red, bar), AlignCentre);
    draw(Block, texts_[Block], BoxColour((modes & 4) ? Red : Navy, bar), AlignCentre);
    draw(Spell, texts_[Spell], (modes & 8) ? BoxColour(Maroon, bar) : colours ? Grey : Unset, AlignCentre);
    const LayoutSettings& layout = *Settings.LayoutSettings;
    if (layout.StatusTime)
        draw(Time, texts_[Time], bar, AlignCentre);
    if (layout.StatusDate)
        draw(Date, texts_[Date], bar, AlignCentre);
    if (layout.StatusMainFile)
        draw(MainFile, texts_[MainFile], mainFileEnabled_ ? bar : Grey, AlignCentre);
    // Activity turns red while a popup is current, if colours are in use.
    bool armed = Settings.MenuModel && Settings.MenuModel->CurrentPopup >= 0;
    draw(Activity, texts_[Activity], BoxColour(armed ? Red : Maroon, bar), AlignLeft);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    EndPaint(Handle, &ps);
}

void StatusBarWindow::UMPosition(Message& msg)
{
    if (!FrameAlive)
        return;
    auto column = static_cast<std::int32_t>(msg.WParam);
    auto line = static_cast<std::int32_t>(Win16Long(msg.LParam));
    if (line == line_ && column == column_)
        return;
    line_ = line;
    column_ = column;
    char text[32];
    std::snprintf(text, sizeof text, "%6ld:%-4ld", static_cast<long>(line) + 1, static_cast<long>(column) + 1);
    texts_[Position] = text;
    // The text is stored but not painted while a hint covers the box; it appears when the hint
    // ends.
    if (hintMode_ > 0)
        return;
    RepaintBox(Position, false);
    // Paints at once, since WM_PAINT otherwise waits until the queue has nothing else.
    UpdateWindow(Handle);
}

void StatusBarWindow::UMCount(Message& msg)
{
    if (!FrameAlive)
        return;
    auto count = static_cast<std::int32_t>(Win16Long(msg.LParam));
    if (count == count_)
        return;
    count_ = count;
    texts_[Count] = std::to_string(count);
    if (hintMode_ > 0)
        return;
    RepaintBox(Count, false);
    UpdateWindow(Handle);
}

void StatusBarWindow::UMFileName(Message&)
{
    if (!FrameAlive || !Settings.LayoutSettings->StatusMainFile)
        return;
    // The name is read from the project settings, not from the message.
    if (ShortenMainFileName())
        RepaintBox(MainFile, false);
}

// The low word carries the document status and the high word the modes. Each is compared with the
// last value, so only boxes whose bits changed are repainted.
void StatusBarWindow::UMModes(Message& msg)
{
    if (!FrameAlive)
        return;
    if (msg.WParam == ResetModesW && Win16Long(msg.LParam) == ResetModesL) {
        // -1 differs from any real value, so the next messages refresh every one of these boxes
        // even if the new document's values equal the old ones.
        line_ = column_ = count_ = statusBits_ = modeBits_ = -1;
        for (Box b : {Position, Count, Status, Insert, Wrap, Block, Spell})
            texts_[b].clear();
        InvalidateRect(Handle, nullptr, TRUE);
        return;
    }
    int status = msg.LParamLo(), modes = msg.LParamHi();
    if (status != statusBits_) {
        statusBits_ = status;
        // Readonly wins over Modified, and Modified over New. Status 6 (2 and 4) therefore shows
        // "Readonly", and the next line marks it as an alert, as it does for bits 8 and 16.
        texts_[Status] = (status & 2) ? "Readonly" : (status & 4) ? "Modified" : (status & 1) ? "New" : "";
        statusAlert_ = ((status & 2) && (status & 4)) || (status & (8 | 16));
        if (level_ < 0)
            RepaintBox(Status, false);
    }
    if (modes != modeBits_) {
        int previous = modeBits_;
        modeBits_ = modes;
        texts_[Insert] = (modes & 1) ? "INS" : "Over";
        texts_[Block] = (modes & 4) ? "Block" : "LINE";
        texts_[Spell] = "Spell";
        texts_[Wrap] = "WRAP";
        // After a reset all four boxes are repainted; otherwise only the differing bits count.
        // Going from 1 to 5 gives 4, which repaints Block alone.
        int changed = previous < 0 ? 0xF : (previous ^ modes);
        if (changed & 1)
            RepaintBox(Insert, false);
        // The colour of WRAP also depends on the block bit while wrap is on, so a change from 3 to
        // 7 must repaint this box too.
        if ((changed & 2) || ((changed & 4) && (modes & 2)))
            RepaintBox(Wrap, false);
        if (changed & 4)
            RepaintBox(Block, false);
        if (changed & 8)
            RepaintBox(Spell, false);
    }
}

// A mode above 0 shows the text of the button numbered in WParam; numbers from 64 up give an empty
// hint. Other modes bring the three boxes beneath back.
void StatusBarWindow::UMToolHint(Message& msg)
{
    if (!FrameAlive)
        return;
    auto mode = static_cast<std::int32_t>(Win16Long(msg.LParam));
    bool modeChanged = mode != hintMode_;
    hintMode_ = mode;
    if (mode > 0) {
        std::string text;
        if (msg.WParam < 64)
            GetToolButtonText(static_cast<int>(msg.WParam), text, 287);
        texts_[Hint] = text;
    }
    // A change of mode swaps one set of frames for another, so the area must include the frame
    // lines. A new text in the same mode needs only the inside.
    RepaintBox(Hint, modeChanged);
}

void StatusBarWindow::SetActivity(const std::string& text)
{
    // The box is as wide as its text: a shorter text must take the old frame away.
    texts_[Activity] = text;
    RepaintBox(Activity, true);
    // Shown immediately, as these texts often announce work during which no paint message would be
    // handled.
    UpdateWindow(Handle);
}

void StatusBarWindow::UMActivity(Message& msg)
{
    if (!FrameAlive)
        return;
    switch (msg.Msg) {
    case UM_SB_LOCKED: SetActivity("Locked"); break;
    case UM_SB_WORKING:
    case UM_SB_BUSY: SetActivity("Working"); break;
    case UM_SB_CLEAR: SetActivity(""); break;
    case UM_SB_READING: SetActivity("Reading"); break;
    case UM_SB_SAVING: SetActivity("Saving"); break;
    case UM_SB_TOOL_BAR: SetActivity("Tool Bar"); break;
    case UM_SB_TOOL_BAR_DRAG: SetActivity("Tool Bar..."); break;
    case UM_PRINT_BEGIN: SetActivity("Printing"); break;
    case UM_SB_LOADING_DICTIONARY: SetActivity("Loading Dictionary"); break;
    case UM_SB_DDE: {
        static const char* const names[] = {"DDE Server", "DDE Client", "DDE Client: Execute", "DDE Client: Request"};
        // WParam picks the wording: 1 gives "DDE Client", and values from 4 up fall back to plain
        // "DDE".
        SetActivity(msg.WParam < 4 ? names[msg.WParam] : "DDE");
        break;
    }
    default: break;
    }
}

// The frame is laid out first, as the bar's place depends on it. The bar then gets its own size
// message so that its boxes are measured again even if its size stayed the same. LayOut reads the
// rectangles itself, so the zero sizes do no harm.
void StatusBarWindow::UMFontChanged(Message&)
{
    if (!FrameAlive)
        return;
    if (FrameHandle)
        SendMessage(FrameHandle, WM_SIZE, 0, 0);
    SendMessage(Handle, WM_SIZE, 0, 0);
}

// With no current popup only WParam 1 with LParam -1 gives a text; with one, its name is shown if
// it carries the PopupTitle flag. Every other case leaves the text empty, which also clears an
// activity set by another message.
void StatusBarWindow::UMMenuHint(Message& msg)
{
    if (!FrameAlive)
        return;
    std::string text;
    const MenuModel* model = Settings.MenuModel.get();
    if (!model || model->CurrentPopup < 0) {
        if (msg.WParam == 1 && Win16Long(msg.LParam) == -1)
            text = "Menu Bar";
    } else if (model->CurrentPopup < PopupMenuLimit) {
        const PopupMenuDef& popup = model->Popups[static_cast<std::size_t>(model->CurrentPopup)];
        if (popup.Flags & PopupTitle)
            text = popup.Name;
    }
    if (text != texts_[Activity])
        SetActivity(text);
}

void StatusBarWindow::UMLevel(Message& msg)
{
    if (!FrameAlive)
        return;
    auto n = static_cast<std::int32_t>(Win16Long(msg.LParam));
    if (n == level_)
        return;
    // Any negative level is stored as -1, which gives the box back to the document status.
    level_ = static_cast<std::int16_t>(n < 0 ? -1 : n);
    levelText_ = n >= 0 ? "Level: " + std::to_string(n) : "";
    RepaintBox(Status, false);
}

void StatusBarWindow::WMTimer(Message& msg)
{
    if (msg.WParam == ClockTimerId && FrameAlive)
        Tick(false);
}

// The texts are updated even while their boxes are switched off, so they are right as soon as the
// layout shows them. Nine hours and five minutes gives "9:05".
void StatusBarWindow::Tick(bool force)
{
    LocalDateTime now = GetLocalDateTime();
    const LayoutSettings& layout = *Settings.LayoutSettings;
    if (force || now.Hour != hour_ || now.Minute != minute_) {
        hour_ = static_cast<std::int16_t>(now.Hour);
        minute_ = static_cast<std::int16_t>(now.Minute);
        char text[16];
        std::snprintf(text, sizeof text, "%d:%02d", now.Hour, now.Minute);
        texts_[Time] = text;
        if (layout.StatusTime)
            RepaintBox(Time, false);
    }
    if (force || now.Year != year_ || now.Month != month_ || now.Day != day_ || now.DayOfWeek != weekday_) {
        year_ = static_cast<std::int16_t>(now.Year);
        month_ = static_cast<std::int16_t>(now.Month);
        day_ = static_cast<std::int16_t>(now.Day);
        weekday_ = static_cast<std::int16_t>(now.DayOfWeek);
        texts_[Date] = FormatCurrentDate();
        if (layout.StatusDate)
            RepaintBox(Date, false);
    }
}

// The timer and the global references go before default processing, while the handle is still
// valid. The checks leave a newer bar's references untouched.
void StatusBarWindow::WMDestroy(Message& msg)
{
    KillTimer(Handle, ClockTimerId);
    if (StatusBarHandle == Handle)
        StatusBarHandle = 0;
    if (StatusBar == this)
        StatusBar = nullptr;
    DefaultProcessing(msg);
}
