// The command-line words left for the shell after the start-up switches, each followed by
// one blank; also the command line received from a second instance.
// One process-wide record, reached through Settings.CommandLineBuffer.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct CommandLineBuffer {
    static constexpr std::size_t Capacity = 11367;  // bytes, the terminating NUL included
    std::string Text;
};

std::unique_ptr<CommandLineBuffer> NewCommandLineBuffer();

// Appends the word and one blank; false, and nothing appended, when they do not fit.
bool AppendCommandLineWord(CommandLineBuffer& buffer, std::string_view word);
