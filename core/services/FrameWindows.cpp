/*
 * Holds the shared window state and recognises document windows by comparing class names rather
 * than keeping a list of handles.
 */
#include "core/services/FrameWindows.h"

#include "winapi/user/Window.h"

bool FrameAlive = false;
HWND FrameHandle = 0;
HWND StatusBarHandle = 0;
HWND ToolBarHandle = 0;
HWND MdiClientHandle = 0;
HWND MacroDialogWindow = 0;
HWND ActiveDocumentHandle = 0;
bool MenuActive = false;
std::string DocumentClassName;

void ResetFrameWindows()
{
    FrameAlive = false;
    FrameHandle = 0;
    StatusBarHandle = 0;
    ToolBarHandle = 0;
    MdiClientHandle = 0;
    MacroDialogWindow = 0;
    ActiveDocumentHandle = 0;
    MenuActive = false;
    DocumentClassName.clear();
}

bool IsDocumentWindow(HWND window)
{
    char className[256];
    int length = GetClassName(window, className, sizeof className);
    // The length test comes first because a failed GetClassName returns 0; an unset document class
    // name matches no window.
    return length > 0 && !DocumentClassName.empty() && DocumentClassName == std::string(className, length);
}
