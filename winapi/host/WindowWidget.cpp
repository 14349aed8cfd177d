#include "winapi/host/WindowWidget.h"

#include "winapi/host/AnsiQt.h"
#include "winapi/user/Caret.h"
#include "winapi/user/Focus.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/host/KeyInput.h"
#include "winapi/host/MouseInput.h"
#include "winapi/user/NonClient.h"
#include "winapi/host/QtValues.h"
#include "winapi/user/Queue.h"
#include "winapi/user/WindowRecord.h"
#include "winapi/host/WindowSurface.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {
int hostEventDepth = 0;

// A caption is shown active while the keyboard focus is in its window.
bool CaptionActive(const WindowRecord& w)
{
    HWND focus = GetFocus();
    return focus == w.Handle || IsChild(w.Handle, focus) || GetActiveWindow() == w.Handle;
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
        p.drawRect(all.adjusted(n.Frame - 1, n.Frame - 1, -n.Frame, -n.Frame));
    }
    p.setPen(line);
    p.drawRect(all.adjusted(0, 0, -1, -1));
}

void PaintChildCaption(QPainter& p, const WindowRecord& w, const NonClientLayout& n, QRect all)
{
    if (n.Caption <= 0)
        return;
    bool active = CaptionActive(w);
    QRect bar(all.left() + n.Frame, all.top() + n.Frame, all.width() - 2 * n.Frame, n.Caption - 1);
    p.fillRect(bar, SysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    p.fillRect(QRect(bar.left(), bar.bottom() + 1, bar.width(), 1), SysColor(COLOR_WINDOWFRAME));
    p.setPen(SysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    p.drawText(bar, Qt::AlignCenter, AnsiToQString(w.Text.c_str()));
}
}

HostEventScope::HostEventScope() { ++hostEventDepth; }
HostEventScope::~HostEventScope() { --hostEventDepth; }
bool InHostEvent() { return hostEventDepth > 0; }

bool RouteInputEvent(HWND window, QEvent* event)
{
    switch (event->type()) {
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
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    if (isWindow())
        setAttribute(Qt::WA_ShowWithoutActivating);
}

bool WindowFrameWidget::event(QEvent* event)
{
    HostEventScope scope;
    if (!window_)
        return QWidget::event(event);
    if (RouteInputEvent(window_, event))
        return true;
    switch (event->type()) {
    case QEvent::Close:
        event->ignore();
        SendMessage(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    case QEvent::Move:
    case QEvent::Resize: {
        bool handled = QWidget::event(event);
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
    p.fillRect(all, SysColor(COLOR_BTNFACE));
    if (w->Style & WS_CHILD) {
        PaintChildFrame(p, *w, n, all);
        PaintChildCaption(p, *w, n, all);
    }
    if (n.Menu > 0) {
        RECT host = HostFrameInsets(*w);
        p.fillRect(QRect(0, n.Frame + n.Caption - host.top, all.width(), n.Menu), SysColor(COLOR_MENU));
    }
}

WindowClientWidget::WindowClientWidget(HWND window, QWidget* parent) : QWidget(parent), window_(window)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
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
    RECT caret;
    bool grey = false;
    if (CaretShownIn(window_, &caret, &grey)) {
        p.setCompositionMode(QPainter::CompositionMode_Difference);
        p.fillRect(ToQRect(caret), grey ? QColor(128, 128, 128) : QColor(255, 255, 255));
    }
}

QVariant WindowClientWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: {
        RECT caret;
        if (CaretShownIn(window_, &caret, nullptr))
            return ToQRect(caret);
        return QRect();
    }
    default: return QWidget::inputMethodQuery(query);
    }
}
