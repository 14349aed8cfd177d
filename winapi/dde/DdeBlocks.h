// The memory blocks of dynamic data exchange: the command block of an execute (a text and its
// NUL) and the data block of DATA and POKE (a 4-byte header of flags and clipboard format,
// then the bytes and a NUL). Blocks are GMEM_DDESHARE | GMEM_MOVEABLE and belong to whoever
// made them until they are posted; readers never look past GlobalSize.
#pragma once

#include "winapi/base/Types.h"

#include <optional>
#include <string>
#include <string_view>

// The flags word of a data block.
constexpr WORD DdeAckRequested = 0x8000;  // the receiver acknowledges
constexpr WORD DdeRelease = 0x2000;       // the receiver frees the block
constexpr WORD DdeResponse = 0x1000;      // the data answers a request
constexpr WORD DdeDataFlags = DdeAckRequested | DdeRelease | DdeResponse;
constexpr DWORD DdeDataHeaderSize = 4;

// The status word of an acknowledgement.
constexpr WORD DdeAckPositive = 0x8000;

// The two 16-bit words of a DDE lParam.
constexpr LPARAM DdeLParam(WORD low, WORD high) { return MAKELPARAM(low, high); }

// A command block of the text's size + 1 holding the text and a NUL; 0 when it cannot be had.
HGLOBAL NewDdeCommandBlock(std::string_view text);
// The text of a command block: up to its first NUL, never past its size; empty for 0 or a
// block that cannot be locked.
std::string DdeCommandText(HGLOBAL block);

// A data block of the text's size + 5: flags, format, the text and a NUL; 0 when it cannot be
// had.
HGLOBAL NewDdeDataBlock(std::string_view text, WORD flags, WORD format);

struct DdeData {
    WORD Flags = 0;
    WORD Format = 0;
    std::string Text;  // the bytes behind the header, up to the first NUL
};
// The contents of a data block; nullopt for a block shorter than its header or one that
// cannot be locked.
std::optional<DdeData> ReadDdeData(HGLOBAL block);
