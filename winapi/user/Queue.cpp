#include "winapi/user/Queue.h"

#include "winapi/kernel/Clock.h"
#include "winapi/user/Cursor.h"
#include "winapi/host/EventLoop.h"
#include "winapi/host/SystemShutdown.h"
#include "winapi/user/QueueInternal.h"
#include "winapi/transport/RemoteWindows.h"
#include "winapi/user/WindowRecord.h"
#include "winapi/user/WindowScreenInternal.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <deque>

namespace {
// Qt runs from PeekMessage at most this often; input is noticed within this time.
constexpr long kPumpIntervalMs = 10;

std::deque<MSG> posted;
std::deque<MSG> input;
bool quitPending = false;
int quitCode = 0;
DWORD lastMessageTime = 0;
DWORD lastMessagePos = 0;

long lastPumpMs = 0;

// The coarse monotonic clock costs a few nanoseconds; its resolution (a few ms) is enough
// to pace the pumping. The program clock (Clock.h) may be faked and is not used here.
long CoarseMilliseconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Qt may run again from inside code that Qt itself called (a close request, a message from
// another process, an action of the loop): a cancel poll or a wait there must still see
// input, paints and socket data, as a Win16 PeekMessage did in any handler. The pacing
// bounds how often that nests.
void PumpQt()
{
    lastPumpMs = CoarseMilliseconds();
    PumpQtEvents();
}

void MaybePumpQt()
{
    if (!QtApplicationExists())
        return;
    if (CoarseMilliseconds() - lastPumpMs >= kPumpIntervalMs)
        PumpQt();
}

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    GetCursorPos(&msg.pt);
    return msg;
}

bool TakeFrom(std::deque<MSG>& queue, const MessageFilter& filter, bool remove, MSG* msg)
{
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!filter.Passes(it->hwnd, it->message))
            continue;
        *msg = *it;
        if (remove)
            queue.erase(it);
        return true;
    }
    return false;
}

bool TakeQuit(const MessageFilter& filter, bool remove, MSG* msg)
{
    if (!quitPending || filter.Window || !filter.Passes(0, WM_QUIT))
        return false;
    *msg = MakeMessage(0, WM_QUIT, static_cast<WPARAM>(quitCode), 0);
    if (remove)
        quitPending = false;
    return true;
}

bool NothingWaiting()
{
    return posted.empty() && input.empty() && !quitPending && !AnyWindowInvalid() && !AnyTimerDue();
}

// One retrieval in Win16 order: posted, quit, input, paint, timer.
bool TakeMessage(MSG* msg, const MessageFilter& filter, bool remove)
{
    if (NothingWaiting())
        return false;
    bool found = TakeFrom(posted, filter, remove, msg) || TakeQuit(filter, remove, msg);
    if (!found && TakeFrom(input, filter, remove, msg)) {
        found = true;
        if (remove)
            TrackInputMessage(*msg);
    }
    if (!found)
        found = FindPaintMessage(filter, msg) || FindTimerMessage(filter, remove, msg);
    if (found && remove) {
        lastMessageTime = msg->time;
        lastMessagePos = static_cast<DWORD>(MAKELONG(static_cast<WORD>(msg->pt.x), static_cast<WORD>(msg->pt.y)));
    }
    return found;
}

// Lets Qt run and, when that brought nothing, waits in Qt's loop until something arrives,
// the next timer is due or (for a modal loop) its end condition may have changed.
void WaitForWork(const std::function<bool()>* done = nullptr)
{
    PumpQt();
    if (!NothingWaiting() || (done && (*done)()))
        return;
    WaitForQtEvents(MillisecondsToNextTimer());
    lastPumpMs = CoarseMilliseconds();
}

void Post(std::deque<MSG>& queue, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    queue.push_back(MakeMessage(hwnd, message, wParam, lParam));
    WakeMessageWait();
}
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (SystemLayerShutDown())
        return FALSE;
    if (hwnd == HWND_BROADCAST) {
        for (HWND top : std::vector<HWND>(TopLevelWindows()))
            Post(posted, top, message, wParam, lParam);
        PostRemoteBroadcast(message, wParam, lParam);
        return TRUE;
    }
    if (IsRemoteWindow(hwnd))
        return PostRemoteMessage(hwnd, message, wParam, lParam);
    if (hwnd && !FindWindowRecord(hwnd))
        return FALSE;
    Post(posted, hwnd, message, wParam, lParam);
    return TRUE;
}

void PostInputMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Post(input, hwnd, message, wParam, lParam);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST) {
        for (HWND top : std::vector<HWND>(TopLevelWindows()))
            SendMessage(top, message, wParam, lParam);
        SendRemoteBroadcast(message, wParam, lParam);
        return 0;
    }
    if (IsRemoteWindow(hwnd))
        return SendRemoteMessage(hwnd, message, wParam, lParam);
    // A result is a Win16 LONG: cut to 32 bits and sign-extended, as a result from another
    // process arrives, so that both compare alike.
    WindowRecord* w = FindWindowRecord(hwnd);
    return w ? Win16Long(CallWindowRecord(*w, message, wParam, lParam)) : 0;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT flags)
{
    if (!(flags & PM_NOYIELD))
        MaybePumpQt();
    return TakeMessage(msg, MessageFilter{hwnd, filterMin, filterMax}, (flags & PM_REMOVE) != 0);
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    MessageFilter filter{hwnd, filterMin, filterMax};
    MaybePumpQt();
    while (!TakeMessage(msg, filter, true)) {
        // Messages the filter leaves out must not turn the wait into a spin.
        PumpQt();
        if (TakeMessage(msg, filter, true))
            break;
        WaitForQtEvents(MillisecondsToNextTimer(filter));
        lastPumpMs = CoarseMilliseconds();
    }
    return msg->message != WM_QUIT;
}

void WaitMessage()
{
    if (NothingWaiting())
        WaitForWork();
}

void WaitMessageTimeout(DWORD timeoutMs)
{
    if (!NothingWaiting())
        return;
    PumpQt();
    if (!NothingWaiting() || timeoutMs == 0)
        return;
    int wait = static_cast<int>(std::min<DWORD>(timeoutMs, INT_MAX));
    int timer = MillisecondsToNextTimer();
    if (timer >= 0)
        wait = std::min(wait, timer);
    WaitForQtEvents(wait);
    lastPumpMs = CoarseMilliseconds();
}

BOOL TranslateMessage(const MSG* msg)
{
    UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN)
        return m == WM_KEYUP || m == WM_SYSKEYUP;
    int ch = TakeHostCharacter(*msg);
    if (ch == kNoHostCharacter)
        ch = CharacterForKey(msg->wParam, m == WM_SYSKEYDOWN);
    if (ch >= 0)
        Post(posted, msg->hwnd, m == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, static_cast<WPARAM>(ch), msg->lParam);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (msg->message == WM_TIMER && msg->lParam) {
        TIMERPROC proc = FindTimerProc(msg->hwnd, msg->wParam);
        if (proc && reinterpret_cast<LPARAM>(proc) == msg->lParam)
            proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    WindowRecord* w = FindWindowRecord(msg->hwnd);
    return w ? CallWindowRecord(*w, msg->message, msg->wParam, msg->lParam) : 0;
}

void PostQuitMessage(int exitCode)
{
    quitPending = true;
    quitCode = exitCode;
    WakeMessageWait();
}

DWORD GetMessageTime() { return lastMessageTime; }
DWORD GetMessagePos() { return lastMessagePos; }
BOOL GetInputState() { return !input.empty(); }
BOOL InSendMessage() { return InRemoteSendMessage(); }

bool RunModalLoop(const std::function<bool()>& done)
{
    MSG msg;
    while (!done()) {
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            WaitForWork(&done);
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(static_cast<short>(msg.wParam)));
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return true;
}

void DiscardQueuedMessages()
{
    posted.clear();
    input.clear();
    quitPending = false;
    ResetHostKeyboard();
}

MSG* NewestInputMessage() { return input.empty() ? nullptr : &input.back(); }

void PurgeQueuedMessages(HWND hwnd)
{
    std::erase_if(posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
    std::erase_if(input, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}
