// SIGTERM and the desktop session's end become WM_QUERYENDSESSION and WM_ENDSESSION.
#include "winapi/user/SessionEnd.h"

#include "winapi/host/QtApplication.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowRecord.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {
// Read end, then write end; both stay -1 until pipe2 succeeds, which is what OnSigterm tests.
int signalPipe[2] = {-1, -1};
// Set while the windows are being asked. A handler may run a modal loop in which a second request
// arrives; that one gets FALSE at once.
bool ending = false;

// Only async-signal-safe work here: the handling runs from the event loop.
void OnSigterm(int)
{
    char byte = 1;
    if (signalPipe[1] >= 0)
        [[maybe_unused]] ssize_t n = write(signalPipe[1], &byte, 1);
}

void DrainPipe()
{
    char buffer[16];
    // The pipe is non-blocking, so read fails once it is empty and ends the loop; several signals
    // that arrived together lead to one request.
    while (read(signalPipe[0], buffer, sizeof buffer) > 0) {
    }
}
}

BOOL EndSessionNow()
{
    if (ending)
        return FALSE;
    ending = true;
    std::vector<HWND> asked;
    bool agreed = true;
    // A copy, because the handlers may create or destroy windows during the loop.
    for (HWND top : std::vector<HWND>(TopLevelWindows())) {
        if (!IsWindow(top))
            continue;
        // The first refusal ends the questions: windows further down are not asked, and neither
        // they nor the refusing one get WM_ENDSESSION.
        if (!SendMessage(top, WM_QUERYENDSESSION, 0, 0)) {
            agreed = false;
            break;
        }
        asked.push_back(top);
    }
    for (HWND top : asked)
        if (IsWindow(top))
            SendMessage(top, WM_ENDSESSION, agreed ? TRUE : FALSE, 0);
    if (agreed) {
        // An earlier destruction may have taken a later window with it; DestroyWindow just returns
        // FALSE for such a handle.
        for (HWND top : asked)
            DestroyWindow(top);
        PostQuitMessage(0);
    }
    ending = false;
    return agreed ? TRUE : FALSE;
}

void WatchSessionEnd()
{
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    EnsureQtApplication();
    if (pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) == 0) {
        // Never destroyed: it must outlive the statics of the program.
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, [] {
            DrainPipe();
            EndSessionNow();
        });
        struct sigaction action = {};
        action.sa_handler = OnSigterm;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
    }
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, [](QSessionManager& manager) {
        if (!EndSessionNow())
            manager.cancel();
    });
}
