// The frame's windows as the core services see them. The shell's frame sets these while its
// windows come and go; a handle is 0 while its window is absent, and every service that
// talks to windows does nothing that needs a missing one. The core services only read them.
#pragma once

#include "winapi/base/Types.h"

#include <string>

// The frame window exists and is not being destroyed.
extern bool FrameAlive;
// The frame's window; 0 before the frame object exists and from the start of its destruction.
extern HWND FrameHandle;
extern HWND StatusBarHandle;
extern HWND ToolBarHandle;
extern HWND MdiClientHandle;
// The open macro dialog, 0 when none; it owns the standard boxes while it is open.
extern HWND MacroDialogWindow;
// The document window the frame's commands work on; 0 when none.
extern HWND ActiveDocumentHandle;
// A menu of the frame is being browsed.
extern bool MenuActive;
// The per-instance class name of document windows ("TarnelWnd-" and the frame's handle).
extern std::string DocumentClassName;

// The window is one of this instance's document windows (by its class name).
bool IsDocumentWindow(HWND window);

// Back to the start values, for the program's global reset.
void ResetFrameWindows();
