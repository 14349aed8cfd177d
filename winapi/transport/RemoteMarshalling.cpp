// Atoms, memory blocks and windows in a message to another process, by value: the sender
// attaches an atom's text, a block's bytes or a window's token for each word that the
// message's rule names; the receiver makes atoms and blocks of its own and puts their
// handles into the words.
#include "winapi/kernel/Atoms.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/user/Messages.h"
#include "winapi/transport/RemoteMessageRules.h"
#include "winapi/transport/RemoteWindows.h"
#include "winapi/transport/TransportInternal.h"

#include <array>
#include <cstring>
#include <deque>

namespace {
// A block that a peer sent us and we own (the mirror table): when we post it back to that
// peer, the peer gets its original handle, as a DDE execute's acknowledgement requires.
struct Mirror {
    HGLOBAL Copy = 0;
    std::uint64_t Peer = 0;
    HGLOBAL Original = 0;
};
constexpr std::size_t kMaxMirrors = 4096;  // the oldest are forgotten first

std::deque<Mirror>& Mirrors()
{
    static auto* mirrors = new std::deque<Mirror>;  // never destroyed
    return *mirrors;
}

void ForgetMirror(HGLOBAL copy)
{
    std::erase_if(Mirrors(), [copy](const Mirror& m) { return m.Copy == copy; });
}

void RememberMirror(HGLOBAL copy, std::uint64_t peer, HGLOBAL original)
{
    ForgetMirror(copy);
    Mirrors().push_back(Mirror{copy, peer, original});
    if (Mirrors().size() > kMaxMirrors)
        Mirrors().pop_front();
}

HGLOBAL MirrorOriginal(HGLOBAL copy, std::uint64_t peer)
{
    for (const Mirror& m : Mirrors())
        if (m.Copy == copy && m.Peer == peer)
            return GlobalSize(copy) != 0 ? m.Original : 0;
    return 0;
}

// Blocks of ours that a peer holds a copy of: only these may come back as references, so a
// peer cannot name (and so have us free) any other block of this process.
struct Lent {
    std::uint64_t Peer = 0;
    HGLOBAL Block = 0;
};

std::deque<Lent>& SentBlocks()
{
    static auto* sent = new std::deque<Lent>;  // never destroyed
    return *sent;
}

void RememberSent(std::uint64_t peer, HGLOBAL block)
{
    SentBlocks().push_back(Lent{peer, block});
    if (SentBlocks().size() > kMaxMirrors)
        SentBlocks().pop_front();
}

// Our own block, when the peer was given a copy of it; 0 otherwise.
HGLOBAL TakeSentBlock(std::uint64_t peer, HGLOBAL block)
{
    auto& sent = SentBlocks();
    for (auto it = sent.begin(); it != sent.end(); ++it)
        if (it->Peer == peer && it->Block == block) {
            sent.erase(it);
            return GlobalSize(block) != 0 ? block : 0;
        }
    return 0;
}

void ForgetSent(HGLOBAL block)
{
    std::erase_if(SentBlocks(), [block](const Lent& l) { return l.Block == block; });
}

constexpr std::array<Slot, 3> kSlots = {Slot::WParam, Slot::LParamLow, Slot::LParamHigh};
constexpr WORD kDdeRelease = 0x2000;
constexpr std::size_t kDdeHeaderBytes = 4;  // flags and clipboard format

WORD WordOf(const WireFrame& f, Slot slot)
{
    switch (slot) {
    case Slot::WParam:
        return f.WParam;
    case Slot::LParamLow:
        return LOWORD(f.LParam);
    case Slot::LParamHigh:
        return HIWORD(f.LParam);
    case Slot::None:
        break;
    }
    return 0;
}

void SetWord(WireFrame& f, Slot slot, WORD value)
{
    if (slot == Slot::WParam)
        f.WParam = value;
    else if (slot == Slot::LParamLow)
        f.LParam = (f.LParam & 0xFFFF0000u) | value;
    else if (slot == Slot::LParamHigh)
        f.LParam = (f.LParam & 0x0000FFFFu) | (static_cast<std::uint32_t>(value) << 16);
}

RemoteParam ParamOf(const RemoteMessageRule& rule, Slot slot)
{
    return slot == Slot::WParam ? rule.WParam : slot == Slot::LParamLow ? rule.LParamLow : rule.LParamHigh;
}

struct Marshaller {
    OutgoingMessage& Out;
    const RemoteMessageRule& Rule;
    bool Sent;
    bool Broadcast;
    std::uint64_t Target;

    void Window(Slot slot, HWND hwnd)
    {
        if (hwnd == 0 || hwnd == HWND_BROADCAST)
            return;
        std::optional<WindowToken> token = IsRemoteWindow(hwnd) ? RemoteTokenOf(hwnd) : SelfToken(hwnd);
        if (!IsRemoteWindow(hwnd))
            NoteWindowShared(hwnd);  // the peer hears when it goes
        if (token)
            Out.Frame.Attachments.push_back(WindowAttachment(slot, *token));
        else
            SetWord(Out.Frame, slot, 0);
    }

    void Atom(Slot slot, ATOM atom)
    {
        std::string text = GlobalAtomName(atom);
        if (text.empty()) {
            SetWord(Out.Frame, slot, 0);  // no atom, or one this process does not know
            return;
        }
        bool lent = Sent && Rule.Atoms == AtomTransfer::Lend;
        Out.Frame.Attachments.push_back(AtomAttachment(slot, text, lent ? kAttachmentLent : 0));
        if (!lent && !Broadcast)
            Out.PassedAtoms.push_back(atom);
    }

    void Block(Slot slot, HGLOBAL block)
    {
        if (!Sent) {
            if (HGLOBAL original = MirrorOriginal(block, Target)) {
                Out.Frame.Attachments.push_back(BlockRefAttachment(slot, original));
                if (!Broadcast)
                    Out.ReturnedCopies.push_back(block);
                return;
            }
        }
        DWORD size = GlobalSize(block);
        const char* data = size ? static_cast<const char*>(GlobalLock(block)) : nullptr;
        if (!data) {
            SetWord(Out.Frame, slot, 0);
            return;
        }
        std::string bytes(data, size);
        GlobalUnlock(block);
        bool lent = Sent && Rule.Blocks == BlockTransfer::Lend;
        Out.Frame.Attachments.push_back(
            BlockAttachment(slot, block, GlobalFlags(block), bytes, lent ? kAttachmentLent : 0));
        WORD header = size >= 2 ? static_cast<WORD>(static_cast<unsigned char>(bytes[0]) |
                                                    (static_cast<unsigned char>(bytes[1]) << 8))
                                : 0;
        if (!Sent && !Broadcast && Rule.Blocks == BlockTransfer::PassWhenReleased && (header & kDdeRelease))
            Out.PassedBlocks.push_back(block);
        else if (!lent && !Broadcast)
            RememberSent(Target, block);
    }

    void Carry(Slot slot, WORD value)
    {
        switch (ParamOf(Rule, slot)) {
        case RemoteParam::Value:
            return;
        case RemoteParam::Window:
            return Window(slot, value);
        case RemoteParam::Atom:
            return value ? Atom(slot, value) : void();
        case RemoteParam::Block:
            return value ? Block(slot, value) : void();
        case RemoteParam::AtomOrBlock:
            if (value >= 0xC000)
                return Atom(slot, value);
            return value ? Block(slot, value) : void();
        }
    }
};

void ReleaseAtoms(const std::vector<ATOM>& atoms)
{
    for (ATOM a : atoms)
        GlobalDeleteAtom(a);
}

void FreeBlocks(const std::vector<HGLOBAL>& blocks)
{
    for (HGLOBAL b : blocks) {
        ForgetMirror(b);
        ForgetSent(b);
        GlobalFree(b);
    }
}

// Whether an attachment of this kind may stand for a word the rule gives that meaning.
bool Fits(AttachmentKind kind, RemoteParam param)
{
    switch (kind) {
    case AttachmentKind::Atom:
        return param == RemoteParam::Atom || param == RemoteParam::AtomOrBlock;
    case AttachmentKind::Block:
    case AttachmentKind::BlockRef:
        return param == RemoteParam::Block || param == RemoteParam::AtomOrBlock;
    case AttachmentKind::Window:
        return param == RemoteParam::Window;
    case AttachmentKind::Text:
        break;
    }
    return false;
}

// Blocks are rounded up in size: what lies past the peer's bytes is zeroed, so that a reader
// that stops at GlobalSize or a NUL never sees stale memory of this process as the peer's.
HGLOBAL CopyBlock(const BlockContents& contents)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, static_cast<DWORD>(contents.Bytes.size()));
    if (!block)
        return 0;
    if (void* p = GlobalLock(block)) {
        std::memcpy(p, contents.Bytes.data(), contents.Bytes.size());
        GlobalUnlock(block);
        return block;
    }
    GlobalFree(block);
    return 0;
}
}

std::optional<OutgoingMessage> MarshalMessage(UINT message, WPARAM wParam, LPARAM lParam, bool sent,
                                              std::uint64_t targetProcess, bool broadcast)
{
    std::optional<RemoteMessageRule> rule = RemoteRuleFor(message, sent);
    if (!rule)
        return std::nullopt;
    OutgoingMessage out;
    out.Frame.Message = message;
    out.Frame.WParam = wParam;
    out.Frame.LParam = static_cast<std::uint32_t>(static_cast<std::uintptr_t>(lParam) & 0xFFFFFFFFu);
    HWND senderWindow =
        rule->WParam == RemoteParam::Window && !IsRemoteWindow(wParam) && wParam != HWND_BROADCAST ? wParam : 0;
    out.Frame.Sender = SelfToken(senderWindow);
    Marshaller m{out, *rule, sent, broadcast, targetProcess};
    for (Slot slot : kSlots)
        m.Carry(slot, WordOf(out.Frame, slot));
    return out;
}

void CompleteOutgoing(const OutgoingMessage& out, bool delivered)
{
    if (!delivered)
        return;
    ReleaseAtoms(out.PassedAtoms);
    FreeBlocks(out.PassedBlocks);
    FreeBlocks(out.ReturnedCopies);
}

bool AcceptsIncoming(const WireFrame& frame, bool sent)
{
    if (frame.Message > 0xFFFF)
        return false;
    std::optional<RemoteMessageRule> rule = RemoteRuleFor(frame.Message, sent);
    if (!rule)
        return false;
    for (const Attachment& a : frame.Attachments)
        if (a.Where == Slot::None || !Fits(a.Kind, ParamOf(*rule, a.Where)))
            return false;
    return true;
}

std::optional<IncomingMessage> MaterializeMessage(const WireFrame& frame, std::uint64_t peer, bool sent)
{
    std::optional<RemoteMessageRule> rule = RemoteRuleFor(frame.Message, sent);
    if (!rule)
        return std::nullopt;
    IncomingMessage m;
    // A word the rule gives a meaning holds only what an attachment made for it: a bare
    // number there would name an atom, a block or a window of this process.
    std::array<WORD, 4> words = {0, frame.WParam, LOWORD(frame.LParam), HIWORD(frame.LParam)};  // by slot
    for (Slot slot : kSlots) {
        RemoteParam param = ParamOf(*rule, slot);
        WORD& word = words[static_cast<std::size_t>(slot)];
        if (param != RemoteParam::Value && !(param == RemoteParam::Window && word == HWND_BROADCAST))
            word = 0;
    }
    // Whether what arrives lives for the call only is this side's rule, not the peer's word.
    bool atomsLent = sent && rule->Atoms == AtomTransfer::Lend;
    bool blocksLent = sent && rule->Blocks == BlockTransfer::Lend;
    for (const Attachment& a : frame.Attachments) {
        WORD value = 0;
        switch (a.Kind) {
        case AttachmentKind::Atom:
            value = GlobalAddAtom(a.Bytes.c_str());
            if (!value) {
                ReleaseAll(m);
                return std::nullopt;
            }
            (atomsLent ? m.LentAtoms : m.Atoms).push_back(value);
            break;
        case AttachmentKind::Block:
            // A DDE data block begins with its 4-byte header; one shorter than that is not made,
            // so that the receiver sees no block at all rather than a header padded with zeros.
            if (rule->Blocks == BlockTransfer::PassWhenReleased && ReadBlock(a).Bytes.size() < kDdeHeaderBytes)
                continue;
            value = CopyBlock(ReadBlock(a));
            if (!value) {
                ReleaseAll(m);
                return std::nullopt;
            }
            (blocksLent ? m.LentBlocks : m.Blocks).push_back(value);
            if (!blocksLent)
                RememberMirror(value, peer, ReadBlock(a).Original);
            break;
        case AttachmentKind::BlockRef:
            value = TakeSentBlock(peer, ReadBlockRef(a));
            break;
        case AttachmentKind::Window: {
            WindowToken token = ReadWindow(a);
            value = token.Process == SelfProcess() ? token.Window : RemoteHandleFor(token);
            break;
        }
        case AttachmentKind::Text:
            continue;
        }
        words[static_cast<std::size_t>(a.Where)] = value;
    }
    m.WParam = words[1];
    m.LParam = MAKELPARAM(words[2], words[3]);
    return m;
}

void ReleaseLent(const IncomingMessage& m)
{
    ReleaseAtoms(m.LentAtoms);
    FreeBlocks(m.LentBlocks);
}

void ReleaseAll(const IncomingMessage& m)
{
    ReleaseLent(m);
    ReleaseAtoms(m.Atoms);
    FreeBlocks(m.Blocks);
}

void ForgetPeerMirrors(std::uint64_t peer)
{
    std::erase_if(Mirrors(), [peer](const Mirror& m) { return m.Peer == peer; });
    std::erase_if(SentBlocks(), [peer](const Lent& l) { return l.Peer == peer; });
}

void ClearMirrors()
{
    Mirrors().clear();
    SentBlocks().clear();
}
