// Where the program's own files are: its executable and its help file, and how the files
// shipped with it (data file, help, tool-bar bitmap, default initialization file) are found.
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

// The path with the extension of its last component (from that component's last dot)
// replaced by `extension`, or `extension` added when the component has none.
std::string WithExtension(std::string_view path, std::string_view extension);

// A file shipped with the program under its name with `extension`: beside the executable
// when it exists there, else in ../share/tarnel/ relative to the executable's folder. When
// neither exists, the path beside the executable.
std::string FindProgramDataFile(const std::string& programPath, std::string_view extension);
