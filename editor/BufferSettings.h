// The options the text buffer reads, in one place: "Trim Lines" and "Trim Files" of the
// layout settings, the default line end of the conversion tables and the two undo budgets
// of the preferences. Process-wide; the settings module keeps them in step with its records.
#pragma once

#include "winapi/Types.h"

struct TextBufferSettings {
    bool TrimLines = false;
    bool TrimFiles = false;
    WORD DefaultLineEnd = 0;  // LineEndMode: 0 CR LF, 1 LF CR, 2 CR, 3 LF
    LONG UndoBufferSize = 1000000;
    LONG ReadonlyUndoBuffer = 100000;
};

extern TextBufferSettings BufferSettings;

// The undo budget of a document with the given status bits (2 = read-only).
LONG UndoMemoryLimit(LONG status);
