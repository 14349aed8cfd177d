// What the 16-bit words of a message mean when it goes to another process, and who owns
// what it carries afterwards. Atoms and memory blocks cannot cross processes as values of
// this one, so the transport carries the atom's text or the block's bytes and the receiver
// gets an atom or a block of its own; a window travels as its token. The DDE messages are
// described here; the program registers its own messages that carry atoms or blocks.
#pragma once

#include "winapi/base/Types.h"

#include <optional>

enum class RemoteParam : BYTE {
    Value,        // a number, carried as it is
    Window,       // a window handle
    Atom,         // a global atom (0: none)
    Block,        // a global memory handle (0: none)
    AtomOrBlock,  // an atom when in 0xC000..0xFFFF, else a block
};

enum class AtomTransfer : BYTE {
    // The receiver's atom lives for the call only; the sender keeps its reference.
    Lend,
    // The reference goes to the receiver, which deletes its atom: the sender's is given up
    // once the post succeeded or the send was answered non-zero.
    Pass,
};

enum class BlockTransfer : BYTE {
    // The receiver's copy lives for the call only.
    Lend,
    // The receiver owns its copy; the sender keeps its block. When the receiver later posts
    // its copy back to the sender, the sender gets its own handle again (a DDE execute's
    // acknowledgement names the command block).
    Keep,
    // As Keep, but a block whose DDE header asks for release (bit 13 of its first word) is
    // freed on the sender's side once the post succeeded, as the receiver frees its copy.
    PassWhenReleased,
};

struct RemoteMessageRule {
    RemoteParam WParam = RemoteParam::Value;
    RemoteParam LParamLow = RemoteParam::Value;
    RemoteParam LParamHigh = RemoteParam::Value;
    AtomTransfer Atoms = AtomTransfer::Pass;
    BlockTransfer Blocks = BlockTransfer::Keep;
};

// Only messages with a rule travel between processes: the DDE set and WM_GETTEXTLENGTH and
// WM_GETTEXT (whose text comes back by value) are built in, the program registers its own
// (numbers from WM_USER on; a system message may carry a pointer and is refused). A rule
// names no pointer: every word is a value, a window, an atom or a block. A message without
// a rule fails on the sending side and is dropped on the receiving side.
bool RegisterRemoteMessage(UINT message, const RemoteMessageRule& rule);
void UnregisterRemoteMessage(UINT message);
// The rule for a message that is sent (or posted); nullopt when it may not travel.
std::optional<RemoteMessageRule> RemoteRuleFor(UINT message, bool sent);
