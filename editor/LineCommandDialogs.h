// The dialogs the line commands open: Sort Lines, Insert String, Enumerate Lines and Insert
// Character. The commands reach them through this interface: the program's dialogs of
// dialogs/editing unless another implementation (a script of answers) is installed.
// An installed implementation is only observed: its owner keeps it alive while installed.
#pragma once

#include "winapi/base/Types.h"

struct EnumerateSettings;
struct InsertStringSettings;
class WordList;

class LineCommandDialogs {
public:
    virtual ~LineCommandDialogs() = default;
    // Sorts the lines on Sort; false on Cancel (the list is left as it was).
    virtual bool RunSortLinesDialog(HWND parent, WordList& lines) = 0;
    // True on OK, with the record changed as the user set it.
    virtual bool RunInsertStringDialog(HWND parent, InsertStringSettings& settings) = 0;
    virtual bool RunEnumerateLinesDialog(HWND parent, EnumerateSettings& settings) = 0;
    // The code goes in as the first choice and comes back as the chosen one (1..255); true on OK.
    virtual bool RunInsertCharacterDialog(HWND parent, WORD& code) = 0;
};

// The installed dialogs, or the program's.
LineCommandDialogs& CurrentLineCommandDialogs();
// Installs the dialogs; null puts back the program's. Returns the previous ones (null for
// the program's).
LineCommandDialogs* SetLineCommandDialogs(LineCommandDialogs* dialogs);
