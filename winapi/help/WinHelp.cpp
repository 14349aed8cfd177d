#include "winapi/help/WinHelp.h"

#include "winapi/help/HelpViewer.h"
#include "winapi/help/HelpViewerInternal.h"

#include <string>

namespace {
bool Load(LPCSTR path, HelpFile& help)
{
    std::string error;
    return path && *path && ReadHelpFile(path, help, error);
}

// The page a viewer opens for contents: the contents page, else the first.
std::string ContentsPage(const HelpFile& help)
{
    if (help.FindPage(HelpContentsPage))
        return std::string(HelpContentsPage);
    return help.Pages.empty() ? std::string() : help.Pages.front().Name;
}
}  // namespace

BOOL WinHelp(HWND, LPCSTR helpFile, UINT command, std::uintptr_t data)
{
    if (command == HELP_QUIT) {
        CloseHelpViewer();
        return TRUE;
    }
    if (command != HELP_CONTENTS && command != HELP_HELPONHELP && command != HELP_KEY)
        return FALSE;
    if (command == HELP_KEY && !data)
        return FALSE;
    HelpFile help;
    if (!Load(helpFile, help) || help.Pages.empty())
        return FALSE;
    std::string path = helpFile;
    if (command == HELP_CONTENTS) {
        std::string page = ContentsPage(help);
        ShowHelpViewerPage(path, std::move(help), page);
        return TRUE;
    }
    if (command == HELP_HELPONHELP) {
        if (!help.FindPage(HelpOnHelpPage))
            return FALSE;
        ShowHelpViewerPage(path, std::move(help), std::string(HelpOnHelpPage));
        return TRUE;
    }
    std::string keyword = reinterpret_cast<LPCSTR>(data);
    if (const HelpPage* page = help.FindKeyword(keyword)) {
        std::string name = page->Name;
        ShowHelpViewerPage(path, std::move(help), name);
        return TRUE;
    }
    // " " (and an empty keyword) opens the search empty; an unknown keyword opens it on the
    // keyword, so the reader sees the nearest entries.
    std::size_t first = keyword.find_first_not_of(' ');
    ShowHelpViewerSearch(path, std::move(help), first == std::string::npos ? std::string() : keyword);
    return TRUE;
}
