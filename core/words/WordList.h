// The one container for large sorted sets of strings: every dictionary, the ignored words,
// the substitution lists and the lines being sorted. The list owns a heap copy of each
// entry's text. Entries live in a three-level table of 256-entry blocks allocated on first
// use, so a big list never needs one contiguous block; a per-length and per-first-character
// index lets a lookup touch only the words of one length and first character.
#pragma once

#include "winapi/base/Types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

class WordList {
public:
    enum SortMode : BYTE { DictionaryOrder = 0, Ascending = 1, Descending = 2 };
    static constexpr LONG Capacity = 16000000;
    static constexpr std::size_t MaxWordLength = 254;  // longer texts are never words

    // Dictionary order: comment entries (text beginning with "%") first in their order, then
    // words by length and words of one length by byte value. Ascending: by byte value, empty
    // entries first; descending the reverse, empty entries last.
    SortMode Mode = DictionaryOrder;
    // With ColumnSort, ascending and descending compare only the LastColumn - FirstColumn
    // characters from FirstColumn on; an entry that does not reach FirstColumn sorts before
    // all others ascending and after all others descending.
    bool ColumnSort = false;
    LONG FirstColumn = 0;
    LONG LastColumn = 0;
    // The comment entries at the front of a dictionary-ordered list.
    LONG CommentCount = 0;

    // An empty list; null when memory runs out.
    static std::unique_ptr<WordList> Init();
    WordList() = default;
    ~WordList();
    WordList(const WordList&) = delete;
    WordList& operator=(const WordList&) = delete;

    // Frees every string, block and index table; the list is empty afterwards.
    void Done();

    LONG Count() const { return count_; }
    // Entry i; null for an empty entry or one whose blocks do not exist.
    LPCSTR Get(LONG i) const
    {
        if (i < 0 || i >= TableSlots)
            return nullptr;
        char* const* slot = PeekSlot(i);
        return slot ? *slot : nullptr;
    }
    // The place of entry i's pointer, its blocks allocated on demand; null when i is outside
    // the table or a block cannot be allocated.
    char** GetSlot(LONG i);

    // Opens n empty entries at i (at most the count), moving the entries from i on up by n;
    // false, with nothing changed, when count + n would reach the capacity or memory runs out.
    bool InsertGap(LONG i, LONG n);
    // Frees entries i..i + n - 1 (n cut to the count) and moves the later ones down; false
    // when i is not below the count or n is not positive.
    bool RemoveRange(LONG i, LONG n);
    // Replaces entry i's text. With nonEmpty the copy loses its leading and trailing
    // characters at or below the blank; an empty text leaves the entry empty. False when the
    // slot cannot be reached or the copy cannot be allocated.
    bool SetString(LONG i, std::string_view text, bool nonEmpty);
    // Stores the text, trimmed, as a new last entry; a text beginning with "%" also counts
    // as a comment. False when the list is full or memory runs out.
    bool Append(std::string_view text);

    // In a dictionary-ordered list with current indexes: the index of the word (exact, by
    // byte value), or -(insert position) - 1 when it is absent.
    LONG Find(LPCSTR word) const;
    LONG Find(std::string_view word) const;
    // Inserts the word, trimmed, at its sorted place and updates the index; the index used,
    // or -1 for a null, empty or comment word, one of more than MaxWordLength characters,
    // one already present, a full list or exhausted memory.
    LONG AddSorted(LPCSTR word);
    // Deletes entry i and updates the index; i, or -1 when i is out of range.
    LONG Delete(LONG i);
    // Recomputes the per-length index from a dictionary-ordered list.
    void RebuildIndexes();

    // Sorts entries from..to in the list's mode, keeping equal entries in their order; then,
    // unless keepDuplicates, removes within the range every entry equal to the one before it
    // (an entry after a comment is never a duplicate). False, with nothing changed, when the
    // working buffer cannot be allocated.
    bool Sort(LONG from, LONG to, bool keepDuplicates);
    // Removes the duplicates of from..to as Sort does; the number removed.
    LONG RemoveDuplicates(LONG from, LONG to);
    // Whether entry i sorts after entry j in the list's mode.
    bool Greater(LONG i, LONG j) const;

    // The index entries of one length: its first word and the words of each first character.
    LONG LengthStart(std::size_t length) const;
    LONG LengthCount(std::size_t length) const;
    // Where the words of a length and first character begin, and how many there are.
    LONG FirstCharStart(std::size_t length, unsigned char c) const;
    LONG FirstCharCount(std::size_t length, unsigned char c) const;

    static constexpr std::size_t IndexLengths = 256;

private:
    static constexpr int BlockBits = 8;
    static constexpr LONG BlockSize = 1 << BlockBits;
    static constexpr LONG Mask = BlockSize - 1;
    static constexpr LONG TableSlots = 1 << (3 * BlockBits);

    struct Leaf {
        char* Entries[BlockSize];
    };
    struct Mid {
        Leaf* Leaves[BlockSize];
    };
    // The first-character tables of one length, present exactly while it has words.
    struct FirstCharTables {
        std::array<LONG, 256> Offset;
        std::array<LONG, 256> Number;
    };
    struct LengthIndex {
        LONG Start = 0;
        LONG Count = 0;
        std::unique_ptr<FirstCharTables> Tables;
    };

    char* const* PeekSlot(LONG i) const
    {
        const Mid* mid = mids_[static_cast<std::size_t>(i >> (2 * BlockBits))];
        if (!mid)
            return nullptr;
        const Leaf* leaf = mid->Leaves[(i >> BlockBits) & Mask];
        return leaf ? &leaf->Entries[i & Mask] : nullptr;
    }
    // The slot of an entry whose blocks are known to exist (every entry below the count).
    char** SlotOf(LONG i) { return const_cast<char**>(PeekSlot(i)); }
    bool EnsureSlots(LONG from, LONG to);
    FirstCharTables* TablesOf(std::size_t length);
    template <class Before>
    void MergeSort(LONG from, LONG to, char** buffer, const Before& greater, int depth, int& progress);
    template <class Before>
    bool SortWith(LONG from, LONG to, const Before& greater);
    bool SortByteValues(LONG from, LONG to);

    LONG count_ = 0;
    std::array<Mid*, BlockSize> mids_{};
    std::array<LengthIndex, IndexLengths> index_{};
};

// The index of the word or of a case variant of it: a Capitalised or all-capitals word is
// also looked up in lower case, and an all-capitals one then Capitalised. Otherwise the
// (negative) result of the first lookup.
LONG LookupWordCaseVariants(LPCSTR word, const WordList& list);
LONG LookupWordCaseVariants(std::string_view word, const WordList& list);
