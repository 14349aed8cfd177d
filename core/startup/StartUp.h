// Start-up and shut-down of the core services: the global reset, the allocation of every
// settings record with its fixed defaults, the start-up switches, the initialization file's
// header with the single-instance hand-over, the shared drawing resources, and the release
// of everything at the end. The program body calls, in this order: the 32-bit bridge,
// StartUpSettings, LoadInitFile, the application, FreeAllSettings, the bridge's shut-down.
#pragma once

#include <string>
#include <vector>

enum class StartUpResult {
    Continue,    // the first records exist and the header was accepted: LoadInitFile is next
    HandedOver,  // a running instance took the command line: the program ends
    Refused,     // the initialization file's header was refused (reported): the program ends
};

// What start-up reads of the running program; tests give their own.
struct StartUpEnvironment {
    std::string ProgramPath;             // the executable, as the file system spells it
    std::vector<std::string> Arguments;  // the command-line words, word 0 the program
};
StartUpEnvironment ThisProgramEnvironment();

// Back to the start values: no settings record, no frame windows, the busy protocol and the
// box state cleared.
void ResetGlobals();

// Resets, allocates the first records, reads the start-up switches, hands the command line
// to a running instance when the switches or the header ask for it, and checks the
// initialization file's header; then allocates the other records. When the program is to
// end, everything is already freed and the 32-bit bridge shut down.
StartUpResult StartUpSettings(const StartUpEnvironment& environment);
StartUpResult StartUpSettings();  // of this program

// The records allocated after a good header, with their fixed defaults and the early
// character sets.
void AllocateSettingsRecords();

// The first step of reading the initialization file: the file-name options, the shared
// pens and brush, the icons, the default button bitmap and the cursors, the tool-bar icons.
void CreateSharedResources();
// The icons and cursors again (the pens and the button bitmap go with the main configuration).
void FreeSharedResources();

// Frees every record with what it owns, the shared resources and the run log, then resets.
// Each part is tested first, so this is safe after a partial start and when called twice.
void FreeAllSettings();
