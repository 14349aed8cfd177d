/*
 * Edits a tool-bar layout by dragging while the live bar shows the result. The layout is an array
 * of buttons, gaps (negative widths) and row breaks closed by an end item. Opening the dialog
 * changes the shared settings in place and keeps a copy; a short timer then polls button and
 * pointer, which leads from picking an item through moving its image to dropping it. OK puts its
 * results into the copy, and closing writes the copy back to the live settings, so one path serves
 * OK and Cancel.
 */
#include "shell/bars/ToolBarAppearanceDialog.h"

#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/HelpTopics.h"
#include "core/startup/ToolBarIcons.h"
#include "dialogs/controls/ToolBarButton.h"
#include "framework/Controls.h"
#include "shell/bars/StatusBarWindow.h"
#include "shell/bars/ToolBarGeometry.h"
#include "shell/bars/ToolBarWindow.h"
#include "shell/frame/MainFrameWindow.h"
#include "shell/frame/ShellState.h"
#include "winapi/base/Rect.h"
#include "winapi/base/ResourceId.h"
#include "winapi/controls/Controls.h"
#include "winapi/gdi/Bitmap.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Keyboard.h"
#include "winapi/user/Paint.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Timer.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"
#include "winapi/user/WindowScreen.h"

#include <algorithm>

namespace {
constexpr int DialogResource = 2029;
constexpr int IdSeparatorWidth = 111, IdSeparator = 112, IdRows = 113, IdTipsInBar = 114, IdTipsInStatus = 115;
constexpr int IdHelp = 998;
constexpr UINT DragTimerId = 1;
constexpr UINT DragTimerMs = 11;
// Rows the bar has only while the dialog is open; the row list itself offers 0 to 3.
constexpr int ShownRows = 6;
constexpr int HelpTopic = 36;
constexpr int ImageWidth = 24, ImageHeight = 21;
constexpr std::int16_t LargestGap = 9998;

// Sends rather than posts, so the target has handled the message on return; a null handle is
// skipped.
void Tell(HWND target, UINT message)
{
    if (target)
        SendMessage(target, message, 0, 0);
}
}

// ---- Layout editing --------------------------------------------------------------------------

bool MoveToolBarItem(std::array<std::int16_t, ToolBarLayoutLength>& layout, int from, int to, std::int16_t item)
{
    int count = 0;
    while (count < ToolBarLayoutLength - 1 && !IsToolBarLayoutEnd(layout[static_cast<std::size_t>(count)]))
        ++count;
    // Closes the list even when no end item was found, so the copies below can move the end along
    // with the items.
    layout[static_cast<std::size_t>(count)] = ToolBarLayoutEnd;
    if (from >= 0 && from < count) {
        std::copy(layout.begin() + from + 1, layout.begin() + count + 1, layout.begin() + from);
        --count;
        if (from < to)
            --to;
    } else if (count >= ToolBarLayoutLength - 1) {
        // The list keeps one place for its end item.
        return false;
    }
    // A target past the end becomes an append, which SetupWindow relies on. The count is at most
    // the array length less two here, so shifting the tail and its end item up by one stays inside
    // the array.
    to = std::clamp(to, 0, count);
    std::copy_backward(layout.begin() + to, layout.begin() + count + 1, layout.begin() + count + 2);
    layout[static_cast<std::size_t>(to)] = item;
    return true;
}

void CompactToolBarLayout(std::array<std::int16_t, ToolBarLayoutLength>& layout)
{
    std::array<std::int16_t, ToolBarLayoutLength> out{};
    std::size_t n = 0;
    int gap = 0;
    for (std::int16_t item : layout) {
        if (IsToolBarLayoutEnd(item))
            break;
        // Gap items are negative, so subtracting one adds its width: gaps of -5 and -7 before a
        // button come out as a single -12.
        if (IsToolBarGap(item)) {
            // A sum of 9999 or more would read as a row break or the end.
            gap = std::min<int>(gap - item, LargestGap);
            continue;
        }
        // Needs room for three entries: the gap, its button and the end item. Before a row break
        // or the end the collected gap is simply dropped.
        if (IsToolBarButton(item) && gap > 0 && n < out.size() - 2)
            out[n++] = static_cast<std::int16_t>(-gap);
        gap = 0;
        if (n < out.size() - 1)
            out[n++] = item;
    }
    out[n] = ToolBarLayoutEnd;
    layout = out;
}

// ---- Drag images -----------------------------------------------------------------------------

DragImageWindow::DragImageWindow(Window* parent, HBITMAP bitmap, int icon, int x, int y)
    : Window(parent), Bitmap(bitmap), Icon(icon)
{
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    Attr.Id = static_cast<WORD>(-1);
    Attr.X = x;
    Attr.Y = y;
    Attr.W = ImageWidth;
    Attr.H = ImageHeight - 1;
}

void DragImageWindow::SetupWindow()
{
    Window::SetupWindow();
    SetWindowTransparentToMouse(Handle, TRUE);
}

const HandlerTable& DragImageWindow::ClassHandlers()
{
    static const HandlerTable table(Window::ClassHandlers(), {
        On(WM_PAINT, &DragImageWindow::WMPaint, "framed icon"),
        On(WM_ERASEBKGND, &DragImageWindow::WMEraseBkgnd, "painting fills"),
    });
    return table;
}

// A non-zero result tells Windows that the background is done, which avoids a flash before WMPaint
// fills the whole client area.
void DragImageWindow::WMEraseBkgnd(Message& msg) { msg.Result = 1; }

void DragImageWindow::WMPaint(Message&)
{
    // BeginPaint and EndPaint run even when nothing is drawn: they validate the update region,
    // without which Windows would keep sending WM_PAINT.
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle, &ps);
    if (FrameAlive && !Closing) {
        RECT r{};
        GetClientRect(Handle, &r);
        FillRect(dc, &r, BarObjects().LightGrayBrush);
        if (Icon >= 0) {
            DrawToolBarIcon(dc, Bitmap, 1, 2, ToolBarIconWidth, ToolBarIconHeight, 0, 0, Icon);
        } else if (Bitmap) {
            BITMAP size{};
            GetObject(Bitmap, sizeof size, &size);
            HDC memory = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(memory, Bitmap);
            BitBlt(dc, 1, 2, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
            // The bitmap must leave the memory DC before the DC goes; the window only borrows it,
            // and for the separator the dialog deletes it later.
            SelectObject(memory, old);
            DeleteDC(memory);
        }
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    EndPaint(Handle, &ps);
}

// ---- The dialog ------------------------------------------------------------------------------

ToolBarAppearanceDialog* RunToolBarAppearanceDialog(Window* parent, ToolBarSettings& settings)
{
    // The parent takes ownership before the window exists, so a failed Create has to take the
    // object out again.
    auto* dialog = static_cast<ToolBarAppearanceDialog*>(
        parent->AddChild(std::make_unique<ToolBarAppearanceDialog>(parent, settings)));
    if (!dialog->Create()) {
        parent->RemoveChild(dialog);
        return nullptr;
    }
    dialog->Show(SW_SHOW);
    return dialog;
}

// The copy in previous_ is taken here, before SetupWindow fills up the layout and raises the row
// count.
ToolBarAppearanceDialog::ToolBarAppearanceDialog(Window* parent, ToolBarSettings& settings)
    : Dialog(parent, DialogResource), settings_(settings), previous_(settings)
{
    AutoCreate = false;
    width_ = MakeChild<ComboBoxControl>(IdSeparatorWidth);
    rows_ = MakeChild<ComboBoxControl>(IdRows);
    tipsInBar_ = MakeChild<CheckBoxControl>(IdTipsInBar);
    tipsInStatus_ = MakeChild<CheckBoxControl>(IdTipsInStatus);
    separator_ = MakeChild<ToolBarButton>(IdSeparator, HBITMAP(0), -1);
}

ToolBarAppearanceDialog::~ToolBarAppearanceDialog()
{
    // Covers destruction without Close. It also closes the drag images before the separator bitmap
    // they paint from is deleted below.
    if (!closed_)
        Restore();
    for (HBITMAP b : {separatorImage_, separatorButton_})
        if (b)
            DeleteObject(b);
}

const HandlerTable& ToolBarAppearanceDialog::ClassHandlers()
{
    static const HandlerTable table(Dialog::ClassHandlers(), {
        On(WM_TIMER, &ToolBarAppearanceDialog::WMTimer, "the drag"),
        On(WM_CLOSE, &ToolBarAppearanceDialog::WMClose, "as Cancel"),
        On(NotificationKey(IdTipsInBar), &ToolBarAppearanceDialog::TipOptionClicked, "tips at once"),
        On(NotificationKey(IdTipsInStatus), &ToolBarAppearanceDialog::TipOptionClicked, "tips at once"),
        On(NotificationKey(IdHelp), &ToolBarAppearanceDialog::HelpClicked, "help"),
    });
    return table;
}

void ToolBarAppearanceDialog::SetupWindow()
{
    Dialog::SetupWindow();
    separatorImage_ = LoadBitmap(1, MAKEINTRESOURCE(116));
    separatorButton_ = LoadBitmap(1, MAKEINTRESOURCE(117));
    separator_->SetImage(separatorButton_, -1);
    for (int i = 1; i <= 99; ++i)
        width_->AddString(std::to_string(i));
    for (int i = 0; i <= 3; ++i)
        rows_->AddString(std::to_string(i));
    // List index i stands for a gap of i + 2 pixels, so a width of 10 selects index 8; Drop and Ok
    // convert back with the same + 2.
    width_->SetSelIndex(std::clamp<int>(settings_.SeparatorWidth - 2, 0, 98));
    rows_->SetSelIndex(std::clamp<int>(settings_.Rows, 0, 3));
    tipsInBar_->SetCheck(settings_.TipsInToolBar ? 1 : 0);
    tipsInStatus_->SetCheck(settings_.TipsInStatusLine ? 1 : 0);

    // Every icon the layout does not use follows it, so that it can be dragged in.
    std::array<bool, ToolBarButtonCount> used{};
    for (std::int16_t item : settings_.Layout) {
        if (IsToolBarLayoutEnd(item))
            break;
        if (IsToolBarButton(item))
            used[static_cast<std::size_t>(item)] = true;
    }
    // The target lies beyond any list, so each unused icon is appended; once the list is full,
    // further icons are left out.
    for (int icon = 0; icon < ToolBarButtonCount; ++icon)
        if (!used[static_cast<std::size_t>(icon)])
            MoveToolBarItem(settings_.Layout, -1, ToolBarLayoutLength, static_cast<std::int16_t>(icon));
    settings_.Rows = ShownRows;
    // With a row height of 24 and an icon offset of 3, for example, the bar becomes 6 * 24 + 3 =
    // 147 pixels high. LayOutFrame must follow, since it makes the frame act on the new height.
    settings_.BarHeight = static_cast<std::int16_t>(ShownRows * settings_.RowHeight + settings_.IconOffset);
    LayOutFrame();
    SetTimer(Handle, DragTimerId, DragTimerMs, nullptr);

    RECT dialog{}, bar{};
    GetWindowRect(Handle, &dialog);
    if (ToolBarHandle) {
        GetWindowRect(ToolBarHandle, &bar);
        // Puts the dialog right below the enlarged bar, overlapping it by one pixel, with its size
        // unchanged.
        MoveWindow(Handle, bar.left, bar.top + settings_.BarHeight - 1, dialog.right - dialog.left,
                   dialog.bottom - dialog.top, TRUE);
    }
    FrameFocusWindow = Handle;
    if (HWND button = GetDlgItem(Handle, IdSeparator)) {
        RECT r{};
        GetWindowRect(button, &r);
        // GetWindowRect gives screen coordinates, while MoveWindow places a child in its parent's
        // client coordinates.
        POINT at{r.left, r.top};
        ScreenToClient(Handle, &at);
        MoveWindow(button, at.x, at.y, 32, 24, TRUE);
    }
    Tell(StatusBarHandle, UM_SB_TOOL_BAR);
}

void ToolBarAppearanceDialog::LayOutFrame()
{
    if (!FrameAlive)
        return;
    if (FrameHandle)
        SendMessage(FrameHandle, WM_SIZE, 0, 0);
    if (ToolBarHandle)
        InvalidateRect(ToolBarHandle, nullptr, TRUE);
}

void ToolBarAppearanceDialog::HideBarTips() { Tell(ToolBarHandle, UM_TB_HIDE_TIPS); }

// Writes straight to the live settings so that the choice works at once; Restore later overwrites
// both from previous_.
void ToolBarAppearanceDialog::TipOptionClicked(Message&)
{
    settings_.TipsInToolBar = tipsInBar_->GetCheck() ? 1 : 0;
    settings_.TipsInStatusLine = tipsInStatus_->GetCheck() ? 1 : 0;
}

void ToolBarAppearanceDialog::HelpClicked(Message&) { ShowHelpTopic(Handle, HelpTopic); }

void ToolBarAppearanceDialog::WMTimer(Message& msg)
{
    if (msg.WParam != DragTimerId)
        return;
    // Polling sees presses anywhere on the screen, so tracking rests unless the dialog or the
    // frame is active. A drag under way then waits until one of them is active again.
    HWND active = GetActiveWindow();
    if (active == Handle || active == FrameHandle)
        TrackMouse();
}

void ToolBarAppearanceDialog::TrackMouse()
{
    // The left button is the primary one: the desktop reports logical buttons.
    bool down = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
    POINT pointer{};
    GetCursorPos(&pointer);
    if (!down) {
        held_ = false;
        if (dragging_)
            Drop(pointer);
    } else if (dragging_) {
        MoveImages(pointer);
    } else if (!held_) {
        // Only the first tick of a press may pick. Setting held_ even after a miss keeps a press
        // on an empty spot from picking up an item when the pointer later slides over one.
        picked_ = Pick(PickMode::Start, pointer);
        if (picked_ >= 0)
            BeginDrag();
        held_ = true;
    }
}

// Start looks for something to drag and creates its image windows; Drop only looks up the target.
// The result is a layout index, SeparatorPick, or -1 for none.
int ToolBarAppearanceDialog::Pick(PickMode mode, POINT pointer)
{
    if (mode == PickMode::Start) {
        RECT button{};
        if (HWND b = GetDlgItem(Handle, IdSeparator)) {
            GetWindowRect(b, &button);
            if (PtInRect(&button, pointer)) {
                POINT at = pointer;
                ScreenToClient(Handle, &at);
                // A child window is clipped to its parent, so a separator needs one image in the
                // dialog and another in the bar to stay visible across both. The offsets 11 and 10
                // centre the 24 by 21 image on the pointer.
                dialogImage_ = MakeChild<DragImageWindow>(separatorImage_, -1, at.x - 11, at.y - 10);
                dialogImage_->Create();
                if (ToolBar) {
                    at = pointer;
                    ScreenToClient(ToolBar->Handle, &at);
                    barImage_ = ToolBar->MakeChild<DragImageWindow>(separatorImage_, -1, at.x - 11, at.y - 10);
                    barImage_->Create();
                }
                return SeparatorPick;
            }
        }
    }
    if (!ToolBar)
        return -1;
    RECT bar{};
    GetWindowRect(ToolBar->Handle, &bar);
    int x = pointer.x - bar.left, y = pointer.y - bar.top;
    if (y <= 0 || y >= settings_.BarHeight)
        return -1;
    // A drag must start on an item itself, but a drop may land loosely, including behind the last
    // item of a row.
    int hit = ToolBarHitTest(settings_, x, y, mode == PickMode::Start ? ToolBarHit::Strict : ToolBarHit::Loose);
    if (mode == PickMode::Start && hit >= 0) {
        std::int16_t item = settings_.Layout[static_cast<std::size_t>(hit)];
        // Row breaks and the end item can be drop targets but cannot be dragged.
        if (item <= ToolBarRowBreak)
            return -1;
        bool button = IsToolBarButton(item);
        barImage_ = ToolBar->MakeChild<DragImageWindow>(button ? GetToolBarBitmap(item) : separatorImage_,
                                                        button ? item : -1, x - 11, y - 10);
        barImage_->Create();
    }
    return hit;
}

void ToolBarAppearanceDialog::BeginDrag()
{
    Tell(StatusBarHandle, UM_SB_TOOL_BAR_DRAG);
    HideBarTips();
    dragging_ = true;
    // An impossible position makes the next MoveImages act even if the pointer has not moved.
    last_ = POINT{-32768, -32768};
    if (ToolBar) {
        if (picked_ != SeparatorPick)
            ToolBar->ShowItemPressed(picked_, true);
        ToolBar->MouseDown = true;
    }
}

void ToolBarAppearanceDialog::MoveImages(POINT pointer)
{
    // The timer ticks every 11 ms, so an idle pointer would otherwise cause constant window moves.
    if (pointer.x == last_.x && pointer.y == last_.y)
        return;
    last_ = pointer;
    if (barImage_ && ToolBar) {
        POINT at = pointer;
        ScreenToClient(ToolBar->Handle, &at);
        MoveWindow(barImage_->Handle, at.x - 11, at.y - 10, ImageWidth, ImageHeight, TRUE);
    }
    if (dialogImage_) {
        POINT at = pointer;
        ScreenToClient(Handle, &at);
        MoveWindow(dialogImage_->Handle, at.x - 11, at.y - 10, ImageWidth, ImageHeight, TRUE);
        UpdateWindow(dialogImage_->Handle);
    }
    HideBarTips();
}

void ToolBarAppearanceDialog::CloseImages()
{
    // The bar's image went with the bar when the bar is gone first.
    if (!ToolBar)
        barImage_ = nullptr;
    for (DragImageWindow** image : {&barImage_, &dialogImage_})
        if (*image) {
            (*image)->Closing = true;
            (*image)->ShutDownWindow();
            *image = nullptr;
        }
}

void ToolBarAppearanceDialog::Drop(POINT pointer)
{
    Tell(StatusBarHandle, UM_SB_TOOL_BAR);
    HideBarTips();
    dragging_ = false;
    CloseImages();
    if (ToolBar) {
        if (picked_ != SeparatorPick)
            ToolBar->ShowItemPressed(picked_, false);
        ToolBar->MouseDown = false;
    }
    int t = Pick(PickMode::Drop, pointer), p = picked_;
    picked_ = -1;
    // Dropping an item on itself or outside the bar's rows leaves the layout as it was.
    if (t == p || t < 0 || p < 0)
        return;
    bool moved;
    if (p == SeparatorPick) {
        // No selection (-1) counts as the first entry, giving a gap of 2 pixels; index 8 gives the
        // item -10.
        int entry = std::max(0, width_->GetSelIndex());
        moved = MoveToolBarItem(settings_.Layout, -1, t, static_cast<std::int16_t>(-(entry + 2)));
    } else {
        // The item is passed by value, so it survives the shifting of the array it comes from.
        moved = MoveToolBarItem(settings_.Layout, p, t, settings_.Layout[static_cast<std::size_t>(p)]);
    }
    if (moved && ToolBarHandle)
        InvalidateRect(ToolBarHandle, nullptr, TRUE);
}

void ToolBarAppearanceDialog::Ok(Message&)
{
    if (cancelled_ || !CanClose())
        return;
    // The results go into previous_ because Close runs Restore, which copies that record over the
    // live settings; values written only to settings_ would be lost.
    previous_.TipsInToolBar = tipsInBar_->GetCheck() ? 1 : 0;
    previous_.TipsInStatusLine = tipsInStatus_->GetCheck() ? 1 : 0;
    previous_.SeparatorWidth = static_cast<std::int16_t>(std::max(0, width_->GetSelIndex()) + 2);
    previous_.Rows = static_cast<std::int16_t>(std::clamp(rows_->GetSelIndex(), 0, 3));
    CompactToolBarLayout(settings_.Layout);
    previous_.Layout = settings_.Layout;
    Close();
}

void ToolBarAppearanceDialog::Cancel(Message&)
{
    // Makes a later Ok return at once, so it cannot overwrite previous_ with the dialog's values.
    cancelled_ = true;
    Close();
}

void ToolBarAppearanceDialog::Close()
{
    if (closed_)
        return;
    Restore();
    if (Handle)
        ShutDownWindow();
}

void ToolBarAppearanceDialog::WMClose(Message& msg) { Cancel(msg); }

void ToolBarAppearanceDialog::Restore()
{
    // Set before any message goes out, so a nested Close returns early and the destructor does not
    // restore twice.
    closed_ = true;
    Tell(StatusBarHandle, UM_SB_CLEAR);
    if (Handle)
        KillTimer(Handle, DragTimerId);
    CloseImages();
    // Closing in mid-drag stops the timer, so Drop never runs to clear this.
    if (ToolBar)
        ToolBar->MouseDown = false;
    // The layout and the options go back as the working copy holds them; the button states
    // stay live, since the frame went on grading them while the dialog was open.
    settings_.Rows = previous_.Rows;
    settings_.SeparatorWidth = previous_.SeparatorWidth;
    settings_.TipsInToolBar = previous_.TipsInToolBar;
    settings_.TipsInStatusLine = previous_.TipsInStatusLine;
    settings_.Layout = previous_.Layout;
    for (ToolBarButtonState& state : settings_.ButtonStates)
        state.State &= static_cast<WORD>(~1u);
    if (FrameHandle)
        FrameFocusWindow = FrameHandle;
    // Must follow the restoring of Rows, because the height still reflects the six rows.
    settings_.BarHeight = static_cast<std::int16_t>(settings_.Rows * settings_.RowHeight + settings_.IconOffset);
    LayOutFrame();
    // Clears the frame's pointer only if it still refers to this dialog.
    if (MainFrame && MainFrame->ToolBarDialog == this)
        MainFrame->ToolBarDialog = nullptr;
}
