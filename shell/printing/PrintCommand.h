// The frame's Print command: the active document printed with the layout settings, or the
// printer setup dialog.
#pragma once

#include "winapi/base/Types.h"

class DocumentWindow;

// The lParam of a print request that asks for the printer setup dialog instead.
constexpr LPARAM PrintSetupRequest = 0x12C04F79;

// Prints `active` (null: none) unless `request` asks for the printer setup, which also runs
// when there is no active document. True when a job was printed.
bool RunPrintCommand(DocumentWindow* active, LPARAM request);
