// Support for tests of the transport between processes: a tiny table of stand-in windows
// that the transport delivers to, and a peer process (forked) that runs such windows and
// answers until the test ends.
#pragma once

#include "winapi/transport/LocalTransport.h"
#include "winapi/transport/RemoteMessageRules.h"

#include <deque>
#include <functional>
#include <map>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

// Lets the messages first..last travel with plain values (only messages with a rule do).
inline void AllowPlainMessages(UINT first, UINT last)
{
    for (UINT m = first; m <= last; ++m)
        RegisterRemoteMessage(m, RemoteMessageRule{});
}

// Windows of a test process: each is a procedure; posts wait in a queue until pumped.
class FakeWindows {
public:
    using Proc = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

    HWND Create(Proc proc)
    {
        HWND hwnd = next_++;
        procs_[hwnd] = std::move(proc);
        order_.push_back(hwnd);
        return hwnd;
    }
    void Destroy(HWND hwnd)
    {
        procs_.erase(hwnd);
        std::erase(order_, hwnd);
        WindowDestroyed(hwnd);
    }

    void Install()
    {
        LocalDelivery d;
        d.IsWindow = [this](HWND h) { return procs_.count(h) != 0; };
        d.Post = [this](HWND h, UINT m, WPARAM w, LPARAM l) {
            posted_.push_back({h, m, w, l});
            return TRUE;
        };
        d.Send = [this](HWND h, UINT m, WPARAM w, LPARAM l) { return Call(h, m, w, l); };
        d.TopLevelWindows = [this] { return order_; };
        d.Activate = [this](HWND h) {
            activated_ = h;
            return true;
        };
        SetLocalDelivery(std::move(d));
    }

    LRESULT Call(HWND h, UINT m, WPARAM w, LPARAM l)
    {
        auto found = procs_.find(h);
        return found == procs_.end() ? 0 : Proc(found->second)(h, m, w, l);
    }

    // Dispatches every queued post.
    void Pump()
    {
        while (!posted_.empty()) {
            Posted p = posted_.front();
            posted_.pop_front();
            Call(p.Hwnd, p.Message, p.WParam, p.LParam);
        }
    }
    std::size_t Queued() const { return posted_.size(); }
    HWND Activated() const { return activated_; }

private:
    struct Posted {
        HWND Hwnd;
        UINT Message;
        WPARAM WParam;
        LPARAM LParam;
    };
    std::map<HWND, Proc> procs_;
    std::vector<HWND> order_;
    std::deque<Posted> posted_;
    HWND next_ = 1;
    HWND activated_ = 0;
};

// A forked process that runs `setUp` (creating its windows and publishing them), tells the
// test it is ready, and then services the transport and its windows until it is ended.
class PeerProcess {
public:
    explicit PeerProcess(const std::function<void(FakeWindows&)>& setUp)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            FakeWindows windows;
            windows.Install();
            setUp(windows);
            char byte = 1;
            if (::write(ready[1], &byte, 1) != 1)
                ::_exit(2);
            for (;;) {
                ServiceTransport(20);
                windows.Pump();
            }
        }
        ::close(ready[1]);
        pollfd p{ready[0], POLLIN, 0};
        char byte = 0;
        ready_ = ::poll(&p, 1, 10000) == 1 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~PeerProcess() { End(); }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool Ready() const { return ready_; }
    pid_t Pid() const { return pid_; }

    // Kills the peer at once, as a crash would, and waits until it is gone.
    void End()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};
