/*
 * Keeps MousePointerShown in step with the system's cursor count, so a hide is undone by a single
 * show. Showing ignores the preference and the position, so a pointer hidden earlier comes back
 * even after either has changed.
 */
#include "core/services/MousePointer.h"

#include "core/services/FrameWindows.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/user/Cursor.h"
#include "winapi/user/Window.h"

bool MousePointerShown = true;

namespace {
// Only over the MDI client, where the documents are; the bars and dialogs keep the pointer.
bool PointerOverDocuments()
{
    if (!MdiClientHandle)
        return false;
    POINT pointer;
    GetCursorPos(&pointer);
    RECT client;
    GetWindowRect(MdiClientHandle, &client);
    return client.left <= pointer.x && pointer.x < client.right && client.top < pointer.y && pointer.y < client.bottom;
}
}

void HideMouseWhileTyping(bool show)
{
    if (show) {
        if (!MousePointerShown) {
            MousePointerShown = true;
            ShowCursor(TRUE);
        }
        return;
    }
    // The flag is tested before the pointer's position, which saves the window queries while it is
    // already hidden.
    if (Settings.Preferences && Settings.Preferences->HideCursorWhileTyping && MousePointerShown && PointerOverDocuments()) {
        MousePointerShown = false;
        ShowCursor(FALSE);
    }
}
