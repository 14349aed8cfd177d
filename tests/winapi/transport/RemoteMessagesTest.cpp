// SendMessage, PostMessage, IsWindow, SetActiveWindow and broadcasts between two processes
// that both run the stand-in's real windows and message loop. The peer is this test program
// started again with TARNEL_TRANSPORT_PEER set: it then publishes a window under that title
// and runs its message loop instead of the tests.
#include "tests/support/RecordingWindow.h"
#include "tests/support/WindowsTest.h"
#include "winapi/kernel/Atoms.h"
#include "winapi/host/EventLoop.h"
#include "winapi/user/Focus.h"
#include "winapi/transport/LocalTransport.h"
#include "winapi/user/Queue.h"
#include "winapi/transport/RemoteMessageRules.h"
#include "winapi/transport/RemoteWindows.h"
#include "winapi/user/Window.h"

#include "tests/support/EnvironmentVariable.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr UINT kAnswer = WM_USER + 1;    // wParam * 2 + lParam
constexpr UINT kCallBack = WM_USER + 2;  // wParam a window: SendMessage(it, kCalledBack, 41) + 1
constexpr UINT kCalledBack = WM_USER + 3;
constexpr UINT kEcho = WM_USER + 4;      // posted, wParam a window: posts it kEchoed
constexpr UINT kEchoed = WM_USER + 5;
constexpr UINT kActiveIs = WM_USER + 6;  // whether the peer's window is its active window
constexpr UINT kSeen = WM_USER + 7;      // a peer window saw the broadcast (wParam: it)
constexpr UINT kQuit = WM_USER + 8;
constexpr UINT kLine = WM_USER + 9;      // wParam an atom: its length
constexpr UINT kHighWord = WM_USER + 10; // answers 0xFFFF0000 packed as an LPARAM

void RegisterRules()
{
    for (UINT m : {kAnswer, kCalledBack, kEchoed, kActiveIs, kQuit, kHighWord})
        RegisterRemoteMessage(m, {});
    for (UINT m : {kCallBack, kEcho, kSeen})
        RegisterRemoteMessage(m, {RemoteParam::Window});
    RegisterRemoteMessage(kLine, {RemoteParam::Atom, RemoteParam::Value, RemoteParam::Value, AtomTransfer::Lend});
}

[[noreturn]] void RunPeer(const char* title)
{
    RegisterRules();
    static RecordingWindows windows;
    HWND frame = windows.Create("Peer frame");
    SetActiveWindow(0);  // shown windows are activated; the test activates it from the other process
    windows.On(kAnswer, [](HWND, WPARAM wp, LPARAM lp) -> LRESULT { return wp * 2 + lp; });
    windows.On(kCallBack, [](HWND, WPARAM wp, LPARAM) -> LRESULT { return SendMessage(wp, kCalledBack, 41, 0) + 1; });
    windows.On(kEcho, [](HWND, WPARAM wp, LPARAM) -> LRESULT { return PostMessage(wp, kEchoed, 5, 0); });
    windows.On(kActiveIs, [](HWND self, WPARAM, LPARAM) -> LRESULT { return GetActiveWindow() == self; });
    windows.On(kLine, [](HWND, WPARAM wp, LPARAM) -> LRESULT { return static_cast<LRESULT>(GlobalAtomName(wp).size()); });
    windows.On(WM_DDE_INITIATE, [](HWND self, WPARAM wp, LPARAM) -> LRESULT { return SendMessage(wp, kSeen, self, 0); });
    windows.On(kHighWord, [](HWND, WPARAM, LPARAM) -> LRESULT { return MAKELPARAM(0, 0xFFFF); });
    windows.On(kQuit, [](HWND, WPARAM, LPARAM) -> LRESULT {
        PostQuitMessage(0);
        return 0;
    });
    if (!PublishInstance(title, frame))
        ::_exit(3);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    ::_exit(0);
}

// Runs before the tests, once main has started (static initialisation is complete); a peer
// run never reaches them.
class PeerRun : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (const char* title = std::getenv("TARNEL_TRANSPORT_PEER"))
            RunPeer(title);
    }
};
const auto* peerRun = ::testing::AddGlobalTestEnvironment(new PeerRun);

class RemoteMessages : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        CloseTransport();
        RegisterRules();
    }
    void TearDown() override
    {
        if (peer_ > 0) {
            ::kill(peer_, SIGKILL);
            ::waitpid(peer_, nullptr, 0);
        }
        CloseTransport();
        WindowsTest::TearDown();
    }

    // Starts the peer and waits until its window can be found.
    HWND StartPeer(const char* title)
    {
        ::setenv("TARNEL_TRANSPORT_PEER", title, 1);
        char* argv[] = {const_cast<char*>("/proc/self/exe"), nullptr};
        posix_spawn_file_actions_t quiet;  // its test banner would only clutter ours
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        int rc = posix_spawn(&peer_, "/proc/self/exe", &quiet, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&quiet);
        ::unsetenv("TARNEL_TRANSPORT_PEER");
        if (rc != 0)
            return 0;
        for (int i = 0; i < 500; ++i) {
            if (HWND found = FindInstanceWindow(title, TitleMatch::IgnoreCase))
                return found;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return 0;
    }

    // Runs our message loop until done() or 10 s passed.
    template <typename Done>
    bool RunLoopUntil(Done done)
    {
        bool late = false;
        ScheduleInMessageLoop(10000, [&late] { late = true; });
        RunModalLoop([&] { return done() || late; });
        return done();
    }

    ScratchFolder scratch_;
    EnvironmentVariable runtime_{"XDG_RUNTIME_DIR", scratch_.Path()};
    RecordingWindows windows_;
    pid_t peer_ = 0;
};

TEST_F(RemoteMessages, TheMessageCallsReachAnotherProcess)
{
    HWND peer = StartPeer("Tarnel Remote");
    ASSERT_TRUE(IsRemoteWindow(peer));
    HWND mine = windows_.Create("Mine");
    windows_.On(kCalledBack, [](HWND, WPARAM wp, LPARAM) -> LRESULT { return 1000 + wp; });

    EXPECT_TRUE(IsWindow(peer));
    EXPECT_EQ(SendMessage(peer, kAnswer, 3, 4), 10);
    EXPECT_EQ(SendMessage(peer, kCallBack, mine, 0), 1042) << "its send to us was answered while we waited";
    ATOM line = GlobalAddAtom("paper.tex -G(1,120,0)");
    EXPECT_EQ(SendMessage(peer, kLine, line, 0), 21);
    EXPECT_EQ(GlobalDeleteAtom(line), 0);

    // Its post to us wakes our loop while it waits in Qt's event loop.
    ASSERT_TRUE(PostMessage(peer, kEcho, mine, 0));
    ASSERT_TRUE(RunLoopUntil([&] { return !windows_.Received(kEchoed).empty(); }));
    EXPECT_EQ(windows_.Received(kEchoed)[0].WParam, 5);

    EXPECT_EQ(SendMessage(peer, kActiveIs, 0, 0), 0);
    SetActiveWindow(peer);
    EXPECT_EQ(SendMessage(peer, kActiveIs, 0, 0), 1) << "activation goes to the peer";

    ASSERT_TRUE(PostMessage(peer, kQuit, 0, 0));
    ::waitpid(peer_, nullptr, 0);
    peer_ = 0;
    EXPECT_FALSE(PostMessage(peer, kAnswer, 0, 0));
    EXPECT_FALSE(IsWindow(peer));
    EXPECT_EQ(SendMessage(peer, kAnswer, 3, 4), 0);
}

TEST_F(RemoteMessages, BroadcastReachesOurWindowsAndThePeers)
{
    HWND peer = StartPeer("Tarnel Remote");
    ASSERT_TRUE(IsRemoteWindow(peer));
    ASSERT_TRUE(OpenTransportEndpoint());
    HWND mine = windows_.Create("Mine");
    windows_.On(WM_DDE_INITIATE, [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; });
    windows_.On(kSeen, [](HWND, WPARAM, LPARAM) -> LRESULT { return 1; });

    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, mine, 0);
    EXPECT_EQ(windows_.Received(WM_DDE_INITIATE).size(), 1u) << "our own window";
    ASSERT_EQ(windows_.Received(kSeen).size(), 1u) << "the peer's, answering during the broadcast";
    EXPECT_EQ(windows_.Received(kSeen)[0].WParam, peer) << "the peer's window has one handle here";
}

TEST_F(RemoteMessages, TextComesBackByValueAndResultsCompareAlike)
{
    HWND peer = StartPeer("Tarnel Remote");
    ASSERT_TRUE(IsRemoteWindow(peer));
    char text[64];
    EXPECT_EQ(GetWindowTextLength(peer), 10);
    EXPECT_EQ(GetWindowText(peer, text, sizeof text), 10);
    EXPECT_STREQ(text, "Peer frame") << "the caption travels back, our buffer never leaves";
    EXPECT_EQ(GetWindowText(peer, text, 5), 4);
    EXPECT_STREQ(text, "Peer");
    SetWindowText(peer, "Changed");
    EXPECT_EQ(GetWindowText(peer, text, sizeof text), 10) << "WM_SETTEXT carries a pointer and does not travel";
    EXPECT_FALSE(RegisterRemoteMessage(WM_SETTEXT, {})) << "nor can a rule be made for it";

    HWND mine = windows_.Create("Mine");
    windows_.On(kHighWord, [](HWND, WPARAM, LPARAM) -> LRESULT { return MAKELPARAM(0, 0xFFFF); });
    EXPECT_EQ(SendMessage(mine, kHighWord, 0, 0), -65536) << "a Win16 LONG";
    EXPECT_EQ(SendMessage(peer, kHighWord, 0, 0), SendMessage(mine, kHighWord, 0, 0));
}

}
