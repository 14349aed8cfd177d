// The running program: its own path, its arguments, its end with an exit code, and the
// free-memory query. The program's files are found from its real path (/proc/self/exe),
// whose case is kept.
#pragma once

#include "winapi/base/Types.h"

#include <cstdint>
#include <string>
#include <vector>

// The absolute path of the executable; empty if the system does not tell it.
const std::string& ProgramPath();
// Win16 form: copies the program's path (at most size - 1 characters and a NUL; a path that
// does not fit gives 0 and an empty buffer). The module handle is ignored.
int GetModuleFileName(HINSTANCE module, LPSTR buffer, int size);

// The command-line words, word 0 being the program. The program body records them; until
// then they are read from /proc/self/cmdline.
void SetProgramArguments(int argc, char** argv);
const std::vector<std::string>& ProgramArguments();

// Ends the program with the exit code, from anywhere (a window procedure, a modal loop): the
// system layer is shut down first (SystemShutdown.h), then the process exits.
[[noreturn]] void ExitProgram(int code);

// Memory available to the program (MemAvailable of /proc/meminfo); false when unknown.
bool QueryAvailableMemory(std::uint64_t& bytes);
// Win16 form, clamped to 32 bits; 0xFFFFFFFF when unknown, so that no low-memory warning
// comes from a missing figure.
DWORD GetFreeSpace(UINT flags);
