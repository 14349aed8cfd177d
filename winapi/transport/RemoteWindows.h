// Windows of other processes as this process sees them. A remote window has a handle of its
// own here, from 0xC000..0xFFFE: above every local window handle (1..0xBFFF) and below the
// broadcast handle 0xFFFF, so a range test tells the two apart. The handle stands for the
// peer's window token (WireFrame.h) for the rest of the session; it is handed out again
// only when every other value has been used.
//
// The message calls of the stand-in route remote handles here: SendMessage waits for the
// peer's answer (up to the send timeout of LocalTransport.h) while answering what is sent to
// this process meanwhile; PostMessage returns FALSE when the peer is gone. Only messages with
// a rule travel (RemoteMessageRules.h), and parameters that name atoms, blocks or windows
// travel by value as the rule says; WM_GETTEXT fills the caller's buffer with the text the
// peer answers.
#pragma once

#include "winapi/base/Types.h"

constexpr HWND kFirstRemoteWindow = 0xC000;
constexpr HWND kLastRemoteWindow = 0xFFFE;

constexpr bool IsRemoteWindow(HWND hwnd) { return hwnd >= kFirstRemoteWindow && hwnd <= kLastRemoteWindow; }

// 0 when the peer is gone or did not answer.
LRESULT SendRemoteMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// FALSE when the peer is gone; atoms and blocks stay the caller's then.
BOOL PostRemoteMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// To every top-level window of every other listening process of this user, one process after
// the other, when this process listens itself (OpenTransportEndpoint); the caller reaches
// its own windows itself. Atoms and blocks stay the caller's.
void SendRemoteBroadcast(UINT message, WPARAM wParam, LPARAM lParam);
void PostRemoteBroadcast(UINT message, WPARAM wParam, LPARAM lParam);

// Whether the peer still has the window, answered at once from the transport's state: the
// peer's connection is open (or its process runs and listens) and it has not said the
// window was destroyed. Nothing is asked and no procedure runs; a hung peer's windows live.
BOOL IsRemoteWindowAlive(HWND hwnd);
// Asks the peer to activate and focus its window; FALSE when it is gone.
BOOL ActivateRemoteWindow(HWND hwnd);
// TRUE while a window procedure runs for a message another process sent.
BOOL InRemoteSendMessage();
