// The cost of a message to another process over the local transport: a send's round trip, a
// post, and a send that carries a block of text (a DDE answer with a document). The peer is a
// forked process that answers from its own service loop.
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/transport/LocalTransport.h"
#include "winapi/transport/RemoteMessageRules.h"
#include "winapi/transport/RemoteWindows.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <signal.h>
#include <sys/stat.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr UINT kEcho = 0x501;
constexpr UINT kBlock = 0x502;  // lParam low word a lent block: answers its size

pid_t peer = 0;
HWND frame = 0;

LRESULT PeerProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kBlock)
        return static_cast<LRESULT>(GlobalSize(LOWORD(lParam)));
    return message == kEcho ? wParam : 0;
}

// Starts the peer once for all benchmarks.
HWND Peer()
{
    if (frame)
        return frame;
    std::string folder = "/tmp/tarnel-bench-" + std::to_string(::getpid());
    ::mkdir(folder.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    // Both sides know the rules: only messages with one travel.
    RegisterRemoteMessage(kEcho, {});
    RegisterRemoteMessage(kBlock, {RemoteParam::Value, RemoteParam::Block, RemoteParam::Value,
                                   AtomTransfer::Lend, BlockTransfer::Lend});
    peer = ::fork();
    if (peer == 0) {
        LocalDelivery d;
        d.IsWindow = [](HWND h) { return h == 1; };
        d.Post = [](HWND, UINT m, WPARAM w, LPARAM l) { return PeerProc(m, w, l), TRUE; };
        d.Send = [](HWND, UINT m, WPARAM w, LPARAM l) { return PeerProc(m, w, l); };
        d.TopLevelWindows = [] { return std::vector<HWND>{1}; };
        d.Activate = [](HWND) { return false; };
        SetLocalDelivery(d);
        PublishInstance("Tarnel Bench", 1);
        for (;;)
            ServiceTransport(-1);
    }
    for (int i = 0; i < 500 && !frame; ++i) {
        frame = FindInstanceWindow("Tarnel Bench", TitleMatch::IgnoreCase);
        if (!frame)
            ::usleep(10000);
    }
    return frame;
}

void BM_SendRoundTrip(benchmark::State& state)
{
    HWND target = Peer();
    for (auto _ : state)
        benchmark::DoNotOptimize(SendRemoteMessage(target, kEcho, 7, 0));
}
BENCHMARK(BM_SendRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_Post(benchmark::State& state)
{
    HWND target = Peer();
    for (auto _ : state)
        benchmark::DoNotOptimize(PostRemoteMessage(target, kEcho, 7, 0));
    SendRemoteMessage(target, kEcho, 0, 0);  // the posts are all through before the next run
}
BENCHMARK(BM_Post)->Unit(benchmark::kMicrosecond);

void BM_SendWithBlock(benchmark::State& state)
{
    HWND target = Peer();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(SendRemoteMessage(target, kBlock, 0, MAKELPARAM(block, 0)));
    state.SetBytesProcessed(state.iterations() * state.range(0));
    GlobalFree(block);
}
BENCHMARK(BM_SendWithBlock)->Arg(4 << 10)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMicrosecond);

// At exit, after the transport's own state is gone: only the peer and its folder are left to end.
struct EndPeer {
    ~EndPeer()
    {
        if (peer > 0) {
            ::kill(peer, SIGKILL);
            ::waitpid(peer, nullptr, 0);
            std::string folder = "/tmp/tarnel-bench-" + std::to_string(::getpid());
            std::system(("rm -rf " + folder).c_str());
        }
    }
} endPeer;
}

BENCHMARK_MAIN();
