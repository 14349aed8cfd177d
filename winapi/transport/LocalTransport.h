// The transport between this user's Tarnel processes: Unix stream sockets in the private
// folder of TransportFolder.h, frames of WireFrame.h. A process that publishes itself
// listens under its pid (so broadcasts reach it) and, once it has an instance title, under
// that title (so a second instance finds it); any process, even one without a window, may
// connect out and send. Peers of another user are refused on both ends.
//
// One thread. Incoming frames are handled whenever the transport is serviced: from the event
// loop (the descriptor below is watched by Qt once an application exists) and inside every
// wait for an answer, so that a process waiting for an answer still answers what is sent to
// it and two peers sending to each other do not deadlock; a new connection's wait for its
// greeting handles greetings only. Incoming posts become queued messages for local windows
// and incoming sends call their window procedures, through LocalDelivery, but only for
// messages with a rule (RemoteMessageRules.h); anything else a peer sends is dropped and a
// send of it is answered 0.
#pragma once

#include "winapi/base/Types.h"

#include <functional>
#include <string>
#include <vector>

// How incoming messages reach this process's windows. The default goes to the stand-in's
// windows and queue; tests install their own.
struct LocalDelivery {
    std::function<bool(HWND)> IsWindow;
    std::function<BOOL(HWND, UINT, WPARAM, LPARAM)> Post;
    std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> Send;
    std::function<std::vector<HWND>()> TopLevelWindows;
    std::function<bool(HWND)> Activate;
};
void SetLocalDelivery(LocalDelivery delivery);
void RestoreLocalDelivery();
const LocalDelivery& CurrentLocalDelivery();

// Listens under this process's pid; false when the folder or the socket cannot be had.
bool OpenTransportEndpoint();

// Publishes `window` as the instance named `title` (opening the endpoint first): the frame
// does this once it has its instance title, and a second instance then finds it. False when
// another live instance already holds the title (compared ignoring case), or the socket
// cannot be had. Publishing again replaces the earlier title.
bool PublishInstance(LPCSTR title, HWND window);
void WithdrawInstance();

enum class TitleMatch {
    IgnoreCase,  // folded by the fixed cp1252 tables
    ExactCase,
};
// The window published under exactly this title by a running instance of this user, as a
// remote window handle (RemoteWindows.h), or 0. A title that is only a prefix of the
// published one, or longer than it, does not match.
HWND FindInstanceWindow(LPCSTR title, TitleMatch match);

// How long a send to another process waits for its answer before it gives 0 (a hung peer
// must not hang this process), and a new connection waits for the peer's greeting.
struct TransportTimeouts {
    int SendMs = 10000;
    int GreetingMs = 5000;
};
void SetTransportTimeouts(const TransportTimeouts& timeouts);
const TransportTimeouts& CurrentTransportTimeouts();

// A local window is destroyed: the peers it was named to hear of it (the window layer calls
// this; a test's own window table does too).
void WindowDestroyed(HWND window);

// Handles what has arrived, waiting up to timeoutMs (0: only what is there, -1: until
// something arrives).
void ServiceTransport(int timeoutMs);
// The descriptor that becomes readable when the transport has work; -1 before first use.
int TransportDescriptor();

// Closes every connection and listener and removes this process's socket names; the
// transport opens again on next use. For the end of the program and between tests.
void CloseTransport();

// The folder of the sockets, or empty when it cannot be made safe.
std::string TransportFolderPath();
