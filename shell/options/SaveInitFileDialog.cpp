/*
 * Borrows the shared save dialog under another title and puts the earlier title back afterwards,
 * so that other saves keep theirs.
 */
#include "shell/options/SaveInitFileDialog.h"

#include "dialogs/prompts/FileDialogs.h"

bool RunSaveInitFileDialog(HWND owner, std::string& path)
{
    FileDialogBlocks& blocks = FileDialogs();
    LPCSTR title = blocks.SaveTitle;
    blocks.SaveTitle = "Save Settings As";
    std::string chosen = path;
    bool confirmed = RunSaveFileDialog(owner, chosen);
    blocks.SaveTitle = title;
    if (confirmed)
        path = chosen;
    return confirmed;
}
