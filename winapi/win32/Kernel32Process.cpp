// The process functions of the "kernel32" library: programs started directly with an
// argument vector (never through a shell), waited for and asked for their exit code.
#include "winapi/win32/Kernel32Functions.h"

#include "winapi/kernel/ProgramLaunch.h"

#include <cerrno>
#include <chrono>
#include <sys/wait.h>
#include <thread>

namespace {
// Notes a process's end once it is known; false while it runs.
bool Ended(Kernel32Object& p, bool wait)
{
    if (p.ended)
        return true;
    int status = 0;
    pid_t done = ::waitpid(p.processId, &status, wait ? 0 : WNOHANG);
    if (done == 0)
        return false;
    p.ended = true;
    if (done > 0)
        p.exitCode = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status)) : 0xC0000000u | static_cast<DWORD>(WTERMSIG(status));
    return true;
}
}

namespace Kernel32 {
// The application name, when given, is the program; the command line gives the words.
// Environment blocks and start-up information are not taken over.
DWORD CreateProcessA(const Arg32* a)
{
    LPCSTR application = ArgS(a, 0), commandLine = ArgS(a, 1), folder = ArgS(a, 7);
    auto* info = ArgP<PROCESS_INFORMATION>(a, 9);
    std::vector<std::string> words = SplitCommandLine(commandLine ? commandLine : "");
    if (application && *application) {
        if (words.empty())
            words.emplace_back();
        words[0] = application;
    }
    int processId = 0;
    int error = StartProgram(words, folder, processId);
    if (error != 0)
        return FailWithErrno(error, FALSE);
    auto process = std::make_unique<Kernel32Object>(Kernel32Object::Kind::Process);
    process->processId = processId;
    HANDLE32 h = AddKernel32Object(std::move(process));
    if (info) {
        *info = PROCESS_INFORMATION{};
        info->hProcess = h;
        info->dwProcessId = static_cast<DWORD>(processId);
    }
    return TRUE;
}

DWORD WaitForSingleObject(const Arg32* a)
{
    Kernel32Object* p = FindKernel32Object(ArgU(a, 0), Kernel32Object::Kind::Process);
    if (!p)
        return WAIT_FAILED;
    DWORD timeout = ArgU(a, 1);
    if (timeout == INFINITE)
        return Ended(*p, true) ? WAIT_OBJECT_0 : WAIT_FAILED;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
    while (!Ended(*p, false)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return WAIT_TIMEOUT;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WAIT_OBJECT_0;
}

DWORD GetExitCodeProcess(const Arg32* a)
{
    Kernel32Object* p = FindKernel32Object(ArgU(a, 0), Kernel32Object::Kind::Process);
    auto* code = ArgP<DWORD>(a, 1);
    if (!p || !code)
        return FALSE;
    *code = Ended(*p, false) ? p->exitCode : STILL_ACTIVE;
    return TRUE;
}
}
