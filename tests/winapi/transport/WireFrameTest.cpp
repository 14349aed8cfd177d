/*
 * Checks that a frame survives encoding and decoding unchanged, and that damaged or oversized
 * frames are refused. Sample builds a well-formed frame that serves both as the round trip's input
 * and as the base for damage. The malformed cases encode a frame and then overwrite single bytes
 * or lengths at fixed offsets, so they depend on the wire layout and must change with it. A
 * refusal shows as an empty optional from the decoder and as an empty string from the encoder.
 */
#include "winapi/transport/WireFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The fields hold different values, several with high bits set, so a swapped, shortened or
// sign-extended field shows up in the comparison.
WireFrame Sample()
{
    WireFrame f;
    f.Kind = FrameKind::Send;
    f.Sequence = 0xA1B2C3D4;
    f.Target = {0x1122334455667788ull, 4242, 0x0102};
    f.Sender = {0x99AABBCCDDEEFF00ull, 77, 0xBFFF};
    f.Message = 0x3E4;
    f.WParam = 0xFEDC;
    f.LParam = 0x80000001u;
    f.Result = -7;
    f.Attachments.push_back(AtomAttachment(Slot::LParamLow, "System", kAttachmentLent));
    // The length is given because the contents start with a NUL. Built from the bare literal, the
    // string would be empty.
    f.Attachments.push_back(BlockAttachment(Slot::LParamHigh, 0x0123, 0x2002, std::string("\0ab\xFF", 4), 0));
    f.Attachments.push_back(WindowAttachment(Slot::WParam, {0xDEADBEEFull, 9, 0x55}));
    f.Attachments.push_back(TextAttachment("Tarnel"));
    return f;
}

TEST(WireFrame, RoundTripKeepsEveryField)
{
    std::string bytes = EncodeFrame(Sample());
    // FrameLength must give the whole size, since a reader of a byte stream needs it to know where
    // a frame ends.
    ASSERT_EQ(FrameLength(bytes), bytes.size());
    std::optional<WireFrame> f = DecodeFrame(bytes);
    ASSERT_TRUE(f);
    WireFrame s = Sample();
    EXPECT_EQ(f->Kind, s.Kind);
    EXPECT_EQ(f->Sequence, s.Sequence);
    EXPECT_EQ(f->Target, s.Target);
    EXPECT_EQ(f->Sender, s.Sender);
    EXPECT_EQ(f->Message, s.Message);
    EXPECT_EQ(f->WParam, s.WParam);
    EXPECT_EQ(f->LParam, s.LParam);
    EXPECT_EQ(f->Result, -7);
    // Stops the test on a wrong count, before the indexing below could go out of range.
    ASSERT_EQ(f->Attachments.size(), 4u);
    EXPECT_EQ(f->Attachments[0].Bytes, "System");
    EXPECT_EQ(f->Attachments[0].Flags, kAttachmentLent);
    BlockContents block = ReadBlock(f->Attachments[1]);
    EXPECT_EQ(block.Original, 0x0123);
    EXPECT_EQ(block.MemoryFlags, 0x2002u);
    EXPECT_EQ(block.Bytes, std::string_view("\0ab\xFF", 4));
    // The extra parentheses are needed: braces do not shield commas from the preprocessor, which
    // would split the token into several macro arguments.
    EXPECT_EQ(ReadWindow(f->Attachments[2]), (WindowToken{0xDEADBEEFull, 9, 0x55}));
    EXPECT_EQ(f->Attachments[3].Bytes, "Tarnel");
}

// Overwrites four bytes in place, lowest byte first: 0x01020304 at 8 puts 04 in b[8] and 01 in
// b[11]. The string does not grow, so at + 4 must not exceed its size.
void PutU32(std::string& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The first attachment's header starts right after the frame's.
constexpr std::size_t kFirst = kFrameHeaderBytes;

TEST(WireFrame, MalformedFramesAreRefused)
{
    // Puts a single attachment into an otherwise default frame, so its header lies at kFirst: the
    // kind at +0, the slot at +1 and the length at +4.
    auto one = [](Attachment a) {
        WireFrame f;
        f.Attachments.push_back(std::move(a));
        return EncodeFrame(f);
    };
    // Each row should break one rule and keep the rest intact, or the refusal proves nothing about
    // the rule named. That is why rows that add or drop a byte also correct the frame length at
    // offset 8. The row with the leftover byte does so, and the short block also sets its own
    // length to 3. For "abc" a claimed length of 4 is just one too many, while 0xFFFFFFFF would
    // wrap a 32-bit sum of offset and length.
    struct Row {
        const char* Name;
        std::function<std::string()> Make;
    } rows[] = {
        {"wrong magic", [] { std::string b = EncodeFrame(Sample()); b[0] ^= 1; return b; }},
        {"other version", [] { std::string b = EncodeFrame(Sample()); b[4] = 2; return b; }},
        {"unknown kind", [] { std::string b = EncodeFrame(Sample()); b[6] = 9; return b; }},
        {"length beyond the bytes", [] { std::string b = EncodeFrame(Sample()); PutU32(b, 8, static_cast<std::uint32_t>(b.size() + 1)); return b; }},
        {"length short of the bytes", [] { std::string b = EncodeFrame(Sample()); PutU32(b, 8, static_cast<std::uint32_t>(b.size() - 1)); return b; }},
        {"truncated header", [] { return EncodeFrame(Sample()).substr(0, kFrameHeaderBytes - 1); }},
        {"more attachments than allowed", [] { std::string b = EncodeFrame(WireFrame{}); b[50] = static_cast<char>(kMaxAttachments + 1); return b; }},
        {"counted attachment missing", [] { std::string b = EncodeFrame(WireFrame{}); b[50] = 1; return b; }},
        {"attachment length wraps around", [=] { std::string b = one(TextAttachment("abc")); PutU32(b, kFirst + 4, 0xFFFFFFFFu); return b; }},
        {"attachment longer than the frame", [=] { std::string b = one(TextAttachment("abc")); PutU32(b, kFirst + 4, 4); return b; }},
        {"bytes after the last attachment", [=] { std::string b = one(TextAttachment("abc")); b += 'x'; PutU32(b, 8, static_cast<std::uint32_t>(b.size())); return b; }},
        {"atom with a NUL", [=] { return one(AtomAttachment(Slot::WParam, std::string("a\0b", 3), 0)); }},
        {"empty atom", [=] { return one(AtomAttachment(Slot::WParam, "", 0)); }},
        {"atom of 256 characters", [=] { return one(AtomAttachment(Slot::WParam, std::string(256, 'x'), 0)); }},
        {"atom without a slot", [=] { return one(AtomAttachment(Slot::None, "a", 0)); }},
        {"slot out of range", [=] { std::string b = one(AtomAttachment(Slot::WParam, "a", 0)); b[kFirst + 1] = 4; return b; }},
        {"unknown attachment kind", [=] { std::string b = one(AtomAttachment(Slot::WParam, "a", 0)); b[kFirst] = 9; return b; }},
        {"unknown flag", [=] { return one(AtomAttachment(Slot::WParam, "a", 0x8000)); }},
        {"block shorter than its prefix", [=] { std::string b = one(BlockAttachment(Slot::WParam, 1, 0, "", 0)); b.resize(b.size() - 1); b[kFirst + 4] = 3; PutU32(b, 8, static_cast<std::uint32_t>(b.size())); return b; }},
        {"block reference to an atom value", [=] { return one(BlockRefAttachment(Slot::WParam, 0xC001)); }},
        {"block reference to 0", [=] { return one(BlockRefAttachment(Slot::WParam, 0)); }},
        {"window token of window 0", [=] { return one(WindowAttachment(Slot::WParam, {1, 1, 0})); }},
        {"text with a slot", [=] { std::string b = one(TextAttachment("a")); b[kFirst + 1] = 1; return b; }},
        {"text too long", [=] { return one(TextAttachment(std::string(kMaxTextAttachment + 1, 't'))); }},
        {"slot used twice", [] {
             // Both atoms are valid by themselves, so only the shared slot can cause the refusal.
             WireFrame f;
             f.Attachments.push_back(AtomAttachment(Slot::WParam, "a", 0));
             f.Attachments.push_back(AtomAttachment(Slot::WParam, "b", 0));
             return EncodeFrame(f);
         }},
    };
    for (const Row& row : rows)
        EXPECT_FALSE(DecodeFrame(row.Make())) << row.Name;
}

TEST(WireFrame, SizeLimitsHoldOnBothSides)
{
    // An empty frame supplies a valid header, of which only the length field is then changed:
    // first one above the upper limit, then one below the size of the header itself.
    std::string header = EncodeFrame(WireFrame{});
    PutU32(header, 8, static_cast<std::uint32_t>(kMaxFrameBytes + 1));
    EXPECT_FALSE(FrameLength(header)) << "a length over the limit is not our protocol";
    PutU32(header, 8, static_cast<std::uint32_t>(kFrameHeaderBytes - 1));
    EXPECT_FALSE(FrameLength(header));

    WireFrame big;
    // The contents alone already use up the limit, so the headers push the frame over it.
    big.Attachments.push_back(BlockAttachment(Slot::WParam, 1, 0, std::string(kMaxFrameBytes, 'x'), 0));
    EXPECT_TRUE(EncodeFrame(big).empty()) << "a frame over the limit is not sent";
    WireFrame many;
    // The <= makes this one attachment more than allowed.
    for (std::size_t i = 0; i <= kMaxAttachments; ++i)
        many.Attachments.push_back(TextAttachment("t"));
    EXPECT_TRUE(EncodeFrame(many).empty());
}

}
