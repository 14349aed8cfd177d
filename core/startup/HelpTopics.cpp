/*
 * Turns a topic number into its keyword and asks the help viewer for it, falling back to a message
 * box when the viewer call reports failure.
 */
#include "core/startup/HelpTopics.h"

#include "core/startup/DataFile.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ApiWrappers.h"

std::string HelpKeywordFor(int topic)
{
    const char* keyword = FindHelpKeyword(topic);
    // A null result must not reach std::string, whose constructor needs a valid pointer.
    return keyword ? keyword : "";
}

void ShowHelpTopic(HWND window, int topic)
{
    std::string keyword = HelpKeywordFor(topic);
    std::string helpFile = Settings.ProgramFiles ? Settings.ProgramFiles->HelpPath : std::string();
    if (ApiWinHelp(window, helpFile.c_str(), HELP_KEY, reinterpret_cast<Arg32>(keyword.c_str())))
        return;
    // The file is missing or damaged: say which topic could not be shown.
    std::string text = "Help topic \"" + keyword + "\" of " + helpFile + "\r\nThe help file cannot be read.";
    ShowInfo(text.c_str());
}
