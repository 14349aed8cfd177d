// How the parts of the transport between processes reach each other. Internal to winapi/:
// the connection engine (LocalTransport.cpp), the table of remote window handles
// (RemoteWindows.cpp), the carrying of atoms, blocks and windows (RemoteMarshalling.cpp) and
// the delivery to local windows (RemoteDelivery.cpp).
#pragma once

#include "winapi/transport/WireFrame.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Connection engine.
struct Connection;
using ConnectionRef = std::shared_ptr<Connection>;

std::uint64_t SelfProcess();
WindowToken SelfToken(HWND window);
// The open connection to the token's process, connecting to its pid socket when there is
// none; null when it cannot be reached or is this process.
ConnectionRef ConnectionTo(const WindowToken& peer);
bool IsConnectionOpen(const ConnectionRef& c);
bool IsProcessConnected(std::uint64_t process);
// False when the frame cannot go (too large, or the peer is gone).
bool PostFrame(const ConnectionRef& c, WireFrame frame);
// The answer to a Send or a Query; nullopt when the peer went away or timeoutMs (-1: none)
// passed. Answers what arrives meanwhile. The answer's text, when it carries one, goes to
// `text`.
std::optional<std::int32_t> SendFrame(const ConnectionRef& c, WireFrame frame, int timeoutMs,
                                      std::string* text = nullptr);
// Every other process of this user that listens, with its process token (window 0).
std::vector<std::pair<ConnectionRef, WindowToken>> ListeningPeers();

// Whether the process of a token is still there, from what the transport knows without
// asking it: its connection is open and not hung up, or (never connected) it runs and
// listens.
bool IsPeerProcessThere(const WindowToken& peer);

// Local windows named to peers: when one is destroyed, every connected peer is told (a Gone
// frame), so that its IsWindow answers without asking.
void NoteWindowShared(HWND window);

// Remote window handles.
HWND RemoteHandleFor(const WindowToken& token);  // 0 when the table is full
std::optional<WindowToken> RemoteTokenOf(HWND hwnd);
void ClearRemoteWindows();
// A peer said its window is gone.
void MarkRemoteWindowGone(const WindowToken& token);

// Carrying parameters. The sender's side: the frame, and what to give up once delivered.
struct OutgoingMessage {
    WireFrame Frame;
    std::vector<ATOM> PassedAtoms;
    std::vector<HGLOBAL> PassedBlocks;
    std::vector<HGLOBAL> ReturnedCopies;  // copies posted back to the owner of the original
};
// Nullopt when the message has no rule (RemoteMessageRules.h): it does not travel.
std::optional<OutgoingMessage> MarshalMessage(UINT message, WPARAM wParam, LPARAM lParam, bool sent,
                                              std::uint64_t targetProcess, bool broadcast);
// delivered: the post went, or the send was answered non-zero.
void CompleteOutgoing(const OutgoingMessage& out, bool delivered);

// The receiver's side: the parameters with atoms and blocks of this process, and what it
// made for them.
struct IncomingMessage {
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    std::vector<ATOM> Atoms, LentAtoms;
    std::vector<HGLOBAL> Blocks, LentBlocks;
};
// Whether a frame from a peer may be delivered: its message has a rule, and each attachment
// stands in a word that the rule gives its kind. Checked before anything is made for it.
bool AcceptsIncoming(const WireFrame& frame, bool sent);
// Nullopt when an atom or a block cannot be made; nothing is left over then. Words that the
// rule gives a meaning hold only what the attachments made; a block reference is taken only
// for a block this process gave that peer.
std::optional<IncomingMessage> MaterializeMessage(const WireFrame& frame, std::uint64_t peer, bool sent);
void ReleaseLent(const IncomingMessage& m);
void ReleaseAll(const IncomingMessage& m);
void ForgetPeerMirrors(std::uint64_t peer);
void ClearMirrors();

// Delivery to local windows.
void DeliverIncomingPost(std::uint64_t peer, const WireFrame& frame);
// The result; for WM_GETTEXT the text goes to `text` to travel back by value.
std::int32_t DeliverIncomingSend(std::uint64_t peer, const WireFrame& frame, std::string& text);
std::int32_t AnswerIncomingQuery(const WireFrame& frame);

// The event loop's watch on the transport's descriptor (TransportNotifier.cpp).
void WatchTransportInEventLoop(int descriptor);
void StopWatchingTransport();
