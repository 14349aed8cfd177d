/*
 * Carries window messages between processes over Unix stream sockets kept in a shared folder. A
 * process listens under a name made from its pid and, when it publishes a title, under a second
 * one. Both sides of a connection first exchange a Hello; after that posts, sends, queries and
 * notices of destroyed windows pass. Input runs from epoll through ReadFrom and ProcessInput to
 * HandleFrame, output through Queue and Flush. The state behind S() has no lock, and handlers can
 * re-enter the waiting loops, so buffers and maps must be consistent before a handler is called.
 */
#include "winapi/transport/LocalTransport.h"

#include "winapi/transport/PeerCredentials.h"
#include "winapi/transport/RemoteWindows.h"
#include "winapi/base/Text.h"
#include "winapi/transport/TransportFolder.h"
#include "winapi/transport/TransportInternal.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

// One socket to a peer, with its unhandled input and unsent output. It is held by shared pointer,
// so code still working with it after it left the maps can see Closed and stop.
struct Connection {
    int Fd = -1;
    std::uint64_t Key = 0;  // epoll key, never reused
    // The side that connected sends its Hello at once; the accepting side answers from Greet.
    bool Outgoing = false;
    bool Greeted = false;  // the peer's Hello arrived
    bool Closed = false;
    bool PeerEnded = false;  // its end is closed; what it sent before is still handled
    WindowToken Peer;      // its process and pid, and the window it publishes
    std::string PeerTitle;
    std::string In;
    // Bytes of In before this offset are already handled. Moving the offset avoids shifting the
    // buffer for each frame.
    std::size_t InStart = 0;
    std::string Out;
    std::size_t OutStart = 0;
    bool WatchingWrites = false;
    // Sequence numbers of sends and queries still waiting here; a reply with another number is
    // dropped.
    std::unordered_set<std::uint32_t> Awaiting;
};

namespace {
constexpr int kFlushTimeoutMs = 5000;
constexpr int kConnectTimeoutMs = 2000;
// A peer that stops reading may hold this much of our output before posts to it fail.
constexpr std::size_t kMaxPendingOutput = 256u << 20;
constexpr std::size_t kCompactInputAt = 1u << 20;
constexpr std::uint64_t kProcessListenerKey = 1;
constexpr std::uint64_t kTitleListenerKey = 2;
constexpr std::uint64_t kBacklogKey = 3;
// Keys below this are left to the two listeners and the backlog, so PollOnce can tell them from
// connections.
constexpr std::uint64_t kFirstConnectionKey = 16;

// A listening socket and the identity of its file. Device and inode let CloseListener see whether
// the name has since been taken by another socket.
struct Listener {
    int Fd = -1;
    std::string Path;
    dev_t Device = 0;
    ino_t Inode = 0;
};

struct Answer {
    std::int32_t Result = 0;
    std::string Text;
};

// All that this process knows of the transport. Connections holds the open sockets; ByProcess
// picks one greeted connection for a peer process, the one its messages use. Process is a random
// identity that tells apart two processes that had the same pid one after the other.
struct State {
    pid_t Pid = 0;
    std::uint64_t Process = 0;
    int Epoll = -1;
    int Backlog = -1;  // an eventfd in the epoll set: frames wait in some input buffer
    std::optional<std::string> Folder;
    Listener ProcessListener;
    Listener TitleListener;
    std::string Title;
    HWND TitleWindow = 0;
    std::map<std::uint64_t, ConnectionRef> Connections;  // by key
    std::unordered_map<std::uint64_t, ConnectionRef> ByProcess;
    std::uint64_t NextKey = kFirstConnectionKey;
    std::uint32_t NextSequence = 1;
    std::unordered_map<std::uint32_t, Answer> Replies;
    // Consulted by IsPeerProcessThere, so a peer whose last connection ended counts as gone even
    // if its pid or socket name is still found.
    std::unordered_set<std::uint64_t> Lost;  // processes whose connection ended
    // A window outside this set was not named to a peer, and its destruction is not announced.
    std::unordered_set<HWND> Shared;         // local windows named to peers
};

TransportTimeouts& Timeouts()
{
    static TransportTimeouts timeouts;
    return timeouts;
}

std::uint64_t RandomIdentity()
{
    std::uint64_t id = 0;
    // Repeats until the value is not 0, which State uses for an identity not yet chosen.
    while (id == 0) {
        if (::getrandom(&id, sizeof id, 0) != static_cast<ssize_t>(sizeof id))
            id = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 (static_cast<std::uint64_t>(::getpid()) << 40);
    }
    return id;
}

// A child of fork() shares the parent's sockets and epoll set; it drops its copies of the
// descriptors (without touching the shared registrations or names) and starts afresh.
void ForgetInheritedState(State& s)
{
    // Closing the descriptor affects the child alone. CloseConnection would also take the socket
    // out of the epoll set, which the parent still uses.
    for (auto& [key, c] : s.Connections)
        ::close(c->Fd);
    for (Listener* l : {&s.ProcessListener, &s.TitleListener})
        if (l->Fd >= 0)
            ::close(l->Fd);
    for (int fd : {s.Epoll, s.Backlog})
        if (fd >= 0)
            ::close(fd);
    // This also puts Pid back to 0, so S() goes on to give the child its own pid and identity.
    s = State{};
    ClearRemoteWindows();
    ClearMirrors();
}

bool forkedSinceStart = false;
void NoteFork() { forkedSinceStart = true; }

// The way to the shared state. After a fork the first call in the child throws the inherited state
// away before it is used. The flag set by NoteFork saves asking for the pid on each call; if the
// handler could not be registered, the pid is compared every time.
State& S()
{
    static State s;
    static const bool watchingForks = ::pthread_atfork(nullptr, nullptr, NoteFork) == 0;
    if (s.Pid == 0 || forkedSinceStart || !watchingForks) {
        if (s.Pid != 0 && s.Pid != ::getpid())
            ForgetInheritedState(s);
        forkedSinceStart = false;
        if (s.Pid != ::getpid()) {
            s.Pid = ::getpid();
            s.Process = RandomIdentity();
        }
    }
    return s;
}

// Creates the epoll set on first use, together with the eventfd for the backlog, and hands it to
// the event loop. Gives -1 when the set cannot be created; a later call tries again.
int Epoll()
{
    State& s = S();
    if (s.Epoll < 0) {
        s.Epoll = ::epoll_create1(EPOLL_CLOEXEC);
        if (s.Epoll < 0)
            return -1;
        s.Backlog = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u64 = kBacklogKey;
        if (s.Backlog >= 0)
            ::epoll_ctl(s.Epoll, EPOLL_CTL_ADD, s.Backlog, &ev);
        WatchTransportInEventLoop(s.Epoll);
    }
    return s.Epoll;
}

const std::optional<std::string>& Folder()
{
    State& s = S();
    // A failure is not remembered: the folder is looked for again on the next call.
    if (!s.Folder)
        s.Folder = EnsureTransportFolder();
    return s.Folder;
}

// The registration is level-triggered, so input left unread in a socket is reported again in the
// next round. ReadFrom relies on this when it stops early.
bool Watch(int fd, std::uint64_t key, std::uint32_t events)
{
    epoll_event ev{};
    ev.events = events;
    ev.data.u64 = key;
    return Epoll() >= 0 && ::epoll_ctl(Epoll(), EPOLL_CTL_ADD, fd, &ev) == 0;
}

void Unwatch(int fd)
{
    // Uses the stored descriptor and not Epoll(), which would create a new set just to remove
    // something from it.
    if (S().Epoll >= 0)
        ::epoll_ctl(S().Epoll, EPOLL_CTL_DEL, fd, nullptr);
}

bool FillAddress(sockaddr_un& address, const std::string& path)
{
    // A path that does not fit is refused; a shortened one would name another socket.
    if (path.size() > MaxSocketPath())
        return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// ---- Connections ----

void CloseConnection(const ConnectionRef& c);

// Takes over the descriptor: on failure it is closed here, and the caller must not close it again.
ConnectionRef AddConnection(int fd, bool outgoing)
{
    State& s = S();
    auto c = std::make_shared<Connection>();
    c->Fd = fd;
    // The system soon reuses descriptor numbers. With a fresh key, an event left over from a
    // closed connection cannot reach a newer one on the same number.
    c->Key = s.NextKey++;
    c->Outgoing = outgoing;
    if (!Watch(fd, c->Key, EPOLLIN)) {
        ::close(fd);
        return nullptr;
    }
    s.Connections[c->Key] = c;
    return c;
}

// Makes another greeted connection to the same process its primary one. Mirrors of the peer are
// forgotten when there is none left.
void AdoptAnotherConnection(std::uint64_t process)
{
    State& s = S();
    for (auto& [key, other] : s.Connections)
        if (other->Greeted && !other->Closed && other->Peer.Process == process) {
            s.ByProcess[process] = other;
            return;
        }
    ForgetPeerMirrors(process);
}

void CloseConnection(const ConnectionRef& ref)
{
    // The caller's reference may be the map's own entry, which the erase below destroys.
    ConnectionRef c = ref;
    // Closing twice does nothing, so callers need not know whether a failed Flush has already
    // closed the connection.
    if (!c || c->Closed)
        return;
    State& s = S();
    // Set before the rest, because loops further up the call stack test it to stop using this
    // connection.
    c->Closed = true;
    Unwatch(c->Fd);
    ::close(c->Fd);
    s.Connections.erase(c->Key);
    auto primary = s.ByProcess.find(c->Peer.Process);
    // Losing a second connection to a process changes nothing for the peer; the steps below are
    // for its primary one.
    if (c->Greeted && primary != s.ByProcess.end() && primary->second == c) {
        s.ByProcess.erase(primary);
        AdoptAnotherConnection(c->Peer.Process);
        // The process counts as lost when AdoptAnotherConnection found no replacement.
        if (!s.ByProcess.count(c->Peer.Process))
            s.Lost.insert(c->Peer.Process);
    }
}

void WatchWrites(const ConnectionRef& c, bool on)
{
    // An idle socket is almost always writable, so EPOLLOUT left on without output would wake the
    // loop again and again.
    if (c->WatchingWrites == on || c->Closed)
        return;
    epoll_event ev{};
    ev.events = EPOLLIN | (on ? EPOLLOUT : 0u);
    ev.data.u64 = c->Key;
    ::epoll_ctl(Epoll(), EPOLL_CTL_MOD, c->Fd, &ev);
    c->WatchingWrites = on;
}

// Writes as much as the socket takes without blocking. True means the connection still stands,
// even with bytes left over. Of 100 bytes with 60 taken, OutStart becomes 60 and EPOLLOUT is
// switched on; PollOnce calls again for the other 40.
bool Flush(const ConnectionRef& c)
{
    while (!c->Closed && c->OutStart < c->Out.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error; otherwise SIGPIPE could end
        // the process.
        ssize_t n = ::send(c->Fd, c->Out.data() + c->OutStart, c->Out.size() - c->OutStart,
                           MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            c->OutStart += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            CloseConnection(c);
            return false;
        }
    }
    if (c->Closed)
        return false;
    if (c->OutStart == c->Out.size()) {
        c->Out.clear();
        c->OutStart = 0;
    }
    WatchWrites(c, !c->Out.empty());
    return true;
}

// True means the frame was accepted for sending, not that it has reached the peer. False means it
// was refused or that the connection failed while writing.
bool Queue(const ConnectionRef& c, const WireFrame& frame)
{
    if (!c || c->Closed)
        return false;
    std::string bytes = EncodeFrame(frame);
    // Just the unsent part counts against the limit; bytes before OutStart have already left.
    if (bytes.empty() || c->Out.size() - c->OutStart + bytes.size() > kMaxPendingOutput)
        return false;
    c->Out += bytes;
    return Flush(c);
}

WireFrame HelloFrame()
{
    State& s = S();
    WireFrame f;
    f.Kind = FrameKind::Hello;
    f.Sender = SelfToken(0);
    // The title and its window go along while the title listener is open. FindInstanceWindow reads
    // them from the peer's greeting, so no further question is needed.
    if (s.TitleListener.Fd >= 0) {
        f.Attachments.push_back(TextAttachment(s.Title));
        if (s.TitleWindow)
            f.Attachments.push_back(WindowAttachment(Slot::WParam, SelfToken(s.TitleWindow)));
    }
    return f;
}

void Reply(const ConnectionRef& c, std::uint32_t sequence, std::int32_t result, const std::string& text = {})
{
    WireFrame f;
    f.Kind = FrameKind::Reply;
    f.Sequence = sequence;
    f.Sender = SelfToken(0);
    f.Result = result;
    // Longer text is cut to the limit of one attachment.
    if (!text.empty())
        f.Attachments.push_back(TextAttachment(text.substr(0, kMaxTextAttachment)));
    Queue(c, f);
}

// Records who the peer is and completes the exchange. From here on the connection's Peer is used
// to name the sender of posts and sends.
void Greet(const ConnectionRef& c, const WireFrame& hello)
{
    State& s = S();
    c->Greeted = true;
    c->Peer = WindowToken{hello.Sender.Process, hello.Sender.Pid, 0};
    for (const Attachment& a : hello.Attachments) {
        if (a.Kind == AttachmentKind::Text)
            c->PeerTitle = a.Bytes;
        else if (a.Kind == AttachmentKind::Window && ReadWindow(a).Process == hello.Sender.Process)
            c->Peer.Window = ReadWindow(a).Window;
    }
    if (!c->Outgoing)
        Queue(c, HelloFrame());
    // The first greeted connection to a process becomes its primary one. A connection to
    // ourselves, which looking up our own title creates, is kept out.
    if (c->Peer.Process != s.Process && !s.ByProcess.count(c->Peer.Process))
        s.ByProcess[c->Peer.Process] = c;
}

// A frame whose body is bad is dropped; a send or query in it still gets its answer 0, so
// that its sender does not wait for ever.
void DropMalformed(const ConnectionRef& c, std::string_view bytes)
{
    // The frame did not decode, so kind and sequence are taken straight from the header, low byte
    // first: bytes 34 12 give 0x1234.
    auto kind = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[6]) | (static_cast<unsigned char>(bytes[7]) << 8));
    std::uint32_t sequence = 0;
    // Starts at the highest byte: 01 02 00 00 gives 0x201, which is 513.
    for (int i = 3; i >= 0; --i)
        sequence = (sequence << 8) | static_cast<unsigned char>(bytes[12 + i]);
    if (!c->Greeted) {
        CloseConnection(c);
        return;
    }
    if (kind == static_cast<std::uint16_t>(FrameKind::Send) || kind == static_cast<std::uint16_t>(FrameKind::Query))
        Reply(c, sequence, 0);
}

// True when the frame answered a waiting call, or ended the waiting for a greeting.
bool HandleFrame(const ConnectionRef& c, std::string_view bytes)
{
    std::optional<WireFrame> frame = DecodeFrame(bytes);
    if (!frame) {
        DropMalformed(c, bytes);
        return false;
    }
    if (!c->Greeted) {
        if (frame->Kind != FrameKind::Hello) {
            CloseConnection(c);
            return false;
        }
        Greet(c, *frame);
        // Counts as an answer on the side that connected, where ConnectTo waits for it.
        // ProcessInput then leaves later frames for the backlog.
        return c->Outgoing;
    }
    // A frame may be addressed to an earlier process that had our pid. Its posts and notices are
    // dropped, its sends and queries answered with 0.
    bool forUs = frame->Target.Process == S().Process;
    switch (frame->Kind) {
    case FrameKind::Hello:
        // A second greeting is ignored, so a connection keeps the identity it began with.
        return false;
    case FrameKind::Reply: {
        // SendFrame removes its number when it gives up, so an answer that comes too late ends
        // here and leaves nothing in Replies.
        if (!c->Awaiting.erase(frame->Sequence))
            return false;
        Answer& answer = S().Replies[frame->Sequence];
        answer.Result = frame->Result;
        for (const Attachment& a : frame->Attachments)
            if (a.Kind == AttachmentKind::Text)
                answer.Text = a.Bytes;
        return true;
    }
    case FrameKind::Post:
        if (forUs)
            DeliverIncomingPost(c->Peer.Process, *frame);
        return false;
    case FrameKind::Send: {
        std::string text;
        // The sender waits in SendFrame until this returns and the reply goes out, so a send for
        // another process must be answered as well.
        std::int32_t result = forUs ? DeliverIncomingSend(c->Peer.Process, *frame, text) : 0;
        Reply(c, frame->Sequence, result, text);
        return false;
    }
    case FrameKind::Gone:
        if (forUs && frame->Sender.Process == c->Peer.Process)  // a peer speaks for its own windows only
            MarkRemoteWindowGone(frame->Sender);
        return false;
    case FrameKind::Query:
        Reply(c, frame->Sequence, forUs ? AnswerIncomingQuery(*frame) : 0);
        return false;
    }
    return false;
}

bool HasCompleteFrame(const Connection& c)
{
    std::size_t available = c.In.size() - c.InStart;
    if (available < kFrameHeaderBytes)
        return false;
    std::optional<std::size_t> length = FrameLength(std::string_view(c.In.data() + c.InStart, available));
    return !length || available >= *length;  // a bad header is work too: it closes the connection
}

// Wakes epoll_wait for bytes that already sit in our buffers. The socket itself would not report
// them again.
void SignalBacklog()
{
    std::uint64_t one = 1;
    if (S().Backlog >= 0 && ::write(S().Backlog, &one, sizeof one) < 0) {
        // The counter is already set: the backlog will be seen.
    }
}

// Takes whole frames out of the input one at a time, so that a handler that waits (and so
// reads this connection again) finds the buffer consistent. It stops after the answer a call
// waits for, so that the call returns before the peer's later frames are handled, as they
// were sent after it; the rest waits as a backlog.
// While a new connection waits for its greeting only greetings are handled: what greeted
// peers send stays in their buffers as a backlog.
bool greetingsOnly = false;

void ProcessInput(const ConnectionRef& c)
{
    while (!c->Closed) {
        if (greetingsOnly && c->Greeted) {
            // A whole frame or the peer's end needs the signal, since AwaitGreeting leaves such
            // connections out of its polling.
            if (HasCompleteFrame(*c) || c->PeerEnded)
                SignalBacklog();
            return;
        }
        std::size_t available = c->In.size() - c->InStart;
        if (available < kFrameHeaderBytes)
            break;
        std::string_view pending(c->In.data() + c->InStart, available);
        std::optional<std::size_t> length = FrameLength(pending);
        if (!length) {
            CloseConnection(c);  // not our protocol: nothing after this can be trusted
            return;
        }
        if (available < *length)
            break;
        // A copy is needed: `pending` points into In, which the lines below shift and a nested
        // read may reallocate.
        std::string bytes(pending.substr(0, *length));
        c->InStart += *length;
        if (c->InStart == c->In.size()) {
            c->In.clear();
            c->InStart = 0;
        } else if (c->InStart >= kCompactInputAt) {
            // Handled bytes are cut off once they reach this size, so a peer that keeps sending
            // partial frames behind whole ones does not make the buffer grow without end.
            c->In.erase(0, c->InStart);
            c->InStart = 0;
        }
        if (HandleFrame(c, bytes) && !c->Closed && (HasCompleteFrame(*c) || c->PeerEnded)) {
            SignalBacklog();
            return;
        }
    }
    // Reached when no whole frame is left. What the peer sent before it closed has been handled by
    // now; an incomplete rest is given up.
    if (c->PeerEnded)
        CloseConnection(c);
}

void ProcessBacklog()
{
    std::uint64_t count = 0;
    // Reading sets the counter back to 0. It comes before the handling so that a signal raised by
    // a handler stays for the next round.
    if (::read(S().Backlog, &count, sizeof count) < 0) {
        // Nothing was signalled after all.
    }
    // The connections are collected first, because handling a frame can close some of them or add
    // others and so change the map.
    std::vector<ConnectionRef> waiting;
    for (auto& [key, c] : S().Connections)
        if (HasCompleteFrame(*c) || c->PeerEnded)
            waiting.push_back(c);
    for (const ConnectionRef& c : waiting)
        ProcessInput(c);
}

// Moves what the socket holds into the buffer and handles it. The end of the stream or a read
// error sets PeerEnded and does not close at once, so frames already received still count.
void ReadFrom(const ConnectionRef& c)
{
    char buffer[64 * 1024];
    while (!c->Closed) {
        ssize_t n = ::recv(c->Fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            c->In.append(buffer, static_cast<std::size_t>(n));
            // Limits how much one fast peer can fill in a single call; the rest stays in the
            // socket for the next round.
            if (c->In.size() - c->InStart > kMaxFrameBytes + kFrameHeaderBytes)
                break;  // a whole frame is there; handle it before reading on
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            c->PeerEnded = true;
            break;
        }
    }
    ProcessInput(c);
}

void AcceptAll(int listener)
{
    for (;;) {
        int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The peer's credentials are tested before a byte is read, and a refused one is closed
        // without a greeting.
        std::optional<PeerCredentials> peer = ReadPeerCredentials(fd);
        if (!peer || !IsPeerAllowed(*peer)) {
            ::close(fd);
            continue;
        }
        AddConnection(fd, false);
    }
}

// One round of waiting and handling; false when nothing happened within timeoutMs.
bool PollOnce(int timeoutMs)
{
    int epoll = Epoll();
    if (epoll < 0)
        return false;
    epoll_event events[16];
    int n = ::epoll_wait(epoll, events, 16, timeoutMs);
    // An interrupted wait looks the same as a timeout here; WaitUntil works out the remaining time
    // and goes on.
    if (n <= 0)
        return false;
    State& s = S();
    for (int i = 0; i < n; ++i) {
        std::uint64_t key = events[i].data.u64;
        if (key == kBacklogKey) {
            ProcessBacklog();
            continue;
        }
        if (key == kProcessListenerKey || key == kTitleListenerKey) {
            Listener& l = key == kProcessListenerKey ? s.ProcessListener : s.TitleListener;
            if (l.Fd >= 0)
                AcceptAll(l.Fd);
            continue;
        }
        auto found = s.Connections.find(key);
        if (found == s.Connections.end())
            continue;  // closed by an earlier handler of this round
        // This copy keeps the connection alive when a handler below removes it from the map.
        ConnectionRef c = found->second;
        if (events[i].events & EPOLLOUT)
            Flush(c);
        if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR))
            ReadFrom(c);
    }
    return true;
}

template <typename Done>
bool WaitUntil(Done done, int timeoutMs)
{
    // The deadline is fixed once, so unrelated traffic cannot stretch the wait: of 2000 ms with
    // 500 gone, the next round waits at most 1500. A negative timeout waits without limit. The
    // condition is tested first, so one already met succeeds even with a timeout of 0.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        int wait = -1;
        if (timeoutMs >= 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            wait = static_cast<int>(left.count());
        }
        if (Epoll() < 0)
            return false;
        PollOnce(wait);
    }
    return true;
}

// Waits for the peer's greeting. Meanwhile this process still accepts and greets peers
// (one may be this process itself), but what greeted peers send waits as a backlog, so that
// setting up a connection (inside a PostMessage, say) runs no window procedure.
bool AwaitGreeting(const ConnectionRef& c, int timeoutMs)
{
    State& s = S();
    // The earlier value is restored at the end, so a nested wait does not lift the restriction of
    // an outer one.
    bool outer = greetingsOnly;
    greetingsOnly = true;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!c->Greeted && !c->Closed) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        // Builds its own poll list in place of the epoll set. There the backlog signal of a
        // greeted peer would stay ready and make the loop spin without doing anything.
        std::vector<pollfd> fds;
        std::vector<ConnectionRef> polled;
        for (Listener* l : {&s.ProcessListener, &s.TitleListener})
            if (l->Fd >= 0)
                fds.push_back(pollfd{l->Fd, POLLIN, 0});
        // The listeners come first, so the connection polled[i] belongs to fds[listeners + i].
        std::size_t listeners = fds.size();
        for (auto& [key, other] : s.Connections) {
            if (other != c && other->Greeted && (other->PeerEnded || HasCompleteFrame(*other)))
                continue;  // it has work for later; reading on would only fill its buffer
            short events = POLLIN;
            // Part of our own Hello may still be unsent, and the peer cannot answer before it has
            // all of it.
            if (other == c && c->OutStart < c->Out.size())
                events |= POLLOUT;
            fds.push_back(pollfd{other->Fd, events, 0});
            polled.push_back(other);
        }
        if (::poll(fds.data(), fds.size(), static_cast<int>(left.count())) <= 0)
            continue;
        for (std::size_t i = 0; i < listeners; ++i)
            if (fds[i].revents & POLLIN)
                AcceptAll(fds[i].fd);
        for (std::size_t i = 0; i < polled.size(); ++i) {
            const ConnectionRef& other = polled[i];
            short got = fds[listeners + i].revents;
            // An entry handled earlier in this round may have closed this one; its descriptor must
            // not be touched again.
            if (other->Closed || !got)
                continue;
            if (got & POLLOUT)
                Flush(other);
            if (!other->Closed && (got & (POLLIN | POLLHUP | POLLERR)))
                ReadFrom(other);
        }
    }
    greetingsOnly = outer;
    return c->Greeted && !c->Closed;
}

// Gives a connected, still blocking socket, or -1 with errno telling why connecting failed.
// ConnectToPid uses that errno to recognise a name nobody listens on.
int ConnectSocket(const std::string& path)
{
    sockaddr_un address;
    if (!FillAddress(address, path))
        return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // Limits how long connect blocks when the listener's queue is full: 2000 ms becomes 2 seconds
    // and 0 microseconds.
    timeval limit{kConnectTimeoutMs / 1000, (kConnectTimeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    int rc;
    do
        rc = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // close may overwrite errno, so the cause is put aside and restored.
        int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Connects to a socket of the folder and exchanges greetings; null when nobody (of our user)
// answers there.
ConnectionRef ConnectTo(const std::string& path)
{
    int fd = ConnectSocket(path);
    if (fd < 0)
        return nullptr;
    std::optional<PeerCredentials> peer = ReadPeerCredentials(fd);
    // The socket becomes non-blocking after connecting, since the time limit above works on a
    // blocking connect.
    if (!peer || !IsPeerAllowed(*peer) || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    ConnectionRef c = AddConnection(fd, true);
    if (!c || !Queue(c, HelloFrame()))
        return nullptr;
    // On return the peer's identity, title and window are filled in, so callers can use c->Peer at
    // once.
    if (!AwaitGreeting(c, Timeouts().GreetingMs)) {
        CloseConnection(c);
        return nullptr;
    }
    return c;
}

// Gives an empty path when there is no folder; FolderLock and BindListener test for that.
std::string InFolder(const std::string& name) { return Folder() ? *Folder() + "/" + name : std::string(); }

// ---- Listeners ----

// Serialises the test for a stale name and its replacement among processes starting
// together.
class FolderLock {
public:
    FolderLock()
    {
        std::string path = InFolder(".lock");
        fd_ = path.empty() ? -1 : ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ >= 0)
            ::flock(fd_, LOCK_EX);
    }
    ~FolderLock()
    {
        // Closing the descriptor releases the lock. The lock file itself stays in the folder for
        // the next process.
        if (fd_ >= 0)
            ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

// A probe that connects and hangs up again. The other side sees a connection that ends before its
// greeting.
bool SomeoneListens(const std::string& path)
{
    int fd = ConnectSocket(path);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool BindListener(Listener& l, const std::string& path, std::uint64_t key)
{
    sockaddr_un address;
    if (path.empty() || !FillAddress(address, path))
        return false;
    // Held until return, over the probe, the unlink and the second bind. Otherwise two starting
    // processes could both find a stale name, and one would remove the socket the other had just
    // bound.
    FolderLock lock;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    auto bindIt = [&] { return ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0; };
    bool bound = bindIt();
    if (!bound && errno == EADDRINUSE && !SomeoneListens(path)) {
        ::unlink(path.c_str());  // left behind by a process that ended without removing it
        bound = bindIt();
    }
    struct stat st;
    // The file's identity is read while the lock is held, so it is that of the socket just bound.
    if (!bound || ::listen(fd, 64) != 0 || ::stat(path.c_str(), &st) != 0 || !Watch(fd, key, EPOLLIN)) {
        ::close(fd);
        return false;
    }
    l = Listener{fd, path, st.st_dev, st.st_ino};
    return true;
}

// Removes the name only while it is still ours.
void CloseListener(Listener& l)
{
    if (l.Fd < 0)
        return;
    Unwatch(l.Fd);
    ::close(l.Fd);
    struct stat st;
    // If another process has replaced the file under this name, device or inode differ and the
    // file is left alone.
    if (::stat(l.Path.c_str(), &st) == 0 && st.st_dev == l.Device && st.st_ino == l.Inode)
        ::unlink(l.Path.c_str());
    l = Listener{};
}

bool TitlesMatch(const std::string& published, LPCSTR wanted, TitleMatch match)
{
    if (match == TitleMatch::ExactCase)
        return published == wanted;
    return lstrcmpi(published.c_str(), wanted) == 0;
}

// Reads the pid from a name such as "p-123", which gives 123. "p-", "p-12x" and ".lock" are
// refused.
bool ParsePidName(const char* name, unsigned& pid)
{
    if (std::strncmp(name, "p-", 2) != 0 || !name[2])
        return false;
    unsigned long value = 0;
    for (const char* p = name + 2; *p; ++p) {
        if (*p < '0' || *p > '9' || value > 0xFFFFFFFFul / 10)
            return false;
        value = value * 10 + static_cast<unsigned long>(*p - '0');
    }
    pid = static_cast<unsigned>(value);
    return true;
}

// Uses an existing greeted connection to this pid, or connects through its socket name.
ConnectionRef ConnectToPid(unsigned pid)
{
    for (auto& [key, c] : S().Connections)
        if (c->Greeted && !c->Closed && c->Peer.Pid == pid)
            return c;
    std::string path = InFolder(ProcessSocketName(pid));
    ConnectionRef c = ConnectTo(path);
    // The order matters: errno still comes from connecting until kill replaces it. Signal 0 sends
    // nothing and tests whether the process exists; the name is removed when connecting was
    // refused and no such process is left.
    if (!c && errno == ECONNREFUSED && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        ::unlink(path.c_str());  // the process is gone
    return c;
}
}

// ---- Internal interface ----

std::uint64_t SelfProcess() { return S().Process; }

WindowToken SelfToken(HWND window) { return WindowToken{S().Process, static_cast<std::uint32_t>(S().Pid), window}; }

// Finds the connection for messages to a peer, opening one if needed. Gives null for our own
// process, whose windows need no transport.
ConnectionRef ConnectionTo(const WindowToken& peer)
{
    State& s = S();
    if (peer.Process == s.Process)
        return nullptr;
    auto found = s.ByProcess.find(peer.Process);
    if (found != s.ByProcess.end() && !found->second->Closed)
        return found->second;
    if (peer.Pid == 0 || !Folder())
        return nullptr;
    ConnectionRef c = ConnectTo(InFolder(ProcessSocketName(peer.Pid)));
    // The pid may by now belong to another process. Its identity then differs and the message is
    // not sent there; the connection stays open for that process.
    return c && c->Peer.Process == peer.Process ? c : nullptr;
}

bool IsConnectionOpen(const ConnectionRef& c) { return c && !c->Closed; }

bool IsProcessConnected(std::uint64_t process) { return S().ByProcess.count(process) != 0; }

// Sends without waiting. True means queued, so a post can still be lost if the connection ends
// before it is written.
bool PostFrame(const ConnectionRef& c, WireFrame frame)
{
    frame.Kind = FrameKind::Post;
    frame.Sequence = S().NextSequence++;
    return Queue(c, frame);
}

// Sends a frame and waits for the answer with the same sequence number. Nothing is returned when
// the connection is closed, the frame is refused or the time runs out; a real answer of 0 is a
// value and stays distinct from that.
std::optional<std::int32_t> SendFrame(const ConnectionRef& c, WireFrame frame, int timeoutMs, std::string* text)
{
    State& s = S();
    if (frame.Kind != FrameKind::Query)
        frame.Kind = FrameKind::Send;
    // After 0xFFFFFFFF the counter wraps to 0, which is skipped here.
    if (s.NextSequence == 0)
        ++s.NextSequence;
    std::uint32_t sequence = s.NextSequence++;
    frame.Sequence = sequence;
    if (!c || c->Closed)
        return std::nullopt;
    c->Awaiting.insert(sequence);
    if (!Queue(c, frame)) {
        c->Awaiting.erase(sequence);
        return std::nullopt;
    }
    // Other frames are handled during the wait, including sends from the same peer. Two processes
    // that send to each other at the same moment therefore both get their answers.
    bool answered = WaitUntil([&] { return s.Replies.count(sequence) || c->Closed; }, timeoutMs);
    c->Awaiting.erase(sequence);
    auto reply = s.Replies.find(sequence);
    // The connection may have closed just after the answer came in, so the stored reply decides
    // and not the state of the connection.
    if (!answered || reply == s.Replies.end())
        return std::nullopt;
    std::int32_t result = reply->second.Result;
    if (text)
        *text = std::move(reply->second.Text);
    s.Replies.erase(reply);
    return result;
}

bool IsPeerProcessThere(const WindowToken& peer)
{
    State& s = S();
    if (peer.Process == s.Process)
        return true;
    auto found = s.ByProcess.find(peer.Process);
    if (found != s.ByProcess.end() && !found->second->Closed) {
        const Connection& c = *found->second;
        // The peer has hung up but its last frames are not handled yet; for new messages it is
        // already gone.
        if (c.PeerEnded)
            return false;
        // A hang-up shows without reading, so no frame is handled and no procedure runs.
        pollfd p{c.Fd, POLLRDHUP, 0};
        return !(::poll(&p, 1, 0) == 1 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)));
    }
    if (s.Lost.count(peer.Process) || peer.Pid == 0 || !Folder())
        return false;
    // Never connected: the process runs and listens under its pid.
    if (::kill(static_cast<pid_t>(peer.Pid), 0) != 0 && errno == ESRCH)
        return false;
    // The name in the folder is enough here. No connection is opened, so the answer does not wait
    // for the peer.
    struct stat st;
    return ::stat(InFolder(ProcessSocketName(peer.Pid)).c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

void NoteWindowShared(HWND window)
{
    // Remembers the window so that WindowDestroyed tells the peers about it.
    if (window)
        S().Shared.insert(window);
}

std::vector<std::pair<ConnectionRef, WindowToken>> ListeningPeers()
{
    std::vector<std::pair<ConnectionRef, WindowToken>> peers;
    if (S().ProcessListener.Fd < 0 || !Folder())
        return peers;  // only a process that can be reached itself takes part
    // The pids are collected and the directory closed before connecting, since ConnectToPid waits
    // for greetings and may remove names from the folder.
    std::vector<unsigned> pids;
    if (DIR* dir = ::opendir(Folder()->c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            unsigned pid = 0;
            if (ParsePidName(entry->d_name, pid) && pid != static_cast<unsigned>(S().Pid))
                pids.push_back(pid);
        }
        ::closedir(dir);
    }
    // Peers that do not answer are left out. One that accepts but does not greet can hold up the
    // list for the greeting timeout.
    for (unsigned pid : pids)
        if (ConnectionRef c = ConnectToPid(pid); c && c->Peer.Process != S().Process)
            peers.emplace_back(c, WindowToken{c->Peer.Process, c->Peer.Pid, 0});
    return peers;
}

// ---- Public interface ----

bool OpenTransportEndpoint()
{
    State& s = S();
    // Opening again does nothing, so PublishInstance can call this each time.
    if (s.ProcessListener.Fd >= 0)
        return true;
    return Folder() && BindListener(s.ProcessListener, InFolder(ProcessSocketName(static_cast<unsigned>(s.Pid))),
                                    kProcessListenerKey);
}

void SetTransportTimeouts(const TransportTimeouts& timeouts) { Timeouts() = timeouts; }

const TransportTimeouts& CurrentTransportTimeouts() { return Timeouts(); }

void WindowDestroyed(HWND window)
{
    State& s = S();
    // Removing and testing in one step means a new window that gets the same handle starts out
    // unannounced.
    if (s.Shared.erase(window) == 0)
        return;
    WireFrame f;
    f.Kind = FrameKind::Gone;
    f.Sender = SelfToken(window);
    // A failed send closes its connection and takes it out of the map: queue from a copy.
    std::vector<ConnectionRef> peers;
    for (auto& [key, c] : s.Connections)
        if (c->Greeted && !c->Closed && c->Peer.Process != s.Process)
            peers.push_back(c);
    for (const ConnectionRef& c : peers) {
        // The target must name the receiver's process, or HandleFrame there ignores the notice.
        f.Target = c->Peer;
        Queue(c, f);
    }
}

bool PublishInstance(LPCSTR title, HWND window)
{
    // The title travels in the greeting as one text attachment, so a longer one could not be
    // published.
    if (!title || !*title || std::strlen(title) > kMaxTextAttachment || !OpenTransportEndpoint())
        return false;
    // The old title goes first. If binding the new one fails, for example because a running
    // process holds that name, none is published.
    WithdrawInstance();
    State& s = S();
    std::string path = InFolder(InstanceSocketName(title, Folder()->size()));
    if (!BindListener(s.TitleListener, path, kTitleListenerKey))
        return false;
    s.Title = title;
    s.TitleWindow = window;
    NoteWindowShared(window);
    return true;
}

void WithdrawInstance()
{
    State& s = S();
    CloseListener(s.TitleListener);
    s.Title.clear();
    s.TitleWindow = 0;
}

// Looks for a process that published this title by connecting to the socket name made from it. The
// greeting brings the title and window; gives 0 when nobody answers, no window was published or
// the title differs.
HWND FindInstanceWindow(LPCSTR title, TitleMatch match)
{
    if (!title || !*title || !Folder())
        return 0;
    State& s = S();
    ConnectionRef c = ConnectTo(InFolder(InstanceSocketName(title, Folder()->size())));
    if (!c)
        return 0;
    // Copied before the connection may be closed below.
    WindowToken found = c->Peer;
    bool matches = found.Window != 0 && TitlesMatch(c->PeerTitle, title, match);
    // Keep this connection only when it is the one messages to that process will use.
    auto primary = s.ByProcess.find(found.Process);
    if (primary == s.ByProcess.end() || primary->second != c)
        CloseConnection(c);
    if (!matches)
        return 0;
    return found.Process == s.Process ? found.Window : RemoteHandleFor(found);
}

// Waits up to timeoutMs for the first event and then handles what else is ready without waiting.
// The limit of 64 further rounds returns control to the caller even when a peer sends without
// pause.
void ServiceTransport(int timeoutMs)
{
    if (Epoll() < 0)
        return;
    if (!PollOnce(timeoutMs))
        return;
    for (int round = 0; round < 64 && PollOnce(0); ++round) {
    }
}

int TransportDescriptor() { return Epoll(); }

// Ends the transport but keeps the pid and identity of this process; a later call creates the
// epoll set and folder anew.
void CloseTransport()
{
    State& s = S();
    // Posts still waiting in our buffers go out first: a process that posts and ends must
    // not lose them.
    auto flushed = [&] {
        for (auto& [key, c] : s.Connections)
            if (c->OutStart < c->Out.size())
                return false;
        return true;
    };
    // Waits at most 5000 ms, as a peer that has stopped reading would otherwise hold up the end.
    // Incoming frames are still handled meanwhile.
    WaitUntil(flushed, kFlushTimeoutMs);
    WithdrawInstance();
    CloseListener(s.ProcessListener);
    // Starts from the first entry each time, because closing removes it from the map and would
    // invalidate an iterator.
    while (!s.Connections.empty()) {
        ConnectionRef c = s.Connections.begin()->second;
        CloseConnection(c);
    }
    // Cleared after the connections, since closing them adds their processes to Lost.
    s.ByProcess.clear();
    s.Replies.clear();
    s.Lost.clear();
    s.Shared.clear();
    ClearRemoteWindows();
    ClearMirrors();
    // The event loop must stop watching the epoll descriptor before it is closed, as its number
    // may soon belong to something else.
    StopWatchingTransport();
    for (int* fd : {&s.Epoll, &s.Backlog})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    s.Folder.reset();
}

std::string TransportFolderPath() { return Folder() ? *Folder() : std::string(); }
