// The transport between two real processes: the test process and forked peers that publish
// windows under titles. The test process itself publishes nothing and, unless a test says so,
// has no window: the second instance of a hand-over has none either.
#include "winapi/kernel/Atoms.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/transport/LocalTransport.h"
#include "winapi/transport/RemoteMessageRules.h"
#include "winapi/transport/RemoteWindows.h"
#include "winapi/transport/TransportFolder.h"
#include "winapi/transport/WireFrame.h"

#include "tests/support/EnvironmentVariable.h"
#include "tests/support/ScratchFolder.h"
#include "tests/winapi/transport/TransportPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>

namespace {

constexpr UINT kAnswer = 0x501;      // returns wParam * 2 + lParam
constexpr UINT kLarge = 0x502;       // returns 0x12345678
constexpr UINT kNegative = 0x503;    // returns -5
constexpr UINT kCallBack = 0x504;    // wParam a window: sends it kCalledBack and adds 1
constexpr UINT kCalledBack = 0x505;
constexpr UINT kReport = 0x506;      // the peer's own findings
constexpr UINT kPassLine = 0x41E;    // wParam an atom or lParam a block, both lent
constexpr UINT kDdeInitiate = 0x3E0;
constexpr UINT kDdeAck = 0x3E4;
constexpr UINT kDdeData = 0x3E5;
constexpr UINT kDdeRequest = 0x3E6;
constexpr UINT kDdeExecute = 0x3E8;

// Each test runs against a runtime folder of its own, with FakeWindows standing in for this
// process's window system. Peers are forked inside the test body, after SetUp, so they start with
// the rules registered up to that point.
class TransportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops what an earlier test may have left open, as that would belong to another runtime
        // folder.
        CloseTransport();
        own_.Install();
        // kPassLine, 0x41E, lies outside this range and travels by its own rule alone.
        AllowPlainMessages(0x500, 0x5FF);  // the test messages; some get rules of their own below
        // Marks wParam as a window, so the peer gets a handle it can send back to instead of a
        // bare number.
        RegisterRemoteMessage(kCallBack, {RemoteParam::Window});
        RegisterRemoteMessage(kPassLine, {RemoteParam::Atom, RemoteParam::Block, RemoteParam::Value,
                                          AtomTransfer::Lend, BlockTransfer::Lend});
    }
    void TearDown() override
    {
        CloseTransport();
        RestoreLocalDelivery();
        // Rules are not tied to the fixture object, so they have to be taken back here; tests that
        // add more remove them at their own end.
        for (UINT m : {kCallBack, kPassLine})
            UnregisterRemoteMessage(m);
    }

    // Services the transport (and pumps our windows' posts) until done() or 10 s passed.
    template <typename Done>
    bool ServiceUntil(Done done)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            ServiceTransport(20);
            own_.Pump();
        }
        // Asks once more, so a condition met in the last round still counts when the time has run
        // out.
        return done();
    }

    // Must stay declared before runtime_, whose initialiser uses its path; members are destroyed
    // in reverse, so the variable goes before the folder does.
    ScratchFolder scratch_;
    FakeWindows own_;

private:
    EnvironmentVariable runtime_{"XDG_RUNTIME_DIR", scratch_.Path()};
};

// A peer whose frame window answers the basic messages, published as `title`.
PeerProcess AnsweringPeer(const char* title)
{
    // The lambda runs in the peer process and keeps just the title pointer, which the callers here
    // point at string literals.
    return PeerProcess([title](FakeWindows& w) {
        HWND frame = w.Create([](HWND, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            switch (m) {
            case kAnswer:
                return wp * 2 + lp;
            case kLarge:
                return 0x12345678;
            case kNegative:
                return -5;
            case kCallBack:
                // Sends from inside a handler, while the caller is still waiting in its own send.
                return SendRemoteMessage(wp, kCalledBack, 41, 0) + 1;
            }
            return 0;
        });
        PublishInstance(title, frame);
    });
}

TEST_F(TransportTest, FindsAnInstanceByItsWholeTitleOnly)
{
    PeerProcess peer = AnsweringPeer("Tarnel Main");
    ASSERT_TRUE(peer.Ready());

    struct Row {
        const char* Title;
        TitleMatch Match;
        bool Found;
    } rows[] = {
        {"Tarnel Main", TitleMatch::IgnoreCase, true},
        {"TARNEL main", TitleMatch::IgnoreCase, true},
        {"TARNEL main", TitleMatch::ExactCase, false},
        {"Tarnel Main", TitleMatch::ExactCase, true},
        {"Tarnel", TitleMatch::IgnoreCase, false},          // a prefix of the title
        {"Tarnel Main 2", TitleMatch::IgnoreCase, false},   // the title is a prefix of it
        {"Other", TitleMatch::IgnoreCase, false},
        {"", TitleMatch::IgnoreCase, false},
    };
    for (const Row& row : rows) {
        HWND found = FindInstanceWindow(row.Title, row.Match);
        EXPECT_EQ(found != 0, row.Found) << '"' << row.Title << '"';
        if (found) {
            EXPECT_TRUE(IsRemoteWindow(found)) << "told apart from local handles";
        }
    }
    HWND frame = FindInstanceWindow("Tarnel Main", TitleMatch::IgnoreCase);
    EXPECT_EQ(FindInstanceWindow("tarnel main", TitleMatch::IgnoreCase), frame) << "one handle per remote window";
    EXPECT_TRUE(IsRemoteWindowAlive(frame));
    EXPECT_FALSE(IsRemoteWindowAlive(static_cast<HWND>(frame + 1))) << "a handle never handed out";
}

TEST_F(TransportTest, SendReturnsTheReceiversResultAndAnswersSendsWhileWaiting)
{
    PeerProcess peer = AnsweringPeer("Tarnel");
    ASSERT_TRUE(peer.Ready());
    HWND frame = FindInstanceWindow("Tarnel", TitleMatch::IgnoreCase);
    ASSERT_NE(frame, 0);

    EXPECT_EQ(SendRemoteMessage(frame, kAnswer, 3, 4), 10);
    // The first value would not survive a cut to 16 bits, the second a loss of the sign.
    EXPECT_EQ(SendRemoteMessage(frame, kLarge, 0, 0), 0x12345678) << "32-bit results";
    EXPECT_EQ(SendRemoteMessage(frame, kNegative, 0, 0), -5);

    // The peer sends to our window while we wait for its answer.
    int calls = 0;
    HWND mine = own_.Create([&](HWND, UINT m, WPARAM wp, LPARAM) -> LRESULT {
        ++calls;
        return m == kCalledBack ? 1000 + wp : 0;
    });
    // The peer sends 41 to our window, gets 1000 + 41 = 1041 and returns 1042, so our handler must
    // run while this call is still waiting.
    EXPECT_EQ(SendRemoteMessage(frame, kCallBack, mine, 0), 1042);
    EXPECT_EQ(calls, 1);
}

TEST_F(TransportTest, TwoPeersSendingToEachOtherAtOnceDoNotDeadlock)
{
    // Opened before the peer is forked, so both processes hold the two ends.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    constexpr UINT kStart = 0x510, kFromPeer = 0x511, kFromTest = 0x512;
    // Registered before the fork, so the peer inherits the rule and both sides treat wParam as a
    // window.
    RegisterRemoteMessage(kStart, {RemoteParam::Window});
    // After the fork the peer writes its own copy of this variable, so the test has to ask for the
    // value with kReport.
    LRESULT peerGot = 0;
    PeerProcess peer([&](FakeWindows& w) {
        HWND frame = w.Create([&](HWND, UINT m, WPARAM wp, LPARAM) -> LRESULT {
            if (m == kStart) {  // posted: tell the test, then send to it at once
                char byte = 1;
                if (::write(go[1], &byte, 1) == 1)
                    peerGot = SendRemoteMessage(wp, kFromPeer, 9, 0);
            }
            if (m == kFromTest)
                return 77;
            if (m == kReport)
                return peerGot;
            return 0;
        });
        PublishInstance("Tarnel", frame);
    });
    ASSERT_TRUE(peer.Ready());
    HWND frame = FindInstanceWindow("Tarnel", TitleMatch::IgnoreCase);
    HWND mine = own_.Create([](HWND, UINT m, WPARAM wp, LPARAM) -> LRESULT { return m == kFromPeer ? 1000 + wp : 0; });

    // Posted rather than sent, since a send would keep the test waiting in the call and it could
    // not start a send of its own.
    ASSERT_TRUE(PostRemoteMessage(frame, kStart, mine, 0));
    char byte = 0;
    ASSERT_EQ(::read(go[0], &byte, 1), 1);  // the peer's send is on its way and unanswered
    // Now both sides have a send open, and each must serve the other's message meanwhile: the peer
    // answers 77, the test 1000 + 9.
    EXPECT_EQ(SendRemoteMessage(frame, kFromTest, 0, 0), 77);
    EXPECT_EQ(SendRemoteMessage(frame, kReport, 0, 0), 1009) << "the peer's send was answered too";
    UnregisterRemoteMessage(kStart);
    ::close(go[0]);
    ::close(go[1]);
}

// A raw peer (a plain socket, no transport) that answers our send and, in the same write,
// sends us a message: the answer must end our call before that message is handled, since
// the peer sent it afterwards.
TEST_F(TransportTest, AnAnswerEndsTheCallBeforeWhatThePeerSentAfterIt)
{
    constexpr UINT kLater = 0x513;
    std::string folder = TransportFolderPath();
    ASSERT_FALSE(folder.empty());
    int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The socket takes the name that a lookup of "Tarnel" goes to, so FindInstanceWindow connects
    // to it like to a real peer.
    std::string path = folder + "/" + InstanceSocketName("Tarnel", folder.size());
    // Copies one byte less than fits; the structure was zeroed, so the path stays null-terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Listening before the fork means a connection made before the child reaches accept waits in
    // the queue instead of being refused.
    ASSERT_EQ(::listen(listener, 4), 0);

    pid_t raw = ::fork();
    if (raw == 0) {
        int fd = ::accept(listener, nullptr, nullptr);
        // Reads the fixed header first, takes the whole frame's length from it, and then reads
        // what is left. Without a length nothing more is read and DecodeFrame gets the bare
        // header.
        auto readFrame = [fd] {
            std::string header(kFrameHeaderBytes, '\0');
            // MSG_WAITALL makes recv wait for the full count; a short read means the connection
            // ended or failed, and _exit leaves without running the exit handlers inherited from
            // the test process.
            if (::recv(fd, header.data(), header.size(), MSG_WAITALL) != static_cast<ssize_t>(header.size()))
                ::_exit(2);
            std::string rest(FrameLength(header).value_or(kFrameHeaderBytes) - kFrameHeaderBytes, '\0');
            if (!rest.empty() && ::recv(fd, rest.data(), rest.size(), MSG_WAITALL) != static_cast<ssize_t>(rest.size()))
                ::_exit(2);
            std::optional<WireFrame> f = DecodeFrame(header + rest);
            if (!f)
                ::_exit(2);
            return *f;
        };
        auto write = [fd](const std::string& bytes) {
            if (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
                ::_exit(2);
        };
        readFrame();  // the greeting
        WireFrame hello;
        hello.Kind = FrameKind::Hello;
        hello.Sender = {0x77, static_cast<std::uint32_t>(::getpid()), 0};
        // Names the title and its window, number 5, under the same first value and process id as
        // the sender.
        hello.Attachments = {TextAttachment("Tarnel"), WindowAttachment(Slot::WParam, {0x77, hello.Sender.Pid, 5})};
        write(EncodeFrame(hello));
        WireFrame send = readFrame();
        WireFrame reply;
        reply.Kind = FrameKind::Reply;
        // The reply carries the sequence number of the send, which ties it to the waiting call.
        reply.Sequence = send.Sequence;
        reply.Result = 10;
        WireFrame later;
        later.Kind = FrameKind::Send;
        later.Sequence = 99;
        // The first attachment of the send is the test's own window, passed in wParam, so the
        // later message goes back to it.
        later.Target = ReadWindow(send.Attachments.at(0));
        later.Message = kLater;
        // One write puts the two frames next to each other on the stream, so the test can receive
        // them in a single read.
        write(EncodeFrame(reply) + EncodeFrame(later));
        ::pause();
        ::_exit(0);
    }
    ::close(listener);

    // Set only after the send has returned; the handler copies it, which records whether the later
    // message came in during the call or after it.
    bool returned = false;
    int laterCalls = 0;
    bool laterAfterReturn = false;
    HWND mine = own_.Create([&](HWND, UINT m, WPARAM, LPARAM) -> LRESULT {
        if (m == kLater) {
            ++laterCalls;
            laterAfterReturn = returned;
        }
        return 0;
    });
    HWND peer = FindInstanceWindow("Tarnel", TitleMatch::IgnoreCase);
    ASSERT_TRUE(IsRemoteWindow(peer));
    // Replaces the plain treatment of kAnswer, so that the window travels as an attachment the raw
    // peer can read.
    RegisterRemoteMessage(kAnswer, {RemoteParam::Window});
    EXPECT_EQ(SendRemoteMessage(peer, kAnswer, mine, 0), 10);
    returned = true;
    EXPECT_TRUE(ServiceUntil([&] { return laterCalls > 0; })) << "what came after the answer is still handled";
    EXPECT_TRUE(laterAfterReturn);
    UnregisterRemoteMessage(kAnswer);
    ::kill(raw, SIGKILL);
    ::waitpid(raw, nullptr, 0);
}

TEST_F(TransportTest, AfterThePeerIsGoneItsWindowsAreDeadAndPostsFail)
{
    PeerProcess peer = AnsweringPeer("Tarnel");
    ASSERT_TRUE(peer.Ready());
    HWND frame = FindInstanceWindow("Tarnel", TitleMatch::IgnoreCase);
    ASSERT_NE(frame, 0);
    // Succeeds while the peer lives, and leaves a connection that then breaks when it ends.
    EXPECT_TRUE(PostRemoteMessage(frame, kAnswer, 0, 0));

    peer.End();
    ATOM item = GlobalAddAtom("dead peer item");
    EXPECT_FALSE(PostRemoteMessage(frame, kDdeRequest, 0, MAKELPARAM(1, item)));
    EXPECT_EQ(GlobalFindAtom("dead peer item"), item) << "a failed post leaves the atom to the caller";
    EXPECT_EQ(GlobalDeleteAtom(item), 0);
    EXPECT_FALSE(PostRemoteMessage(frame, kAnswer, 0, 0)) << "a second post, with no connection left";
    EXPECT_FALSE(IsRemoteWindowAlive(frame));
    // A living peer would answer 1 * 2 + 1 = 3; zero is the result of a send that got nowhere.
    EXPECT_EQ(SendRemoteMessage(frame, kAnswer, 1, 1), 0);
    EXPECT_EQ(FindInstanceWindow("Tarnel", TitleMatch::IgnoreCase), 0) << "its name is left behind but dead";
}

TEST_F(TransportTest, IsWindowAndActivationAskThePeer)
{
    constexpr UINT kGiveSecond = 0x520, kSecondIs = 0x521, kDestroySecond = 0x522;
    RegisterRemoteMessage(kGiveSecond, {RemoteParam::Window});
    RegisterRemoteMessage(kSecondIs, {RemoteParam::Window});
    PeerProcess peer([&](FakeWindows& w) {
        HWND second = w.Create([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
        HWND frame = w.Create([&w, second](HWND self, UINT m, WPARAM wp, LPARAM) -> LRESULT {
            if (m == kGiveSecond)
                return SendRemoteMessage(wp, kSecondIs, second, 0);
            if (m == kDestroySecond)
                w.Destroy(second);
            if (m == kReport)
                return w.Activated() == self;
            return 0;
        });
        PublishInstance("Tarnel", frame);
    });
    ASSERT_TRUE(peer.Ready());
    HWND frame = FindInstanceWindow("Tarnel", TitleMatch::IgnoreCase);
    HWND second = 0;
    // The 1 returned here goes back through the peer's own send and becomes the result of
    // kGiveSecond.
    HWND mine = own_.Create([&](HWND, UINT m, WPARAM wp, LPARAM) -> LRESULT {
        if (m == kSecondIs)
            second = wp;
        return 1;
    });
    ASSERT_EQ(SendRemoteMessage(frame, kGiveSecond, mine, 0), 1);
    ASSERT_TRUE(IsRemoteWindow(second)) << "a window named in a parameter arrives as a remote handle";
    EXPECT_NE(second, frame);

    EXPECT_TRUE(IsRemoteWindowAlive(second));
    SendRemoteMessage(frame, kDestroySecond, 0, 0);
    // The handle has not changed, so the answer must come from the peer and not from what was
    // known when the handle arrived.
    EXPECT_FALSE(IsRemoteWindowAlive(second)) << "the peer lives, its window does not";
    EXPECT_TRUE(IsRemoteWindowAlive(frame));

    EXPECT_TRUE(ActivateRemoteWindow(frame));
    EXPECT_EQ(SendRemoteMessage(frame, kReport, 0, 0), 1);
    EXPECT_FALSE(ActivateRemoteWindow(second));
    UnregisterRemoteMessage(kGiveSecond);
    UnregisterRemoteMessage(kSecondIs);
}

TEST_F(TransportTest, AtomsTravelByValueAndBalanceOnBothSides)
{
    const std::string line = "paper.tex -G(1,120,0)";
    const std::string item = "Selection";
    PeerProcess peer([&](FakeWindows& w) {
        // Static, so the handlers can still use them after the set-up function has returned; they
        // are filled in the peer alone, and the test learns of them through kReport.
        static std::string received, receivedItem;
        static bool senderWasRemote = false;
        HWND frame = w.Create([&](HWND, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == kPassLine) {
                received = GlobalAtomName(wp);
                return 1;
            }
            if (m == kDdeRequest) {  // posted; the receiver deletes the item atom
                receivedItem = GlobalAtomName(HIWORD(lp));
                senderWasRemote = IsRemoteWindow(wp);
                GlobalDeleteAtom(HIWORD(lp));
            }
            if (m == kReport) {
                // Handles the posted request first, as the report may be sent while it still lies
                // in the queue.
                w.Pump();
                bool lineOk = received == line && GlobalFindAtom(line.c_str()) == 0;
                bool itemOk = receivedItem == item && GlobalFindAtom(item.c_str()) == 0 && senderWasRemote;
                // Bit 1 stands for the line and 2 for the item, so 3 means that both came through
                // and a value of 1 or 2 tells which one did.
                return (lineOk ? 1 : 0) | (itemOk ? 2 : 0);
            }
            return 0;
        });
        PublishInstance("Tarnel", frame);
    });
    ASSERT_TRUE(peer.Ready());
    HWND frame = FindInstanceWindow("Tarnel", TitleMatch::IgnoreCase);

    // Sent and lent, as the hand-over does: the sender deletes its own atom afterwards.
    ATOM atom = GlobalAddAtom(line.c_str());
    EXPECT_EQ(SendRemoteMessage(frame, kPassLine, atom, 0), 1);
    EXPECT_EQ(GlobalDeleteAtom(atom), 0) << "the sender's reference is still its own";
    EXPECT_EQ(GlobalFindAtom(line.c_str()), 0);

    // Posted and passed, as DDE does: the receiver deletes it, the sender's goes with the post.
    HWND mine = own_.Create([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    ATOM itemAtom = GlobalAddAtom(item.c_str());
    EXPECT_TRUE(PostRemoteMessage(frame, kDdeRequest, mine, MAKELPARAM(1, itemAtom)));
    // Gone as soon as the post succeeds, unlike after the lent send above.
    EXPECT_EQ(GlobalFindAtom(item.c_str()), 0);

    EXPECT_EQ(SendRemoteMessage(frame, kReport, 0, 0), 3) << "texts arrived and the peer's atoms are gone";
}

TEST_F(TransportTest, ALongCommandLineGoesWholeInOneMessage)
{
    std::string line;
    // Every piece contains its own offset, so a lost, repeated or swapped part would change the
    // text.
    while (line.size() < 3000)
        line += "\"chapter " + std::to_string(line.size()) + ".tex\" ";
    PeerProcess peer([&](FakeWindows& w) {
        static int messages = 0;
        static std::string received;
        static std::size_t blocksBefore = 0;
        HWND frame = w.Create([&](HWND, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == kPassLine && wp == 0 && LOWORD(lp)) {
                ++messages;
                const char* text = static_cast<const char*>(GlobalLock(LOWORD(lp)));
                // Bounded by the block size, so a copy that lost its null is not read past its
                // end.
                received = text ? std::string(text, strnlen(text, GlobalSize(LOWORD(lp)))) : "";
                GlobalUnlock(LOWORD(lp));
                return static_cast<LRESULT>(received.size());
            }
            if (m == kReport)
                return messages == 1 && received == line && GlobalBlockCount() == blocksBefore;
            return 0;
        });
        // Taken before the frame is published, so the report can tell whether the received copy
        // was freed again.
        blocksBefore = GlobalBlockCount();
        PublishInstance("Tarnel", frame);
    });
    ASSERT_TRUE(peer.Ready());
    HWND frame = FindInstanceWindow("Tarnel", TitleMatch::IgnoreCase);

    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(line.size() + 1));
    std::memcpy(GlobalLock(block), line.c_str(), line.size() + 1);
    GlobalUnlock(block);
    EXPECT_EQ(SendRemoteMessage(frame, kPassLine, 0, MAKELPARAM(block, 0)), static_cast<LRESULT>(line.size()));
    EXPECT_EQ(SendRemoteMessage(frame, kReport, 0, 0), 1) << "one message, the whole text, the copy freed";
    EXPECT_EQ(GlobalFree(block), 0) << "the sender's block stays its own";
}

TEST_F(TransportTest, BlocksCrossWithTheOwnershipDdeExpects)
{
    const std::string command = "[FileOpen(\"a.tex\")]";
    PeerProcess peer([&](FakeWindows& w) {
        static std::size_t blocksBefore = 0;
        static bool commandOk = false;
        HWND frame = w.Create([&](HWND self, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == kDdeExecute) {  // read the copy, acknowledge with it
                HGLOBAL copy = HIWORD(lp);
                commandOk = command == static_cast<const char*>(GlobalLock(copy));
                GlobalUnlock(copy);
                // The copy goes back with the acknowledgement and is not freed here; the final
                // block count shows that the peer keeps none.
                PostRemoteMessage(wp, kDdeAck, self, MAKELPARAM(0x8000, copy));
                // Then data with the release bit: ours is freed once it has gone.
                HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 9);
                auto* p = static_cast<unsigned char*>(GlobalLock(data));
                // The first word is 0xB000, low byte first, and holds the release bit; the second
                // is 1, CF_TEXT. The text follows at offset 4, and 4 + 5 bytes fill the block of
                // 9.
                p[0] = 0x00, p[1] = 0xB0, p[2] = 1, p[3] = 0;
                std::memcpy(p + 4, "text", 5);
                GlobalUnlock(data);
                PostRemoteMessage(wp, kDdeData, self, MAKELPARAM(data, 0));
            }
            if (m == kReport) {
                w.Pump();
                return commandOk && GlobalBlockCount() == blocksBefore;
            }
            return 0;
        });
        blocksBefore = GlobalBlockCount();
        PublishInstance("Tarnel", frame);
    });
    ASSERT_TRUE(peer.Ready());
    HWND frame = FindInstanceWindow("Tarnel", TitleMatch::IgnoreCase);

    HGLOBAL commands = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(command.size() + 1));
    std::memcpy(GlobalLock(commands), command.c_str(), command.size() + 1);
    GlobalUnlock(commands);
    HGLOBAL acknowledged = 0;
    std::string data;
    HWND mine = own_.Create([&](HWND, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        EXPECT_TRUE(IsRemoteWindow(wp));
        if (m == kDdeAck)
            acknowledged = HIWORD(lp);
        if (m == kDdeData) {
            auto* p = static_cast<const char*>(GlobalLock(LOWORD(lp)));
            data = p ? std::string(p + 4) : "";
            GlobalUnlock(LOWORD(lp));
            GlobalFree(LOWORD(lp));  // the release bit: the receiver frees
        }
        return 0;
    });
    // Counted with the command block already allocated, so the same number afterwards means that
    // block remains and the data copy is gone.
    std::size_t blocksBefore = GlobalBlockCount();
    ASSERT_TRUE(PostRemoteMessage(frame, kDdeExecute, mine, MAKELPARAM(0, commands)));
    ASSERT_TRUE(ServiceUntil([&] { return acknowledged != 0 && !data.empty(); }));
    // The peer acknowledged with its copy's handle, so the transport must turn that back into the
    // handle the client posted.
    EXPECT_EQ(acknowledged, commands) << "the acknowledgement names the client's own block";
    EXPECT_EQ(data, "text");
    EXPECT_EQ(GlobalBlockCount(), blocksBefore) << "the data copy was freed; the command block is still ours";
    EXPECT_EQ(GlobalFree(commands), 0);
    EXPECT_EQ(SendRemoteMessage(frame, kReport, 0, 0), 1) << "the peer read the command and kept no block";
}

TEST_F(TransportTest, BroadcastReachesEveryTopLevelWindowOfEveryListeningPeer)
{
    constexpr UINT kSeen = 0x530;
    RegisterRemoteMessage(kSeen, {RemoteParam::Window});
    // Each peer window tells us it saw the initiate with the right atoms; the first window of
    // the first peer also answers as a DDE server does, with atoms of its own.
    auto peerWith = [&](int windows, bool server) {
        return PeerProcess([=](FakeWindows& w) {
            for (int i = 0; i < windows; ++i) {
                w.Create([=](HWND self, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                    if (m != kDdeInitiate)
                        return 0;
                    bool atomsOk = GlobalAtomName(LOWORD(lp)) == "Tarnel" && GlobalAtomName(HIWORD(lp)) == "System";
                    LRESULT ackOk = 1;
                    if (server && i == 0) {
                        ATOM app = GlobalAddAtom("Server App"), topic = GlobalAddAtom("Server Topic");
                        // This acknowledgement is sent while the test is still inside its
                        // broadcast, so both sides are in a call at once.
                        ackOk = SendRemoteMessage(wp, kDdeAck, self, MAKELPARAM(app, topic));
                        // Answered non-zero: the client deletes them, our references went with the send.
                        ackOk = ackOk && !GlobalFindAtom("Server App") && !GlobalFindAtom("Server Topic");
                    }
                    // lParam is 1 only if the atoms arrived and, for the answering window, the
                    // acknowledgement went well; the test adds these up in good.
                    SendRemoteMessage(wp, kSeen, self, atomsOk && ackOk);
                    return 0;
                });
            }
            // Listens without publishing a title, as the broadcast has no title to look up.
            OpenTransportEndpoint();
        });
    };
    PeerProcess first = peerWith(2, true);
    PeerProcess second = peerWith(1, false);
    ASSERT_TRUE(first.Ready());
    ASSERT_TRUE(second.Ready());

    int seen = 0, good = 0, acks = 0;
    HWND mine = own_.Create([&](HWND, UINT m, WPARAM, LPARAM lp) -> LRESULT {
        if (m == kSeen) {
            ++seen;
            good += lp == 1;
        }
        if (m == kDdeAck) {
            ++acks;
            EXPECT_EQ(GlobalAtomName(LOWORD(lp)), "Server App");
            GlobalDeleteAtom(LOWORD(lp));
            GlobalDeleteAtom(HIWORD(lp));
        }
        // Non-zero accepts the acknowledgement, which is why the two atoms are deleted here and
        // not by the peer's handler.
        return 1;
    });
    ASSERT_TRUE(OpenTransportEndpoint()) << "only a process that listens takes part";
    ATOM service = GlobalAddAtom("Tarnel"), topic = GlobalAddAtom("System");
    SendRemoteBroadcast(kDdeInitiate, mine, MAKELPARAM(service, topic));
    // Two windows in the first peer and one in the second; read without any further servicing, so
    // these messages came in during the broadcast.
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(good, 3);
    EXPECT_EQ(acks, 1) << "the acknowledgement came during the broadcast";
    EXPECT_EQ(GlobalDeleteAtom(service), 0);
    EXPECT_EQ(GlobalDeleteAtom(topic), 0);
    for (const char* text : {"Tarnel", "System", "Server App", "Server Topic"})
        EXPECT_EQ(GlobalFindAtom(text), 0) << text;
    UnregisterRemoteMessage(kSeen);
}

TEST_F(TransportTest, PostsArriveInOrderWithLargeBlocksAmongThem)
{
    constexpr UINT kNumbered = 0x540, kBulk = 0x541;
    // No lend is asked for, so the receiver gets a block of its own and frees it.
    RegisterRemoteMessage(kBulk, {RemoteParam::Value, RemoteParam::Block});
    constexpr int kPosts = 300;
    PeerProcess peer([&](FakeWindows& w) {
        static int expected = 0;
        static bool inOrder = true;
        HWND frame = w.Create([&](HWND, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == kNumbered || m == kBulk) {
                // wParam is the loop index, so a lost, repeated or swapped post breaks the match
                // with the running count, and inOrder never turns true again.
                inOrder = inOrder && wp == expected;
                ++expected;
            }
            if (m == kBulk) {
                inOrder = inOrder && GlobalSize(LOWORD(lp)) >= (4u << 20);
                GlobalFree(LOWORD(lp));
            }
            if (m == kReport) {
                w.Pump();
                return inOrder && expected == kPosts;
            }
            return 0;
        });
        PublishInstance("Tarnel", frame);
    });
    ASSERT_TRUE(peer.Ready());
    HWND frame = FindInstanceWindow("Tarnel", TitleMatch::IgnoreCase);

    HGLOBAL bulk = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4u << 20);
    for (int i = 0; i < kPosts; ++i) {
        // True for 50, 150 and 250, so three bulk posts lie among 297 small ones.
        bool big = i % 100 == 50;  // larger than the socket holds: the rest waits behind it
        ASSERT_TRUE(PostRemoteMessage(frame, big ? kBulk : kNumbered, static_cast<WPARAM>(i),
                                      big ? MAKELPARAM(bulk, 0) : 0));
    }
    // The report is sent after the posts and pumps the queue before it compares, so it sees all
    // 300.
    EXPECT_EQ(SendRemoteMessage(frame, kReport, 0, 0), 1);
    // Freed once though posted three times: these posts left the block with the sender.
    GlobalFree(bulk);
    UnregisterRemoteMessage(kBulk);
}

}
