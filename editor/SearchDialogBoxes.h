// The search dialogs of the program: Find Text, Replace Text and the replace prompt, behind
// the interface through which the find and replace commands open them. The object is
// process-wide and installed once at start-up.
#pragma once

#include "editor/FindReplace.h"

class SearchDialogBoxes : public SearchDialogs {
public:
    bool RunFindDialog(HWND owner, FindSettings& settings) override;
    bool RunReplaceDialog(HWND owner, FindSettings& settings) override;
    int AskReplace(HWND owner, const std::string& caption, const std::string& found, const std::string& replacement,
                   FindSettings& settings) override;
};

// Makes the program's search dialogs the ones the commands open, unless others are set.
void InstallSearchDialogBoxes();
