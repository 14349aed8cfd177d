// The busy state that brackets long operations, the cancel poll they call at their own pace
// (Esc cancels, Pause freezes), and a delay that keeps the program responsive. Plain
// process-wide flags: the program runs on one thread, and the only concurrency is re-entry
// through the messages these functions pump.
#pragma once

#include "winapi/base/Types.h"

#include <cstdint>

extern bool BusyActive;        // a busy phase is running
extern bool BusyUndoHint;      // the cancel message adds " Consider the UNDO command!"
extern bool CancelRequested;   // Esc was typed during a poll; cleared by BeginBusy
extern std::int16_t PollDepth; // polls now running; the frame and documents refuse to close meanwhile
extern HCURSOR SavedCursor;    // the cursor before the hourglass, 0 when none

// Phases nest: only the outermost EndBusy ends the phase, so an operation that runs inside
// another (a dictionary loaded during a spell check, a long delay) cannot end its caller's.
// Every BeginBusy needs its EndBusy on every exit path; BusyPhase does that for a scope.
void BeginBusy();
void EndBusy();
// The nesting depth of busy phases, 0 when none.
int BusyNesting();

class BusyPhase {
public:
    BusyPhase() { BeginBusy(); }
    ~BusyPhase() { EndBusy(); }
    BusyPhase(const BusyPhase&) = delete;
    BusyPhase& operator=(const BusyPhase&) = delete;
};

// Lifts the busy state for a scope that pumps messages as an ordinary command does (the LaTeX
// log navigation): BusyActive is cleared while it lives, and both it and the undo hint are put
// back as they were when it ends.
class BusySuspension {
public:
    BusySuspension() : savedActive_(BusyActive), savedUndoHint_(BusyUndoHint) { BusyActive = false; }
    ~BusySuspension()
    {
        BusyActive = savedActive_;
        BusyUndoHint = savedUndoHint_;
    }
    BusySuspension(const BusySuspension&) = delete;
    BusySuspension& operator=(const BusySuspension&) = delete;

private:
    bool savedActive_;
    bool savedUndoHint_;
};

// Pumps pending messages (keyboard, command and system-command messages are refused) and
// returns CancelRequested. A new cancel is announced once with a box.
bool PollCancel();
// Whether a message may be dispatched now: outside a phase and a poll, every message.
bool IsMessageAllowedWhileBusy(UINT message);

// Runs a scope with the "Extra Yield Level" at 0, so that its polls never pump once the
// switch is on, and puts both values back at its end. Typing forces the switch on as well; a
// DDE execute and an active string keep the user's switch.
class ExtraYieldLevelZero {
public:
    enum class Switch { Keep, ForceOn };
    explicit ExtraYieldLevelZero(Switch mode);
    ~ExtraYieldLevelZero();
    ExtraYieldLevelZero(const ExtraYieldLevelZero&) = delete;
    ExtraYieldLevelZero& operator=(const ExtraYieldLevelZero&) = delete;

private:
    WORD savedOn_ = 0;
    std::int16_t savedLevel_ = 0;
};

// Waits ms milliseconds while pumping, ending early on a cancel; over 2.5 s with the hourglass.
void DelayWithMessages(WORD ms);

// Back to the start values: the busy flags alone, and everything of the protocol (the frame's
// window handles, the busy flags, the box state) for the program's global reset.
void ResetBusyState();
void ResetBusyProtocolGlobals();
