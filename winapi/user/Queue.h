// The message queue of the stand-in layer: one thread, one queue, Win16 order.
//
// Design: SendMessage is a direct call of the window procedure, so a sent message always
// runs before anything queued. The queue keeps posted messages (PostMessage, and the
// characters TranslateMessage makes) apart from input (key and mouse messages converted
// from Qt or injected by tests), and a retrieval takes, among the messages that pass the
// filter: posted first, then WM_QUIT once PostQuitMessage was called, then input, then
// WM_PAINT for a window with a pending update area, then WM_TIMER for a timer that is due.
// WM_PAINT and WM_TIMER are never stored: they are made when nothing else waits, so a
// timer has at most one pending tick and a paint waits behind every other message.
// GetKeyState follows the input messages as they are taken from the queue.
//
// Qt runs underneath. PeekMessage looks at the queue first and lets Qt's event loop run
// only when a few milliseconds have passed since it last ran (never with PM_NOYIELD), so
// that a cancel poll per line over 16 million lines stays cheap. GetMessage and the modal
// loops wait in Qt's event loop, without spinning, until a message or a timer is due.
#pragma once

#include "winapi/user/Messages.h"
#include "winapi/base/Types.h"

#include <functional>

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);  // FALSE when hwnd is gone
// The procedure's result as a Win16 LONG (Win16Long), whether the window is local or remote.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT flags);
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);  // FALSE for WM_QUIT
// Waits until a message is queued or Qt has handled an event; callers check and wait again.
void WaitMessage();
// The same, but for at most timeoutMs milliseconds; returns at once when a message waits.
// A timer that falls due sooner ends the wait then.
void WaitMessageTimeout(DWORD timeoutMs);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int exitCode);
DWORD GetMessageTime();
DWORD GetMessagePos();  // MAKELONG(x, y) of the pointer when the last message was queued
BOOL GetInputState();   // input messages are waiting
BOOL InSendMessage();   // TRUE while a procedure answers a message another process sent

// For the input glue and tests: queues a key or mouse message as input, behind earlier
// input and behind every posted message.
void PostInputMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Runs a modal loop (message boxes, dialogs, waits): takes, translates and dispatches
// messages until done() holds. Returns false when it met WM_QUIT; the quit is posted again
// so that the loops outside end too.
bool RunModalLoop(const std::function<bool()>& done);

// Drops every queued message and a pending quit; for the end of the program and tests.
void DiscardQueuedMessages();
