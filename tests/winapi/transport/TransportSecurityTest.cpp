// What keeps the transport between processes safe: a private folder, names that cannot
// leave it, the peer's user checked, and frames from a peer never trusted.
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/transport/LocalTransport.h"
#include "winapi/transport/PeerCredentials.h"
#include "winapi/transport/RemoteWindows.h"
#include "winapi/transport/TransportFolder.h"
#include "winapi/transport/WireFrame.h"
#include "winapi/user/Messages.h"

#include "tests/support/EnvironmentVariable.h"
#include "tests/support/ScratchFolder.h"
#include "tests/winapi/transport/TransportPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace fs = std::filesystem;

namespace {

// Each test gets its own runtime folder through XDG_RUNTIME_DIR and starts and ends with the
// transport closed. Tests here talk to an instance either through the transport's own calls or
// over a raw socket with frames written by hand, which lets them send bytes that the normal
// sending code would not produce.
class TransportSecurity : public ::testing::Test {
protected:
    void SetUp() override
    {
        CloseTransport();
        // The range is inclusive and covers the 0x501 used as kAnswer below. WM_USER + 7 is 0x407
        // and lies outside it, so this fixture gives that message no rule.
        AllowPlainMessages(0x500, 0x5FF);
    }
    void TearDown() override
    {
        CloseTransport();
        // FakeWindows::Install hands over lambdas that hold a pointer to the test's own window
        // table, so they must not stay installed for the next test.
        RestoreLocalDelivery();
    }

    ScratchFolder scratch_;

private:
    // Declared after scratch_ because its initialiser reads scratch_.Path(): members are built in
    // declaration order and destroyed in reverse, so the variable goes before the folder it names.
    EnvironmentVariable runtime_{"XDG_RUNTIME_DIR", scratch_.Path()};
};

unsigned Mode(const std::string& path)
{
    // lstat looks at the entry itself, so a symbolic link is not reported with its target's mode.
    // The mask keeps at most 0x0FFF, so the failure value 0xFFFF cannot be mistaken for a real
    // mode.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFF;
}

TEST_F(TransportSecurity, TheFolderIsPrivateOrRefused)
{
    std::string folder = scratch_ / "tarnel";
    EXPECT_EQ(TransportFolderPath(), folder);
    EXPECT_EQ(Mode(folder), 0700u);

    CloseTransport();
    ::chmod(folder.c_str(), 0755);
    // With the transport closed, the next request for the path has to look at the existing folder
    // again: 0755 must come back as 0700, with the path unchanged.
    EXPECT_EQ(TransportFolderPath(), folder);
    EXPECT_EQ(Mode(folder), 0700u) << "a folder of ours that others could read is closed again";

    CloseTransport();
    // The real folder has to go first, since a link cannot be created over an existing name.
    fs::remove_all(folder);
    fs::create_directory(scratch_ / "elsewhere");
    fs::create_directory_symlink(scratch_ / "elsewhere", folder);
    // An empty path is the refusal. The endpoint must then fail to open too, and the link's target
    // must stay empty, which shows that nothing was created through the link.
    EXPECT_EQ(TransportFolderPath(), "") << "a symbolic link in its place is not followed";
    EXPECT_FALSE(OpenTransportEndpoint());
    EXPECT_TRUE(fs::is_empty(scratch_ / "elsewhere"));
}

TEST_F(TransportSecurity, InstanceNamesStayInsideTheFolder)
{
    // Letters are upper-cased, so titles that differ only in case share one socket name, and
    // characters such as '.', '/' and space become %XX. The percent sign is escaped as well (100%
    // gives 100%25), so a title that spells out an escape does not get the name of the character
    // it stands for.
    struct Row {
        const char* Title;
        const char* Name;
    } rows[] = {
        {"Tarnel", "i-TARNEL"},
        {"tarnel 2", "i-TARNEL%202"},
        {"..", "i-%2E%2E"},
        {"../../etc/passwd", "i-%2E%2E%2F%2E%2E%2FETC%2FPASSWD"},
        {"a/b", "i-A%2FB"},
        {"100%", "i-100%25"},
        {"\xE4rger", "i-%C4RGER"},  // cp1252 folding, then escaped
    };
    // The second argument is the length of the folder's path, which limits how long the name may
    // be; 20 leaves these short titles uncut.
    for (const Row& row : rows)
        EXPECT_EQ(InstanceSocketName(row.Title, 20), row.Name) << row.Title;

    std::string folder = TransportFolderPath();
    std::string longTitle(300, 'T');
    std::string a = InstanceSocketName(longTitle + "a", folder.size());
    // Both titles begin with the same 300 letters, so a name made by merely cutting the title
    // would be the same for both.
    std::string b = InstanceSocketName(longTitle + "b", folder.size());
    // The 1 is the slash between folder and name.
    EXPECT_LE(folder.size() + 1 + a.size(), MaxSocketPath()) << "a long title still fits a socket address";
    EXPECT_NE(a, b) << "long titles that differ only at the end get different names";

    FakeWindows own;
    own.Install();
    HWND frame = own.Create([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    for (std::string title : {std::string("../../escaped"), std::string("/abs/path"), longTitle}) {
        ASSERT_TRUE(PublishInstance(title.c_str(), frame)) << title;
        EXPECT_EQ(FindInstanceWindow(title.c_str(), TitleMatch::ExactCase), frame) << "our own window, found locally";
        // Walks the whole scratch tree after each publish: apart from the folder itself, every
        // entry must sit directly inside it. A title that climbed out with ../ or made a subfolder
        // would show up here with another parent.
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(scratch_.Path()))
            if (e.path() != fs::path(folder)) {
                EXPECT_EQ(e.path().parent_path(), fs::path(folder)) << e.path();
            }
    }
    // The published title is the 300 letters without the x. The search therefore has to compare
    // the full title and not just the shortened socket name.
    EXPECT_EQ(FindInstanceWindow((longTitle + "x").c_str(), TitleMatch::IgnoreCase), 0)
        << "a shortened name does not make another title match";
    WithdrawInstance();
    EXPECT_EQ(FindInstanceWindow(longTitle.c_str(), TitleMatch::IgnoreCase), 0);
}

TEST_F(TransportSecurity, OnlyPeersOfOurOwnUserAreAllowed)
{
    PeerCredentials peer{::getpid(), ::geteuid(), ::getegid()};
    EXPECT_TRUE(IsPeerAllowed(peer));
    peer.Uid = ::geteuid() + 1;
    EXPECT_FALSE(IsPeerAllowed(peer));
    // For a run as root, uid 0 is our own user and is rightly allowed, so the check only makes
    // sense for other users.
    if (::geteuid() != 0) {
        peer.Uid = 0;
        EXPECT_FALSE(IsPeerAllowed(peer)) << "not even the administrator's processes";
    }

    // Both ends of the pair belong to this process, so the credentials read from one end must be
    // our own pid and effective uid.
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    std::optional<PeerCredentials> read = ReadPeerCredentials(pair[0]);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Uid, ::geteuid());
    EXPECT_EQ(read->Pid, ::getpid());
    ::close(pair[0]);
    ::close(pair[1]);
}

int RawConnect(const std::string& path)
{
    // The caller owns the returned descriptor and closes it; -1 means that no connection was made.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and at most size - 1 bytes are copied, so the path stays
    // NUL-terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void WriteAll(int fd, const std::string& bytes)
{
    // MSG_NOSIGNAL turns a write to a closed connection into a failed assertion instead of a
    // SIGPIPE that would end the test program. The assertion returns from this helper only, so the
    // calling test carries on.
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

// What the peer does next on a raw connection: close it ("closed"), answer a frame ("reply"
// with its result) or stay silent ("silent").
std::string Outcome(int fd)
{
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 2000) != 1)
        return "silent";
    // Only a header is read and decoded: the replies expected here carry no attachments, so the
    // header is the whole frame.
    std::string got(kFrameHeaderBytes, '\0');
    ssize_t n = ::recv(fd, got.data(), got.size(), MSG_WAITALL);
    // 0 is an orderly close. An error counts as closed too, because a peer that closes with our
    // bytes still unread can reset the connection.
    if (n <= 0)
        return "closed";
    std::optional<WireFrame> f = n == static_cast<ssize_t>(kFrameHeaderBytes) ? DecodeFrame(got) : std::nullopt;
    return f ? "reply " + std::to_string(f->Result) : "garbage";
}

// Reads the peer's greeting: the window it publishes, the target of our frames.
WindowToken ReadGreeting(int fd)
{
    std::string header(kFrameHeaderBytes, '\0');
    if (::recv(fd, header.data(), header.size(), MSG_WAITALL) != static_cast<ssize_t>(header.size()))
        return {};
    std::optional<std::size_t> length = FrameLength(header);
    if (!length)
        return {};
    // The frame length includes the header. A frame without attachments leaves nothing more to
    // read, and the second recv is then skipped.
    std::string rest(*length - kFrameHeaderBytes, '\0');
    if (!rest.empty() && ::recv(fd, rest.data(), rest.size(), MSG_WAITALL) != static_cast<ssize_t>(rest.size()))
        return {};
    std::optional<WireFrame> hello = DecodeFrame(header + rest);
    if (!hello)
        return {};
    for (const Attachment& a : hello->Attachments)
        if (a.Kind == AttachmentKind::Window)
            return ReadWindow(a);
    // A default token tells the caller that no window was announced; the tests check its Window
    // before they use it as a target.
    return {};
}

TEST_F(TransportSecurity, MalformedFramesAreDroppedAndThePeerServesOn)
{
    constexpr UINT kAnswer = 0x501;
    // Replaces the plain rule from SetUp, and must come before the PeerProcess is built: the peer
    // is a fork and knows only the rules registered by then.
    RegisterRemoteMessage(kAnswer, {RemoteParam::Value, RemoteParam::Atom});  // one attachment to spoil
    PeerProcess peer([](FakeWindows& w) {
        HWND frame = w.Create([](HWND, UINT m, WPARAM wp, LPARAM) -> LRESULT { return m == kAnswer ? wp + 1 : 0; });
        PublishInstance("Tarnel", frame);
    });
    ASSERT_TRUE(peer.Ready());
    // The name depends on the folder's length, so the real length is passed to arrive at the same
    // socket name the peer published under.
    std::string path = TransportFolderPath() + "/" + InstanceSocketName("Tarnel", TransportFolderPath().size());

    WireFrame hello;
    hello.Kind = FrameKind::Hello;
    hello.Sender = {0x5151, static_cast<std::uint32_t>(::getpid()), 0};
    using Spoil = std::function<void(std::string&)>;
    // Builds a valid send and spoils it only after encoding, so each row differs from a good frame
    // in just the bytes its lambda touches.
    auto sendTo = [](const WindowToken& target, Spoil spoil) {
        WireFrame f;
        f.Kind = FrameKind::Send;
        f.Sequence = 5;
        f.Target = target;
        f.Message = kAnswer;
        f.WParam = 1;
        f.Attachments.push_back(AtomAttachment(Slot::LParamLow, "x", 0));
        std::string b = EncodeFrame(f);
        spoil(b);
        return b;
    };
    Spoil intact = [](std::string&) {};

    // The expected outcomes form two groups. Damage to the header, or a frame before the greeting,
    // ends the connection. Damage inside an attachment leaves the frame's own length intact, so
    // the send is refused with result 0. Offsets after the header hit the attachment: its first
    // byte is the kind, and bytes 4 to 7 are its length, lowest byte first. The intact row answers
    // 1 + 1 = 2, which shows that the zeros come from the damage and not from the setup.
    struct Row {
        const char* Name;
        bool Greet;
        Spoil Spoiled;
        const char* Expected;
    } rows[] = {
        {"garbage instead of a greeting", false, [](std::string& b) { b.assign(200, 'Z'); }, "closed"},
        {"a send before the greeting", false, intact, "closed"},
        {"a length beyond the limit", true, [](std::string& b) { b[11] = 0x7F; }, "closed"},
        {"not our magic", true, [](std::string& b) { b[0] = 'X'; }, "closed"},
        {"an attachment that overruns the frame", true, [](std::string& b) { b[kFrameHeaderBytes + 4] = 100; }, "reply 0"},
        {"an attachment length near 4 GiB", true, [](std::string& b) { b[kFrameHeaderBytes + 7] = '\xFF'; }, "reply 0"},
        {"an attachment of unknown kind", true, [](std::string& b) { b[kFrameHeaderBytes] = 0x7E; }, "reply 0"},
        {"the same send intact", true, intact, "reply 2"},
    };
    for (const Row& row : rows) {
        // Every row gets a fresh connection, since several rows end with the peer closing theirs.
        int fd = RawConnect(path);
        ASSERT_GE(fd, 0) << row.Name;
        WindowToken target;
        if (row.Greet) {
            WriteAll(fd, EncodeFrame(hello));
            // The target has to come from the peer's greeting; with an empty token even the intact
            // send would not reach the window.
            target = ReadGreeting(fd);
            ASSERT_NE(target.Window, 0) << row.Name;
        }
        WriteAll(fd, sendTo(target, row.Spoiled));
        EXPECT_EQ(Outcome(fd), row.Expected) << row.Name;
        ::close(fd);
    }

    // Goes through the normal client path after all the bad connections: the peer must still be
    // found by title and still answer 41 + 1 = 42.
    HWND frame = FindInstanceWindow("Tarnel", TitleMatch::IgnoreCase);
    ASSERT_NE(frame, 0) << "the peer is still there";
    EXPECT_EQ(SendRemoteMessage(frame, kAnswer, 41, 0), 42);
}

}

namespace {

// The next whole frame from a raw connection, or nullopt when none comes in time.
std::optional<WireFrame> ReadFrame(int fd, int timeoutMs)
{
    // The time limit covers only the wait for the first bytes; after that MSG_WAITALL blocks until
    // the header and the rest are complete or the connection ends.
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) != 1)
        return std::nullopt;
    std::string header(kFrameHeaderBytes, '\0');
    if (::recv(fd, header.data(), header.size(), MSG_WAITALL) != static_cast<ssize_t>(header.size()))
        return std::nullopt;
    std::optional<std::size_t> length = FrameLength(header);
    if (!length)
        return std::nullopt;
    std::string rest(*length - kFrameHeaderBytes, '\0');
    if (!rest.empty() && ::recv(fd, rest.data(), rest.size(), MSG_WAITALL) != static_cast<ssize_t>(rest.size()))
        return std::nullopt;
    return DecodeFrame(header + rest);
}

// This process as the instance, with one window; a raw connection from a peer of our user
// that writes frames by hand.
class RawPeerTest : public TransportSecurity {
protected:
    // One thread plays both sides: own_ is the instance and fd_ the foreign peer. Whatever is
    // written to fd_ is handled only when this process calls ServiceTransport, so a blocking read
    // before that call would wait for itself.
    void SetUp() override
    {
        TransportSecurity::SetUp();
        own_.Install();
        frame_ = own_.Create([this](HWND self, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            delivered_.push_back({m, wp, lp});
            // An execute carries its block in lParam's high word and a poke in the low word; other
            // messages count as having none.
            WORD block = m == WM_DDE_EXECUTE ? HIWORD(lp) : m == WM_DDE_POKE ? LOWORD(lp) : 0;
            if (const char* p = block ? static_cast<const char*>(GlobalLock(block)) : nullptr) {
                // Copied during delivery because the block may be gone afterwards: an execute's
                // copy is released once the acknowledgement below is posted. GlobalSize gives the
                // whole block, including any padding past the bytes that were sent.
                blockBytes_.assign(p, GlobalSize(block));
                GlobalUnlock(block);
            }
            // The handle named here is the local copy's; the transport has to translate it back
            // into the peer's own. Without a block nothing is posted, so such rows leave no
            // acknowledgement in the socket.
            if (m == WM_DDE_EXECUTE && HIWORD(lp))  // acknowledges positively, naming the command block
                PostRemoteMessage(wp, WM_DDE_ACK, self, MAKELPARAM(0x8000, HIWORD(lp)));
            return 1;
        });
        ASSERT_TRUE(PublishInstance("Tarnel", frame_));
        fd_ = RawConnect(TransportFolderPath() + "/" + InstanceSocketName("Tarnel", TransportFolderPath().size()));
        ASSERT_GE(fd_, 0);
        WireFrame hello;
        hello.Kind = FrameKind::Hello;
        hello.Sender = raw_;
        WriteAll(fd_, EncodeFrame(hello));
        // Lets this process accept the connection and write its greeting, which the next line then
        // reads.
        ServiceTransport(100);
        target_ = ReadGreeting(fd_);
        ASSERT_EQ(target_.Window, frame_);
    }
    void TearDown() override
    {
        // fd_ is still -1 when SetUp stopped before connecting.
        if (fd_ >= 0)
            ::close(fd_);
        TransportSecurity::TearDown();
    }

    // Writes the frame and lets this process handle it and its queued posts.
    void Deliver(const WireFrame& f)
    {
        WriteAll(fd_, EncodeFrame(f));
        // A send runs the window procedure during these rounds, while a post only joins own_'s
        // queue and reaches the procedure in Pump. An acknowledgement posted from within Pump
        // comes after the last round, and the tests read it without servicing the transport again.
        for (int i = 0; i < 5; ++i)
            ServiceTransport(20);
        own_.Pump();
    }

    struct Delivered {
        UINT Message;
        WPARAM WParam;
        LPARAM LParam;
    };
    FakeWindows own_;
    HWND frame_ = 0;
    int fd_ = -1;
    // The same token serves as the greeting's sender, the sender of each frame and the window in
    // wParam, so an acknowledgement to that window finds its way back to fd_.
    WindowToken raw_{0x5151, static_cast<std::uint32_t>(::getpid()), 7};
    WindowToken target_;
    std::vector<Delivered> delivered_;
    std::string blockBytes_;  // the whole of the last execute's or poke's block as delivered
};

TEST_F(RawPeerTest, OnlyWhatARuleAllowsIsDeliveredAndRefusedFramesLeaveNothing)
{
    // The terminating NUL is part of the transferred bytes, 14 in all.
    const std::string command = std::string("[Open(a.tex)]") + '\0';
    const std::string bulk(4096, 'b');
    HGLOBAL ours = GlobalAlloc(GMEM_MOVEABLE, 16);  // a block of this process the peer never got
    // Counted after ours is allocated, so ours belongs to the baseline and must not be freed
    // before the last comparison.
    const std::size_t blocks = GlobalBlockCount();
    auto frame = [&](FrameKind kind, UINT message, LPARAM lParam, std::vector<Attachment> attachments) {
        WireFrame f;
        f.Kind = kind;
        f.Sequence = 9;
        f.Target = target_;
        f.Sender = raw_;
        f.Message = message;
        f.WParam = 0;
        f.LParam = static_cast<std::uint32_t>(lParam);
        f.Attachments = std::move(attachments);
        return f;
    };
    Attachment sender = WindowAttachment(Slot::WParam, raw_);
    // Two kinds of refusal are told apart. A frame that breaks its message's rule is not delivered
    // at all, even when it also holds a valid command block. A missing or unknown block handle
    // does not stop delivery, but the window sees 0 in its place.
    struct Row {
        const char* Name;
        WireFrame Frame;
        bool Delivered;
        WORD High;  // lParam's high word as delivered
    } rows[] = {
        {"WM_SETTEXT with a number for a pointer", frame(FrameKind::Send, WM_SETTEXT, 0x1000, {}), false, 0},
        {"a message without a rule, posted with a block",
         frame(FrameKind::Post, WM_USER + 7, 0, {BlockAttachment(Slot::LParamLow, 0x0101, 0, bulk, 0)}), false, 0},
        {"the same sent", frame(FrameKind::Send, WM_USER + 7, 0, {BlockAttachment(Slot::LParamLow, 0x0101, 0, bulk, 0)}),
         false, 0},
        {"a DDE execute with a block where its rule has a value",
         frame(FrameKind::Post, WM_DDE_EXECUTE, 0,
               {sender, BlockAttachment(Slot::LParamLow, 0x0102, 0, bulk, 0),
                BlockAttachment(Slot::LParamHigh, 0x0103, 0, command, 0)}),
         false, 0},
        {"an atom where the rule wants a block",
         frame(FrameKind::Post, WM_DDE_EXECUTE, 0, {sender, AtomAttachment(Slot::LParamHigh, "cmd", 0)}), false, 0},
        {"a bare number where the rule wants a block", frame(FrameKind::Post, WM_DDE_EXECUTE, MAKELPARAM(0, ours), {sender}),
         true, 0},
        {"a reference to a block of ours it never got",
         frame(FrameKind::Post, WM_DDE_ACK, MAKELPARAM(0x8000, 0), {sender, BlockRefAttachment(Slot::LParamHigh, ours)}),
         true, 0},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.Name);
        delivered_.clear();
        Deliver(row.Frame);
        ASSERT_EQ(delivered_.size(), row.Delivered ? 1u : 0u);
        if (row.Delivered) {
            EXPECT_EQ(HIWORD(delivered_[0].LParam), row.High) << "no handle of ours from a bare number or a forged reference";
        }
        // Only sends are answered. Reading the reply also takes it out of the socket, so that the
        // control row below finds its acknowledgement first.
        if (row.Frame.Kind == FrameKind::Send) {
            EXPECT_EQ(Outcome(fd_), "reply 0");
        }
        EXPECT_EQ(GlobalBlockCount(), blocks) << "nothing made for a refused frame is kept";
    }
    // GlobalSize gives 0 for a handle that has been freed.
    EXPECT_NE(GlobalSize(ours), 0u) << "our block is untouched";

    // The control row: a valid execute is delivered with a copy of the command, acknowledged
    // with the peer's own handle, and the copy goes once the acknowledgement is posted.
    delivered_.clear();
    Deliver(frame(FrameKind::Post, WM_DDE_EXECUTE, 0, {sender, BlockAttachment(Slot::LParamHigh, 0x0104, 0, command, 0)}));
    ASSERT_EQ(delivered_.size(), 1u);
    EXPECT_TRUE(IsRemoteWindow(delivered_[0].WParam));
    std::optional<WireFrame> ack = ReadFrame(fd_, 2000);
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->Message, WM_DDE_ACK);
    // The first attachment stands for our window in wParam, the second for the block in lParam's
    // high word.
    ASSERT_EQ(ack->Attachments.size(), 2u);
    EXPECT_EQ(ack->Attachments[1].Kind, AttachmentKind::BlockRef);
    EXPECT_EQ(ReadBlockRef(ack->Attachments[1]), 0x0104) << "the peer gets its own handle back";
    EXPECT_EQ(GlobalBlockCount(), blocks) << "the copy was released once acknowledged";
    GlobalFree(ours);
}

}

namespace {

// A DDE block arrives as the peer's bytes and zeros up to its rounded size, never with what
// this process's memory held before; a data block too short for its header arrives as none.
TEST_F(RawPeerTest, DdeBlocksArriveAsThePeersBytesAndNoMore)
{
    auto post = [&](UINT message, std::vector<Attachment> attachments) {
        WireFrame f;
        f.Kind = FrameKind::Post;
        f.Sequence = 11;
        f.Target = target_;
        f.Sender = raw_;
        f.Message = message;
        f.Attachments = std::move(attachments);
        // Put in front of the row's own attachments, so every post names the raw peer as the
        // window in wParam.
        f.Attachments.insert(f.Attachments.begin(), WindowAttachment(Slot::WParam, raw_));
        return f;
    };
    const std::size_t blocks = GlobalBlockCount();
    // A poke's header takes four bytes, so two and three bytes are too short, while six hold the
    // header and two bytes of data. The lengths are given explicitly because the strings contain
    // NULs, and the literal is split before "ab" because those letters would otherwise be read as
    // part of the hex escape.
    struct Row {
        const char* Name;
        UINT Message;
        Slot Where;
        std::string Bytes;
        bool Made;
    } rows[] = {
        {"a poke of two bytes", WM_DDE_POKE, Slot::LParamLow, std::string("\x00\xB0", 2), false},
        {"a poke of three bytes, its format word cut", WM_DDE_POKE, Slot::LParamLow, std::string("\x00\xB0\x01", 3), false},
        {"a poke with its whole header", WM_DDE_POKE, Slot::LParamLow, std::string("\x00\xB0\x01\x00" "ab", 6), true},
        {"an execute without a NUL", WM_DDE_EXECUTE, Slot::LParamHigh, "[Stop", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // Stale bytes in freed memory that a new block could reuse.
        HGLOBAL stale = GlobalAlloc(GMEM_MOVEABLE, 32);
        // The filler is not zero, so any of it left in a new block fails the check for zeros
        // below.
        std::memset(GlobalLock(stale), 'Z', 32);
        GlobalUnlock(stale);
        GlobalFree(stale);
        delivered_.clear();
        blockBytes_.clear();
        Deliver(post(row.Message, {BlockAttachment(row.Where, 0x0105, 0, row.Bytes, 0)}));
        // A block that is too short does not stop the message: it is still delivered, with 0 as
        // its handle.
        ASSERT_EQ(delivered_.size(), 1u);
        LPARAM lp = delivered_[0].LParam;
        WORD block = row.Where == Slot::LParamLow ? LOWORD(lp) : HIWORD(lp);
        if (!row.Made) {
            EXPECT_EQ(block, 0);
            EXPECT_EQ(GlobalBlockCount(), blocks);
            continue;
        }
        ASSERT_GE(blockBytes_.size(), row.Bytes.size());
        EXPECT_EQ(blockBytes_.substr(0, row.Bytes.size()), row.Bytes);
        // The search starts just past the sent bytes and also gives npos when the block has no
        // padding at all.
        EXPECT_EQ(blockBytes_.find_first_not_of('\0', row.Bytes.size()), std::string::npos) << "zeros past the bytes";
        // No acknowledgement releases a poke's block here, so the test frees it; otherwise the
        // count below would be one too high.
        if (row.Message == WM_DDE_POKE)
            GlobalFree(block);
        // A poke is not acknowledged by our procedure, so for that row this just waits 200 ms and
        // returns nothing.
        ReadFrame(fd_, 200);  // the execute's acknowledgement
        EXPECT_EQ(GlobalBlockCount(), blocks);
    }
}

// A peer that has stopped (a hung instance): IsWindow answers at once without running
// anything, a new connection to it gives up after the greeting time without handling what
// other peers sent meanwhile, and a send to it gives 0 after the send time.
TEST_F(RawPeerTest, AHungPeerNeitherBlocksNorRunsProceduresNorHangsASend)
{
    constexpr UINT kAnswer = 0x501;
    // Set before the fork and kept short, so that the waits below end well inside the bounds being
    // checked.
    SetTransportTimeouts({400, 300});
    PeerProcess hung([](FakeWindows& w) {
        HWND frame = w.Create([](HWND, UINT, WPARAM wp, LPARAM) -> LRESULT { return wp + 1; });
        PublishInstance("Hung", frame);
    });
    ASSERT_TRUE(hung.Ready());
    // Done while the peer still runs: this gives the handle that the later calls use on the
    // stopped process.
    HWND frame = FindInstanceWindow("Hung", TitleMatch::IgnoreCase);
    ASSERT_NE(frame, 0);
    // A stopped process keeps its sockets open, so connecting and writing can still succeed
    // although nothing answers.
    ASSERT_EQ(::kill(hung.Pid(), SIGSTOP), 0);

    // A send from the raw peer to our window waits in our socket while we are busy below.
    WireFrame send;
    send.Kind = FrameKind::Send;
    send.Sequence = 3;
    send.Target = target_;
    send.Sender = raw_;
    send.Message = kAnswer;
    send.WParam = 1;
    // Written without Deliver, so nothing reads it until some later call services the transport.
    WriteAll(fd_, EncodeFrame(send));

    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point since) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
    };
    // Generous bounds: the faults they catch waited 5 s or for ever.
    auto start = Clock::now();
    EXPECT_TRUE(IsRemoteWindowAlive(frame)) << "a hung instance's window is still there";
    EXPECT_LT(ms(start), 1000) << "without waiting for an answer";
    EXPECT_TRUE(delivered_.empty()) << "nor handling what arrived meanwhile";

    // The same title was found before the stop, so the 0 comes from the missing greeting and not
    // from a missing socket.
    EXPECT_EQ(FindInstanceWindow("Hung", TitleMatch::IgnoreCase), 0) << "a second start goes on as the instance";
    EXPECT_TRUE(delivered_.empty()) << "setting up the connection ran no procedure";

    start = Clock::now();
    EXPECT_EQ(SendRemoteMessage(frame, kAnswer, 1, 0), 0);
    EXPECT_LT(ms(start), 4000) << "the send timed out";
    // While it waits for its own answer, a send also handles sends that come in, so a window
    // procedure can run inside SendRemoteMessage. The one delivery is the frame written above.
    EXPECT_EQ(delivered_.size(), 1u) << "the waiting send answered what was sent to us";
    // The 1 is the fixed return value of our own window's procedure; the hung peer's would have
    // given 1 + 1 = 2.
    EXPECT_EQ(Outcome(fd_), "reply 1");

    ::kill(hung.Pid(), SIGCONT);
    // The times apply to the whole process, so they are reset for the tests that follow.
    SetTransportTimeouts({});
}

}
