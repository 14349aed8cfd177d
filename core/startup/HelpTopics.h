// The help topics that every Help button shows: the keyword of a topic number from the data
// file, handed to the help viewer with the program's help file.
#pragma once

#include "winapi/base/Types.h"
#include "winapi/help/WinHelp.h"

#include <string>

// The keyword of topic 0..255, empty for a topic out of range or without one.
std::string HelpKeywordFor(int topic);

// Shows the topic's keyword in the program's help file, owned by the window. When the help
// file cannot be shown, a box says so and names the topic.
void ShowHelpTopic(HWND window, int topic);
