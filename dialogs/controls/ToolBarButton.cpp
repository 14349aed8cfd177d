/*
 * Draws a fixed-size button face over the standard button and keeps its look in step with mouse
 * and focus. Mouse messages set or clear the Pressed bit, which invalidates the window, and
 * WM_PAINT then builds the face from the stored state: background, outline, bevel, icon, dimming
 * mask and focus frame, in that order. The mouse and focus handlers change the look first and then
 * hand the message to the standard button. Window setup must have run before the first paint, as
 * it measures the offset that drawing uses.
 */
#include "dialogs/controls/ToolBarButton.h"

#include "core/startup/ToolBarIcons.h"
#include "winapi/base/ResourceId.h"
#include "winapi/gdi/Bitmap.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Paint.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"

namespace {
constexpr int FaceWidth = 32, FaceHeight = 24;
// The icon leaves 5 pixels free on both sides (5 + 22 + 5 = 32), 4 above and 3 below (4 + 17 + 3 =
// 24).
constexpr int IconX = 5, IconY = 4, IconWidth = 22, IconHeight = 17;
constexpr COLORREF DarkGrey = RGB(0x60, 0x60, 0x60);
constexpr COLORREF LightGrey = RGB(0xE0, 0xE0, 0xE0);

void Line(HDC dc, int x0, int y0, int x1, int y1)
{
    MoveTo(dc, x0, y0);
    LineTo(dc, x1, y1);
}

void Outline(HDC dc, int left, int top, int right, int bottom)
{
    MoveTo(dc, left, top);
    LineTo(dc, right, top);
    LineTo(dc, right, bottom);
    LineTo(dc, left, bottom);
    LineTo(dc, left, top);
}

// The sunken look has a double dark line at the left and top and a single one at the right and
// bottom.
void DrawPressedBevel(HDC dc, HPEN dark)
{
    HGDIOBJ old = SelectObject(dc, dark);
    for (int x : {1, 2})
        Line(dc, x, 1, x, 23);
    for (int y : {1, 2})
        Line(dc, 1, y, 30, y);
    Line(dc, 1, 22, 30, 22);
    Line(dc, 30, 22, 30, 1);
    SelectObject(dc, old);
}

// The raised look has two light lines at the left and top, then two dark ones at the bottom and
// three at the right. The dark lines come last and so win where they meet the light ones.
void DrawRaisedBevel(HDC dc, HPEN light, HPEN dark)
{
    HGDIOBJ old = SelectObject(dc, light);
    for (int x : {1, 2})
        Line(dc, x, 1, x, 22);
    for (int y : {1, 2})
        Line(dc, 1, y, 29, y);
    SelectObject(dc, dark);
    for (int y : {22, 21})
        Line(dc, 1, y, 30, y);
    // LineTo leaves out its end point, so these lines run from y = 22 up to y = 2.
    for (int x : {30, 29, 28})
        Line(dc, x, 22, x, 1);
    SelectObject(dc, old);
}
}  // namespace

HBITMAP DimmingBitmap()
{
    static HBITMAP bitmap = LoadBitmap(0, MAKEINTRESOURCE(118));
    return bitmap;
}

ToolBarButton::ToolBarButton(Window* parent, int id, HBITMAP bitmap, int iconIndex)
    : ButtonControl(parent, id), Bitmap(bitmap), IconIndex(iconIndex)
{
    TransferEnabled = false;
}

void ToolBarButton::SetupWindow()
{
    ButtonControl::SetupWindow();
    RECT window;
    GetWindowRect(Handle, &window);
    POINT origin{0, 0};
    ClientToScreen(Handle, &origin);
    // The distance from the window's corner to its client area; it is zero for a button without a
    // border.
    clientOffset_ = POINT{origin.x - window.left, origin.y - window.top};
}

void ToolBarButton::SetImage(HBITMAP bitmap, int iconIndex)
{
    Bitmap = bitmap;
    IconIndex = iconIndex;
    if (Handle)
        InvalidateRect(Handle, nullptr, TRUE);
}

void ToolBarButton::SetState(WORD state)
{
    State = state;
    if (Handle)
        InvalidateRect(Handle, nullptr, FALSE);
}

void ToolBarButton::WMPaint(Message&)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle, &ps);
    // Without a bitmap nothing is drawn, but BeginPaint and EndPaint still run, so the window
    // counts as painted.
    if (Bitmap) {
        // Coordinates count from the window's outer corner.
        SetViewportOrg(dc, -clientOffset_.x, -clientOffset_.y);
        RECT face{0, 0, FaceWidth, FaceHeight};
        FillRect(dc, &face, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        Outline(dc, 0, 0, FaceWidth - 1, FaceHeight - 1);
        HPEN dark = CreatePen(PS_SOLID, 1, DarkGrey);
        if (State & Pressed) {
            DrawPressedBevel(dc, dark);
        } else {
            HPEN light = CreatePen(PS_SOLID, 1, LightGrey);
            DrawRaisedBevel(dc, light, dark);
            SelectObject(dc, GetStockObject(BLACK_PEN));
            DeleteObject(light);
        }
        // A pen must not be selected in the device context when it is deleted, so a stock pen
        // takes its place; it also draws the focus outline below.
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DeleteObject(dark);
        DrawToolBarIcon(dc, Bitmap, IconX, IconY, IconWidth, IconHeight, 0, 0, IconIndex);
        if ((State & Disabled) && DimmingBitmap()) {
            HDC memory = CreateCompatibleDC(dc);
            HGDIOBJ previous = SelectObject(memory, DimmingBitmap());
            // SRCAND combines mask and icon bit by bit: white mask pixels leave the icon as it is,
            // black ones turn it black.
            BitBlt(dc, IconX, IconY, IconWidth, IconHeight, memory, 0, 0, SRCAND);
            SelectObject(memory, previous);
            DeleteDC(memory);
        }
        if (HasFocus)
            Outline(dc, 1, 1, FaceWidth - 2, FaceHeight - 2);
        SelectObject(dc, oldPen);
    }
    EndPaint(Handle, &ps);
}

bool ToolBarButton::InsideFace(LPARAM lParam) const
{
    RECT client;
    GetClientRect(Handle, &client);
    int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    // The outermost pixels do not count as inside. With a client area of 32 x 24, x runs from 1 to
    // 31 and y from 1 to 22. The coordinates are signed, so a drag past the left or top edge gives
    // negative values and fails the test.
    return x >= 1 && x < client.right && y >= 1 && y < client.bottom - 1;
}

void ToolBarButton::ShowPressed(bool pressed)
{
    // Only the Pressed bit changes: a disabled button (2) becomes 3 when pressed and 2 again when
    // raised. An unchanged state is not repainted, which spares a repaint at every mouse move.
    WORD state = pressed ? (State | Pressed) : (State & ~Pressed);
    if (state != State)
        SetState(state);
}

void ToolBarButton::WMLButtonDown(Message& msg)
{
    if (InsideFace(msg.LParam)) {
        Tracking = true;
        ShowPressed(true);
    }
    DefaultProcessing(msg);
}

void ToolBarButton::WMMouseMove(Message& msg)
{
    // Moves count only after a press that began inside the face; dragging out raises the button
    // and dragging back presses it again.
    if (Tracking)
        ShowPressed(InsideFace(msg.LParam));
    DefaultProcessing(msg);
}

void ToolBarButton::WMLButtonUp(Message& msg)
{
    if (Tracking) {
        // Tracking ends and the raised look is set before the standard button sees the message,
        // since its processing can send the click to the parent.
        Tracking = false;
        ShowPressed(false);
    }
    DefaultProcessing(msg);
}

void ToolBarButton::WMSetFocus(Message& msg)
{
    HasFocus = true;
    InvalidateRect(Handle, nullptr, TRUE);
    DefaultProcessing(msg);
}

void ToolBarButton::WMKillFocus(Message& msg)
{
    HasFocus = false;
    InvalidateRect(Handle, nullptr, TRUE);
    DefaultProcessing(msg);
}

const HandlerTable& ToolBarButton::ClassHandlers()
{
    static const HandlerTable table{
        Window::ClassHandlers(),
        {
            On(WM_PAINT, &ToolBarButton::WMPaint, "the button face"),
            On(WM_LBUTTONDOWN, &ToolBarButton::WMLButtonDown, "tracking starts: pressed"),
            On(WM_MOUSEMOVE, &ToolBarButton::WMMouseMove, "pressed inside, raised outside"),
            On(WM_LBUTTONUP, &ToolBarButton::WMLButtonUp, "tracking ends: raised"),
            On(WM_SETFOCUS, &ToolBarButton::WMSetFocus, "focus outline on"),
            On(WM_KILLFOCUS, &ToolBarButton::WMKillFocus, "focus outline off"),
        }};
    return table;
}
