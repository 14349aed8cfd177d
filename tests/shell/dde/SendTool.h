// Child processes of the DDE tests: the command-line client (TARNEL_SEND_TOOL) run while the
// test's frame serves the transport, its standard output and error kept, as this user or
// another (when the test runs as the administrator); and a second instance of the program
// (TARNEL_PROGRAM) that runs until the test ends it.
#pragma once

#include "tests/support/MessageLoop.h"
#include "winapi/transport/LocalTransport.h"

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

struct SendRun {
    int ExitCode = -1;  // -1 when it did not end by itself
    std::string Output;
    std::string Errors;
};

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Serves the frame's side (the transport and the message loop) until the child ends.
inline SendRun RunSendTool(const std::vector<std::string>& arguments, uid_t asUser = 0,
                           const std::function<void()>& whileRunning = {}, int timeoutMs = 60000)
{
    SendRun run;
    char outName[] = "/tmp/tarnel-send-out-XXXXXX", errName[] = "/tmp/tarnel-send-err-XXXXXX";
    int out = ::mkstemp(outName), err = ::mkstemp(errName);
    std::vector<std::string> words = {TARNEL_SEND_TOOL};
    words.insert(words.end(), arguments.begin(), arguments.end());
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        if (asUser && (::setgid(asUser) != 0 || ::setuid(asUser) != 0))
            ::_exit(126);
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out);
    ::close(err);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    bool ended = false;
    while (pid > 0) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        ServiceTransport(5);
        RunUntilIdle();
        if (whileRunning)
            whileRunning();
    }
    if (ended && WIFEXITED(status))
        run.ExitCode = WEXITSTATUS(status);
    RunUntilIdle();
    run.Output = ReadWholeFile(outName);
    run.Errors = ReadWholeFile(errName);
    ::unlink(outName);
    ::unlink(errName);
    return run;
}

// A second instance of the program with its own instance title, running until it is ended.
class SecondInstance {
public:
    SecondInstance(const std::vector<std::string>& arguments, const std::vector<std::pair<std::string, std::string>>& environment)
    {
        std::vector<std::string> words = {TARNEL_PROGRAM};
        words.insert(words.end(), arguments.begin(), arguments.end());
        pid_ = ::fork();
        if (pid_ == 0) {
            for (const auto& [name, value] : environment)
                ::setenv(name.c_str(), value.c_str(), 1);
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            std::vector<char*> argv;
            for (std::string& w : words)
                argv.push_back(w.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~SecondInstance() { End(SIGKILL); }
    SecondInstance(const SecondInstance&) = delete;
    SecondInstance& operator=(const SecondInstance&) = delete;

    void Signal(int signal) const
    {
        if (pid_ > 0)
            ::kill(pid_, signal);
    }
    void End(int signal)
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGCONT);
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = -1;
};
