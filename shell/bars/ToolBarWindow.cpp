/*
 * Paints the tool bar, turns clicks into button commands for the frame and pops up tips from a
 * timer. Button states live in the shared tool-bar settings: a handler changes a bit in
 * ButtonStates and invalidates the button's rectangle, and WMPaint draws it later. Press sinks one
 * layout position at a time, and WMButtonUp raises it before it sends the command. Tips run beside
 * this: Tick reads the pointer, decides by hover_, dismissed_ and tipButton_, and calls ShowTips
 * or HideTips.
 */
#include "shell/bars/ToolBarWindow.h"

#include "core/menus/MenuKeyDispatch.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/ToolBarIcons.h"
#include "shell/bars/StatusBarWindow.h"
#include "shell/bars/ToolBarGeometry.h"
#include "shell/frame/ShellState.h"
#include "winapi/base/Rect.h"
#include "winapi/gdi/Bitmap.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/kernel/Clock.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Paint.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Timer.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/WindowScreen.h"

#include <algorithm>

ToolBarWindow* ToolBar = nullptr;

namespace {
constexpr UINT TipTimerId = 1;
// Tick re-arms the timer itself, so these are single waits: before the first tick, after a tick
// with the pointer at the bar's height, and after a tick elsewhere.
constexpr UINT FirstTickMs = 3149;
constexpr UINT OverBarMs = 143;
constexpr UINT AwayMs = 1349;
// RestMs is how long after the last movement a tip may still appear. TipLifeMs counts from that
// same movement, not from the tip's appearance. AfterHideMs is the pause after UM_TB_HIDE_TIPS.
constexpr std::int64_t RestMs = 999;
constexpr std::int64_t TipLifeMs = 3150;
constexpr std::int64_t AfterHideMs = 666;
// Bits of a button's State; both can be set at once, which gives 3.
constexpr WORD Pressed = 1, Disabled = 2;
constexpr int NoButton = 64;

// Signed, because lastMove_ starts at -1 and times are subtracted from each other.
std::int64_t Now() { return static_cast<std::int64_t>(MillisecondsSinceStart()); }

HFONT TipFont()
{
    // The caller borrows this font and must not delete it. The tip is measured and painted with
    // it, so the box fits the text.
    return Settings.StatusBarFont && Settings.StatusBarFont->Font.Font ? Settings.StatusBarFont->Font.Font
                                                                        : static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
}

// The strip's icons as a disabled button shows them: the dark strokes of each icon in the
// shadow grey with a white edge below and to the right, its light parts in the face colour.
// Made once for each strip the program loads.
HBITMAP GreyedStrip()
{
    // The strip's handle is the cache key: a new handle drops the old grey bitmap. With no strip
    // the result is 0, and DrawButton falls back to the ordinary icon.
    static HBITMAP source = 0, greyed = 0;
    if (ToolBarIconStrip == source)
        return greyed;
    if (greyed)
        DeleteObject(greyed);
    source = ToolBarIconStrip;
    greyed = 0;
    if (!source)
        return 0;
    int w = ToolBarIconStripWidth, h = ToolBarIconStripHeight;
    HDC from = CreateCompatibleDC(0), to = CreateCompatibleDC(0);
    greyed = CreateBitmap(w, h, 1, 24, nullptr);
    HGDIOBJ oldFrom = SelectObject(from, source), oldTo = SelectObject(to, greyed);
    RECT all{0, 0, w, h};
    FillRect(to, &all, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    auto dark = [from](int x, int y) {
        COLORREF c = GetPixel(from, x, y);
        // The weights add up to 100, so the result runs from 0 to 255. Pure red gives 255 * 30 /
        // 100 = 76 and is dark; light grey 192 stays 192 and is light.
        int luminance = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
        return luminance < 150;
    };
    // The last column and row of an icon's cell are skipped, because their white edge would fall
    // into the neighbouring icon.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (dark(x, y) && (x + 1) % ToolBarIconPitchX != 0 && (y + 1) % ToolBarIconPitchY != 0) {
                if (x + 1 < w && y + 1 < h && !dark(x + 1, y + 1))
                    SetPixel(to, x + 1, y + 1, RGB(255, 255, 255));
                SetPixel(to, x, y, RGB(128, 128, 128));
            }
    // A bitmap can be selected into one device context at a time, so the grey one must be released
    // here before DrawButton can select it.
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    return greyed;
}

// The pen stays selected on return, so the caller saves the old pen first and restores it at the
// end. LineTo leaves out its end point, which is why some paths run one pixel past a corner.
void Line(HDC dc, HPEN pen, std::initializer_list<POINT> points)
{
    SelectObject(dc, pen);
    const POINT* p = points.begin();
    MoveTo(dc, p->x, p->y);
    for (++p; p != points.end(); ++p)
        LineTo(dc, p->x, p->y);
}
}

ToolBarSettings& ToolBarLayout() { return *Settings.ToolBarSettings; }

// ---- Tips ------------------------------------------------------------------------------------

ToolTipWindow::ToolTipWindow(Window* parent, const std::string& text, POINT pointer) : Window(parent), Text(text)
{
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    Attr.Id = static_cast<WORD>(-1);
    // The tip has no window yet, so the text is measured on the screen's device context.
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, TipFont());
    SIZE size{};
    GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    int width = size.cx + 10, height = size.cy + 5;
    RECT client{};
    GetClientRect(parent->Handle, &client);
    POINT at = pointer;
    ScreenToClient(parent->Handle, &at);
    int x = at.x - std::min(12, width / 2);
    int y = at.y + 20;
    if (x < 0)
        x = 0;
    // With a client width of 200, a tip 80 wide and the pointer at 190, x starts at 178, would
    // reach 258 and becomes 119. The second test against 0 is for a tip wider than the client
    // area: its start stays visible and its right end is cut.
    if (x + width >= client.right)
        x = client.right - width - 1;
    if (x < 0)
        x = 0;
    Attr.X = x;
    Attr.Y = y;
    Attr.W = width;
    Attr.H = height;
}

void ToolTipWindow::SetupWindow()
{
    Window::SetupWindow();
    // The tip never takes the mouse: what lies beneath keeps its clicks.
    SetWindowTransparentToMouse(Handle, TRUE);
}

const HandlerTable& ToolTipWindow::ClassHandlers()
{
    static const HandlerTable table(Window::ClassHandlers(), {
        On(WM_PAINT, &ToolTipWindow::WMPaint, "framed text"),
        On(WM_ERASEBKGND, &ToolTipWindow::WMEraseBkgnd, "painting fills"),
    });
    return table;
}

void ToolTipWindow::WMEraseBkgnd(Message& msg) { msg.Result = 1; }

void ToolTipWindow::WMPaint(Message&)
{
    // Even a closing tip must call BeginPaint and EndPaint; otherwise its area stays invalid and
    // WM_PAINT keeps coming.
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle, &ps);
    if (FrameAlive && !Closing) {
        RECT r{};
        GetClientRect(Handle, &r);
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        const BarGdiObjects& gdi = BarObjects();
        int right = r.right - 1, bottom = r.bottom - 1;
        HGDIOBJ oldPen = SelectObject(dc, gdi.ShadowPen);
        Line(dc, gdi.ShadowPen, {{0, bottom}, {0, 0}, {right, 0}});
        Line(dc, gdi.BlackPen, {{right, 0}, {right, bottom}, {-1, bottom}});
        SelectObject(dc, oldPen);
        HGDIOBJ oldFont = SelectObject(dc, TipFont());
        SetBkMode(dc, TRANSPARENT);
        std::int32_t colour = Settings.StatusBarFont ? Settings.StatusBarFont->Font.Color : 0;
        // A negative colour means black, and so does a missing font record, through the 0 above.
        SetTextColor(dc, colour < 0 ? RGB(0, 0, 0) : static_cast<COLORREF>(colour));
        TextOut(dc, 4, 2, Text.c_str(), static_cast<int>(Text.size()));
        SelectObject(dc, oldFont);
    }
    EndPaint(Handle, &ps);
}

// ---- The bar ---------------------------------------------------------------------------------

ToolBarWindow::ToolBarWindow(Window* parent) : Window(parent)
{
    // WS_CLIPCHILDREN keeps the bar's painting off the tip that is its child.
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    Attr.Id = static_cast<WORD>(-1);
    ToolBar = this;
}

ToolBarWindow::~ToolBarWindow()
{
    // A newer bar may have taken the pointer already, so it is cleared only when it still names
    // this one.
    if (ToolBar == this)
        ToolBar = nullptr;
}

void ToolBarWindow::GetWindowClass(WNDCLASS& wc)
{
    Window::GetWindowClass(wc);
    // Without a class brush, and with WMEraseBkgnd returning 1, the background is not cleared
    // before WMPaint fills it, which avoids flicker.
    wc.hbrBackground = 0;
}

void ToolBarWindow::SetupWindow()
{
    Window::SetupWindow();
    // Clicks go to the frame, which captures the mouse for the bar and passes them on.
    SetWindowTransparentToMouse(Handle, TRUE);
    ToolBarHandle = Handle;
    SetTimer(Handle, TipTimerId, FirstTickMs, nullptr);
}

const HandlerTable& ToolBarWindow::ClassHandlers()
{
    static const HandlerTable table(Window::ClassHandlers(), {
        On(WM_PAINT, &ToolBarWindow::WMPaint, "buttons in their states"),
        On(WM_ERASEBKGND, &ToolBarWindow::WMEraseBkgnd, "painting fills"),
        On(WM_TIMER, &ToolBarWindow::WMTimer, "tips"),
        On(WM_LBUTTONDOWN, &ToolBarWindow::WMButtonDown, "pressing"),
        On(WM_MOUSEMOVE, &ToolBarWindow::WMMouseMove, "pressing while held"),
        On(WM_LBUTTONUP, &ToolBarWindow::WMButtonUp, "release runs the button"),
        On(WM_DESTROY, &ToolBarWindow::WMDestroy, "timer stopped"),
        On(UM_TB_ENABLE_BUTTON, &ToolBarWindow::UMEnableButton, "disabled bit"),
        On(UM_TB_HIDE_TIPS, &ToolBarWindow::UMHideTips, "tips hidden"),
    });
    return table;
}

void ToolBarWindow::WMEraseBkgnd(Message& msg) { msg.Result = 1; }

void ToolBarWindow::DrawButton(HDC dc, int button, int x, int y, WORD state)
{
    const ToolBarSettings& bar = ToolBarLayout();
    const BarGdiObjects& gdi = BarObjects();
    // The button's height is read from IconWidth. x2 and y2 are the far edge itself, so a width of
    // 24 at x 10 draws columns 10 to 34.
    int w = bar.ButtonWidth, h = bar.IconWidth;
    int x2 = x + w, y2 = y + h;
    if (!(state & Pressed)) {
        Line(dc, gdi.LightPen, {{x, y2}, {x, y}, {x2, y}});
        Line(dc, gdi.ShadowPen, {{x + 1, y2 - 1}, {x2 - 2, y2 - 1}, {x2 - 2, y}});
        Line(dc, gdi.ShadowPen, {{x2 - 1, y}, {x2 - 1, y2}, {x - 1, y2}});
        Line(dc, gdi.BlackPen, {{x2, y}, {x2, y2}});
    } else {
        Line(dc, gdi.ShadowPen, {{x, y2}, {x, y}});
        LineTo(dc, x, y);
        // The black stroke goes on from (x, y), where the shadow stroke ended, and fills the
        // corner pixel that LineTo left out.
        SelectObject(dc, gdi.BlackPen);
        LineTo(dc, x2, y);
        Line(dc, gdi.ShadowPen, {{x, y + 1}, {x2, y + 1}});
        Line(dc, gdi.ShadowPen, {{x2, y}, {x2, y2}});
        Line(dc, gdi.LightPen, {{x, y2 - 1}, {x2 - 1, y2 - 1}, {x2 - 1, y}});
    }
    // While busy every button shows the disabled face: none of them runs then.
    bool disabled = (state & Disabled) || !bar.Enabled;
    HBITMAP greyed = disabled ? GreyedStrip() : 0;
    // The grey copy matches the shared strip alone, so a button with another bitmap goes to
    // DrawToolBarIcon even when disabled.
    if (greyed && GetToolBarBitmap(button) == ToolBarIconStrip) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, greyed);
        // Remainder and quotient pick the icon's cell: with 10 icons in a row, button 23 would lie
        // in column 3, row 2. The size is capped at the icon's, so a wide button does not copy
        // part of the next cell.
        BitBlt(dc, x + 2, y + 3, std::min(w - 4, ToolBarIconWidth), std::min(h - 3, ToolBarIconHeight), memory,
               button % ToolBarIconsPerRow * ToolBarIconPitchX, button / ToolBarIconsPerRow * ToolBarIconPitchY, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
    } else {
        DrawToolBarIcon(dc, GetToolBarBitmap(button), x + 2, y + 3, w - 4, h - 3, 0, 0, button);
    }
}

void ToolBarWindow::WMPaint(Message&)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle, &ps);
    if (!FrameAlive || !Settings.ToolBarSettings) {
        EndPaint(Handle, &ps);
        return;
    }
    const ToolBarSettings& bar = ToolBarLayout();
    const BarGdiObjects& gdi = BarObjects();
    const RECT& u = ps.rcPaint;
    FillRect(dc, &u, gdi.LightGrayBrush);
    HGDIOBJ oldPen = SelectObject(dc, gdi.LightPen);
    // The loop includes r == Rows, so a last pair of lines closes the bottom row. With RowHeight
    // 26 and IconOffset 3, the pair for r = 1 lies at 26 and 28.
    for (int r = 0; r <= bar.Rows; ++r) {
        int light = r * bar.RowHeight, dark = bar.IconOffset + r * bar.RowHeight - 1;
        if (light >= u.top && light < u.bottom)
            Line(dc, gdi.LightPen, {{u.left, light}, {u.right, light}});
        if (dark >= u.top && dark < u.bottom)
            Line(dc, gdi.ShadowPen, {{u.left, dark}, {u.right, dark}});
    }
    for (int i = 0; i < ToolBarLayoutLength; ++i) {
        std::int16_t item = bar.Layout[static_cast<std::size_t>(i)];
        if (IsToolBarLayoutEnd(item))
            break;
        RECT slot{}, hit{};
        // Gaps, row breaks, hidden rows and slots outside the update area are passed over, so a
        // change of one state need not redraw the whole bar.
        if (!IsToolBarButton(item) || !ToolBarItemSlot(bar, i, &slot) || !IntersectRect(&hit, &slot, &u))
            continue;
        DrawButton(dc, item, slot.left, slot.top, bar.ButtonStates[static_cast<std::size_t>(item)].State);
    }
    SelectObject(dc, oldPen);
    EndPaint(Handle, &ps);
}

int ToolBarWindow::ButtonAt(int x, int y) const
{
    const ToolBarSettings& bar = *Settings.ToolBarSettings;
    // The hit test gives a layout position and may land on a gap, row break or end item; these
    // become -1 below.
    int i = ToolBarHitTest(bar, x, y, ToolBarHit::Strict);
    if (i < 0)
        return -1;
    std::int16_t item = bar.Layout[static_cast<std::size_t>(i)];
    return IsToolBarButton(item) ? item : -1;
}

void ToolBarWindow::RepaintButton(int button)
{
    RECT r{};
    if (!ToolBarButtonRect(ToolBarLayout(), button, &r))
        return;
    InvalidateRect(Handle, &r, FALSE);
}

void ToolBarWindow::ShowItemPressed(int position, bool pressed)
{
    ToolBarSettings& bar = ToolBarLayout();
    if (position < 0 || position >= ToolBarLayoutLength)
        return;
    std::int16_t item = bar.Layout[static_cast<std::size_t>(position)];
    if (!IsToolBarButton(item))
        return;
    // The state belongs to the button number, not the position, so two items with the same button
    // share it.
    WORD& state = bar.ButtonStates[static_cast<std::size_t>(item)].State;
    state = pressed ? (state | Pressed) : (state & ~Pressed);
    RepaintButton(item);
}

void ToolBarWindow::SendHint(int button, int mode)
{
    if (StatusBarHandle && ToolBarLayout().TipsInStatusLine)
        SendMessage(StatusBarHandle, UM_SB_TOOL_HINT, static_cast<WPARAM>(button), mode);
}

// Raises the button at pressed_ but leaves pressed_ as it is: Press overwrites it next, and
// WMButtonUp sets it to -1.
void ToolBarWindow::Raise()
{
    if (pressed_ < 0)
        return;
    std::int16_t item = ToolBarLayout().Layout[static_cast<std::size_t>(pressed_)];
    if (IsToolBarButton(item)) {
        SendHint(NoButton, 1);
        ShowItemPressed(pressed_, false);
    }
}

void ToolBarWindow::Press(int x, int y)
{
    if (!FrameAlive)
        return;
    ToolBarSettings& bar = ToolBarLayout();
    int i = ToolBarHitTest(bar, x, y, ToolBarHit::Strict);
    std::int16_t item = i >= 0 ? bar.Layout[static_cast<std::size_t>(i)] : ToolBarLayoutEnd;
    // This runs on the first press, not on the moves that call Press with MouseDown set. The
    // button is saved before HideTips resets tipButton_, and dismissed_ then keeps its tip from
    // coming straight back.
    if (!MouseDown && tipButton_ >= 0) {
        int shown = tipButton_;
        HideTips();
        dismissed_ = IsToolBarButton(item) ? item : shown;
    }
    MouseDown = true;
    // Moves within the held item end here; otherwise each would raise and sink the button again.
    if (i == pressed_)
        return;
    Raise();
    if (IsToolBarButton(item)) {
        // While the bar is disabled nothing sinks, yet the position is still recorded below. A
        // button with its own Disabled bit does sink, but WMButtonUp will not run it.
        if (bar.Enabled) {
            SendHint(item, 1);
            ShowItemPressed(i, true);
            SendHint(item, 1);
        }
    } else {
        SendHint(NoButton, 1);
    }
    pressed_ = i;
}

void ToolBarWindow::WMButtonDown(Message& msg) { Press(GET_X_LPARAM(msg.LParam), GET_Y_LPARAM(msg.LParam)); }

void ToolBarWindow::WMMouseMove(Message& msg)
{
    if (MouseDown)
        Press(GET_X_LPARAM(msg.LParam), GET_Y_LPARAM(msg.LParam));
}

void ToolBarWindow::WMButtonUp(Message& msg)
{
    MouseDown = false;
    if (GetCapture() == Handle)
        ReleaseCapture();
    if (!FrameAlive)
        return;
    SendHint(NoButton, 0);
    Raise();
    // Reset before the command is sent, so that a new press on the same item is not taken for the
    // held one.
    pressed_ = -1;
    const ToolBarSettings& bar = ToolBarLayout();
    // The button under the pointer at release counts, not the first one pressed: pressing 3 and
    // dragging to 5 runs 5.
    int button = ButtonAt(GET_X_LPARAM(msg.LParam), GET_Y_LPARAM(msg.LParam));
    if (button < 0 || (bar.ButtonStates[static_cast<std::size_t>(button)].State & Disabled) || !FrameHandle ||
        !bar.Enabled)
        return;
    if (Settings.MenuModel)
        Settings.MenuModel->CurrentPopup = -1;
    // Sent as the last step, so no member of the bar is read after the frame has run the command.
    SendMessage(FrameHandle, UM_TB_BUTTON, static_cast<WPARAM>(button), 0);
}

void ToolBarWindow::UMEnableButton(Message& msg)
{
    // WParam is unsigned, so this one comparison also rejects negative numbers.
    if (!FrameAlive || msg.WParam >= ToolBarButtonCount)
        return;
    WORD& state = ToolBarLayout().ButtonStates[msg.WParam].State;
    // LParam 0 disables and other values enable. State 1 with LParam 0 becomes 3: the pressed bit
    // survives.
    WORD disabled = msg.LParam == 0 ? Disabled : 0;
    if ((state & Disabled) == disabled)
        return;
    state = static_cast<WORD>((state & ~Disabled) | disabled);
    RepaintButton(msg.WParam);
}

// ---- Tips ------------------------------------------------------------------------------------

void ToolBarWindow::HideTips()
{
    for (ToolTipWindow* tip : {tipInClient_, tipInBar_})
        if (tip && !tip->Closing) {
            // Set before the message, so that a paint or another HideTips during the close leaves
            // this tip alone.
            tip->Closing = true;
            SendMessage(tip->Handle, WM_CLOSE, 0, 0);
        }
    tipInClient_ = tipInBar_ = nullptr;
    tipButton_ = -1;
}

void ToolBarWindow::UMHideTips(Message& msg)
{
    // Must come before HideTips, which resets tipButton_.
    if (tipButton_ >= 0)
        dismissed_ = tipButton_;
    HideTips();
    lastHide_ = Now();
    RestartTimer(AwayMs);
    msg.Result = 0;
}

void ToolBarWindow::RestartTimer(UINT ms)
{
    KillTimer(Handle, TipTimerId);
    SetTimer(Handle, TipTimerId, ms, nullptr);
}

void ToolBarWindow::ShowTips(int button, POINT pointer)
{
    HideTips();
    std::string text;
    if (GetCursor() == LoadCursor(0, IDC_ARROW) && !MenuActive && ToolBarLayout().TipsInToolBar && !MouseDown &&
        GetToolButtonText(button, text, 287) && !text.empty()) {
        if (Window* client = MdiClientHandle ? Window::FromHandle(MdiClientHandle) : nullptr) {
            tipInClient_ = client->MakeChild<ToolTipWindow>(text, pointer);
            if (!tipInClient_->Create()) {
                // The parent owns the tip, so a failed one is handed back to it, and the pointer
                // is cleared to keep HideTips from using it.
                client->RemoveChild(tipInClient_);
                tipInClient_ = nullptr;
            }
        }
        tipInBar_ = MakeChild<ToolTipWindow>(text, pointer);
        if (!tipInBar_->Create()) {
            RemoveChild(tipInBar_);
            tipInBar_ = nullptr;
        }
    }
    if (MouseDown)
        dismissed_ = button;
    // Set even when no tip was made, so Tick takes this button as dealt with and does not try
    // again on it at the next tick.
    tipButton_ = button;
}

void ToolBarWindow::WMTimer(Message& msg)
{
    if (msg.WParam == TipTimerId && FrameAlive)
        Tick();
}

void ToolBarWindow::Tick()
{
    RECT bar{};
    GetWindowRect(Handle, &bar);
    POINT p{};
    GetCursorPos(&p);
    int dx = p.x - bar.left, dy = p.y - bar.top;
    std::int64_t now = Now();
    UINT period = AwayMs;
    // Only the height is tested here; the sides are covered by `inside` below.
    if (dy > 0 && dy < ToolBarLayout().BarHeight) {
        bool moved = dx != lastX_ || dy != lastY_;
        // Say the pointer stops on button 5 at 0 ms: that tick sets hover_ to 5, and the next,
        // about 143 ms later, finds 5 again and shows the tip. From 999 ms on the tip is left
        // alone, and the first tick at or after 3150 ms hides it.
        bool active = moved || (hover_ >= 0 && now - lastMove_ < RestMs);
        if (active) {
            int b = ButtonAt(dx, dy);
            bool inside = p.x > bar.left + 1 && p.x < bar.right - 1;
            if (!inside) {
                HideTips();
                dismissed_ = -1;
            }
            // Reaching a different button ends a dismissal. Over a gap with no tip up, both sides
            // are -1, so the block is skipped and the dismissal stands.
            if (b != tipButton_) {
                HideTips();
                // The button that lies under the pointer at the first tick gets no tip until the
                // pointer has left it.
                if (fresh_)
                    dismissed_ = b;
                else if (b != dismissed_)
                    dismissed_ = -1;
                HWND activeWindow = GetActiveWindow();
                if (!fresh_ && b >= 0 && inside && b != dismissed_ && b == hover_ &&
                    (activeWindow == FrameHandle || activeWindow == FrameFocusWindow) && now - lastHide_ > AfterHideMs)
                    ShowTips(b, p);
            }
            hover_ = b;
            if (moved)
                lastMove_ = now;
        } else if (tipButton_ >= 0 && now - lastMove_ >= TipLifeMs) {
            // With hover_ at -1 the bar stays inactive until the pointer moves, and dismissed_
            // stops a small movement on the same button from bringing the tip back.
            hover_ = -1;
            dismissed_ = tipButton_;
            HideTips();
        }
        period = OverBarMs;
    } else {
        hover_ = -1;
        dismissed_ = -1;
        HideTips();
    }
    RestartTimer(period);
    // Kept relative to the bar, so a bar that moves under a still pointer counts as movement too.
    lastX_ = dx;
    lastY_ = dy;
    fresh_ = false;
}

void ToolBarWindow::WMDestroy(Message& msg)
{
    KillTimer(Handle, TipTimerId);
    if (ToolBarHandle == Handle)
        ToolBarHandle = 0;
    if (ToolBar == this)
        ToolBar = nullptr;
    DefaultProcessing(msg);
}
