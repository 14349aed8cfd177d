// The help topics that every Help button shows: the keyword of a topic number from the data
// file, handed to the help viewer with the program's help file.
#pragma once

#include "winapi/base/Types.h"

#include <string>

// The help viewer's command that shows the topic of a keyword.
constexpr UINT HELP_KEY = 0x101;

// The keyword of topic 0..255, empty for a topic out of range or without one.
std::string HelpKeywordFor(int topic);

// Shows the topic's keyword in the program's help file, owned by the window. Until a help
// viewer exists, a refused request is reported with the topic's keyword instead.
void ShowHelpTopic(HWND window, int topic);
