/*
 * Defines the shell's shared start-up flags and counters, together with a reset that has to repeat
 * every initial value given in the definitions.
 */
#include "shell/frame/ShellState.h"

MainFrameWindow* MainFrame = nullptr;
bool StartUpPending = true;
bool FrameShown = false;
bool MenuBuilt = false;
int DocumentCount = 0;
bool AutoSaving = false;
bool TextChangedSinceAutoSave = false;
HWND FrameFocusWindow = 0;

void ResetShellState()
{
    MainFrame = nullptr;
    StartUpPending = true;
    FrameShown = false;
    MenuBuilt = false;
    DocumentCount = 0;
    AutoSaving = false;
    TextChangedSinceAutoSave = false;
    FrameFocusWindow = 0;
}
