#include "core/startup/HelpTopics.h"

#include "core/startup/DataFile.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ApiWrappers.h"

std::string HelpKeywordFor(int topic)
{
    const char* keyword = FindHelpKeyword(topic);
    return keyword ? keyword : "";
}

void ShowHelpTopic(HWND window, int topic)
{
    std::string keyword = HelpKeywordFor(topic);
    std::string helpFile = Settings.ProgramFiles ? Settings.ProgramFiles->HelpPath : std::string();
    if (ApiWinHelp(window, helpFile.c_str(), HELP_KEY, reinterpret_cast<Arg32>(keyword.c_str())))
        return;
    // Stand-in until the help viewer exists: say which topic would have been shown.
    std::string text = "Help topic \"" + keyword + "\" of " + helpFile + "\r\nThe help viewer is not available.";
    ShowInfo(text.c_str());
}
