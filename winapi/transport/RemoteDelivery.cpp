// Messages from other processes to this process's windows: a post is queued for the window,
// a send calls its procedure and answers the result. A message for a window that is gone
// is dropped with what was made for it.
#include "winapi/user/Focus.h"
#include "winapi/transport/LocalTransport.h"
#include "winapi/user/Queue.h"
#include "winapi/transport/RemoteWindows.h"
#include "winapi/transport/TransportInternal.h"
#include "winapi/user/WindowRecord.h"
#include "winapi/user/WindowScreenInternal.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// The stand-in's own windows and queue; only local handles arrive here.
LocalDelivery DefaultDelivery()
{
    LocalDelivery d;
    d.IsWindow = [](HWND h) { return !IsRemoteWindow(h) && FindWindowRecord(h) != nullptr; };
    d.Post = [](HWND h, UINT m, WPARAM w, LPARAM l) { return PostMessage(h, m, w, l); };
    d.Send = [](HWND h, UINT m, WPARAM w, LPARAM l) { return SendMessage(h, m, w, l); };
    d.TopLevelWindows = [] { return TopLevelWindows(); };
    d.Activate = [](HWND h) {
        SetActiveWindow(h);
        SetFocus(h);
        BringHostWindowToFront(h);
        return true;
    };
    return d;
}

LocalDelivery& Current()
{
    static auto* delivery = new LocalDelivery(DefaultDelivery());  // never destroyed
    return *delivery;
}

int depthOfRemoteSends = 0;

std::vector<HWND> Recipients(HWND target)
{
    if (target == HWND_BROADCAST)
        return Current().TopLevelWindows();
    return {target};
}

void PostOne(std::uint64_t peer, const WireFrame& f, HWND hwnd)
{
    const LocalDelivery& d = Current();
    if (!d.IsWindow(hwnd))
        return;
    std::optional<IncomingMessage> m = MaterializeMessage(f, peer, false);
    if (m && !d.Post(hwnd, f.Message, m->WParam, m->LParam))
        ReleaseAll(*m);
}

// WM_GETTEXT with a buffer of this process; the text travels back in the answer.
std::int32_t GetTextOf(HWND hwnd, WPARAM size, std::string& text)
{
    std::size_t room = std::min<std::size_t>(size, kMaxTextAttachment + 1);
    if (room == 0)
        return 0;
    std::vector<char> buffer(room, '\0');
    auto send = Current().Send;
    ++depthOfRemoteSends;
    LRESULT n = send(hwnd, WM_GETTEXT, static_cast<WPARAM>(room), reinterpret_cast<LPARAM>(buffer.data()));
    --depthOfRemoteSends;
    std::size_t length = strnlen(buffer.data(), room - 1);
    if (n >= 0 && static_cast<std::size_t>(n) < length)
        length = static_cast<std::size_t>(n);
    text.assign(buffer.data(), length);
    return static_cast<std::int32_t>(length);
}

std::int32_t SendOne(std::uint64_t peer, const WireFrame& f, HWND hwnd, std::string& text)
{
    const LocalDelivery& d = Current();
    if (!d.IsWindow(hwnd))
        return 0;
    if (f.Message == WM_GETTEXT)
        return GetTextOf(hwnd, f.WParam, text);
    std::optional<IncomingMessage> m = MaterializeMessage(f, peer, true);
    if (!m)
        return 0;
    auto send = d.Send;  // the procedure may change the delivery
    ++depthOfRemoteSends;
    LRESULT result = send(hwnd, f.Message, m->WParam, m->LParam);
    --depthOfRemoteSends;
    ReleaseLent(*m);
    return static_cast<std::int32_t>(result);
}
}

void SetLocalDelivery(LocalDelivery delivery) { Current() = std::move(delivery); }

void RestoreLocalDelivery() { Current() = DefaultDelivery(); }

const LocalDelivery& CurrentLocalDelivery() { return Current(); }

// A frame without a rule, or with an attachment where the rule has none of its kind, is
// dropped before anything is made for it; a send of it is answered 0.
void DeliverIncomingPost(std::uint64_t peer, const WireFrame& frame)
{
    if (!AcceptsIncoming(frame, false))
        return;
    for (HWND hwnd : Recipients(frame.Target.Window))
        PostOne(peer, frame, hwnd);
}

std::int32_t DeliverIncomingSend(std::uint64_t peer, const WireFrame& frame, std::string& text)
{
    if (!AcceptsIncoming(frame, true))
        return 0;
    if (frame.Target.Window == HWND_BROADCAST) {
        std::string ignored;
        for (HWND hwnd : Recipients(HWND_BROADCAST))
            if (frame.Message != WM_GETTEXT)
                SendOne(peer, frame, hwnd, ignored);
        return 0;
    }
    return SendOne(peer, frame, frame.Target.Window, text);
}

std::int32_t AnswerIncomingQuery(const WireFrame& frame)
{
    const LocalDelivery& d = Current();
    HWND hwnd = frame.Target.Window;
    switch (static_cast<QueryCode>(frame.Message)) {
    case QueryCode::IsWindow:
        return d.IsWindow(hwnd) ? 1 : 0;
    case QueryCode::Activate:
        return d.IsWindow(hwnd) && d.Activate(hwnd) ? 1 : 0;
    }
    return 0;
}

BOOL InRemoteSendMessage() { return depthOfRemoteSends > 0 ? TRUE : FALSE; }
