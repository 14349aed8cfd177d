// The Active Strings dialog: the table's entries edited on deep copies; OK puts the copies in
// the table's place and prepares them, so the next keystroke already uses them.
#pragma once

#include "core/delimiters/ActiveStrings.h"
#include "winapi/base/Types.h"

constexpr int ActiveStringsDialogId = 2045;

bool RunActiveStringsDialog(HWND owner, ActiveStringTable& table);
