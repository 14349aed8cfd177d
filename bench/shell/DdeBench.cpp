// Speed of driving the frame from a script: tarnel-send's request (a new process, a DDE
// conversation, the active document's whole text back) and an empty execute, side by side
// with what a script would otherwise run to read the same text from its file (cat).
#include "bench/support/BenchProgram.h"
#include "winapi/transport/LocalTransport.h"
#include "winapi/user/Queue.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The sockets go to a folder of the run's own, removed at its end.
struct RuntimeFolder {
    RuntimeFolder()
    {
        char name[] = "/tmp/tarnel-dde-bench-XXXXXX";
        path = ::mkdtemp(name);
        ::setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
    }
    ~RuntimeFolder() { std::filesystem::remove_all(path); }
    std::string path;
};

RuntimeFolder& Folder()
{
    static RuntimeFolder folder;
    return folder;
}

// Runs the program with its output to /dev/null, serving the frame meanwhile; its exit code.
int RunServed(std::vector<std::string> words)
{
    pid_t pid = ::fork();
    if (pid == 0) {
        FILE* null = std::freopen("/dev/null", "w", stdout);
        (void)null;
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        ServiceTransport(1);
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_SendRequest(benchmark::State& state)
{
    Folder();
    TheBenchProgram();
    for (auto _ : state)
        if (RunServed({TARNEL_SEND_TOOL, "--request", "Tarnel"}) != 0)
            state.SkipWithError("the request failed");
}
BENCHMARK(BM_SendRequest)->Unit(benchmark::kMillisecond);

void BM_SendEmptyExecute(benchmark::State& state)
{
    Folder();
    TheBenchProgram();
    for (auto _ : state)
        if (RunServed({TARNEL_SEND_TOOL, "--execute", "", "Tarnel"}) != 0)
            state.SkipWithError("the execute failed");
}
BENCHMARK(BM_SendEmptyExecute)->Unit(benchmark::kMillisecond);

void BM_PeerCatTheFile(benchmark::State& state)
{
    for (auto _ : state)
        RunServed({"cat", std::string(TARNEL_SOURCE_DIR) + "/README.md"});
}
BENCHMARK(BM_PeerCatTheFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
