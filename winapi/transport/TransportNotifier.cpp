// Qt's event loop watches the transport's descriptor, so that messages from other processes
// are handled while the program waits in GetMessage, a modal loop or a cancel poll. The watch
// starts when both the descriptor and the Qt application exist, whichever comes last.
#include "winapi/transport/LocalTransport.h"
#include "winapi/transport/TransportInternal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

namespace {
int watchedDescriptor = -1;
QSocketNotifier* notifier = nullptr;  // not destroyed at exit: the application never is

void StartWatch()
{
    if (watchedDescriptor < 0 || notifier || !QCoreApplication::instance())
        return;
    notifier = new QSocketNotifier(watchedDescriptor, QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [] { ServiceTransport(0); });
}

void StartWatchWithApplication() { StartWatch(); }
}

Q_COREAPP_STARTUP_FUNCTION(StartWatchWithApplication)

void WatchTransportInEventLoop(int descriptor)
{
    StopWatchingTransport();
    watchedDescriptor = descriptor;
    StartWatch();
}

void StopWatchingTransport()
{
    delete notifier;
    notifier = nullptr;
    watchedDescriptor = -1;
}
