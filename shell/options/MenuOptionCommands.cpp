// The frame's menu option commands: the Menu Bar and Popup Menus dialogs on the user's menu
// definition; when one is confirmed, the menu bar and the popups are built again from it.
#include "core/menus/MenuBar.h"
#include "core/services/FrameWindows.h"
#include "core/settings/SettingsRecords.h"
#include "dialogs/menus/MenuBarDialogs.h"
#include "shell/frame/MainFrameWindow.h"

void MainFrameWindow::CmMenuSetup(Message&)
{
    if (!FrameAlive || !Settings.MenuModel)
        return;
    if (RunMenuBarDialog(Handle, *Settings.MenuModel))
        RebuildMenuBar(Handle, *Settings.MenuModel);
}

void MainFrameWindow::CmPopupMenus(Message&)
{
    if (!FrameAlive || !Settings.MenuModel)
        return;
    if (RunPopupMenusDialog(Handle, *Settings.MenuModel))
        RebuildMenuBar(Handle, *Settings.MenuModel);
}
