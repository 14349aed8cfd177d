#include "editor/LineCommandDialogs.h"

namespace {

class CancellingDialogs final : public LineCommandDialogs {
public:
    bool RunSortLinesDialog(HWND, WordList&) override { return false; }
    bool RunInsertStringDialog(HWND, InsertStringSettings&) override { return false; }
    bool RunEnumerateLinesDialog(HWND, EnumerateSettings&) override { return false; }
    bool RunInsertCharacterDialog(HWND, WORD&) override { return false; }
};

CancellingDialogs cancelling;
LineCommandDialogs* installed = nullptr;

}  // namespace

LineCommandDialogs& CurrentLineCommandDialogs() { return installed ? *installed : cancelling; }

LineCommandDialogs* SetLineCommandDialogs(LineCommandDialogs* dialogs)
{
    LineCommandDialogs* previous = installed;
    installed = dialogs;
    return previous;
}
