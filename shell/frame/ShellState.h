// The shell's start-up state and document count, owned by the frame; other shell code reads
// them.
#pragma once

#include "winapi/base/Types.h"

class MainFrameWindow;

extern MainFrameWindow* MainFrame;  // null before construction and from its destruction on
extern bool StartUpPending;         // until the first size message completed start-up
extern bool FrameShown;
extern bool MenuBuilt;
extern int DocumentCount;           // document windows created and not yet destroyed
extern bool AutoSaving;             // an auto-save pass runs
extern bool TextChangedSinceAutoSave;
// The frame, or the Tool Bar Appearance dialog while it is open.
extern HWND FrameFocusWindow;

// Back to the values the program body starts with.
void ResetShellState();
