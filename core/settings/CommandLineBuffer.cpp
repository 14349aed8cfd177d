#include "core/settings/CommandLineBuffer.h"

std::unique_ptr<CommandLineBuffer> NewCommandLineBuffer() { return std::make_unique<CommandLineBuffer>(); }

bool AppendCommandLineWord(CommandLineBuffer& buffer, std::string_view word)
{
    // Room is left for the terminating NUL of the text as it is handed on.
    if (buffer.Text.size() + word.size() + 1 >= CommandLineBuffer::Capacity)
        return false;
    buffer.Text.append(word);
    buffer.Text += ' ';
    return true;
}
