/*
 * Decides which dialogs the line commands open. An installed implementation wins over the built-in
 * one, which only forwards to the global dialog functions; the choice is looked up at each call of
 * CurrentLineCommandDialogs, so an installation counts from the next call on.
 */
#include "editor/LineCommandDialogs.h"

#include "dialogs/editing/LineDialogs.h"

namespace {

class ProgramDialogs final : public LineCommandDialogs {
public:
    // The leading :: picks the global function; without it the method would call itself without
    // end.
    bool RunSortLinesDialog(HWND parent, WordList& lines) override { return ::RunSortLinesDialog(parent, lines); }
    bool RunInsertStringDialog(HWND parent, InsertStringSettings& settings) override
    {
        return ::RunInsertStringDialog(parent, settings);
    }
    bool RunEnumerateLinesDialog(HWND parent, EnumerateSettings& settings) override
    {
        return ::RunEnumerateLinesDialog(parent, settings);
    }
    bool RunInsertCharacterDialog(HWND parent, WORD& code) override { return ::RunInsertCharacterDialog(parent, code); }
};

ProgramDialogs program;
LineCommandDialogs* installed = nullptr;

}  // namespace

LineCommandDialogs& CurrentLineCommandDialogs() { return installed ? *installed : program; }

LineCommandDialogs* SetLineCommandDialogs(LineCommandDialogs* dialogs)
{
    // Handing back the former pointer lets a caller install dialogs for a while and then restore
    // what was there.
    LineCommandDialogs* previous = installed;
    installed = dialogs;
    return previous;
}
