// Frames from another process: decoding trusts nothing; a frame it accepts encodes back to
// the same bytes (but the reserved word), and its message is either refused or made into local atoms and blocks that
// are all given back.
#include "tests/fuzz/FuzzSupport.h"

#include "winapi/transport/TransportInternal.h"
#include "winapi/transport/WireFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Prepare();
    std::string_view bytes = fuzz::Bytes(data, size);
    if (bytes.size() >= kFrameHeaderBytes) {
        std::optional<std::size_t> length = FrameLength(bytes.substr(0, kFrameHeaderBytes));
        if (length && *length < kFrameHeaderBytes)
            fuzz::Fail("an announced length covers the header");
    }
    std::optional<WireFrame> frame = DecodeFrame(bytes);
    if (!frame)
        return 0;
    // The last word of the header is reserved: written as 0, not read.
    constexpr std::size_t reserved = kFrameHeaderBytes - 4;
    std::string again = EncodeFrame(*frame);
    if (again.size() != bytes.size() || again.compare(0, reserved, bytes.substr(0, reserved)) != 0
        || again.compare(kFrameHeaderBytes, std::string::npos, bytes.substr(kFrameHeaderBytes)) != 0)
        fuzz::Fail("an accepted frame encodes back to its bytes");
    for (bool sent : {false, true}) {
        if (!AcceptsIncoming(*frame, sent))
            continue;
        if (std::optional<IncomingMessage> message = MaterializeMessage(*frame, 7, sent))
            ReleaseAll(*message);
    }
    return 0;
}
