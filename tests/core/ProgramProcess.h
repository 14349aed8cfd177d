// Runs the built program (TARNEL_PROGRAM) as a child process for a test: with its arguments,
// some environment variables changed, its standard output kept, and a test step called
// while it runs (a test that plays a running instance services the transport there). A
// program that does not end in time (for example one waiting in a message box) is killed.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

struct ProgramRun {
    int ExitCode = -1;  // -1 when it did not end by itself
    bool TimedOut = false;
    std::string Output;  // standard output
};

using EnvironmentChanges = std::vector<std::pair<std::string, std::string>>;

inline ProgramRun RunProgram(const std::vector<std::string>& arguments, const EnvironmentChanges& environment,
                             const std::function<void()>& whileRunning = {}, int timeoutMs = 60000)
{
    ProgramRun run;
    char outputName[] = "/tmp/tarnel-program-output-XXXXXX";
    int output = ::mkstemp(outputName);
    if (output < 0)
        return run;
    std::vector<std::string> words = {TARNEL_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    pid_t pid = ::fork();
    if (pid == 0) {
        // The program closes its frame once start-up is complete, unless a test says otherwise.
        ::setenv("TARNEL_CLOSE_AFTER_START", "1", 0);
        for (const auto& [name, value] : environment)
            ::setenv(name.c_str(), value.c_str(), 1);
        ::dup2(output, STDOUT_FILENO);
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(output);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    while (pid > 0 && ::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            run.TimedOut = true;
            break;
        }
        if (whileRunning)
            whileRunning();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!run.TimedOut && WIFEXITED(status))
        run.ExitCode = WEXITSTATUS(status);
    std::ifstream in(outputName, std::ios::binary);
    run.Output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ::unlink(outputName);
    return run;
}
