// What WinHelp asks of the viewer. Internal to winapi/help.
#pragma once

#include "winapi/help/HelpFile.h"

#include <string>

// Shows the viewer (creating it) with the help file's page of that name.
void ShowHelpViewerPage(const std::string& path, HelpFile help, const std::string& page);
// Shows the viewer with the search focused on the text; the page shown stays when the
// viewer was already showing this file, else the contents.
void ShowHelpViewerSearch(const std::string& path, HelpFile help, const std::string& text);
