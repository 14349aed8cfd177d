/*
 * Shows a count and optional text in the progress label and repaints it at once; without a label
 * it does nothing.
 */
#include "core/ProgressCount.h"

#include "winapi/Window.h"
#include "winapi/WindowPaint.h"

#include <string>

HWND ProgressLabel = 0;

void ShowProgressCount(LONG count, LPCSTR text)
{
    if (!ProgressLabel)
        return;
    std::string label = std::to_string(count) + " " + (text ? text : "");
    SetWindowText(ProgressLabel, label.c_str());
    UpdateWindow(ProgressLabel);
}
