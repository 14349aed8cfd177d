// How a program of the system layer ends: whatever windows are on screen or half destroyed,
// and from wherever it ends, the process exits with its code and never by a signal; a test
// program whose cases leave a top-level window behind fails.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Status is the raw waitpid value. It stays -1 when the pipe or the spawn fails; Describe turns
// that into "no status", which matches no expected exit code.
struct Ending {
    int Status = -1;
    std::string Output;  // standard output
    std::string Errors;  // standard error (Qt's notes, a sanitizer's report)
};

Ending RunChild(const std::vector<std::string>& words)
{
    Ending ending;
    int out[2];
    // O_CLOEXEC keeps both pipe ends out of the child; the copy made as descriptor 1 does not
    // carry the flag and stays open there.
    if (::pipe2(out, O_CLOEXEC) != 0)
        return ending;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    char errors[] = "/tmp/tarnel-ending-errors-XXXXXX";
    // Errors go to a file because only the output pipe is drained below: a second pipe could fill
    // up and leave the child blocked.
    int errorFile = ::mkstemp(errors);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (errorFile >= 0)
        posix_spawn_file_actions_adddup2(&actions, errorFile, 2);
    std::vector<char*> argv;
    for (const std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // argv[0] is used as a path, without a search of PATH, so words must not be empty and must
    // start with the program's path.
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The parent's write end is closed by now; with it open, read would never report the end.
    // Reading comes before waitpid because a child with more output than the pipe holds could not
    // exit.
    if (rc == 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0)
                ending.Output.append(buffer, static_cast<std::size_t>(n));
        ::waitpid(pid, &ending.Status, 0);
    }
    ::close(out[0]);
    // The child's descriptor shares its file offset with this one, which therefore stands behind
    // the text written; hence the seek to 0 before reading.
    if (errorFile >= 0) {
        char buffer[4096];
        ssize_t n;
        ::lseek(errorFile, 0, SEEK_SET);
        while ((n = ::read(errorFile, buffer, sizeof buffer)) > 0)
            ending.Errors.append(buffer, static_cast<std::size_t>(n));
        ::close(errorFile);
        ::unlink(errors);
    }
    return ending;
}

std::string Describe(int status)
{
    if (WIFSIGNALED(status))
        return std::string("signal ") + strsignal(WTERMSIG(status));
    if (WIFEXITED(status))
        return "exit " + std::to_string(WEXITSTATUS(status));
    return "no status";
}

TEST(ProgramEnding, EveryWayOutEndsWithTheExitCodeAndNoSignal)
{
    const char* kHeard = "WM_DESTROY\nWM_NCDESTROY\n";  // once each, and nothing after
    struct Row {
        const char* Name;
        std::vector<std::string> Words;
        int Exit;
        const char* Said;  // in the output, when not null
    } rows[] = {
        {"return from main with an ownerless window on screen", {TARNEL_ENDING_PROGRAM, "return"}, 0, nullptr},
        {"ExitProgram inside a window procedure", {TARNEL_ENDING_PROGRAM, "exit-in-proc"}, 0, kHeard},
        {"ExitProgram while a message box is open", {TARNEL_ENDING_PROGRAM, "exit-in-box"}, 0, kHeard},
        {"a window destroyed inside its own handler", {TARNEL_ENDING_PROGRAM, "destroy-self"}, 0, kHeard},
        {"the system layer shut down before main returns", {TARNEL_ENDING_PROGRAM, "shut-down"}, 0,
         "WM_DESTROY\nWM_NCDESTROY\nrefused after the end\n"},
        {"a test program whose case leaves a window behind", {TARNEL_LEAVES_WINDOW_PROGRAM}, 1,
         "left 1 top-level window(s) behind:\n  LeftBehind \"Left behind\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Ending ending = RunChild(row.Words);
        EXPECT_EQ(Describe(ending.Status), "exit " + std::to_string(row.Exit)) << ending.Output << ending.Errors;
        // Rows with a mode word must match the whole output, so a doubled WM_DESTROY fails. The
        // one-word row runs a test program that prints more, so its message is only searched for.
        if (row.Said && row.Words.size() > 1) {
            EXPECT_EQ(ending.Output, row.Said);
        } else if (row.Said) {
            EXPECT_NE(ending.Output.find(row.Said), std::string::npos) << ending.Output;
        }
    }
}

}
