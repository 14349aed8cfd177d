// DDE blocks from a peer: a command or data block of any bytes is read without looking past
// its size; what is read holds no NUL, and a data block made of it reads back the same.
#include "tests/fuzz/FuzzSupport.h"

#include "winapi/dde/DdeBlocks.h"
#include "winapi/kernel/GlobalMemory.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Prepare();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, static_cast<DWORD>(size));
    if (!block)
        return 0;
    if (size > 0) {
        std::memcpy(GlobalLock(block), data, size);
        GlobalUnlock(block);
    }
    std::string command = DdeCommandText(block);
    if (command.size() > GlobalSize(block) || command.find('\0') != std::string::npos)
        fuzz::Fail("a command stops at its NUL and its block's end");
    std::optional<DdeData> read = ReadDdeData(block);
    if (size < DdeDataHeaderSize && read && GlobalSize(block) < DdeDataHeaderSize)
        fuzz::Fail("a block shorter than its header is refused");
    if (read) {
        if (read->Text.find('\0') != std::string::npos || read->Text.size() + DdeDataHeaderSize > GlobalSize(block))
            fuzz::Fail("data stops at its NUL and its block's end");
        HGLOBAL again = NewDdeDataBlock(read->Text, read->Flags, read->Format);
        std::optional<DdeData> back = ReadDdeData(again);
        if (!back || back->Text != read->Text || back->Flags != read->Flags || back->Format != read->Format)
            fuzz::Fail("a data block reads back what it was made of");
        GlobalFree(again);
    }
    GlobalFree(block);
    return 0;
}
