// Help for the program's windows: WinHelp opens the stand-in's help viewer (HelpViewer.h) on
// a help file (HelpFile.h) at its contents, a keyword's page or the keyword search.
#pragma once

#include "winapi/base/Types.h"

#include <cstdint>

constexpr UINT HELP_QUIT = 2;        // close the viewer
constexpr UINT HELP_CONTENTS = 3;    // the contents page
constexpr UINT HELP_HELPONHELP = 4;  // how to use help
constexpr UINT HELP_KEY = 0x101;     // data: the keyword (cp1252 text); " " opens the search

// TRUE when the request was carried out. The help file is read anew on every request that
// shows something, so an edited file shows at once; a file that cannot be read or is no help
// file, an unknown command or a missing keyword text give FALSE and show nothing. A keyword
// no page has opens the search on it. HELP_QUIT closes the viewer (TRUE also when none is
// open).
BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, std::uintptr_t data);
