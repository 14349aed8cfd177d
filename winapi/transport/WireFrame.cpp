/*
 * Turns a WireFrame into one flat string of bytes and back. EncodeFrame writes a fixed header and
 * then the attachments; DecodeFrame reads the same offsets and refuses the whole frame when a
 * check fails. The builder functions pack values into an attachment's bytes and the Read functions
 * unpack them. Those readers check no lengths, so they rely on ValidAttachment, which each
 * attachment of a decoded frame has passed. Field order and widths must stay equal on both sides.
 */
#include "winapi/transport/WireFrame.h"

#include "winapi/kernel/Atoms.h"

#include <array>
#include <cstring>

namespace {
// Header layout (offsets in bytes; all little-endian):
//   0 magic u32, 4 version u16, 6 kind u16, 8 length u32, 12 sequence u32,
//  16 target process u64, 24 target pid u32, 28 target window u16, 30 sender window u16,
//  32 sender process u64, 40 sender pid u32, 44 message u32, 48 wParam u16,
//  50 attachment count u16, 52 lParam u32, 56 result i32, 60 reserved u32.
// Each attachment: kind u8, slot u8, flags u16, length u32, then its bytes.

void Put(std::string& out, std::uint64_t value, int bytes)
{
    // Writes the lowest byte first whatever the machine's own order: 0x1234 in 2 bytes becomes 34
    // 12. Bits above the given width are dropped.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The caller must make sure that at + bytes lies within the input, as the indexing is unchecked.
// The step through unsigned char keeps bytes from 0x80 on from being sign-extended.
std::uint64_t Get(std::string_view in, std::size_t at, int bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return value;
}

void PutToken(std::string& out, const WindowToken& t)
{
    Put(out, t.Process, 8);
    Put(out, t.Pid, 4);
    Put(out, t.Window, 2);
}

WindowToken GetToken(std::string_view in, std::size_t at)
{
    WindowToken t;
    t.Process = Get(in, at, 8);
    t.Pid = static_cast<std::uint32_t>(Get(in, at + 8, 4));
    t.Window = static_cast<HWND>(Get(in, at + 12, 2));
    return t;
}

constexpr std::size_t kTokenBytes = 14;
constexpr std::size_t kBlockPrefixBytes = 4;

bool ValidKind(std::uint64_t kind) { return kind >= 1 && kind <= 6; }

// Size is tested before content: the order of the && terms keeps ReadBlockRef and ReadWindow from
// reading past bytes that are too short.
bool ValidAttachment(const Attachment& a)
{
    if (a.Flags & ~kAttachmentLent)
        return false;
    std::size_t n = a.Bytes.size();
    bool slotted = a.Where != Slot::None;
    switch (a.Kind) {
    case AttachmentKind::Atom:
        return slotted && n >= 1 && n <= static_cast<std::size_t>(kMaxAtomLength) &&
               a.Bytes.find('\0') == std::string::npos;
    case AttachmentKind::Block:
        return slotted && n >= kBlockPrefixBytes;
    case AttachmentKind::BlockRef:
        // A block reference lies in 1..0xBFFF; from 0xC000 on, an AtomOrBlock word means an atom.
        return slotted && n == 2 && ReadBlockRef(a) != 0 && ReadBlockRef(a) < 0xC000;
    case AttachmentKind::Window:
        return slotted && n == kTokenBytes && ReadWindow(a).Window != 0;
    case AttachmentKind::Text:
        return !slotted && n <= kMaxTextAttachment;
    }
    return false;
}
}

Attachment AtomAttachment(Slot where, std::string_view text, std::uint16_t flags)
{
    return Attachment{AttachmentKind::Atom, where, flags, std::string(text)};
}

// Puts the sender's handle and the low 16 bits of the memory flags before the contents, so a
// 10-byte block makes a 14-byte payload. An empty block is just the prefix.
Attachment BlockAttachment(Slot where, HGLOBAL original, UINT memoryFlags, std::string_view bytes,
                           std::uint16_t flags)
{
    std::string payload;
    payload.reserve(kBlockPrefixBytes + bytes.size());
    Put(payload, original, 2);
    Put(payload, memoryFlags & 0xFFFF, 2);
    payload.append(bytes);
    return Attachment{AttachmentKind::Block, where, flags, std::move(payload)};
}

Attachment BlockRefAttachment(Slot where, HGLOBAL handle)
{
    std::string payload;
    Put(payload, handle, 2);
    return Attachment{AttachmentKind::BlockRef, where, 0, std::move(payload)};
}

Attachment WindowAttachment(Slot where, const WindowToken& token)
{
    std::string payload;
    PutToken(payload, token);
    return Attachment{AttachmentKind::Window, where, 0, std::move(payload)};
}

Attachment TextAttachment(std::string_view text)
{
    return Attachment{AttachmentKind::Text, Slot::None, 0, std::string(text)};
}

BlockContents ReadBlock(const Attachment& a)
{
    std::string_view bytes(a.Bytes);
    return BlockContents{static_cast<HGLOBAL>(Get(bytes, 0, 2)), static_cast<UINT>(Get(bytes, 2, 2)),
                         bytes.substr(kBlockPrefixBytes)};
}

HGLOBAL ReadBlockRef(const Attachment& a) { return static_cast<HGLOBAL>(Get(a.Bytes, 0, 2)); }

WindowToken ReadWindow(const Attachment& a) { return GetToken(a.Bytes, 0); }

std::string EncodeFrame(const WireFrame& f)
{
    if (f.Attachments.size() > kMaxAttachments)
        return {};
    std::size_t total = kFrameHeaderBytes;
    for (const Attachment& a : f.Attachments) {
        total += kAttachmentHeaderBytes + a.Bytes.size();
        // Checked before any output is built; the empty string tells the caller that the frame
        // cannot be encoded.
        if (total > kMaxFrameBytes)
            return {};
    }
    std::string out;
    out.reserve(total);
    Put(out, kFrameMagic, 4);
    Put(out, kFrameVersion, 2);
    Put(out, static_cast<std::uint16_t>(f.Kind), 2);
    // The length covers header and attachments: 64 header bytes, 8 bytes of attachment header and
    // a 5-byte atom text give 77.
    Put(out, total, 4);
    Put(out, f.Sequence, 4);
    Put(out, f.Target.Process, 8);
    Put(out, f.Target.Pid, 4);
    Put(out, f.Target.Window, 2);
    // The sender's window stands before its process, unlike in a token, so PutToken does not fit
    // here. This order puts the 8-byte process at offset 32.
    Put(out, f.Sender.Window, 2);
    Put(out, f.Sender.Process, 8);
    Put(out, f.Sender.Pid, 4);
    Put(out, f.Message, 4);
    Put(out, f.WParam, 2);
    Put(out, f.Attachments.size(), 2);
    Put(out, f.LParam, 4);
    Put(out, static_cast<std::uint32_t>(f.Result), 4);
    Put(out, 0, 4);
    for (const Attachment& a : f.Attachments) {
        Put(out, static_cast<std::uint8_t>(a.Kind), 1);
        Put(out, static_cast<std::uint8_t>(a.Where), 1);
        Put(out, a.Flags, 2);
        Put(out, a.Bytes.size(), 4);
        out.append(a.Bytes);
    }
    return out;
}

// Needs only the header, so the full length can be known before the attachments are there. Too few
// bytes, another magic or version, or a length out of bounds give nullopt.
std::optional<std::size_t> FrameLength(std::string_view header)
{
    if (header.size() < kFrameHeaderBytes || Get(header, 0, 4) != kFrameMagic || Get(header, 4, 2) != kFrameVersion)
        return std::nullopt;
    std::uint64_t length = Get(header, 8, 4);
    if (length < kFrameHeaderBytes || length > kMaxFrameBytes)
        return std::nullopt;
    return static_cast<std::size_t>(length);
}

std::optional<WireFrame> DecodeFrame(std::string_view bytes)
{
    std::optional<std::size_t> length = FrameLength(bytes);
    if (!length || *length != bytes.size() || !ValidKind(Get(bytes, 6, 2)))
        return std::nullopt;
    WireFrame f;
    f.Kind = static_cast<FrameKind>(Get(bytes, 6, 2));
    f.Sequence = static_cast<std::uint32_t>(Get(bytes, 12, 4));
    f.Target = GetToken(bytes, 16);
    f.Sender.Window = static_cast<HWND>(Get(bytes, 30, 2));
    f.Sender.Process = Get(bytes, 32, 8);
    f.Sender.Pid = static_cast<std::uint32_t>(Get(bytes, 40, 4));
    f.Message = static_cast<std::uint32_t>(Get(bytes, 44, 4));
    f.WParam = static_cast<WPARAM>(Get(bytes, 48, 2));
    std::size_t count = static_cast<std::size_t>(Get(bytes, 50, 2));
    f.LParam = static_cast<std::uint32_t>(Get(bytes, 52, 4));
    f.Result = static_cast<std::int32_t>(static_cast<std::uint32_t>(Get(bytes, 56, 4)));
    if (count > kMaxAttachments)
        return std::nullopt;

    // At most one attachment may stand for each slot; those with Slot::None are not counted.
    std::array<bool, 4> slotUsed{};
    std::size_t at = kFrameHeaderBytes;
    for (std::size_t i = 0; i < count; ++i) {
        // Earlier checks keep at within bytes.size(), so the subtraction cannot wrap.
        if (bytes.size() - at < kAttachmentHeaderBytes)
            return std::nullopt;
        Attachment a;
        std::uint64_t kind = Get(bytes, at, 1);
        std::uint64_t slot = Get(bytes, at + 1, 1);
        a.Flags = static_cast<std::uint16_t>(Get(bytes, at + 2, 2));
        std::uint64_t n = Get(bytes, at + 4, 4);
        at += kAttachmentHeaderBytes;
        // Comparing n with the bytes left avoids a sum that could overflow. The slot is bounded
        // here because it indexes slotUsed further down.
        if (kind < 1 || kind > 5 || slot > 3 || n > bytes.size() - at)
            return std::nullopt;
        a.Kind = static_cast<AttachmentKind>(kind);
        a.Where = static_cast<Slot>(slot);
        a.Bytes.assign(bytes.substr(at, static_cast<std::size_t>(n)));
        at += static_cast<std::size_t>(n);
        if (!ValidAttachment(a) || (a.Where != Slot::None && slotUsed[slot]))
            return std::nullopt;
        slotUsed[slot] = a.Where != Slot::None;
        f.Attachments.push_back(std::move(a));
    }
    // Bytes after the last counted attachment mean that length and count disagree, so the frame is
    // refused.
    if (at != bytes.size())
        return std::nullopt;
    return f;
}
