// The stand-in's help viewer: one top-level window with the page shown, its links, Back,
// Contents and a keyword search beside it. WinHelp (WinHelp.h) opens it; its state and
// input are reachable from here for tests and the screenshots (no Qt in this header).
#pragma once

#include <string>
#include <vector>

struct HelpViewerState {
    bool Open = false;        // shown on the screen
    std::string File;         // the help file
    std::string Page;         // the name of the page shown
    std::string Title;        // the window's caption
    bool SearchFocused = false;         // the search field has the focus
    std::string SearchText;             // the search field
    std::vector<std::string> Matches;   // the keywords the search lists
    std::string SearchNote;             // the line under the list ("No topic matches ...")
};

HelpViewerState GetHelpViewerState();

// A click on a link of the page shown (its href); false when the page has no such link.
bool ClickHelpLink(const std::string& target);
// Keys typed into the search field (printable ASCII), then Enter when `enter` is set:
// Enter opens the first match.
bool TypeInHelpSearch(const std::string& text, bool enter = false);
// The Back button; false when there is no earlier page.
bool HelpGoBack();
// The viewer as shown, saved as a PNG file of the given size; false when it is not open.
bool SaveHelpViewerImage(const char* path, int width = 760, int height = 520);

// Closes the viewer, if open (HELP_QUIT, and the end of the system layer).
void CloseHelpViewer();
