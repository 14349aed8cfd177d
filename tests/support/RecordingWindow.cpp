/*
 * Routes the messages of one window class to the live recorder through a file-wide pointer, since
 * a window procedure is a plain function with no object of its own. The constructor sets the
 * pointer and registers the class, Create makes windows of that class, and Procedure logs a
 * message before it looks for an answer: first a handler for that window, then one for the message
 * number, then DefWindowProc.
 */
#include "tests/support/RecordingWindow.h"

#include "winapi/user/Window.h"

#include <algorithm>
#include <cassert>

namespace {
RecordingWindows* active = nullptr;
constexpr LPCSTR kClassName = "TarnelTestWindow";
}

RecordingWindows::RecordingWindows()
{
    assert(!active);
    active = this;
    WNDCLASS wc;
    // The destructor leaves the class registered, so a later recorder finds it here and must not
    // register it again.
    if (!GetClassInfo(0, kClassName, &wc)) {
        wc = WNDCLASS{};
        wc.lpfnWndProc = Procedure;
        wc.lpszClassName = kClassName;
        wc.cbWndExtra = 8;
        RegisterClass(&wc);
    }
}

RecordingWindows::~RecordingWindows()
{
    // The windows may outlive the recorder; they then answer with the default procedure.
    active = nullptr;
}

HWND RecordingWindows::Create(LPCSTR title, HWND parent, WORD id, DWORD style)
{
    if (parent)
        style |= WS_CHILD;
    // The menu argument carries the id for a child window; for a top-level window it would be
    // taken as a menu handle, so it is 0.
    return CreateWindow(kClassName, title, style, 0, 0, 200, 100, parent, parent ? id : 0, 0, nullptr);
}

void RecordingWindows::On(UINT message, Handler handler) { handlers_[message] = std::move(handler); }

void RecordingWindows::On(HWND hwnd, UINT message, Handler handler)
{
    windowHandlers_[{hwnd, message}] = std::move(handler);
}

std::vector<UINT> RecordingWindows::Messages(std::initializer_list<UINT> only) const
{
    std::vector<UINT> result;
    for (const ReceivedMessage& m : log_) {
        if (only.size() == 0 || std::find(only.begin(), only.end(), m.Msg) != only.end())
            result.push_back(m.Msg);
    }
    return result;
}

std::vector<ReceivedMessage> RecordingWindows::Received(UINT message) const
{
    std::vector<ReceivedMessage> result;
    for (const ReceivedMessage& m : log_) {
        if (m.Msg == message)
            result.push_back(m);
    }
    return result;
}

LRESULT RecordingWindows::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    RecordingWindows* self = active;
    if (!self)
        return DefWindowProc(hwnd, message, wParam, lParam);
    self->log_.push_back({hwnd, message, wParam, lParam});
    // The handler is called through a copy, so it may replace its own entry with On while it is
    // still running.
    if (auto it = self->windowHandlers_.find({hwnd, message}); it != self->windowHandlers_.end())
        return Handler(it->second)(hwnd, wParam, lParam);
    if (auto it = self->handlers_.find(message); it != self->handlers_.end())
        return Handler(it->second)(hwnd, wParam, lParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}
