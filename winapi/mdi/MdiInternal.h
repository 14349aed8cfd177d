// How the menu calls reach the MDI client. Internal to winapi/.
#pragma once

#include "winapi/base/Types.h"

// The frame's menu bar was replaced (SetMenu): a maximized child's system menu and buttons
// move to the new bar.
void MdiFrameMenuChanged(HWND frame);
