/*
 * Forwards the search dialog methods to the free functions of the same names, and installs one
 * such object as the default.
 */
#include "editor/SearchDialogBoxes.h"

#include "dialogs/editing/FindReplaceDialogs.h"

bool SearchDialogBoxes::RunFindDialog(HWND owner, FindSettings& settings) { return ::RunFindDialog(owner, settings); }

bool SearchDialogBoxes::RunReplaceDialog(HWND owner, FindSettings& settings)
{
    return ::RunReplaceDialog(owner, settings);
}

int SearchDialogBoxes::AskReplace(HWND owner, const std::string& caption, const std::string& found,
                                  const std::string& replacement, FindSettings& settings)
{
    // Of the settings only PromptThisRun is handed on, and the caption moves to the end.
    return ::AskReplace(owner, settings.PromptThisRun, found, replacement, caption);
}

void InstallSearchDialogBoxes()
{
    // Never deleted, since the registered pointer must stay valid; dialogs set earlier are kept.
    static auto* boxes = new SearchDialogBoxes();
    if (!GetSearchDialogs())
        SetSearchDialogs(boxes);
}
