// The message record that handlers receive: the window, the message and its parameters, and
// the result the handler leaves. Handlers may rewrite it and hand it on to another handler.
#pragma once

#include "winapi/base/Types.h"

struct Message {
    HWND Receiver = 0;
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;

    WORD LParamLo() const { return LOWORD(LParam); }
    WORD LParamHi() const { return HIWORD(LParam); }
};

// Keys of the handler tables, by kind and number so that no two kinds can meet: window
// messages (16-bit numbers) as they are, the notifications of child control id at
// 0x10000 + id, command n at 0x20000 + n.
constexpr UINT kNotificationBase = 0x10000;
constexpr UINT kCommandBase = 0x20000;
constexpr UINT NotificationKey(WORD controlId) { return kNotificationBase + controlId; }
constexpr UINT CommandKey(WORD command) { return kCommandBase + command; }
