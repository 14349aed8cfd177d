// The sending side of the single-instance hand-over: a starting instance looks for a running
// Tarnel of the same user under the instance title and passes it its command line. The
// running instance is found through the transport between this user's processes (a socket
// named after the title in a private folder; peers of another user are refused), never by
// scanning other programs' window captions.
//
// The protocol, as the running instance's frame receives it: UM_PASS_COMMAND_LINE with
// wParam 0 and lParam a global memory block holding the whole NUL-terminated text, in one
// message whatever its length, so texts of instances started together cannot interleave.
// The frame answers non-zero when it took the text. The older forms stay valid for the
// receiver: wParam a global atom with the text, or wParam 0 and lParam 0 to start a text in
// pieces (UM_COMMAND_LINE_CHUNK ... UM_COMMAND_LINE_END). This sender uses neither: atoms
// compare ignoring case, and an atom the receiver already holds comes back in its own
// spelling, which would change a file name.
#pragma once

#include "winapi/base/Types.h"

#include <string>

constexpr const char* HandOverFailedText = "Cannot send the Message to the running instance of Tarnel!";

// The frame of the running instance of this user whose title is exactly `title` (ignoring
// case unless the file-name option "Case Sensitive" is on), or 0.
HWND FindWindowByTitle(const std::string& title);

// When an instance titled with the instance title runs: activates it, passes it the
// command-line buffer (when not empty) and returns true; the caller then frees everything
// and ends the program. False, with nothing done, when the title is empty or no instance
// is found; false too when the instance ended before it took the command line, so that
// this one starts in its place and the files named are not lost.
bool HandOverToRunningInstance();

// Passes the text to the window; warns when the window did not take it but is still there.
// False, with nothing shown, when the window is gone; nothing happens for a null text.
bool SendCommandLineToInstance(HWND window, const char* text);

// Tells the transport which hand-over messages may travel between instances and that
// UM_PASS_COMMAND_LINE carries an atom and a block by value; both sides call it at start-up.
void RegisterHandOverMessages();
