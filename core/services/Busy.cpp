/*
 * Keeps the process-wide busy flags and switches the frame's tool bar, status bar, mouse capture
 * and cursor when the outermost phase begins and ends. A nesting counter decides which BeginBusy
 * and EndBusy do that work; PollCancel and DelayWithMessages act on the same flags.
 */
#include "core/services/Busy.h"

#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/MousePointer.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"
#include "winapi/user/WindowPaint.h"

bool BusyActive = false;
bool BusyUndoHint = false;
bool CancelRequested = false;
std::int16_t PollDepth = 0;
HCURSOR SavedCursor = 0;

namespace {
int busyNesting = 0;

// The bar paints every button with the disabled face while the phase runs.
void SetToolBarEnabled(bool enabled)
{
    // The flag changes before the repaint is requested, so the bar is painted with the new state.
    if (Settings.ToolBarSettings)
        Settings.ToolBarSettings->Enabled = enabled ? 1 : 0;
    if (ToolBarHandle) {
        if (!enabled)
            SendMessage(ToolBarHandle, UM_TB_HIDE_TIPS, 0, 0);
        InvalidateRect(ToolBarHandle, nullptr, FALSE);
    }
}
}

void BeginBusy()
{
    if (!FrameAlive)
        return;
    // Two calls raise the count to 2; the first EndBusy lowers it to 1 and returns, the second
    // ends the phase.
    if (busyNesting++ > 0)
        return;
    SetToolBarEnabled(false);
    if (FrameHandle)
        UpdateWindow(FrameHandle);
    BusyActive = true;
    BusyUndoHint = true;
    HideMouseWhileTyping(true);
    // A nested BeginBusy returns earlier, so a cancel typed in the outer phase survives it.
    CancelRequested = false;
    if (StatusBarHandle) {
        SendMessage(StatusBarHandle, UM_SB_BUSY, 0, 0);
        SetCapture(FrameHandle);
        // A nonzero SavedCursor also keeps DelayWithMessages from setting its own hourglass.
        SavedCursor = SetCursor(LoadCursor(0, IDC_WAIT));
    }
}

// The previous cursor is not put back: the next WM_SETCURSOR sets the right one.
void EndBusy()
{
    if (busyNesting > 1) {
        --busyNesting;
        return;
    }
    // Set rather than decremented: DelayWithMessages calls this with no phase open, and the count
    // must not fall to -1. CancelRequested stays, so the caller can still read it afterwards.
    busyNesting = 0;
    SetToolBarEnabled(true);
    BusyActive = false;
    BusyUndoHint = false;
    SavedCursor = 0;
    if (FrameAlive && StatusBarHandle) {
        SendMessage(StatusBarHandle, UM_SB_CLEAR, 0, 0);
        ReleaseCapture();
    }
}

int BusyNesting() { return busyNesting; }

ExtraYieldLevelZero::ExtraYieldLevelZero(Switch mode)
{
    ConfigurationSettings* configuration = Settings.ConfigurationSettings.get();
    if (!configuration)
        return;
    savedOn_ = configuration->ExtraYieldOn;
    savedLevel_ = configuration->ExtraYieldLevel;
    // With Keep and the switch off, level 0 has no effect and polls still pump.
    if (mode == Switch::ForceOn)
        configuration->ExtraYieldOn = 1;
    configuration->ExtraYieldLevel = 0;
}

ExtraYieldLevelZero::~ExtraYieldLevelZero()
{
    // Looked up again instead of keeping a pointer, since the record may be gone by now.
    if (ConfigurationSettings* configuration = Settings.ConfigurationSettings.get()) {
        configuration->ExtraYieldOn = savedOn_;
        configuration->ExtraYieldLevel = savedLevel_;
    }
}

// Resets variables only; the tool bar, mouse capture and cursor on screen are left as they are.
void ResetBusyState()
{
    busyNesting = 0;
    BusyActive = false;
    BusyUndoHint = false;
    CancelRequested = false;
    PollDepth = 0;
    SavedCursor = 0;
}

void ResetBusyProtocolGlobals()
{
    ResetFrameWindows();
    ResetBusyState();
    ResetMessageBoxState();
}
