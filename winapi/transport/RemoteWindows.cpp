#include "winapi/transport/RemoteWindows.h"

#include <cstdio>

#include "winapi/user/Messages.h"
#include "winapi/transport/TransportInternal.h"

#include <map>
#include <utility>
#include <vector>

namespace {
// How long a broadcast send waits for one peer and a question about a window waits: a hung
// peer must not hold the whole initiate or every IsWindow.
constexpr int kBroadcastTimeoutMs = 10000;
constexpr int kQueryTimeoutMs = 5000;

constexpr std::size_t kRemoteSlots = kLastRemoteWindow - kFirstRemoteWindow + 1;

struct RemoteTable {
    std::vector<std::optional<WindowToken>> Slots = std::vector<std::optional<WindowToken>>(kRemoteSlots);
    std::map<std::pair<std::uint64_t, HWND>, HWND> ByToken;
    std::size_t Next = 0;
};

RemoteTable& Table()
{
    static RemoteTable table;
    return table;
}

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
            t.ByToken.erase({t.Slots[i]->Process, t.Slots[i]->Window});
            t.Slots[i].reset();
        }
}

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
    if (found != t.ByToken.end())
        return found->second;
    std::optional<std::size_t> slot = FreeSlot(t);
    if (!slot) {
        ReclaimUnconnected(t);
        slot = FreeSlot(t);
        if (!slot)
            return 0;
    }
    t.Slots[*slot] = token;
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

void ClearRemoteWindows() { Table() = RemoteTable{}; }

LRESULT SendRemoteMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::optional<WindowToken> token = RemoteTokenOf(hwnd);
    ConnectionRef c = token ? ConnectionTo(*token) : nullptr;
    if (!c)
        return 0;
    OutgoingMessage out = MarshalMessage(message, wParam, lParam, true, token->Process, false);
    out.Frame.Target = *token;
    std::optional<std::int32_t> result = SendFrame(c, out.Frame, -1);
    CompleteOutgoing(out, result && *result != 0);
    return result ? *result : 0;
}

BOOL PostRemoteMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::optional<WindowToken> token = RemoteTokenOf(hwnd);
    ConnectionRef c = token ? ConnectionTo(*token) : nullptr;
    if (!c)
        return FALSE;
    OutgoingMessage out = MarshalMessage(message, wParam, lParam, false, token->Process, false);
    out.Frame.Target = *token;
    bool posted = PostFrame(c, out.Frame);
    CompleteOutgoing(out, posted);
    return posted ? TRUE : FALSE;
}

void SendRemoteBroadcast(UINT message, WPARAM wParam, LPARAM lParam)
{
    for (auto& [c, peer] : ListeningPeers()) {
        OutgoingMessage out = MarshalMessage(message, wParam, lParam, true, peer.Process, true);
        out.Frame.Target = WindowToken{peer.Process, peer.Pid, HWND_BROADCAST};
        SendFrame(c, out.Frame, kBroadcastTimeoutMs);
    }
}

void PostRemoteBroadcast(UINT message, WPARAM wParam, LPARAM lParam)
{
    for (auto& [c, peer] : ListeningPeers()) {
        OutgoingMessage out = MarshalMessage(message, wParam, lParam, false, peer.Process, true);
        out.Frame.Target = WindowToken{peer.Process, peer.Pid, HWND_BROADCAST};
        PostFrame(c, out.Frame);
    }
}

BOOL IsRemoteWindowAlive(HWND hwnd)
{
    bool reachable = false;
    std::optional<std::int32_t> answer = Query(hwnd, QueryCode::IsWindow, reachable);
    if (!answer)
        return reachable ? TRUE : FALSE;  // a busy peer that still has its connection
    return *answer != 0 ? TRUE : FALSE;
}

BOOL ActivateRemoteWindow(HWND hwnd)
{
    bool reachable = false;
    std::optional<std::int32_t> answer = Query(hwnd, QueryCode::Activate, reachable);
    return answer && *answer != 0 ? TRUE : FALSE;
}

std::string WindowAddress(HWND window)
{
    WindowToken token = SelfToken(window);
    char text[64];
    std::snprintf(text, sizeof text, "%llx:%x:%x", static_cast<unsigned long long>(token.Process),
                  static_cast<unsigned>(token.Pid), static_cast<unsigned>(token.Window));
    return text;
}

HWND RemoteWindowFromAddress(const std::string& address)
{
    unsigned long long process = 0;
    unsigned pid = 0, window = 0;
    char extra = 0;
    if (std::sscanf(address.c_str(), "%llx:%x:%x%c", &process, &pid, &window, &extra) != 3 || window == 0 ||
        window > 0xFFFF || process == SelfProcess())
        return 0;
    WindowToken token;
    token.Process = process;
    token.Pid = pid;
    token.Window = static_cast<HWND>(window);
    return RemoteHandleFor(token);
}
