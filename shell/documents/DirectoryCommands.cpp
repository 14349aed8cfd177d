// Show Directory and Set Directory: the current folder, and the active document's folder
// made the current one.
#include "core/services/MessageBoxes.h"
#include "core/text/PathUtils.h"
#include "editor/DocumentWindow.h"
#include "platform/PathServices.h"
#include "shell/frame/MainFrameWindow.h"

void MainFrameWindow::CmShowDirectory(Message&)
{
    std::string folder;
    if (!GetCurrentFolder(folder))
        folder.clear();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    ShowInfo(("Current Directory is: \n\r\n\r" + folder).c_str());
}

void MainFrameWindow::CmSetDirectory(Message&)
{
    DocumentWindow* doc = GetActiveDocument();
    if (!doc || (doc->Status & StatusNew))
        return;
    // The folder without its trailing "/", except the root.
    std::string folder(PathFolder(doc->FileName));
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    bool changed = !folder.empty() && ChangeDirectoryTo(doc->FileName, true) == 0;
    std::string text = (changed ? "Current directory is set to: \n\r\n\r" : "Cannot reset directory to: \n\r\n\r") + folder;
    ShowInfo(text.c_str());
}
