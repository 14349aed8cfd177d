// One message between two processes of the same user on the local socket: a fixed header
// (magic, version, kind, length, sequence, target and sender, message, parameters, result)
// and up to kMaxAttachments attachments that carry atoms, memory blocks and window tokens by
// value. Encoding is little-endian and explicit; decoding trusts nothing it reads and
// refuses any frame whose lengths, counts or contents are out of bounds.
#pragma once

#include "winapi/base/Types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A window as another process names it: the process (a random identity and its pid, from
// which its socket name follows) and the window's handle there.
struct WindowToken {
    std::uint64_t Process = 0;
    std::uint32_t Pid = 0;
    HWND Window = 0;

    bool operator==(const WindowToken&) const = default;
};

enum class FrameKind : std::uint16_t {
    Hello = 1,       // first frame on a connection, both ways: who we are, what we publish
    Post = 2,        // a posted message; no answer
    Send = 3,        // a sent message; answered by a Reply with the same sequence
    Reply = 4,       // the 32-bit result of a Send or a Query
    Query = 5,       // a question about a window, answered without running its procedure
    Gone = 6,        // the sender's window (Sender) is destroyed; no answer
};

// Questions of a Query frame (in its message field).
enum class QueryCode : std::uint32_t {
    IsWindow = 1,
    Activate = 2,
};

enum class AttachmentKind : std::uint8_t {
    Atom = 1,      // an atom's text, 1..255 characters without NUL
    Block = 2,     // a memory block: the sender's handle, its flags, its bytes
    BlockRef = 3,  // a handle of the receiver's own, which it sent as a Block before
    Window = 4,    // a window token
    Text = 5,      // free text without a slot (the published title of a Hello, the text of a Reply)
};

// Which 16-bit word of the message an attachment stands for.
enum class Slot : std::uint8_t {
    None = 0,
    WParam = 1,
    LParamLow = 2,
    LParamHigh = 3,
};

// The receiver keeps a lent atom or block only for the call and releases it afterwards.
constexpr std::uint16_t kAttachmentLent = 0x0001;

struct Attachment {
    AttachmentKind Kind = AttachmentKind::Text;
    Slot Where = Slot::None;
    std::uint16_t Flags = 0;
    std::string Bytes;  // as carried; see the accessors below for the typed forms
};

struct WireFrame {
    FrameKind Kind = FrameKind::Post;
    std::uint32_t Sequence = 0;
    WindowToken Target;
    WindowToken Sender;
    std::uint32_t Message = 0;
    WPARAM WParam = 0;
    std::uint32_t LParam = 0;  // the Win16 32 bits; the receiver zero-extends them
    std::int32_t Result = 0;
    std::vector<Attachment> Attachments;
};

constexpr std::uint32_t kFrameMagic = 0x4C4E5254;  // "TRNL"
constexpr std::uint16_t kFrameVersion = 1;
constexpr std::size_t kFrameHeaderBytes = 64;
constexpr std::size_t kAttachmentHeaderBytes = 8;
constexpr std::size_t kMaxAttachments = 8;
constexpr std::size_t kMaxTextAttachment = 1024;
// A DDE answer may carry a whole document; larger blocks do not travel.
constexpr std::size_t kMaxFrameBytes = 64u << 20;

// Typed attachments.
Attachment AtomAttachment(Slot where, std::string_view text, std::uint16_t flags);
Attachment BlockAttachment(Slot where, HGLOBAL original, UINT memoryFlags, std::string_view bytes,
                           std::uint16_t flags);
Attachment BlockRefAttachment(Slot where, HGLOBAL handle);
Attachment WindowAttachment(Slot where, const WindowToken& token);
Attachment TextAttachment(std::string_view text);

struct BlockContents {
    HGLOBAL Original = 0;
    UINT MemoryFlags = 0;
    std::string_view Bytes;
};
// These read attachments that DecodeFrameBody has accepted.
BlockContents ReadBlock(const Attachment& a);
HGLOBAL ReadBlockRef(const Attachment& a);
WindowToken ReadWindow(const Attachment& a);

// The frame's bytes; empty when it would exceed kMaxFrameBytes or kMaxAttachments.
std::string EncodeFrame(const WireFrame& frame);

// The total length a header announces, once kFrameHeaderBytes have arrived: nullopt when the
// header is not ours (magic, version, a length outside kFrameHeaderBytes..kMaxFrameBytes); the
// stream cannot be trusted after that.
std::optional<std::size_t> FrameLength(std::string_view header);

// Decodes one whole frame (exactly its announced length). Nullopt for anything malformed:
// unknown kind, attachment counts or lengths that do not add up, bad atom texts, slots used
// twice or with the wrong kind.
std::optional<WireFrame> DecodeFrame(std::string_view bytes);
