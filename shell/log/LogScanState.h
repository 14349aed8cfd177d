// The state of one LaTeX log navigation, kept by the log document: the stack of input files
// that the log's marker lines push and pop, the log mode that enables the error types, and
// the counts of what was located. The marker commands keep the stack; names they are given
// are made full and checked by the frame (LogNavigationHost).
#pragma once

#include <array>
#include <cstdint>
#include <string>

class LogNavigationHost;

constexpr int InputStackDepth = 15;        // entries 1..15; entry 0 is the main source
constexpr std::size_t InputFileNameLength = 286;  // characters of a name, its NUL excluded

struct LogScanState {
    std::int32_t StackPointer = 0;  // 1..15 once initialised
    std::int32_t ErrorCount = 0;    // kinds 1 and 5
    std::int32_t WarningCount = 0;  // kinds 2, 3 and 4
    std::int32_t LogMode = 0;       // bit k-1 enables error type k; 15 after initialisation
    std::array<std::uint8_t, InputStackDepth + 1> InputChanged{};
    std::array<std::string, InputStackDepth + 1> InputFiles;

    std::string& CurrentFile() { return InputFiles[static_cast<std::size_t>(StackPointer)]; }
};

// A state initialised again keeps the main source it was first made for; a new one (stack
// pointer 0) takes sourceFile. Gives the main source.
const std::string& InitLogScanState(LogScanState& state, const std::string& sourceFile);

// The marker commands. Each takes the name as the marker line has it (leading blanks and
// control characters skipped, ended by "(" or the line's end), and warns through the host.
void PushInputFile(LogScanState& state, LogNavigationHost& host, const char* text);
void PopInputFile(LogScanState& state, LogNavigationHost& host, const char* text);
void SetInputFile(LogScanState& state, LogNavigationHost& host, const char* text);
// Four characters "0"/"1", the first for type I; anything else keeps the mode and warns.
void SetLogModeMask(LogScanState& state, LogNavigationHost& host, const char* text);

// The mode as the final report writes it: four characters "0"/"1", bit 0 first.
std::string LogModeText(std::int32_t mode);
