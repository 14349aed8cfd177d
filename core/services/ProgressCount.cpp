/*
 * Shows progress as a count and a text in the registered label, and does nothing while no label is
 * registered.
 */
#include "core/services/ProgressCount.h"

#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"

#include <string>

HWND ProgressLabel = 0;

void ShowProgressCount(LONG count, LPCSTR text)
{
    if (!ProgressLabel)
        return;
    // A null text counts as empty, so the label then reads as the count and a blank.
    std::string label = std::to_string(count) + " " + (text ? text : "");
    SetWindowText(ProgressLabel, label.c_str());
    UpdateWindow(ProgressLabel);
}
