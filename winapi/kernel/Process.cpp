/*
 * Reads facts about the running process from Linux's /proc: its program path, command line and
 * available memory. The path and arguments are read on first use and kept, while memory is read
 * afresh on each query; SetProgramArguments replaces the kept arguments.
 */
#include "winapi/kernel/Process.h"

#include "winapi/host/SystemShutdown.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace {
std::string ReadProgramPath()
{
    std::vector<char> buffer(256);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return {};
        // readlink() cuts a long path without an error and adds no NUL, so a full buffer may hold
        // a cut path and is doubled and tried again.
        if (static_cast<std::size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

std::vector<std::string> ReadCommandLine()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < all.size()) {
        // Words end in NUL, so an empty argument shows as two NULs in a row and yields an empty
        // string.
        std::size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        words.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

std::vector<std::string>& Arguments()
{
    static std::vector<std::string> arguments = ReadCommandLine();
    return arguments;
}
}

const std::string& ProgramPath()
{
    static const std::string path = ReadProgramPath();
    return path;
}

int GetModuleFileName(HINSTANCE, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    const std::string& path = ProgramPath();
    // A path as long as the buffer fails too: the NUL needs a byte.
    if (path.size() >= static_cast<std::size_t>(size)) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<int>(path.size());
}

void SetProgramArguments(int argc, char** argv)
{
    Arguments().assign(argv, argv + argc);
}

const std::vector<std::string>& ProgramArguments() { return Arguments(); }

void ExitProgram(int code)
{
    // Runs before exit() starts destroying static objects.
    ShutDownSystemLayer();
    std::exit(code);
}

bool QueryAvailableMemory(std::uint64_t& bytes)
{
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MemAvailable:", 0) != 0)
            continue;
        std::istringstream fields(line.substr(13));
        std::uint64_t kilobytes = 0;
        if (!(fields >> kilobytes))
            return false;
        bytes = kilobytes * 1024;
        return true;
    }
    return false;
}

DWORD GetFreeSpace(UINT)
{
    std::uint64_t bytes = 0;
    // Unknown and too large both give the maximum: 8 GB available reads as 0xFFFFFFFF.
    if (!QueryAvailableMemory(bytes) || bytes > 0xFFFFFFFFu)
        return 0xFFFFFFFFu;
    return static_cast<DWORD>(bytes);
}
