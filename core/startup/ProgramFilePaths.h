// Where the program's files are on this system: the files shipped with it (data file, help,
// tool-bar bitmap, the default initialization file) beside the executable or in
// ../share/tarnel/ relative to it, and the user's working initialization file with the run
// log beside it. Plain functions; nothing here is kept.
#pragma once

#include <string>
#include <string_view>

// The shipped file named after the program with `extension`: beside the executable when it
// is there, else in ../share/tarnel/ relative to the executable's folder; when neither
// exists, the path beside the executable (so that a message names the expected place).
std::string ShippedFilePath(const std::string& programPath, std::string_view extension);

// The user's working initialization file: $XDG_CONFIG_HOME/tarnel/tarnel.ini, with
// ~/.config in place of a missing or relative XDG_CONFIG_HOME.
std::string DefaultInitFilePath();

// Makes sure the working initialization file exists: when it does not, its folder is made
// and the shipped default is copied there. The copy is written beside the file and renamed
// into place only when complete, so a failed copy never leaves a damaged file behind, and a
// file that appeared meanwhile is never replaced. False when no file could be had.
bool EnsureWorkingInitFile(const std::string& initFilePath, const std::string& shippedDefault);

// The run log: the program's name with ".run", in the folder of the initialization file.
std::string RunLogPath(const std::string& initFilePath, const std::string& programPath);
