/*
 * Carries the client side of a DDE conversation over the transport, with self_ as its own window
 * handle. Sent messages reach OnSent at once, which gathers servers while Connect broadcasts;
 * posted ones wait in posted_ until Await takes them out. Execute, Poke and Request post one
 * message to server_, wait in Await and then settle the block or atom the answer names. Connect
 * has to succeed first, as they return Lost while server_ is 0.
 */
#include "winapi/dde/DdeLink.h"

#include "winapi/dde/DdeBlocks.h"
#include "winapi/kernel/Atoms.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/base/Text.h"
#include "winapi/transport/LocalTransport.h"
#include "winapi/transport/RemoteWindows.h"
#include "winapi/user/Clipboard.h"
#include "winapi/user/Messages.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace {
// Empty text gives 0, which is no atom: in an initiate it stands for any service or topic, and
// there is nothing to delete afterwards.
ATOM AtomFor(const std::string& text) { return text.empty() ? 0 : GlobalAddAtom(text.c_str()); }

void DeleteAtomWord(WORD word)
{
    // String atoms start at 0xC000. A smaller word, such as 0 for an empty name, has no reference
    // to give back.
    if (word >= 0xC000)
        GlobalDeleteAtom(word);
}

std::uint64_t NowMs()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}

DdeLink::DdeLink(int timeoutMs) : timeoutMs_(timeoutMs)
{
    OpenTransportEndpoint();
    LocalDelivery d;
    d.IsWindow = [this](HWND h) { return h == self_; };
    d.Post = [this](HWND h, UINT m, WPARAM w, LPARAM l) {
        if (h != self_)
            return FALSE;
        posted_.push_back({m, w, l});
        return TRUE;
    };
    d.Send = [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT { return h == self_ ? OnSent(m, w, l) : 0; };
    d.TopLevelWindows = [this] { return std::vector<HWND>{self_}; };
    d.Activate = [](HWND) { return false; };
    SetLocalDelivery(std::move(d));
}

DdeLink::~DdeLink()
{
    // Terminate comes before the delivery is restored, because the server's answer arrives through
    // the Post callback and lands in posted_.
    Terminate();
    WindowDestroyed(self_);
    RestoreLocalDelivery();
}

// Servers acknowledge the initiate by a send during the broadcast; each is kept for now.
LRESULT DdeLink::OnSent(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_DDE_ACK)
        return 0;
    // The name is read before its atom is deleted, as that may drop the last reference. Both atoms
    // are released even when the sender is then turned away.
    std::string name = GlobalAtomName(LOWORD(lParam));
    DeleteAtomWord(LOWORD(lParam));
    DeleteAtomWord(HIWORD(lParam));
    if (!connecting_ || !IsRemoteWindow(static_cast<HWND>(wParam)))
        return 0;
    candidates_.push_back({static_cast<HWND>(wParam), name});
    return 1;
}

bool DdeLink::Connect(const std::string& service, const std::string& topic)
{
    Terminate();
    ATOM s = AtomFor(service), t = AtomFor(topic);
    connecting_ = true;
    SendRemoteBroadcast(WM_DDE_INITIATE, self_, DdeLParam(s, t));
    connecting_ = false;
    if (s)
        GlobalDeleteAtom(s);
    if (t)
        GlobalDeleteAtom(t);
    // Terminate left server_ at 0, so the first equal name wins; without one, the first server
    // that answered is taken.
    for (const Candidate& c : candidates_)
        if (!server_ && lstrcmpi(c.Name.c_str(), service.c_str()) == 0)
            server_ = c.Window;
    if (!server_ && !candidates_.empty())
        server_ = candidates_.front().Window;
    // The servers not chosen have also opened a conversation and would keep it without this
    // message.
    for (const Candidate& c : candidates_)
        if (c.Window != server_)
            PostRemoteMessage(c.Window, WM_DDE_TERMINATE, self_, 0);
    candidates_.clear();
    return server_ != 0;
}

template <typename Accept>
DdeLink::Result DdeLink::Await(Accept accept, Posted& answer, int timeoutMs)
{
    std::uint64_t deadline = NowMs() + static_cast<std::uint64_t>(timeoutMs);
    for (;;) {
        while (!posted_.empty()) {
            Posted p = posted_.front();
            posted_.pop_front();
            if (static_cast<HWND>(p.WParam) != server_) {
                // Not our partner: nothing of it is taken, its atoms go.
                if (p.Message == WM_DDE_ACK || p.Message == WM_DDE_DATA || p.Message == WM_DDE_POKE)
                    DeleteAtomWord(HIWORD(p.LParam));
                continue;
            }
            // accept is asked before the terminate check, so that Terminate can take the server's
            // terminate as its answer without posting another.
            if (accept(p)) {
                answer = p;
                return Result::Done;
            }
            if (p.Message == WM_DDE_TERMINATE) {  // the server ended the conversation
                PostRemoteMessage(server_, WM_DDE_TERMINATE, self_, 0);
                server_ = 0;
                return Result::Lost;
            }
        }
        // Checked once the queue is empty, so an answer the server posted just before going away
        // still counts.
        if (!IsRemoteWindowAlive(server_)) {
            server_ = 0;
            return Result::Lost;
        }
        std::uint64_t now = NowMs();
        if (now >= deadline)
            return Result::TimedOut;
        // At most 50 ms are asked for at a time, so a dead server is noticed early: with 120 ms
        // left and nothing arriving, the waits are 50, 50 and 20.
        ServiceTransport(static_cast<int>(std::min<std::uint64_t>(deadline - now, 50)));
    }
}

DdeLink::Result DdeLink::Execute(const std::string& command)
{
    if (!server_)
        return Result::Lost;
    HGLOBAL block = NewDdeCommandBlock(command);
    if (!block)
        return Result::Refused;
    if (!PostRemoteMessage(server_, WM_DDE_EXECUTE, self_, DdeLParam(0, block))) {
        GlobalFree(block);
        return Result::Lost;
    }
    Posted ack{};
    Result r = Await([](const Posted& p) { return p.Message == WM_DDE_ACK; }, ack, timeoutMs_);
    if (r != Result::Done)
        return r;  // the block stays ours; the process ends soon
    // The acknowledgement names our own command block again.
    if (HIWORD(ack.LParam) == block)
        GlobalFree(block);
    return (LOWORD(ack.LParam) & DdeAckPositive) ? Result::Done : Result::Refused;
}

DdeLink::Result DdeLink::Poke(const std::string& item, const std::string& text)
{
    if (!server_)
        return Result::Lost;
    HGLOBAL block = NewDdeDataBlock(text, DdeDataFlags, CF_TEXT);
    if (!block)
        return Result::Refused;
    ATOM atom = AtomFor(item);
    // The block asks for release: once posted, the transport frees it.
    if (!PostRemoteMessage(server_, WM_DDE_POKE, self_, DdeLParam(block, atom))) {
        GlobalFree(block);
        if (atom)
            GlobalDeleteAtom(atom);
        return Result::Lost;
    }
    Posted ack{};
    Result r = Await([](const Posted& p) { return p.Message == WM_DDE_ACK; }, ack, timeoutMs_);
    if (r != Result::Done)
        return r;
    // The acknowledgement brings the item's atom back, and its reference is dropped here.
    DeleteAtomWord(HIWORD(ack.LParam));
    return (LOWORD(ack.LParam) & DdeAckPositive) ? Result::Done : Result::Refused;
}

DdeLink::Result DdeLink::Request(const std::string& item, std::string& text)
{
    if (!server_)
        return Result::Lost;
    ATOM atom = AtomFor(item);
    if (!PostRemoteMessage(server_, WM_DDE_REQUEST, self_, DdeLParam(CF_TEXT, atom))) {
        if (atom)
            GlobalDeleteAtom(atom);
        return Result::Lost;
    }
    Posted answer{};
    Result r = Await([](const Posted& p) { return p.Message == WM_DDE_ACK || p.Message == WM_DDE_DATA; }, answer,
                     timeoutMs_);
    if (r != Result::Done)
        return r;
    WORD itemAtom = HIWORD(answer.LParam);
    if (answer.Message == WM_DDE_ACK) {
        DeleteAtomWord(itemAtom);
        return Result::Refused;
    }
    HGLOBAL block = LOWORD(answer.LParam);
    std::optional<DdeData> data = ReadDdeData(block);
    if (block)
        GlobalFree(block);  // our copy of the server's block
    // Other formats are refused and leave the caller's text as it was.
    bool taken = data && data->Format == CF_TEXT;
    if (taken)
        text = data->Text;
    if ((data && (data->Flags & DdeAckRequested)) || !taken) {
        WORD status = taken ? DdeAckPositive : 0;
        // The acknowledgement hands the item's atom back to the server; it is deleted here only if
        // no acknowledgement goes out.
        if (!PostRemoteMessage(server_, WM_DDE_ACK, self_, DdeLParam(status, itemAtom)))
            DeleteAtomWord(itemAtom);
    } else {
        DeleteAtomWord(itemAtom);
    }
    return taken ? Result::Done : Result::Refused;
}

void DdeLink::Terminate()
{
    if (!server_)
        return;
    HWND server = server_;
    if (PostRemoteMessage(server, WM_DDE_TERMINATE, self_, 0)) {
        Posted answer{};
        // The wait is cut to 2 seconds at most, and its result is ignored: the conversation is
        // over in any case.
        Await([](const Posted& p) { return p.Message == WM_DDE_TERMINATE; }, answer, std::min(timeoutMs_, 2000));
    }
    server_ = 0;
}
