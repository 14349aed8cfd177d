// Qt underneath the stand-in's message queue: the one application object and the ways the
// queue lets Qt's event loop run. The queue, not Qt, decides when Qt runs: a short pump
// from PeekMessage every few milliseconds, a blocking wait from GetMessage and the modal
// loops. Nothing here includes Qt, so any module of winapi/ may call it.
#pragma once

#include "winapi/base/Types.h"

#include <functional>

// Whether the Qt application exists (QtApplication.h creates it); until then there is no
// Qt event to run.
bool QtApplicationExists();

// Runs the Qt events that are pending, without waiting.
void PumpQtEvents();

// Waits in Qt's event loop until Qt has handled at least one event, the queue was woken
// (WakeMessageWait) or timeoutMs passed (-1: no limit).
void WaitForQtEvents(int timeoutMs);

// Ends a WaitForQtEvents that is in progress; cheap when none is. Everything that makes a
// message available calls it, so a wait never sleeps past new work.
void WakeMessageWait();

// Runs the function from Qt's event loop once delayMs have passed and the queue lets Qt run:
// for glue code and for tests that must act while a modal loop runs.
void ScheduleInMessageLoop(int delayMs, std::function<void()> action);

// The size of the primary screen in pixels.
SIZE PrimaryScreenSize();
