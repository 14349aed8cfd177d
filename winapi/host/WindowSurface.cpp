// The widgets of the windows on screen: making and removing them, keeping them in line with
// the records, and taking in what the desktop does to them.
#include "winapi/host/WindowSurface.h"

#include "winapi/host/AnsiQt.h"
#include "winapi/user/Caret.h"
#include "winapi/user/CursorImage.h"
#include "winapi/gdi/DeviceContext.h"
#include "winapi/user/Focus.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/host/KeyInput.h"
#include "winapi/host/MouseInput.h"
#include "winapi/user/NonClient.h"
#include "winapi/host/QtApplication.h"
#include "winapi/host/QtValues.h"
#include "winapi/user/Queue.h"
#include "winapi/base/Rect.h"
#include "winapi/user/ScrollBars.h"
#include "winapi/user/WindowRecord.h"
#include "winapi/user/WindowScreen.h"
#include "winapi/user/WindowScreenInternal.h"
#include "winapi/host/WindowWidget.h"
#include "winapi/menu/MenuBarView.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

namespace {
bool OffscreenPlatform() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

// The offscreen platform keeps no stacking of top-level windows (and says so on every raise).
void RaiseTopLevel(QWidget& frame)
{
    if (!OffscreenPlatform())
        frame.raise();
}

// A window scroll bar: its actions become WM_HSCROLL/WM_VSCROLL and its thumb stays where
// the program puts it (SetScrollPos), except while the user drags it.
class WindowScrollBar : public QScrollBar {
public:
    WindowScrollBar(HWND window, int bar, QWidget* parent)
        : QScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, parent), window_(window), bar_(bar)
    {
        setFocusPolicy(Qt::NoFocus);
        setSingleStep(1);
        setPageStep(0);  // a thumb of its own size, as in Windows
        // Without tracking, Qt reports moves only while a button is held, and the cursor message
        // in event() would go out on entry alone.
        setMouseTracking(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, SysColor(COLOR_SCROLLBAR));
        colours.setColor(QPalette::Button, SysColor(COLOR_BTNFACE));
        setPalette(colours);
        connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { Action(action); });
        // The slider no longer counts as down when Qt emits this, so FollowRecord takes effect and
        // puts the thumb where the program left it.
        connect(this, &QAbstractSlider::sliderReleased, this, [this] {
            HostEventScope scope;
            ScrollBarAction(window_, bar_, SB_THUMBPOSITION, sliderPosition());
            FollowRecord();
        });
    }
    // The widget can outlive its window when ReleaseWidgets defers the delete. With a zero handle,
    // the wheel, release and cursor handling no longer reach the program.
    void Detach() { window_ = 0; }

    void FollowRecord()
    {
        WindowRecord* w = FindWindowRecord(window_);
        if (!w || isSliderDown())
            return;
        const ScrollBarState& s = SurfaceOf(*w).Scroll[bar_];
        // With tracking on, setSliderPosition triggers SliderMove. Unblocked, that would reach
        // Action and send SB_THUMBTRACK for a change the program made itself.
        QSignalBlocker block(this);
        // Qt wants the lower bound first, while a program may set them the other way round: Min 10
        // and Max 0 become the range 0 to 10.
        setRange(std::min(s.Min, s.Max), std::max(s.Min, s.Max));
        setSliderPosition(s.Pos);
        setValue(s.Pos);
    }

protected:
    bool event(QEvent* event) override
    {
        // The program may destroy this window while it handles the message below. The scope marks
        // that Qt is still inside the widget, so ReleaseWidgets puts off the delete.
        HostEventScope scope;
        if (window_ && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) && !GetCapture()) {
            UINT hit = bar_ == SB_VERT ? HTVSCROLL : HTHSCROLL;
            SendMessage(window_, WM_SETCURSOR, window_, MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
        }
        return QScrollBar::event(event);
    }

    // The wheel scrolls as over the window, never by moving the thumb itself.
    void wheelEvent(QWheelEvent* event) override
    {
        HostEventScope scope;
        if (window_)
            RouteHostWheel(window_, event);
        // Accepted even if nothing scrolled, so that Qt does not offer the same wheel event to the
        // parent widget.
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        HostEventScope scope;
        // The base class ends a drag and emits sliderReleased in this call, so SB_THUMBPOSITION
        // goes out before SB_ENDSCROLL. The program may close the window meanwhile, which is why
        // window_ is tested afterwards.
        QScrollBar::mouseReleaseEvent(event);
        if (window_ && event->button() == Qt::LeftButton)
            ScrollBarAction(window_, bar_, SB_ENDSCROLL, 0);
        FollowRecord();
    }

private:
    // Qt emits actionTriggered after it has moved the slider position but before it takes that
    // position as the value, so the position can still be replaced here. With Pos at 10, a line
    // down puts Qt at 11; a program that answers with SetScrollPos 13 gets 13, and one that does
    // nothing stays at 10.
    void Action(int action)
    {
        HostEventScope scope;
        WPARAM code = 0;
        switch (action) {
        case SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case SliderSingleStepSub: code = SB_LINEUP; break;
        case SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case SliderPageStepSub: code = SB_PAGEUP; break;
        case SliderToMinimum: code = SB_TOP; break;
        case SliderToMaximum: code = SB_BOTTOM; break;
        // Returns without the reset below, so the thumb stays under the mouse during a drag even
        // if the program leaves its position unchanged.
        case SliderMove: ScrollBarAction(window_, bar_, SB_THUMBTRACK, sliderPosition()); return;
        default: return;
        }
        ScrollBarAction(window_, bar_, code, 0);
        // Overrides the step Qt was about to take: the program's SetScrollPos decides.
        if (WindowRecord* w = FindWindowRecord(window_))
            setSliderPosition(SurfaceOf(*w).Scroll[bar_].Pos);
    }

    HWND window_;
    int bar_;
};

Qt::WindowFlags FlagsFor(const WindowRecord& w)
{
    if (!IsTopLevel(w))
        return Qt::Widget;
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared: a
    // window with only a border gets no title bar.
    if ((w.Style & WS_CAPTION) != WS_CAPTION)
        return Qt::Window | Qt::FramelessWindowHint;
    // CustomizeWindowHint turns off Qt's default title bar buttons, so only those the style asks
    // for are added below.
    Qt::WindowFlags flags = (w.Owner ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (w.Style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (w.Style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (w.Style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// The Qt parent: the parent's client widget for a child window, the owner's frame for an
// owned window (Qt keeps it above its owner), none otherwise. False when the parent has
// no widgets yet.
bool QtParentFor(const WindowRecord& w, QWidget** parent)
{
    *parent = nullptr;
    if (IsTopLevel(w)) {
        const WindowRecord* owner = FindWindowRecord(w.Owner);
        if (owner && owner->Surface && owner->Surface->Frame)
            *parent = owner->Surface->Frame.get();
        // An owner without widgets is no obstacle: the window is then made without a Qt parent.
        return true;
    }
    const WindowRecord* p = FindWindowRecord(w.Parent);
    if (!p || !p->Surface || !p->Surface->Client)
        return false;
    *parent = p->Surface->Client;
    return true;
}

void CreateWidgets(WindowRecord& w, QWidget* parent)
{
    static bool first = true;
    EnsureQtApplication();
    // One-time setup that needs the application object, hence after EnsureQtApplication.
    if (first) {
        first = false;
        // Hiding or deleting the last widget must not end Qt's event loop; a Windows program
        // decides for itself when to quit.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        // Keys held when the program loses the keyboard to another program are let go.
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                ReleaseHostKeys();
        });
        RefreshHostCursor();
    }
    WindowSurface& s = SurfaceOf(w);
    auto frame = std::make_unique<WindowFrameWidget>(w.Handle, parent, FlagsFor(w));
    if (IsTopLevel(w)) {
        frame->setCursor(HostCursor());
        if (const IconPicture* icon = IconPictureOf(w.Class->Icon)) {
            QImage image(icon->Width, icon->Height, QImage::Format_ARGB32);
            for (int y = 0; y < icon->Height; ++y)
                for (int x = 0; x < icon->Width; ++x) {
                    DWORD rgb = icon->Pixels[static_cast<std::size_t>(y * icon->Width + x)];
                    // The image format has an alpha channel: 0x00112233 is stored as the opaque
                    // 0xFF112233, and the transparent marker as 0.
                    image.setPixel(x, y, rgb == kTransparentPixel ? 0 : (0xFF000000u | rgb));
                }
            frame->setWindowIcon(QIcon(QPixmap::fromImage(image)));
        }
    }
    // The frame owns the client widget as its Qt child; the surface keeps a plain pointer, which
    // DetachWidgets clears before the frame goes.
    s.Client = new WindowClientWidget(w.Handle, frame.get());
    s.Frame = std::move(frame);
    BackingOf(w);
}

// Null when the bar has not been made and either creation is not asked for or there is no frame. A
// bar is made when first shown and afterwards merely hidden, so it can exist while invisible.
WindowScrollBar* BarWidget(WindowRecord& w, int bar, bool create)
{
    WindowSurface& s = SurfaceOf(w);
    if (!s.Bars[bar] && create && s.Frame)
        s.Bars[bar] = new WindowScrollBar(w.Handle, bar, s.Frame.get());
    return static_cast<WindowScrollBar*>(s.Bars[bar]);
}

// The client widget and the scroll bars within the frame widget.
void LayOut(WindowRecord& w)
{
    WindowSurface& s = SurfaceOf(w);
    NonClientLayout n = NonClientOf(w);
    RECT in = n.Insets(), host = HostFrameInsets(w);
    // Layout insets count from the window rectangle, but the frame widget begins inside it by the
    // host's insets. With 5 on the left, 4 of them the host's, the client starts at x = 1 in the
    // widget.
    int x = in.left - host.left, y = in.top - host.top;
    s.Client->setGeometry(x, y, w.ClientWidth, w.ClientHeight);
    // The order must match SB_HORZ (0) and SB_VERT (1), which index this array below. Neither bar
    // covers the corner where the two meet.
    QRect bars[2] = {QRect(x, y + w.ClientHeight, w.ClientWidth, n.HScroll),
                     QRect(x + w.ClientWidth, y, n.VScroll, w.ClientHeight)};
    for (int bar : {SB_HORZ, SB_VERT}) {
        bool shown = bars[bar].width() > 0 && bars[bar].height() > 0 && (bar == SB_HORZ ? n.HScroll : n.VScroll) > 0;
        WindowScrollBar* widget = BarWidget(w, bar, shown);
        if (!widget)
            continue;
        widget->setGeometry(bars[bar]);
        widget->setVisible(shown);
        widget->FollowRecord();
    }
    // The menu bar spans the window between its side frames: a width of 300 with a frame of 4
    // leaves 292.
    int width = w.WindowRect.right - w.WindowRect.left - 2 * n.Frame;
    LayOutMenuBar(w, n.Menu > 0 ? QRect(n.Frame - host.left, n.Frame + n.Caption - host.top, width, n.Menu) : QRect());
}

// Needs an existing frame, which ReleaseWidgets checks first. The plain pointers are cleared
// because the widgets behind them are deleted along with the frame.
void DetachWidgets(WindowSurface& s)
{
    static_cast<WindowFrameWidget*>(s.Frame.get())->Detach();
    if (s.Client)
        static_cast<WindowClientWidget*>(s.Client)->Detach();
    for (QScrollBar*& bar : s.Bars) {
        if (bar)
            static_cast<WindowScrollBar*>(bar)->Detach();
        bar = nullptr;
    }
    s.Client = nullptr;
    s.MenuBar = nullptr;
}
}

// Makes the surface on first use. Code that only wants to look, such as UpdateClientWidget, tests
// w.Surface instead and creates nothing.
WindowSurface& SurfaceOf(WindowRecord& w)
{
    if (!w.Surface)
        w.Surface = std::make_unique<WindowSurface>();
    return *w.Surface;
}

QImage& BackingOf(WindowRecord& w)
{
    WindowSurface& s = SurfaceOf(w);
    QSize size(w.ClientWidth, w.ClientHeight);
    // On a change of size the old picture is copied to the top left of a white image: growing
    // keeps the drawing and adds white, shrinking cuts off what no longer fits.
    if (s.Backing.size() != size || s.Backing.isNull()) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        // An empty client area gives a null image, on which QPainter cannot begin.
        if (!s.Backing.isNull() && !image.isNull()) {
            QPainter p(&image);
            p.drawImage(0, 0, s.Backing);
        }
        // Assigned in place, so the address of Backing, which DisposeWindowScreen uses to detach
        // device contexts, does not change.
        s.Backing = std::move(image);
    }
    return s.Backing;
}

void EnsureWidgets(WindowRecord& w)
{
    QWidget* parent = nullptr;
    // A visible child of a parent without widgets is passed over here; the loop below reaches it
    // once the parent gets its own.
    if (!(w.Style & WS_VISIBLE) || !QtParentFor(w, &parent))
        return;
    WindowSurface& s = SurfaceOf(w);
    if (!s.Frame) {
        CreateWidgets(w, parent);
        // Title, geometry and stacking are settled before SyncWidgetVisibility shows the frame, so
        // it does not first appear in the wrong place.
        SyncWidgetTitle(w);
        SyncWidgetGeometry(w);
        SyncWidgetStacking(w);
    }
    SyncWidgetVisibility(w);
    // Walks a copy, so a change to Children during the recursion cannot invalidate the loop; a
    // child that has gone is skipped by the lookup.
    for (HWND child : std::vector<HWND>(w.Children))
        if (WindowRecord* c = FindWindowRecord(child))
            EnsureWidgets(*c);
}

void SyncWidgetGeometry(WindowRecord& w)
{
    WindowSurface& s = SurfaceOf(w);
    // Done even without a frame, so the image of a window without widgets follows its client size
    // too.
    if (!s.Backing.isNull())
        BackingOf(w);
    if (!s.Frame)
        return;
    // While this is set, HostGeometryChanged and HostStateChanged return at once, so changes made
    // here are not taken for the user's.
    s.SettingHostGeometry = true;
    RECT host = HostFrameInsets(w);
    RECT r = w.WindowRect;
    r.left += host.left;
    r.top += host.top;
    r.right -= host.right;
    r.bottom -= host.bottom;
    // A minimized top-level window leaves the widget's geometry alone.
    if (!(IsTopLevel(w) && (w.Style & WS_MINIMIZE)))
        s.Frame->setGeometry(ToQRect(r));
    LayOut(w);
    s.SettingHostGeometry = false;
    s.Frame->update();
}

void SyncWidgetVisibility(WindowRecord& w)
{
    WindowSurface& s = SurfaceOf(w);
    if (!s.Frame)
        return;
    s.SettingHostGeometry = true;
    bool shown = (w.Style & WS_VISIBLE) != 0;
    if (IsTopLevel(w)) {
        // Minimized wins when both style bits are set.
        Qt::WindowStates wanted = (w.Style & WS_MINIMIZE)   ? Qt::WindowMinimized
                                  : (w.Style & WS_MAXIMIZE) ? Qt::WindowMaximized
                                                            : Qt::WindowNoState;
        if (s.Frame->windowState() != wanted)
            s.Frame->setWindowState(wanted);
    }
    // True when widget and style disagree. isHidden looks at the widget's own state, whereas
    // isVisible would also be false for a shown child of a hidden parent.
    if (s.Frame->isHidden() == shown)
        s.Frame->setVisible(shown);
    s.SettingHostGeometry = false;
}

void SyncWidgetTitle(WindowRecord& w)
{
    WindowSurface& s = SurfaceOf(w);
    if (!s.Frame)
        return;
    if (IsTopLevel(w))
        s.Frame->setWindowTitle(AnsiToQString(w.Text.c_str()));
    else
        s.Frame->update();
}

// Under the nearest sibling above it that has widgets, or on top of them all.
void SyncWidgetStacking(WindowRecord& w)
{
    WindowSurface& s = SurfaceOf(w);
    if (!s.Frame)
        return;
    if (IsTopLevel(w)) {
        // Only the front window is raised; the order of the other top-level windows is not passed
        // on to the desktop.
        if (!TopLevelWindows().empty() && TopLevelWindows().front() == w.Handle)
            RaiseTopLevel(*s.Frame);
        return;
    }
    const WindowRecord* parent = FindWindowRecord(w.Parent);
    if (!parent)
        return;
    const std::vector<HWND>& siblings = parent->Children;
    auto it = std::find(siblings.begin(), siblings.end(), w.Handle);
    // Children are listed from the top down, so stepping back goes upwards. With A, B, C and no
    // widgets for B, C is placed under A.
    while (it != siblings.begin()) {
        const WindowRecord* above = FindWindowRecord(*--it);
        if (above && above->Surface && above->Surface->Frame) {
            s.Frame->stackUnder(above->Surface->Frame.get());
            return;
        }
    }
    s.Frame->raise();
}

void SyncScrollBar(WindowRecord& w, int bar)
{
    // Does not create the bar: one made later reads the record when LayOut first places it.
    if (WindowScrollBar* widget = BarWidget(w, bar, false))
        widget->FollowRecord();
}

void UpdateWidgets(WindowRecord& w)
{
    WindowSurface& s = SurfaceOf(w);
    if (s.Frame)
        s.Frame->update();
    if (s.Client)
        s.Client->update();
}

void UpdateClientWidget(WindowRecord& w, const RECT& rect)
{
    if (w.Surface && w.Surface->Client)
        w.Surface->Client->update(ToQRect(rect));
}

void ReleaseWidgets(WindowRecord& w)
{
    // Children go first. Their frames are Qt children of this window's client widget and would be
    // deleted with it while their own surfaces still own them.
    for (HWND child : w.Children)
        if (WindowRecord* c = FindWindowRecord(child))
            ReleaseWidgets(*c);
    if (!w.Surface || !w.Surface->Frame)
        return;
    DetachWidgets(*w.Surface);
    // Ownership is given up before hide, so callbacks during it find no frame and return. The
    // backing image stays, and widgets made again later keep the drawing.
    QWidget* frame = w.Surface->Frame.release();
    frame->hide();
    // A widget whose own event (or a child's) is being handled is deleted when it returns.
    if (InHostEvent())
        frame->deleteLater();
    else
        delete frame;
}

RECT MaximizedTopLevelRect(const WindowRecord& w)
{
    EnsureQtApplication();
    QWidget* frame = w.Surface ? w.Surface->Frame.get() : nullptr;
    QScreen* screen = frame && frame->screen() ? frame->screen() : QGuiApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
    // The desktop draws its borders outside the widget's geometry, so they are taken off the
    // available area.
    if (frame && frame->windowHandle())
        area = area.marginsRemoved(frame->windowHandle()->frameMargins());
    RECT host = HostFrameInsets(w);
    // Uses left plus width because QRect::right() is one less than that. An area from 0 to 1000
    // with host insets of 4 gives a window from -4 to 1004.
    return RECT{area.left() - host.left, area.top() - host.top, area.left() + area.width() + host.right,
                area.top() + area.height() + host.bottom};
}

void HostGeometryChanged(WindowRecord& w)
{
    WindowSurface& s = SurfaceOf(w);
    if (!s.Frame || s.SettingHostGeometry || (w.Style & WS_MINIMIZE) || s.Frame->isMinimized())
        return;
    // The reverse of SyncWidgetGeometry: a frame at x = 104 with a host inset of 4 means a window
    // at 100.
    QRect g = s.Frame->geometry();
    RECT host = HostFrameInsets(w);
    RECT rect{g.left() - host.left, g.top() - host.top, g.left() + g.width() + host.right,
              g.top() + g.height() + host.bottom};
    // An equal rectangle only confirms what the record says and needs no message to the program.
    if (!EqualRect(&rect, &w.WindowRect))
        SetWindowRectFromHost(w.Handle, rect);
}

void HostStateChanged(WindowRecord& w)
{
    WindowSurface& s = SurfaceOf(w);
    if (!s.Frame || s.SettingHostGeometry)
        return;
    Qt::WindowStates state = s.Frame->windowState();
    WPARAM command = 0;
    if ((state & Qt::WindowMinimized) && !(w.Style & WS_MINIMIZE))
        command = SC_MINIMIZE;
    else if (!(state & Qt::WindowMinimized) && (state & Qt::WindowMaximized) && !(w.Style & WS_MAXIMIZE))
        command = SC_MAXIMIZE;
    else if (!(state & (Qt::WindowMinimized | Qt::WindowMaximized)) && (w.Style & (WS_MINIMIZE | WS_MAXIMIZE)))
        command = SC_RESTORE;
    if (!command)
        return;
    // Taken before the send, because the program may destroy the window in it and w would then
    // dangle.
    HWND hwnd = w.Handle;
    SendMessage(hwnd, WM_SYSCOMMAND, command, 0);
    // A program that refuses the command keeps its state, and the widget follows it.
    if (WindowRecord* r = FindWindowRecord(hwnd))
        SyncWidgetVisibility(*r);
}

void HostActivated(WindowRecord& w)
{
    // An activation the program started itself comes back here with the window already active, and
    // this ends the circle.
    if (OffscreenPlatform() || GetActiveWindow() == w.Handle || !IsTopLevel(w))
        return;
    // Comparing both bits at once lets through only windows that are visible and not disabled.
    if ((w.Style & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE)
        SetActiveWindow(w.Handle);
}

void DisposeWindowScreen(WindowRecord& w)
{
    ForgetCaretOwner(w.Handle);
    ForgetMouseWindow(w.Handle);
    if (!w.Surface)
        return;
    // Device contexts may still point at the backing image, so they are detached before the reset
    // below frees it.
    DetachImageDCs(&w.Surface->Backing);
    ReleaseWidgets(w);
    w.Surface.reset();
}

void WindowParentChanged(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return;
    // Qt parent and window flags are chosen when the widgets are made, so they are made anew
    // instead of being moved.
    ReleaseWidgets(*w);
    EnsureWidgets(*w);
}

void WindowTextChanged(HWND hwnd)
{
    if (WindowRecord* w = FindWindowRecord(hwnd))
        SyncWidgetTitle(*w);
}

// The captions the stand-in draws show whether the focus lies in their window.
void UpdateCaptions(HWND hwnd)
{
    // Covers nested children that each have a caption, and stops at the top-level window, whose
    // title bar belongs to the desktop.
    for (WindowRecord* w = FindWindowRecord(hwnd); w && (w->Style & WS_CHILD); w = FindWindowRecord(w->Parent)) {
        if ((w->Style & WS_CAPTION) == WS_CAPTION && w->Surface && w->Surface->Frame)
            w->Surface->Frame->update();
    }
}

void RedrawWindowFrame(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (w && w->Surface && w->Surface->Frame)
        w->Surface->Frame->update();
}

void HostFocusChanged(HWND focus)
{
    // Remembered so the caption that loses the focus is repainted too; if that window has been
    // destroyed, the lookup fails and nothing is drawn.
    static HWND previous = 0;
    UpdateCaptions(previous);
    UpdateCaptions(focus);
    previous = focus;
    WindowRecord* w = FindWindowRecord(focus);
    if (w && w->Surface && w->Surface->Client)
        w->Surface->Client->setFocus(Qt::OtherFocusReason);
}

void HostActivationChanged(HWND active)
{
    if (!FindWindowRecord(active))
        return;
    // The records are reordered before the widget is raised, so both agree on the front window.
    PlaceInZOrder(active, HWND_TOP);
    BringHostWindowToFront(active);
}

void BringHostWindowToFront(HWND hwnd)
{
    WindowRecord* w = TopLevelRecord(hwnd);
    // The handle may be a child's, as the frame raised is that of its top-level window. A hidden
    // frame is left alone.
    if (w && w->Surface && w->Surface->Frame && !w->Surface->Frame->isHidden()) {
        RaiseTopLevel(*w->Surface->Frame);
        w->Surface->Frame->activateWindow();
    }
}
