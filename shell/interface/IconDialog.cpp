/*
 * Shows a bitmap as a grid of clickable cells. Mouse messages from the grid or the dialog, and a
 * timer, become screen points that meet in TrackPointer, which moves the hover cell and its text.
 * A press sinks a cell through a message to the grid window, which repaints just the cells that
 * changed; a release over a cell runs its item. Cells are numbered row by row from 0, and the
 * items, the bitmap and the grid share that number.
 */
#include "shell/interface/IconDialog.h"

#include "core/services/CurrentItemText.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "framework/Controls.h"
#include "winapi/base/Rect.h"
#include "winapi/gdi/Bitmap.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Paint.h"
#include "winapi/user/Timer.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/WindowScreen.h"

#include <algorithm>

namespace {
constexpr int DialogResource = 2033;
constexpr int HelpTopic = 37;
constexpr int IdText = 111, IdOk = 1, IdCancel = 2, IdHelp = 998;
constexpr UINT HoverTimerId = 1;
constexpr UINT HoverTimerMs = 111;
constexpr int GridTop = 40, GridLeft = 10;
// The grid window and the dialog stay within this many pixels each way, whatever the file
// asks for: cells beyond are not shown.
constexpr int SizeLimit = 8192;
constexpr int TextLimit = 1112;

// The casts to short keep the sign: with the mouse captured, a point left of the window has x =
// -1, which LOWORD alone would turn into 65535.
POINT PointOf(LPARAM lParam) { return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

// Frame and bevel take two pixels before the image and two after it, so a 32 pixel icon makes a 36
// pixel cell.
int Pitch(int size) { return size + 4; }
}

// ---- The grid ---------------------------------------------------------------------------------

IconGridWindow::IconGridWindow(Window* parent, IconDialog& dialog) : Window(parent), dialog_(dialog)
{
    Attr.Style = WS_CHILD | WS_VISIBLE;
    Attr.Id = static_cast<WORD>(-1);
}

const HandlerTable& IconGridWindow::ClassHandlers()
{
    static const HandlerTable table(Window::ClassHandlers(), {
        On(WM_PAINT, &IconGridWindow::WMPaint, "the cells"),
        On(WM_ERASEBKGND, &IconGridWindow::WMEraseBkgnd, "painting fills"),
        On(WM_LBUTTONDOWN, &IconGridWindow::WMMouse, "to the dialog"),
        On(WM_LBUTTONUP, &IconGridWindow::WMMouse, "to the dialog"),
        On(WM_MOUSEMOVE, &IconGridWindow::WMMouse, "to the dialog"),
        On(UM_CELL_SET_PRESSED, &IconGridWindow::UMCellSetPressed, "sink or raise a cell"),
    });
    return table;
}

// A non-zero result tells Windows the background is done, which avoids flicker before the cells
// are drawn.
void IconGridWindow::WMEraseBkgnd(Message& msg) { msg.Result = 1; }

void IconGridWindow::WMMouse(Message& msg)
{
    POINT p = PointOf(msg.LParam);
    // The dialog's mouse methods take screen points, so that messages of both windows can share
    // them.
    ClientToScreen(Handle, &p);
    if (msg.Msg == WM_LBUTTONDOWN)
        dialog_.ButtonDown(p);
    else if (msg.Msg == WM_LBUTTONUP)
        dialog_.ButtonUp(p);
    else
        dialog_.TrackPointer(p);
}

// At most one cell is sunken. Sinking cell 5 while 3 is down raises 3 and repaints both; raising a
// cell that is not the sunken one changes nothing.
void IconGridWindow::UMCellSetPressed(Message& msg)
{
    const int k = static_cast<int>(msg.LParam);
    const int was = sunken_;
    if (msg.WParam == 1)
        sunken_ = k;
    else if (sunken_ == k)
        sunken_ = -1;
    if (sunken_ == was)
        return;
    for (int cell : {was, sunken_}) {
        if (cell < 0)
            continue;
        RECT r = CellRect(cell);
        InvalidateRect(Handle, &r, FALSE);
    }
    // Paints at once instead of waiting for the queue, so the change is visible when SendMessage
    // returns.
    UpdateWindow(Handle);
}

// With 5 columns and 32 x 32 icons, cell 7 is column 2, row 1, and starts at (72, 36). Columns
// must not be 0.
RECT IconGridWindow::CellRect(int k) const
{
    const DialogDefinition& d = dialog_.Definition();
    const int x = (k % d.Columns) * Pitch(d.Width), y = (k / d.Columns) * Pitch(d.Height);
    return RECT{x, y, x + Pitch(d.Width), y + Pitch(d.Height)};
}

void IconGridWindow::PaintCell(HDC dc, int k, HPEN light, HPEN dark)
{
    const DialogDefinition& d = dialog_.Definition();
    const RECT r = CellRect(k);
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Light above and left with dark below and right looks raised; swapping the two pens makes the
    // cell look sunken.
    const bool sunken = k == sunken_;
    const int left = r.left + 1, top = r.top + 1, right = r.right - 2, bottom = r.bottom - 2;
    HGDIOBJ old = SelectObject(dc, sunken ? dark : light);
    MoveToEx(dc, left, bottom, nullptr);
    LineTo(dc, left, top);
    // LineTo leaves out its end point, hence the extra pixel to reach the corner.
    LineTo(dc, right + 1, top);
    SelectObject(dc, sunken ? light : dark);
    MoveToEx(dc, right, top + 1, nullptr);
    LineTo(dc, right, bottom);
    LineTo(dc, left, bottom);
    // The caller deletes the pens after the loop, and a pen still selected into a device context
    // cannot be deleted.
    SelectObject(dc, old);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ oldBitmap = SelectObject(memory, d.Bitmap);
    const POINT source = dialog_.SourceOf(k);
    BitBlt(dc, r.left + 2, r.top + 2, d.Width, d.Height, memory, source.x, source.y, SRCCOPY);
    // The bitmap must leave the memory context before that is deleted; a bitmap can be selected
    // into one context at a time.
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
}

void IconGridWindow::WMPaint(Message&)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle, &ps);
    const DialogDefinition& d = dialog_.Definition();
    // Guards the divisions by the column count. BeginPaint and EndPaint run even for an empty
    // grid, or Windows would keep sending WM_PAINT.
    if (d.Columns > 0 && d.Rows > 0) {
        // Only the cells that meet the update area.
        const int c0 = std::max<int>(0, ps.rcPaint.left / Pitch(d.Width));
        const int c1 = std::min<int>(d.Columns - 1, ps.rcPaint.right / Pitch(d.Width));
        const int r0 = std::max<int>(0, ps.rcPaint.top / Pitch(d.Height));
        const int r1 = std::min<int>(d.Rows - 1, ps.rcPaint.bottom / Pitch(d.Height));
        HPEN light = CreatePen(PS_SOLID, 1, RGB(224, 224, 224));
        HPEN dark = CreatePen(PS_SOLID, 1, RGB(96, 96, 96));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                PaintCell(dc, r * d.Columns + c, light, dark);
        DeleteObject(light);
        DeleteObject(dark);
    }
    EndPaint(Handle, &ps);
}

// ---- The dialog -------------------------------------------------------------------------------

IconDialog::IconDialog(Window* parent, std::unique_ptr<DialogDefinition> definition)
    : MacroDialog(parent, DialogResource, std::move(definition), HelpTopic)
{
    text_ = MakeChild<EditControl>(IdText, TextLimit);
    text_->TransferEnabled = false;
    grid_ = MakeChild<IconGridWindow>(*this);
    // The grid's size depends on measurements made in SetupWindow, which creates it there.
    grid_->AutoCreate = false;
}

const HandlerTable& IconDialog::ClassHandlers()
{
    static const HandlerTable table(MacroDialog::ClassHandlers(), {
        On(WM_TIMER, &IconDialog::WMTimer, "the cell under the pointer"),
        On(WM_LBUTTONDOWN, &IconDialog::WMMouse, "press"),
        On(WM_LBUTTONUP, &IconDialog::WMMouse, "release"),
        On(WM_MOUSEMOVE, &IconDialog::WMMouse, "the cell under the pointer"),
    });
    return table;
}

// The step comes from the bitmap's size, not from Width and Height, and the division drops the
// remainder: 100 pixels over 3 columns give sources at 0, 33 and 66.
POINT IconDialog::SourceOf(int k) const
{
    const DialogDefinition& d = *definition_;
    const int c = k % d.Columns, r = k / d.Columns;
    return POINT{c * (d.BitmapWidth / d.Columns), r * (d.BitmapHeight / d.Rows)};
}

// Sizes run from the inside out: the grid and the OK button determine the dialog, whose width then
// places buttons, text field and grid.
void IconDialog::SetupWindow()
{
    MacroDialog::SetupWindow();
    const DialogDefinition& d = *definition_;
    RECT button{};
    if (HWND ok = GetDlgItem(Handle, IdOk))
        GetWindowRect(ok, &button);
    const int bw = button.right - button.left, bh = button.bottom - button.top;
    const int gridWidth = std::min(Pitch(d.Width) * d.Columns, SizeLimit);
    const int gridHeight = std::min(Pitch(d.Height) * d.Rows, SizeLimit);
    const int gw = gridWidth + 28;
    const int height = gridHeight + 32 + bh + 54;
    // Wide enough for three buttons. Two 32 pixel columns need 72 + 28 = 100, but 75 pixel buttons
    // need 275, so the grid moves right by 87.
    const int width = std::max(gw, 3 * bw + 50);
    const int offset = gw < width ? (width - gw) / 2 : 0;

    // Centred on the frame, never above or left of the screen.
    RECT frame{};
    if (FrameHandle)
        GetWindowRect(FrameHandle, &frame);
    const int x = std::max<int>(0, frame.left + (frame.right - frame.left - width) / 2);
    const int y = std::max<int>(0, frame.top + (frame.bottom - frame.top - height) / 2);
    MoveWindow(Handle, x, y, width, height, TRUE);

    const int buttonY = height - bh - 35;
    // Each button sits in its own third: at width 275 the thirds are 91 wide, and 75 pixel buttons
    // start at 5, 96 and 187.
    const int okX = (width / 3 - bw) / 2 - 3;
    const int ids[] = {IdOk, IdCancel, IdHelp};
    for (int i = 0; i < 3; ++i)
        if (HWND b = GetDlgItem(Handle, ids[i]))
            MoveWindow(b, okX + i * (width / 3), buttonY, bw, bh, TRUE);
    if (text_->Handle)
        MoveWindow(text_->Handle, 10, 10, width - 27, 20, TRUE);

    // Create uses these attributes, so they must be set before it.
    grid_->Attr.X = offset + GridLeft;
    grid_->Attr.Y = GridTop;
    grid_->Attr.W = gridWidth;
    grid_->Attr.H = gridHeight;
    grid_->Create();

    Place();
    // The field is enabled only while the mouse button is held.
    if (text_->Handle)
        EnableWindow(text_->Handle, FALSE);
    SetTimer(Handle, HoverTimerId, HoverTimerMs, nullptr);
    // Runs last, when the grid exists and the timer is going.
    RunEventMacro(d.Start);
}

void IconDialog::Release()
{
    // The timer is stopped while the window handle is still there to name it.
    if (Handle)
        KillTimer(Handle, HoverTimerId);
    MacroDialog::Release();
}

int IconDialog::CellAt(POINT screen) const
{
    if (!grid_ || !grid_->Handle)
        return -1;
    const DialogDefinition& d = *definition_;
    POINT p = screen;
    ScreenToClient(grid_->Handle, &p);
    const int dx = p.x, dy = p.y;
    // A point on or beyond the outer edges hits nothing, which also keeps negative values out of
    // the divisions below.
    if (dx <= 0 || dy <= 0 || dx >= Pitch(d.Width) * d.Columns || dy >= Pitch(d.Height) * d.Rows)
        return -1;
    // At a pitch of 36, x = 36 is the dividing line and gives no cell, while 37 lies in column 1.
    if (dx % Pitch(d.Width) == 0 || dy % Pitch(d.Height) == 0)
        return -1;
    return (dy / Pitch(d.Height)) * d.Columns + dx / Pitch(d.Width);
}

void IconDialog::TrackPointer(POINT screen)
{
    // Timer ticks with a resting pointer end here. Setting last_ to its far-off start value forces
    // a fresh look.
    if (screen.x == last_.x && screen.y == last_.y)
        return;
    last_ = screen;
    SetHover(CellAt(screen));
}

void IconDialog::SetPressed(int cell, bool pressed)
{
    // Callers may pass hover_ unchecked, as -1 is ignored.
    if (cell >= 0 && grid_ && grid_->Handle)
        SendMessage(grid_->Handle, UM_CELL_SET_PRESSED, pressed ? 1 : 0, cell);
}

void IconDialog::SetHover(int cell)
{
    if (cell == hover_)
        return;
    // While the button is held the sunken look follows the pointer; hover_ must still name the old
    // cell here. Leaving the grid raises that cell and sinks none.
    if (mouseDown_) {
        SetPressed(hover_, false);
        SetPressed(cell, true);
    }
    hover_ = cell;
    const DialogDefinition& d = *definition_;
    // Rows times Columns may exceed the number of items, so a cell can be without one.
    const bool hasText = cell >= 0 && static_cast<std::size_t>(cell) < d.Items.size() &&
                         !d.Items[static_cast<std::size_t>(cell)].Text.empty();
    if (hasText)
        CurrentItemText = d.Items[static_cast<std::size_t>(cell)].Text;
    else
        CurrentItemText.clear();
    if (text_->Handle)
        SetWindowText(text_->Handle, CurrentItemText.c_str());
}

void IconDialog::ButtonDown(POINT screen)
{
    mouseDown_ = true;
    // With the capture, the release reaches the dialog even when it happens outside the window.
    SetCapture(Handle);
    if (text_->Handle)
        EnableWindow(text_->Handle, TRUE);
    last_ = POINT{-32768, -32768};
    TrackPointer(screen);
    // SetHover does nothing when the pointer was already on this cell, so the press is sent here
    // too; sinking a cell twice is harmless.
    SetPressed(hover_, true);
}

void IconDialog::ButtonUp(POINT screen)
{
    // The button may have gone down in another window.
    if (!mouseDown_)
        return;
    mouseDown_ = false;
    ReleaseCapture();
    if (text_->Handle)
        EnableWindow(text_->Handle, FALSE);
    TrackPointer(screen);
    // Kept in a local because hover_ can change while the item runs.
    const int cell = hover_;
    if (cell < 0)
        return;
    RunItem(cell);
    // The item may have closed the dialog, and then there is nothing left to raise or end.
    if (!Handle)
        return;
    SetPressed(cell, false);
    last_ = POINT{-32768, -32768};
    TrackPointer(screen);
    if (!definition_->NoExit)
        EndAs(IDOK);
}

// Receives mouse messages on the dialog's own surface, and those sent to it under the capture that
// began with a press on the grid.
void IconDialog::WMMouse(Message& msg)
{
    POINT p = PointOf(msg.LParam);
    ClientToScreen(Handle, &p);
    if (msg.Msg == WM_LBUTTONDOWN)
        ButtonDown(p);
    else if (msg.Msg == WM_LBUTTONUP)
        ButtonUp(p);
    else
        TrackPointer(p);
    DefaultProcessing(msg);
}

void IconDialog::WMTimer(Message& msg)
{
    if (msg.WParam != HoverTimerId)
        return;
    // Without the capture no mouse message tells that the pointer left the dialog, so polling its
    // position is what clears the hover cell.
    POINT p{};
    GetCursorPos(&p);
    TrackPointer(p);
}
