/*
 * Lets a message loop sleep inside Qt's event processing and be woken early. The application is
 * created on first need, and later calls reuse it. The waiting and woken flags link
 * WaitForQtEvents with WakeMessageWait, which does nothing unless a wait is running.
 */
#include "winapi/EventLoop.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <cstdlib>

namespace {
// Never deleted: Qt objects may outlive main in static destructors, and a destroyed
// application cannot be recreated. The pointer keeps it reachable for the leak checker.
QApplication* application = nullptr;
bool waiting = false;
bool woken = false;

// QApplication keeps references to argc and argv, so these must live as long as it does.
int defaultArgc = 1;
char defaultName[] = "tarnel";
char* defaultArgv[] = {defaultName, nullptr};

void CreateApplication(int& argc, char** argv)
{
    if (QCoreApplication::instance())
        return;
    // With no display named, Qt would abort at start-up; the offscreen platform avoids that.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QApplication(argc, argv);
}
}

void InitializeQtApplication(int& argc, char** argv) { CreateApplication(argc, argv); }

void EnsureQtEventLoop() { CreateApplication(defaultArgc, defaultArgv); }

bool QtApplicationExists() { return QCoreApplication::instance() != nullptr; }

void PumpQtEvents()
{
    if (QtApplicationExists())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitForQtEvents(int timeoutMs)
{
    EnsureQtEventLoop();
    // True when a handler running inside an outer wait woke the loop and then waits itself; that
    // wake ends this wait at once.
    if (woken) {
        woken = false;
        return;
    }
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    // A negative timeout starts no timer, so only an event or a wake ends the wait.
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
    EnsureQtEventLoop();
    QTimer::singleShot(delayMs, QCoreApplication::instance(), std::move(action));
    // Ends a wait in progress so that its caller regains control.
    WakeMessageWait();
}

SIZE PrimaryScreenSize()
{
    EnsureQtEventLoop();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = screen->geometry();
        return {r.width(), r.height()};
    }
    return {640, 480};
}
