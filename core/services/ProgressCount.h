// The progress counter of the dictionary dialogs: a static control that the open dialog
// registers, in which loading, sorting and saving show how far they are.
#pragma once

#include "winapi/base/Types.h"

// The registered label, 0 when none; the dialog clears it when it closes.
extern HWND ProgressLabel;

// Sets the label to the count, a blank and the text, and repaints it at once.
void ShowProgressCount(LONG count, LPCSTR text);
