// The save dialog of Save Settings As, on the initialization file's path.
#pragma once

#include "winapi/base/Types.h"

#include <string>

// Starts in the folder of the path with its name and asks before overwriting another file;
// true with the chosen path when confirmed, false with the path unchanged when cancelled.
bool RunSaveInitFileDialog(HWND owner, std::string& path);
