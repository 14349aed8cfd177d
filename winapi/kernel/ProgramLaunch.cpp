/*
 * Splits a command line into words, starts the first word as a program with posix_spawn, and
 * collects ended programs. WinExec runs the whole path: it collects what has ended, splits,
 * starts, then hands the new process id to a list kept inside this code. Ids on that list are
 * polled with a waitpid that does not block, so no caller waits for a program to end.
 */
#include "winapi/kernel/ProgramLaunch.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<int>& Released()
{
    static std::vector<int> processes;
    return processes;
}

// The first word: quotes group, backslashes are plain characters.
std::size_t SplitFirstWord(std::string_view line, std::string& word)
{
    // Quotes are dropped and may stand anywhere in the word: "/opt/my app"/run -x gives /opt/my
    // app/run, and the index returned is that of the blank before -x. A quote left open takes the
    // rest of the line.
    std::size_t i = 0;
    bool quoted = false;
    for (; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"')
            quoted = !quoted;
        else if (IsBlank(c) && !quoted)
            break;
        else
            word += c;
    }
    return i;
}

// A later word starting at `i`; returns the index after it.
std::size_t SplitWord(std::string_view line, std::size_t i, std::string& word)
{
    bool quoted = false;
    while (i < line.size()) {
        char c = line[i];
        if (c == '\\') {
            std::size_t run = 0;
            while (i < line.size() && line[i] == '\\') {
                ++run;
                ++i;
            }
            // Three backslashes and a quote give one backslash and a literal quote. After an even
            // run the quote is left at i, and the next turn treats it as grouping.
            if (i < line.size() && line[i] == '"') {
                word.append(run / 2, '\\');
                if (run % 2 == 1) {
                    word += '"';
                    ++i;
                }
            } else {
                word.append(run, '\\');
            }
            continue;
        }
        if (c == '"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                word += '"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        if (IsBlank(c) && !quoted)
            break;
        word += c;
        ++i;
    }
    return i;
}
}

std::vector<std::string> SplitCommandLine(std::string_view line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    if (i == line.size())
        return words;
    // The word is added before it is parsed, so a quoted empty word still counts as one.
    words.emplace_back();
    // The first index is relative to the substring and must be added; SplitWord returns one into
    // the whole line.
    i += SplitFirstWord(line.substr(i), words.back());
    for (;;) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i >= line.size())
            break;
        words.emplace_back();
        i = SplitWord(line, i, words.back());
    }
    return words;
}

int StartProgram(const std::vector<std::string>& words, LPCSTR folder, int& processId)
{
    if (words.empty() || words[0].empty())
        return ENOENT;
    // The pointers borrow from words, which must stay unchanged until the spawn call returns.
    std::vector<char*> argv;
    for (const std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (folder && *folder)
        posix_spawn_file_actions_addchdir_np(&actions, folder);
    pid_t pid = 0;
    int error = words[0].find('/') == std::string::npos
        ? posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ)
        : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error code instead of setting errno; processId is left alone on
    // failure.
    if (error == 0)
        processId = pid;
    return error;
}

void ReleaseStartedProgram(int processId)
{
    Released().push_back(processId);
    CollectEndedPrograms();
}

void CollectEndedPrograms()
{
    auto& all = Released();
    for (std::size_t i = 0; i < all.size();) {
        int status = 0;
        pid_t done = ::waitpid(all[i], &status, WNOHANG);
        // ECHILD means there is no such child left to wait for, so the id is dropped too. A result
        // of 0 means still running. After an erase, i already names the next entry.
        if (done == all[i] || (done < 0 && errno == ECHILD))
            all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

UINT WinExecErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return 2;
    case ENOTDIR:
        return 3;
    case EACCES:
    case EPERM:
        return 5;
    case ENOMEM:
        return 8;
    case ENOEXEC:
        return 11;
    default:
        return 2;
    }
}

UINT WinExec(LPCSTR commandLine, UINT)
{
    CollectEndedPrograms();
    int processId = 0;
    int error = StartProgram(SplitCommandLine(commandLine ? commandLine : ""), nullptr, processId);
    if (error != 0)
        return WinExecErrorFromErrno(error);
    ReleaseStartedProgram(processId);
    return 33;
}
