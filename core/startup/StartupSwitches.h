// The start-up switches the core services handle (-C/-c with an optional =title, -D/-d,
// -E=path, -e=name) and the run log that -D creates. Every other command-line word is left
// for the shell in the command-line buffer. The run log is owned here, open from start-up
// until FreeAllSettings closes it.
#pragma once

#include <string>
#include <vector>

struct StartupSwitchState {
    // 0 none, 1 (-c): never hand over, 2 (-C): always look for a running instance.
    int InstanceSearchMode = 0;
    bool TitleGiven = false;  // -C=title or -c=title named a non-empty instance title
};

// The run log was created and is open.
extern bool RunLogActive;

constexpr const char* CommandLineTooLongText =
    "The Command Line is too long: the words after its first 11,366 characters are ignored.";

// Fills the program files, the initialization file's path, the instance title and the
// command-line buffer from the command-line words (word 0, the program, is skipped) and the
// executable's path; the first records must exist. An -E/-e path that cannot be opened is
// reported and the default path kept; the default working file is made from the shipped one
// when it does not exist yet; -D creates the run log beside the initialization file that is
// finally in force.
void ParseStartupSwitches(const std::vector<std::string>& words, const std::string& programPath,
                          StartupSwitchState& state);

// Creates the run log anew with the version line; RunLogActive tells whether that worked.
void OpenRunLog(const std::string& path);
void CloseRunLog();
// Adds a line to the run log while it is active.
void WriteRunLogLine(const std::string& line);
