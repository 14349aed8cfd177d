// Windows for tests that record every message they receive, in order, and answer the
// messages a test gives a handler for (everything else goes to DefWindowProc). One
// recorder at a time; its class is "TarnelTestWindow".
#pragma once

#include "winapi/base/Types.h"
#include "winapi/user/WindowStyles.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

struct ReceivedMessage {
    HWND Window = 0;
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
};

class RecordingWindows {
public:
    using Handler = std::function<LRESULT(HWND, WPARAM, LPARAM)>;

    RecordingWindows();
    ~RecordingWindows();
    RecordingWindows(const RecordingWindows&) = delete;
    RecordingWindows& operator=(const RecordingWindows&) = delete;

    // A visible window of 200 x 100: top-level, or a child with the id when a parent is given.
    HWND Create(LPCSTR title = "", HWND parent = 0, WORD id = 0, DWORD style = WS_VISIBLE);

    // The handler of a message for every window, or for one window (which wins).
    void On(UINT message, Handler handler);
    void On(HWND hwnd, UINT message, Handler handler);

    const std::vector<ReceivedMessage>& Log() const { return log_; }
    // The messages received, only those of the given numbers (all when empty), in order.
    std::vector<UINT> Messages(std::initializer_list<UINT> only = {}) const;
    std::vector<ReceivedMessage> Received(UINT message) const;
    void ClearLog() { log_.clear(); }

private:
    static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    std::map<UINT, Handler> handlers_;
    std::map<std::pair<HWND, UINT>, Handler> windowHandlers_;
    std::vector<ReceivedMessage> log_;
};
