// Screenshots of windows for tests: a window's backing image (what it painted) or the window
// as shown (with the caret and scroll bars, HostInput.h), saved as a PNG file under
// TARNEL_TEST_OUTPUT.
#pragma once

#include "winapi/base/Types.h"

#include <string>

// Saves the picture as TARNEL_TEST_OUTPUT/<name>.png and returns that path; empty when the
// window has no picture or the file could not be written.
std::string SaveScreenshot(HWND hwnd, const char* name, bool asShown = false);
