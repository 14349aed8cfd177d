// Starting programs: a command line is split into words by the Windows quoting rules and
// the program is started directly with that argument vector, never through a shell, so
// that no text in a command line (a file name, a document's words) can become a command.
#pragma once

#include "winapi/base/Types.h"

#include <string>
#include <string_view>
#include <vector>

// The words of a command line: blanks and tabs separate words outside double quotes; in
// the first word quotes only group; later, 2n backslashes before a quote give n
// backslashes and the quote groups, 2n + 1 give n backslashes and a literal quote, and
// two quotes inside quotes give one literal quote.
std::vector<std::string> SplitCommandLine(std::string_view line);

// Starts words[0] (searched along PATH when it holds no "/") with the words as arguments,
// in `folder` when one is given. 0 and the process id on success, else an errno value.
int StartProgram(const std::vector<std::string>& words, LPCSTR folder, int& processId);
// Takes back a program started here once it has ended, so that none lingers as a zombie;
// `processId` is forgotten by the caller.
void ReleaseStartedProgram(int processId);
// Collects the programs started and released here that have ended.
void CollectEndedPrograms();

// Returns as soon as the program has started: 33 on success, or the Win16 error code below
// 32 (2 not found, 3 path not found, 5 access denied, 8 no memory, 11 not executable).
// `show` is a hint to the program's window and has no effect here.
UINT WinExec(LPCSTR commandLine, UINT show);
UINT WinExecErrorFromErrno(int error);
