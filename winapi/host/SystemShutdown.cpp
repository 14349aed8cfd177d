/*
 * Takes the system layer down once, in a fixed order behind a flag.
 */
#include "winapi/host/SystemShutdown.h"

#include "winapi/help/HelpViewer.h"
#include "winapi/transport/LocalTransport.h"
#include "winapi/user/Caret.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/QueueInternal.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreenInternal.h"

namespace {
bool shutDown = false;
}

bool SystemLayerShutDown() { return shutDown; }

void ShutDownSystemLayer()
{
    if (shutDown)
        return;
    // Set before the steps below, so code that runs while windows are destroyed already sees the
    // shutdown, and a nested call returns at once.
    shutDown = true;
    HideOpenMessageBoxes();
    CloseHelpViewer();
    ReleaseCapture();
    DestroyAllWindows();
    DestroyCaret();
    DiscardQueuedMessages();
    KillAllTimers();
    ReleaseCursorImages();
    CloseTransport();
}
