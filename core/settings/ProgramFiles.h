// Where the program's own files are: its executable and its help file (the shipped files
// are found by core/ProgramFilePaths.h).
// One process-wide record, reached through Settings.ProgramFiles; filled at start-up.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct ProgramFiles {
    std::string ProgramPath;  // the executable's full path, as the file system spells it
    std::string HelpPath;     // the help file beside it
};

std::unique_ptr<ProgramFiles> NewProgramFiles();
