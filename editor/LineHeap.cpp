/*
 * Hands out and takes back text blocks. Sizes up to 1024 bytes, terminator included, are cut from
 * chunks and reused through one free list per 8-byte class; a longer text gets a system block of
 * its own in a doubly linked list. No size is stored, so Copy and Free must derive the same class
 * from the same text length. Chunks return to the system only in the destructor.
 */
#include "editor/LineHeap.h"

#include "winapi/kernel/Heap.h"

#include <cstring>

// The links lie directly before the text, so Of steps back one header. It is valid only for a
// pointer that Text gave, not for a pooled block.
struct LineHeap::LongBlock {
    LongBlock* Prev;
    LongBlock* Next;
    char* Text() { return reinterpret_cast<char*>(this + 1); }
    static LongBlock* Of(char* text) { return reinterpret_cast<LongBlock*>(text) - 1; }
};

namespace {
constexpr std::size_t ChunkHeader = 16;  // the link to the older chunk, keeping 8-byte alignment
constexpr std::size_t LargestChunk = std::size_t(1) << 20;

void* NextChunk(void* chunk)
{
    void* next;
    std::memcpy(&next, chunk, sizeof next);
    return next;
}

// A free block holds the link to the next one in its own first bytes, so no class may be smaller
// than a pointer. The head must not be null.
char* PopFree(char*& head)
{
    char* block = head;
    std::memcpy(&head, block, sizeof head);
    return block;
}

void PushFree(char*& head, char* block)
{
    std::memcpy(block, &head, sizeof head);
    head = block;
}
}

LineHeap::~LineHeap()
{
    while (longBlocks_) {
        LongBlock* next = longBlocks_->Next;
        FreeBlock(longBlocks_);
        longBlocks_ = next;
    }
    while (chunks_) {
        void* next = NextChunk(chunks_);
        FreeBlock(chunks_);
        chunks_ = next;
    }
}

char* LineHeap::Copy(const char* text, std::size_t length)
{
    std::size_t size = length + 1;
    char* block = nullptr;
    if (size <= MaxPooledSize) {
        // Rounds up to whole granules: 8 characters need 9 bytes, and (9 + 7) / 8 = 2 gives a
        // 16-byte block.
        std::size_t cls = (size + Granule - 1) / Granule;
        block = freeLists_[cls] ? PopFree(freeLists_[cls]) : TakeFromChunk(cls * Granule);
    } else {
        auto* big = static_cast<LongBlock*>(AllocateBlock(sizeof(LongBlock) + size));
        if (big) {
            reserved_ += sizeof(LongBlock) + size;
            big->Prev = nullptr;
            big->Next = longBlocks_;
            if (longBlocks_)
                longBlocks_->Prev = big;
            longBlocks_ = big;
            block = big->Text();
        }
    }
    if (!block)
        return nullptr;
    std::memcpy(block, text, length);
    block[length] = '\0';
    return block;
}

void LineHeap::Free(char* text)
{
    if (!text)
        return;
    std::size_t size = std::strlen(text) + 1;
    if (size <= MaxPooledSize) {
        // The size had to be read before this call, which writes the link over the start of the
        // text.
        PushFree(freeLists_[(size + Granule - 1) / Granule], text);
        return;
    }
    LongBlock* big = LongBlock::Of(text);
    if (big->Prev)
        big->Prev->Next = big->Next;
    else
        longBlocks_ = big->Next;
    if (big->Next)
        big->Next->Prev = big->Prev;
    reserved_ -= sizeof(LongBlock) + size;
    FreeBlock(big);
}

char* LineHeap::TakeFromChunk(std::size_t size)
{
    if (static_cast<std::size_t>(chunkEnd_ - chunkNext_) < size) {
        // The rest of the old chunk is a whole number of granules: keep it as a free block.
        std::size_t rest = static_cast<std::size_t>(chunkEnd_ - chunkNext_);
        // The rest is smaller than the requested size, so the index stays inside freeLists_.
        if (rest >= Granule)
            PushFree(freeLists_[rest / Granule], chunkNext_);
        chunkNext_ = chunkEnd_ = nullptr;
        if (!AddChunk(size))
            return nullptr;
    }
    char* block = chunkNext_;
    chunkNext_ += size;
    return block;
}

bool LineHeap::AddChunk(std::size_t size)
{
    std::size_t chunkSize = nextChunkSize_;
    while (chunkSize < ChunkHeader + size)
        chunkSize *= 2;
    auto* chunk = static_cast<char*>(AllocateBlock(chunkSize));
    if (!chunk)
        return false;
    reserved_ += chunkSize;
    std::memcpy(chunk, &chunks_, sizeof chunks_);
    chunks_ = chunk;
    chunkNext_ = chunk + ChunkHeader;
    chunkEnd_ = chunk + chunkSize;
    if (nextChunkSize_ < LargestChunk)
        nextChunkSize_ *= 2;
    return true;
}
