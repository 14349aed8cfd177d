/*
 * Lets Qt's event loop run in bounded turns, either draining what is pending or blocking until
 * something happens. Waiter and waker share two plain flags: WaitForQtEvents marks the stretch in
 * which it blocks, and WakeMessageWait has an effect only inside it.
 */
#include "winapi/host/EventLoop.h"

#include "winapi/host/QtApplication.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QScreen>
#include <QTimer>

namespace {
bool waiting = false;
bool woken = false;
}

bool QtApplicationExists() { return QCoreApplication::instance() != nullptr; }

void PumpQtEvents()
{
    if (QtApplicationExists())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitForQtEvents(int timeoutMs)
{
    EnsureQtApplication();
    // Set on entry only when a handler run by an outer wait caused a wake and now waits itself;
    // returning at once lets the caller look at the new message first.
    if (woken) {
        woken = false;
        return;
    }
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    if (timeoutMs >= 0)
        timer.start(timeoutMs);
    waiting = true;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    waiting = false;
    woken = false;
}

void WakeMessageWait()
{
    if (!waiting)
        return;
    woken = true;
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

void ScheduleInMessageLoop(int delayMs, std::function<void()> action)
{
    EnsureQtApplication();
    // A precise timer: a coarse one may fire before the delay has passed.
    QTimer::singleShot(delayMs, Qt::PreciseTimer, QCoreApplication::instance(), std::move(action));
    WakeMessageWait();
}

SIZE PrimaryScreenSize()
{
    EnsureQtApplication();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = screen->geometry();
        return {r.width(), r.height()};
    }
    return {640, 480};
}
