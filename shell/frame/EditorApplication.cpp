/*
 * Creates the main frame and loads the accelerator table at start, and releases both at the end,
 * the window first.
 */
#include "shell/frame/EditorApplication.h"

#include "core/settings/SettingsRecords.h"
#include "editor/SearchDialogBoxes.h"
#include "shell/frame/MainFrameWindow.h"
#include "winapi/menu/Accelerators.h"

EditorApplication::EditorApplication(LPCSTR name) : Application(name) {}

EditorApplication::~EditorApplication()
{
    MainWindow.reset();
    if (Accelerators)
        DestroyAcceleratorTable(Accelerators);
    Accelerators = 0;
}

void EditorApplication::InitMainWindow()
{
    // The title comes from the project settings, which must be loaded by now.
    MainWindow = std::make_unique<MainFrameWindow>(Settings.ProjectSettings->InstanceTitle.c_str(), "TARNEL_Menu_Bar");
    Accelerators = LoadAccelerators(Instance, "TARNEL_ACCEL");
    InstallSearchDialogBoxes();
}
