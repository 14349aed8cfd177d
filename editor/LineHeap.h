// Storage for the line texts of one text buffer and its undo log. Every line is its own
// zero-terminated block, allocated whole and freed whole; the heap owns all of them and
// releases what is left in one sweep when it is destroyed.
#pragma once

#include <cstddef>

class LineHeap {
public:
    LineHeap() = default;
    ~LineHeap();
    LineHeap(const LineHeap&) = delete;
    LineHeap& operator=(const LineHeap&) = delete;

    // A new block holding text[0..length) and a terminator; null when memory is exhausted.
    char* Copy(const char* text, std::size_t length);
    // Returns a block from Copy. Its length is read from the text itself, so a stored text
    // must never be changed in place.
    void Free(char* text);

    // Bytes taken from the system heap, chunks and long texts included (for measurements).
    std::size_t ReservedBytes() const { return reserved_; }

private:
    // Short texts come from chunks in 8-byte size classes: a general-purpose heap block would
    // cost 16 to 24 bytes more per line, which on 16 million lines is hundreds of megabytes.
    static constexpr std::size_t Granule = 8;
    static constexpr std::size_t MaxPooledSize = 1024;
    static constexpr std::size_t ClassCount = MaxPooledSize / Granule + 1;

    struct LongBlock;  // a long text with the links that let the heap free it at the end

    char* TakeFromChunk(std::size_t size);
    bool AddChunk(std::size_t size);

    char* freeLists_[ClassCount] = {};
    char* chunkNext_ = nullptr;
    char* chunkEnd_ = nullptr;
    void* chunks_ = nullptr;  // singly linked through each chunk's first word
    std::size_t nextChunkSize_ = 4096;
    LongBlock* longBlocks_ = nullptr;
    std::size_t reserved_ = 0;
};
