/*
 * Turns the Qt events of a window's two widgets into calls on its record and the input converters,
 * and paints what those widgets show. The widgets hold a window handle and look the record up anew
 * when they need it, so a window destroyed meanwhile is found missing, not reached through a stale
 * pointer. An event meets RouteInputEvent first; what that leaves goes to the frame widget's own
 * switch or to QWidget. Painting takes the borders, caption and menu strip from the layout of
 * NonClientOf, and the client's contents from the backing image.
 */
#include "winapi/host/WindowWidget.h"

#include "winapi/host/AnsiQt.h"
#include "winapi/user/Caret.h"
#include "winapi/user/CursorImage.h"
#include "winapi/user/Focus.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/host/KeyInput.h"
#include "winapi/host/MouseInput.h"
#include "winapi/user/NonClient.h"
#include "winapi/host/QtValues.h"
#include "winapi/base/Rect.h"
#include "winapi/user/Queue.h"
#include "winapi/user/WindowRecord.h"
#include "winapi/host/WindowSurface.h"
#include "winapi/shell/DropTarget.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {
// A count and not a flag, because a handler can set off another Qt event before it returns: the
// inner scope's end takes 2 to 1, and InHostEvent stays true.
int hostEventDepth = 0;

// A child window's caption is active as WM_NCACTIVATE last set it (the MDI client sends it
// to the active child), never from where the focus lies; a top-level one while it is active.
bool CaptionActive(const WindowRecord& w)
{
    if (w.Style & WS_CHILD)
        return w.NcActive;
    return GetActiveWindow() == w.Handle;
}

// A child window's frame: a border line, and for thicker frames a band of the border colour
// inside it with a second line.
void PaintChildFrame(QPainter& p, const WindowRecord& w, const NonClientLayout& n, QRect all)
{
    if (n.Frame <= 0)
        return;
    QColor line = SysColor(COLOR_WINDOWFRAME);
    if (n.Frame > 1) {
        p.fillRect(all, SysColor(CaptionActive(w) ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
        p.setPen(line);
        // drawRect outlines one pixel past the rectangle's right and bottom. With Frame 4 in a
        // width of 100 the line falls on columns 3 and 96, the innermost of the band.
        p.drawRect(all.adjusted(n.Frame - 1, n.Frame - 1, -n.Frame, -n.Frame));
    }
    p.setPen(line);
    p.drawRect(all.adjusted(0, 0, -1, -1));
}

// A minimized child window shows its class icon on the workspace colour; without one, a page
// with a folded corner.
void PaintIcon(QPainter& p, QRect r, const IconPicture* picture)
{
    p.fillRect(r, SysColor(COLOR_APPWORKSPACE));
    if (picture) {
        // Pixels are stored row by row, so in a picture 32 wide (3, 2) is index 67. A picture
        // larger than the rectangle is cut off, and transparent pixels leave the workspace colour.
        for (int y = 0; y < picture->Height && y < r.height(); ++y)
            for (int x = 0; x < picture->Width && x < r.width(); ++x)
                if (DWORD rgb = picture->Pixels[static_cast<std::size_t>(y * picture->Width + x)]; rgb != kTransparentPixel)
                    p.fillRect(QRect(r.left() + x, r.top() + y, 1, 1), QColor(QRgb(rgb)));
        return;
    }
    QRect page = r.adjusted(6, 2, -6, -2);
    int fold = 8;
    QPoint outline[5] = {page.topLeft(), QPoint(page.right() - fold, page.top()), QPoint(page.right(), page.top() + fold),
                         page.bottomRight(), page.bottomLeft()};
    p.setPen(SysColor(COLOR_WINDOWFRAME));
    p.setBrush(Qt::white);
    p.drawPolygon(outline, 5);
    p.drawLine(QPoint(page.right() - fold, page.top()), QPoint(page.right() - fold, page.top() + fold));
    p.drawLine(QPoint(page.right() - fold, page.top() + fold), QPoint(page.right(), page.top() + fold));
    // In a 32 by 32 rectangle at the origin the page covers rows 2 to 29, which puts lines on rows
    // 14, 18, 22 and 26.
    for (int y = page.top() + fold + 4; y < page.bottom() - 2; y += 4)
        p.drawLine(page.left() + 3, y, page.right() - 3, y);
    p.setBrush(Qt::NoBrush);
}

// A caption button: a raised face with a triangle pointing down (minimize), up (maximize)
// or both (restore).
void PaintCaptionButton(QPainter& p, QRect r, int kind)
{
    p.fillRect(r, SysColor(COLOR_BTNFACE));
    p.setPen(SysColor(COLOR_WINDOWFRAME));
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(SysColor(COLOR_BTNHIGHLIGHT));
    p.drawLine(r.left() + 1, r.top(), r.right(), r.top());
    p.drawLine(r.left() + 1, r.top(), r.left() + 1, r.bottom());
    // The shadow comes after the highlight and so takes the two corners where they meet.
    p.setPen(SysColor(COLOR_BTNSHADOW));
    p.drawLine(r.left() + 1, r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.setPen(Qt::NoPen);
    p.setBrush(SysColor(COLOR_BTNTEXT));
    // The left column is the dividing line, so the face of a button 18 wide is columns 1 to 17.
    // Its middle is 9, one more than center() gives.
    int cx = r.center().x() + 1, cy = r.center().y();
    auto triangle = [&p, cx](int tipY, int baseY) {
        // Half the base equals the height, for sides at 45 degrees: a height of 4 gives a base
        // from cx - 4 to cx + 4.
        int half = std::abs(baseY - tipY);
        QPoint pts[3] = {QPoint(cx, tipY), QPoint(cx - half, baseY), QPoint(cx + half, baseY)};
        p.drawPolygon(pts, 3);
    };
    if (kind == HTMINBUTTON)
        triangle(cy + 2, cy - 2);
    else if (kind == HTMAXBUTTON)
        triangle(cy - 2, cy + 2);
    else {
        triangle(cy - 6, cy - 2);
        triangle(cy + 6, cy + 2);
    }
    // The painter is the caller's; a brush left set would fill the next outline drawn with it.
    p.setBrush(Qt::NoBrush);
}

// The system-menu box: a bar like the "-" key in a box of the caption's height.
void PaintSystemMenuBox(QPainter& p, QRect r)
{
    p.fillRect(r, SysColor(COLOR_BTNFACE));
    p.setPen(SysColor(COLOR_WINDOWFRAME));
    p.drawLine(r.topRight(), r.bottomRight());
    // In a box 18 wide the outline runs from column 3 to 14, which leaves three columns on either
    // side, the dividing line included.
    QRect bar(r.left() + 3, r.center().y() - 1, r.width() - 7, 3);
    p.fillRect(bar, Qt::white);
    p.drawRect(bar);
}

// The title is centred in what the boxes leave of the bar. An empty box means the caption lacks
// it. Minimize is handled after Maximize, so its left edge bounds the text when both exist.
void PaintChildCaption(QPainter& p, const WindowRecord& w, const NonClientLayout& n, QRect all)
{
    if (n.Caption <= 0)
        return;
    bool active = CaptionActive(w);
    // The caption's last row is kept for the line below the bar: with Frame 1 and Caption 20 the
    // bar fills rows 1 to 19 and the line is row 20.
    QRect bar(all.left() + n.Frame, all.top() + n.Frame, all.width() - 2 * n.Frame, n.Caption - 1);
    p.fillRect(bar, SysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    p.fillRect(QRect(bar.left(), bar.bottom() + 1, bar.width(), 1), SysColor(COLOR_WINDOWFRAME));
    CaptionBoxes boxes = CaptionBoxesOf(w);
    QRect text = bar;
    if (!IsRectEmpty(&boxes.SystemMenu)) {
        PaintSystemMenuBox(p, ToQRect(boxes.SystemMenu));
        text.setLeft(boxes.SystemMenu.right);
    }
    if (!IsRectEmpty(&boxes.Maximize)) {
        // Kind 0 is neither button code and so selects the double triangle for restore.
        PaintCaptionButton(p, ToQRect(boxes.Maximize), (w.Style & WS_MAXIMIZE) ? 0 : HTMAXBUTTON);
        text.setRight(boxes.Maximize.left - 1);
    }
    if (!IsRectEmpty(&boxes.Minimize)) {
        PaintCaptionButton(p, ToQRect(boxes.Minimize), HTMINBUTTON);
        text.setRight(boxes.Minimize.left - 1);
    }
    p.setPen(SysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    p.drawText(text, Qt::AlignCenter, AnsiToQString(w.Text.c_str()));
}
}

HostEventScope::HostEventScope() { ++hostEventDepth; }
HostEventScope::~HostEventScope() { --hostEventDepth; }
bool InHostEvent() { return hostEventDepth > 0; }

bool RouteInputEvent(HWND window, QEvent* event)
{
    switch (event->type()) {
    // Accepting this event makes Qt deliver the key as a KeyPress instead of triggering a
    // shortcut.
    case QEvent::ShortcutOverride:
        // Every key belongs to the program: its accelerators are its own message loop's.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: RouteHostKey(static_cast<QKeyEvent*>(event)); return true;
    case QEvent::InputMethod: RouteHostText(static_cast<QInputMethodEvent*>(event)->commitString()); return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: RouteHostMouse(window, static_cast<QMouseEvent*>(event)); return true;
    case QEvent::Wheel: RouteHostWheel(window, static_cast<QWheelEvent*>(event)); return true;
    default: return false;
    }
}

WindowFrameWidget::WindowFrameWidget(HWND window, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), window_(window)
{
    // Without tracking, Qt reports mouse moves only while a button is down.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    if (isWindow())
        setAttribute(Qt::WA_ShowWithoutActivating);
}

bool WindowFrameWidget::event(QEvent* event)
{
    HostEventScope scope;
    // After Detach only Qt's own handling is left.
    if (!window_)
        return QWidget::event(event);
    if (RouteInputEvent(window_, event))
        return true;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return RouteHostDrop(window_, event);
    case QEvent::Close:
        // Ignored before the message is sent, since an accepted close would let Qt hide the widget
        // whatever the program answers.
        event->ignore();
        SendMessage(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    case QEvent::Move:
    case QEvent::Resize: {
        bool handled = QWidget::event(event);
        // The record is looked up after the base class has run, in case it is gone by then. Child
        // frames are left out because their geometry comes from the record, not the desktop.
        if (WindowRecord* w = FindWindowRecord(window_); w && isWindow())
            HostGeometryChanged(*w);
        return handled;
    }
    case QEvent::WindowStateChange: {
        bool handled = QWidget::event(event);
        if (WindowRecord* w = FindWindowRecord(window_); w && isWindow())
            HostStateChanged(*w);
        return handled;
    }
    case QEvent::WindowActivate: {
        bool handled = QWidget::event(event);
        if (WindowRecord* w = FindWindowRecord(window_))
            HostActivated(*w);
        return handled;
    }
    default: return QWidget::event(event);
    }
}

void WindowFrameWidget::paintEvent(QPaintEvent*)
{
    const WindowRecord* w = FindWindowRecord(window_);
    if (!w)
        return;
    QPainter p(this);
    NonClientLayout n = NonClientOf(*w);
    QRect all = rect();
    // This colour stays visible wherever nothing later covers it, as in the box between two scroll
    // bars.
    p.fillRect(all, SysColor(COLOR_BTNFACE));
    if (w->Style & WS_CHILD) {
        PaintChildFrame(p, *w, n, all);
        PaintChildCaption(p, *w, n, all);
    }
    if (n.Menu > 0) {
        RECT host = HostFrameInsets(*w);
        // The layout counts from the window's top edge, but the widget begins host.top rows below
        // it. With Frame 4, Caption 20 and an inset of 24 the strip starts at row 0.
        p.fillRect(QRect(0, n.Frame + n.Caption - host.top, all.width(), n.Menu), SysColor(COLOR_MENU));
    }
}

WindowClientWidget::WindowClientWidget(HWND window, QWidget* parent) : QWidget(parent), window_(window)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Qt then erases nothing beforehand, so paintEvent has to cover the area itself, even without
    // a backing image.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool WindowClientWidget::event(QEvent* event)
{
    HostEventScope scope;
    if (window_ && RouteInputEvent(window_, event))
        return true;
    return QWidget::event(event);
}

void WindowClientWidget::paintEvent(QPaintEvent* event)
{
    WindowRecord* w = FindWindowRecord(window_);
    QPainter p(this);
    QRect area = event->rect();
    if (!w || !w->Surface || w->Surface->Backing.isNull()) {
        p.fillRect(area, Qt::white);
        return;
    }
    p.drawImage(area.topLeft(), w->Surface->Backing, area);
    // Both bits must be set: a minimized top-level window or an ordinary child gets no icon here.
    if ((w->Style & (WS_CHILD | WS_MINIMIZE)) == (WS_CHILD | WS_MINIMIZE))
        PaintIcon(p, rect(), IconPictureOf(w->Class->Icon));
    RECT caret;
    bool grey = false;
    if (CaretShownIn(window_, &caret, &grey)) {
        // Difference with white inverts each colour; with the grey, white becomes 127 and black
        // 128. The backing image is untouched, so repainting without the caret removes it.
        p.setCompositionMode(QPainter::CompositionMode_Difference);
        p.fillRect(ToQRect(caret), grey ? QColor(128, 128, 128) : QColor(255, 255, 255));
    }
}

QVariant WindowClientWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled: return true;
    // Tells the input method where text is being entered; the rectangle is empty when the caret is
    // not in this window.
    case Qt::ImCursorRectangle: {
        RECT caret;
        if (CaretShownIn(window_, &caret, nullptr))
            return ToQRect(caret);
        return QRect();
    }
    default: return QWidget::inputMethodQuery(query);
    }
}
