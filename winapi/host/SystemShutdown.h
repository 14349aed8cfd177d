// The end of the system layer. Qt's platform plugin tears its own state down during static
// destruction, so no window, widget or other Qt object of this layer may be destroyed
// then: the tables that hold them live on the heap and are never destroyed, and the program
// takes its windows down here, explicitly, while everything is still alive. Every way out
// of the program runs it: the return from main, ExitProgram, and the end of a test program.
#pragma once

// Ends the system layer: from now on no window is created, no message is posted and no
// timer is set; every window is destroyed (each hears WM_DESTROY and WM_NCDESTROY), open
// message boxes are hidden, the queue and the timers are discarded and the transport to
// other processes is closed (its posts flushed, its socket names removed). A window whose
// procedure is still running keeps its record until that returns. Calling it again does
// nothing.
void ShutDownSystemLayer();

// True once ShutDownSystemLayer has begun.
bool SystemLayerShutDown();
