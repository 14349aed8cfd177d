/*
 * Gives windows of other processes a handle here and carries messages to them. RemoteHandleFor
 * turns a peer's token into a slot of one shared table, and RemoteTokenOf turns the handle back.
 * The send and post calls look up token and rule, get a connection, marshal the parameters,
 * transmit the frame and then settle who keeps the atoms and blocks; broadcasts repeat this per
 * listening peer but skip the last step. Liveness is answered from local state, while activation
 * asks the peer and waits.
 */
#include "winapi/transport/RemoteWindows.h"

#include "winapi/user/Messages.h"
#include "winapi/transport/LocalTransport.h"
#include "winapi/transport/RemoteMessageRules.h"
#include "winapi/transport/TransportInternal.h"

#include <algorithm>
#include <cstring>

#include <map>
#include <utility>
#include <vector>

namespace {
// How long an activation request waits for the peer: a hung peer must not hold this one.
constexpr int kQueryTimeoutMs = 5000;

// 0xFFFE - 0xC000 + 1 gives 16383 slots; slot i stands for handle 0xC000 + i, so slot 5 is 0xC005.
constexpr std::size_t kRemoteSlots = kLastRemoteWindow - kFirstRemoteWindow + 1;

// Slots and ByToken mirror each other: a filled slot has one map entry, keyed by process and
// window number, that leads back to its handle, so both must change together. The pid is not part
// of the key.
struct RemoteTable {
    std::vector<std::optional<WindowToken>> Slots = std::vector<std::optional<WindowToken>>(kRemoteSlots);
    std::vector<bool> Gone = std::vector<bool>(kRemoteSlots);  // its peer said it was destroyed
    std::map<std::pair<std::uint64_t, HWND>, HWND> ByToken;
    std::size_t Next = 0;
};

RemoteTable& Table()
{
    static auto* table = new RemoteTable;  // never destroyed
    return *table;
}

// Tries each slot at most once, so a full table ends the loop with Next back where it began. The
// slot is not marked as taken; the caller must fill it.
std::optional<std::size_t> FreeSlot(RemoteTable& t)
{
    for (std::size_t tries = 0; tries < kRemoteSlots; ++tries) {
        std::size_t i = t.Next;
        t.Next = (t.Next + 1) % kRemoteSlots;
        if (!t.Slots[i])
            return i;
    }
    return std::nullopt;
}

// With every handle in use, the windows of processes we no longer talk to give theirs up.
void ReclaimUnconnected(RemoteTable& t)
{
    for (std::size_t i = 0; i < kRemoteSlots; ++i)
        if (t.Slots[i] && !IsProcessConnected(t.Slots[i]->Process)) {
            // The map key is read from the slot, so the entry has to go before the slot is reset.
            t.ByToken.erase({t.Slots[i]->Process, t.Slots[i]->Window});
            t.Slots[i].reset();
        }
}

// Sets reachable to tell a lost peer from a silent one: nullopt with reachable true means that no
// answer came although the connection is still open.
std::optional<std::int32_t> Query(HWND hwnd, QueryCode code, bool& reachable)
{
    reachable = false;
    std::optional<WindowToken> token = RemoteTokenOf(hwnd);
    if (!token)
        return std::nullopt;
    ConnectionRef c = ConnectionTo(*token);
    if (!c)
        return std::nullopt;
    reachable = true;
    WireFrame f;
    f.Kind = FrameKind::Query;
    f.Target = *token;
    f.Sender = SelfToken(0);
    f.Message = static_cast<std::uint32_t>(code);
    std::optional<std::int32_t> answer = SendFrame(c, std::move(f), kQueryTimeoutMs);
    reachable = IsConnectionOpen(c);
    return answer;
}
}

HWND RemoteHandleFor(const WindowToken& token)
{
    if (token.Window == 0)
        return 0;
    RemoteTable& t = Table();
    auto found = t.ByToken.find({token.Process, token.Window});
    if (found != t.ByToken.end()) {
        t.Gone[found->second - kFirstRemoteWindow] = false;  // named again: a new window of that number
        return found->second;
    }
    std::optional<std::size_t> slot = FreeSlot(t);
    if (!slot) {
        ReclaimUnconnected(t);
        slot = FreeSlot(t);
        if (!slot)
            return 0;
    }
    t.Slots[*slot] = token;
    // A reused slot may still carry the mark of its former window.
    t.Gone[*slot] = false;
    HWND hwnd = static_cast<HWND>(kFirstRemoteWindow + *slot);
    t.ByToken[{token.Process, token.Window}] = hwnd;
    return hwnd;
}

std::optional<WindowToken> RemoteTokenOf(HWND hwnd)
{
    if (!IsRemoteWindow(hwnd))
        return std::nullopt;
    return Table().Slots[hwnd - kFirstRemoteWindow];
}

// Handles given out earlier lose their tokens, and numbering starts again at 0xC000.
void ClearRemoteWindows() { Table() = RemoteTable{}; }

// The slot and its token stay, so the handle keeps its number; a token that has no handle here is
// ignored.
void MarkRemoteWindowGone(const WindowToken& token)
{
    RemoteTable& t = Table();
    auto found = t.ByToken.find({token.Process, token.Window});
    if (found != t.ByToken.end())
        t.Gone[found->second - kFirstRemoteWindow] = true;
}

namespace {
// WM_GETTEXT: the peer answers with its text, which is copied into the caller's buffer
// (lParam, of wParam bytes); the buffer's address never leaves this process.
LRESULT GetRemoteText(const ConnectionRef& c, const WindowToken& token, WPARAM size, LPARAM lParam)
{
    char* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer || size == 0)
        return 0;
    // Leaves an empty string in the buffer when the peer gives no answer.
    buffer[0] = '\0';
    WireFrame f;
    f.Target = token;
    f.Sender = SelfToken(0);
    f.Message = WM_GETTEXT;
    f.WParam = size;
    std::string text;
    std::optional<std::int32_t> result = SendFrame(c, std::move(f), CurrentTransportTimeouts().SendMs, &text);
    if (!result)
        return 0;
    // Keeps one byte for the terminator: with size 10 and a 20-byte text, 9 bytes are copied and
    // buffer[9] ends them. Size 0 has returned above, so the subtraction cannot wrap.
    std::size_t n = std::min<std::size_t>(text.size(), size - 1u);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}
}

LRESULT SendRemoteMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::optional<WindowToken> token = RemoteTokenOf(hwnd);
    if (!token || !RemoteRuleFor(message, true))
        return 0;  // nothing without a rule travels, above all no pointer
    ConnectionRef c = ConnectionTo(*token);
    if (!c)
        return 0;
    if (message == WM_GETTEXT)
        return GetRemoteText(c, *token, wParam, lParam);
    std::optional<OutgoingMessage> out = MarshalMessage(message, wParam, lParam, true, token->Process, false);
    out->Frame.Target = *token;
    std::optional<std::int32_t> result = SendFrame(c, out->Frame, CurrentTransportTimeouts().SendMs);
    // An answer of zero, like none at all, counts as not delivered, so passed atoms stay with the
    // caller.
    CompleteOutgoing(*out, result && *result != 0);
    return result ? *result : 0;
}

BOOL PostRemoteMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::optional<WindowToken> token = RemoteTokenOf(hwnd);
    if (!token || !RemoteRuleFor(message, false))
        return FALSE;
    ConnectionRef c = ConnectionTo(*token);
    if (!c)
        return FALSE;
    std::optional<OutgoingMessage> out = MarshalMessage(message, wParam, lParam, false, token->Process, false);
    out->Frame.Target = *token;
    bool posted = PostFrame(c, out->Frame);
    CompleteOutgoing(*out, posted);
    return posted ? TRUE : FALSE;
}

void SendRemoteBroadcast(UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_GETTEXT has a rule, but its answer fills a single caller's buffer, which does not fit
    // many receivers.
    if (message == WM_GETTEXT || !RemoteRuleFor(message, true))
        return;
    for (auto& [c, peer] : ListeningPeers()) {
        std::optional<OutgoingMessage> out = MarshalMessage(message, wParam, lParam, true, peer.Process, true);
        out->Frame.Target = WindowToken{peer.Process, peer.Pid, HWND_BROADCAST};
        SendFrame(c, out->Frame, CurrentTransportTimeouts().SendMs);
    }
}

void PostRemoteBroadcast(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!RemoteRuleFor(message, false))
        return;
    for (auto& [c, peer] : ListeningPeers()) {
        std::optional<OutgoingMessage> out = MarshalMessage(message, wParam, lParam, false, peer.Process, true);
        out->Frame.Target = WindowToken{peer.Process, peer.Pid, HWND_BROADCAST};
        PostFrame(c, out->Frame);
    }
}

// From what the transport knows, without asking the peer: its connection, and what it said
// about its windows.
BOOL IsRemoteWindowAlive(HWND hwnd)
{
    std::optional<WindowToken> token = RemoteTokenOf(hwnd);
    // The token test must come first: it proves that hwnd is in the remote range, without which
    // the index would fall outside Gone.
    if (!token || Table().Gone[hwnd - kFirstRemoteWindow])
        return FALSE;
    return IsPeerProcessThere(*token) ? TRUE : FALSE;
}

BOOL ActivateRemoteWindow(HWND hwnd)
{
    if (!IsRemoteWindowAlive(hwnd))
        return FALSE;
    bool reachable = false;
    std::optional<std::int32_t> answer = Query(hwnd, QueryCode::Activate, reachable);
    return answer && *answer != 0 ? TRUE : FALSE;
}
