#include "winapi/transport/RemoteMessageRules.h"

#include "winapi/user/Messages.h"

#include <unordered_map>

namespace {
// The DDE messages: wParam is always the sending window; lParam holds two words, each an
// atom, a block or a value.
using P = RemoteParam;

RemoteMessageRule Rule(P w, P lo, P hi, AtomTransfer atoms, BlockTransfer blocks)
{
    return RemoteMessageRule{w, lo, hi, atoms, blocks};
}

bool DdeRule(UINT message, bool sent, RemoteMessageRule& rule)
{
    switch (message) {
    case WM_DDE_INITIATE:  // the initiator adds the two atoms and deletes them after the call
        rule = Rule(P::Window, P::Atom, P::Atom, AtomTransfer::Lend, BlockTransfer::Keep);
        return true;
    case WM_DDE_ACK:
        // Sent, it answers an initiate with the server's two atoms, which the client deletes;
        // posted, its high word echoes an execute's block or names an item atom.
        rule = sent ? Rule(P::Window, P::Atom, P::Atom, AtomTransfer::Pass, BlockTransfer::Keep)
                    : Rule(P::Window, P::Value, P::AtomOrBlock, AtomTransfer::Pass, BlockTransfer::Keep);
        return true;
    case WM_DDE_EXECUTE:  // the client frees its command block when the acknowledgement names it
        rule = Rule(P::Window, P::Value, P::Block, AtomTransfer::Pass, BlockTransfer::Keep);
        return true;
    case WM_DDE_DATA:
    case WM_DDE_POKE:
        rule = Rule(P::Window, P::Block, P::Atom, AtomTransfer::Pass, BlockTransfer::PassWhenReleased);
        return true;
    case WM_DDE_ADVISE:
        rule = Rule(P::Window, P::Block, P::Atom, AtomTransfer::Pass, BlockTransfer::Keep);
        return true;
    case WM_DDE_REQUEST:
    case WM_DDE_UNADVISE:
        rule = Rule(P::Window, P::Value, P::Atom, AtomTransfer::Pass, BlockTransfer::Keep);
        return true;
    case WM_DDE_TERMINATE:
        rule = Rule(P::Window, P::Value, P::Value, AtomTransfer::Pass, BlockTransfer::Keep);
        return true;
    }
    return false;
}

std::unordered_map<UINT, RemoteMessageRule>& Registered()
{
    static auto* rules = new std::unordered_map<UINT, RemoteMessageRule>;  // never destroyed
    return *rules;
}
}

bool RegisterRemoteMessage(UINT message, const RemoteMessageRule& rule)
{
    if (message < WM_USER || message > 0xFFFF)
        return false;
    Registered()[message] = rule;
    return true;
}

void UnregisterRemoteMessage(UINT message) { Registered().erase(message); }

std::optional<RemoteMessageRule> RemoteRuleFor(UINT message, bool sent)
{
    RemoteMessageRule rule;
    if (DdeRule(message, sent, rule))
        return rule;
    // Answered with a number; WM_GETTEXT's text comes back in the answer, so its buffer
    // never travels.
    if (message == WM_GETTEXTLENGTH || message == WM_GETTEXT)
        return sent ? std::optional<RemoteMessageRule>(RemoteMessageRule{}) : std::nullopt;
    auto found = Registered().find(message);
    if (found == Registered().end())
        return std::nullopt;
    return found->second;
}
