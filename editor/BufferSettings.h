// The options the text buffer reads: "Trim Lines" and "Trim Files" of the layout settings,
// the default line end of the conversion tables and the two undo budgets of the preferences.
// While the settings records exist they are read from there, so a changed option takes effect
// at once; before the records are allocated (and in tests without them) from BufferSettings.
#pragma once

#include "winapi/base/Types.h"

struct TextBufferSettings {
    bool TrimLines = false;
    bool TrimFiles = false;
    WORD DefaultLineEnd = 0;  // LineEndMode: 0 CR LF, 1 LF CR, 2 CR, 3 LF
    LONG UndoBufferSize = 1000000;
    LONG ReadonlyUndoBuffer = 100000;
};

extern TextBufferSettings BufferSettings;

bool TrimLinesOn();
bool TrimFilesOn();
WORD DefaultLineEndMode();
// The undo budget of a document with the given status bits (2 = read-only).
LONG UndoMemoryLimit(LONG status);
