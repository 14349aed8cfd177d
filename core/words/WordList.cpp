/*
 * Stores strings in a sparse table of blocks and finds words through an index by length and first
 * character. Find turns the index into a narrow range and searches it by halves; AddSorted and
 * Delete use the same positions and adjust the index in place. InsertGap, RemoveRange, SetString
 * and Append change entries without touching the index, so after using them directly
 * RebuildIndexes must run before the next lookup. Slots at and above the count stay null, which
 * lets entries be added there and the whole table be freed without releasing a text twice.
 */
#include "core/words/WordList.h"

#include "core/text/CharacterClasses.h"
#include "winapi/kernel/Heap.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

namespace {
// Without the cast, characters from 0x80 up would be negative where char is signed, and accented
// letters would be trimmed as blanks.
bool AtOrBelowBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && AtOrBelowBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && AtOrBelowBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsComment(LPCSTR text) { return text && text[0] == '%'; }

// Compares the stored entry with a word of `length` characters by byte value. An entry of
// another length compares by its characters and then its length, and a NUL in the word
// ends the comparison, so a stale index can miss a word but never reads beyond an entry.
inline int CompareEntry(LPCSTR entry, const char* word, std::size_t length)
{
    if (!entry)
        return length ? -1 : 0;
    for (std::size_t k = 0; k < length; ++k) {
        unsigned char a = static_cast<unsigned char>(entry[k]), b = static_cast<unsigned char>(word[k]);
        if (a != b)
            return a < b ? -1 : 1;
        if (a == 0)
            return -1;
    }
    return entry[length] == '\0' ? 0 : 1;
}
}

std::unique_ptr<WordList> WordList::Init() { return std::unique_ptr<WordList>(new (std::nothrow) WordList); }

WordList::~WordList() { Done(); }

void WordList::Done()
{
    // The texts go in the order of their addresses: after a sort the entries' order is a
    // random walk over memory, and freeing in it costs a cache miss for every text.
    std::vector<char*> texts;
    bool gathered = true;
    try {
        // Reserving for every entry up front means push_back never has to grow the vector, so it
        // cannot throw while the list is being destroyed. If the reservation fails, the texts are
        // freed in table order instead.
        texts.reserve(static_cast<std::size_t>(count_));
    } catch (const std::bad_alloc&) {
        gathered = false;
    }
    for (Mid*& mid : mids_) {
        if (!mid)
            continue;
        for (Leaf* leaf : mid->Leaves) {
            if (!leaf)
                continue;
            for (char* text : leaf->Entries) {
                if (text && gathered && texts.size() < texts.capacity())
                    texts.push_back(text);
                else
                    FreeBlock(text);
            }
            FreeBlock(leaf);
        }
        FreeBlock(mid);
        mid = nullptr;
    }
    // std::less gives a total order even for pointers into unrelated blocks, which the plain <
    // operator does not promise.
    if (!std::is_sorted(texts.begin(), texts.end(), std::less<char*>()))
        std::sort(texts.begin(), texts.end(), std::less<char*>());
    for (char* text : texts)
        FreeBlock(text);
    for (LengthIndex& length : index_)
        length = LengthIndex{};
    count_ = 0;
    CommentCount = 0;
}

char** WordList::GetSlot(LONG i)
{
    if (i < 0 || i >= TableSlots)
        return nullptr;
    // The index splits into three groups of 8 bits: 66000 is 1 * 65536 + 1 * 256 + 208, so it is
    // entry 208 of leaf 1 in mid 1. New blocks are zeroed because a null pointer is what marks an
    // absent block or an empty entry.
    Mid*& mid = mids_[static_cast<std::size_t>(i >> (2 * BlockBits))];
    if (!mid) {
        mid = static_cast<Mid*>(AllocateBlock(sizeof(Mid)));
        if (!mid)
            return nullptr;
        std::memset(mid, 0, sizeof(Mid));
    }
    Leaf*& leaf = mid->Leaves[(i >> BlockBits) & Mask];
    if (!leaf) {
        leaf = static_cast<Leaf*>(AllocateBlock(sizeof(Leaf)));
        if (!leaf)
            return nullptr;
        std::memset(leaf, 0, sizeof(Leaf));
    }
    return &leaf->Entries[i & Mask];
}

// Setting the low bits and adding 1 jumps to the start of the next block: from 250 to 520 the loop
// touches 250, 256 and 512.
bool WordList::EnsureSlots(LONG from, LONG to)
{
    // One slot per block is enough to allocate it.
    for (LONG i = from; i <= to; i = (i | Mask) + 1)
        if (!GetSlot(i))
            return false;
    return to < from || GetSlot(to);
}

bool WordList::InsertGap(LONG i, LONG n)
{
    if (n <= 0)
        return n == 0;
    if (i < 0 || i > count_ || static_cast<long long>(count_) + n >= Capacity)
        return false;
    // All blocks are allocated before any entry moves, so a failure leaves the entries and the
    // count as they were.
    if (!EnsureSlots(count_, count_ + n - 1))
        return false;
    // Runs from the top down, so that no pointer is overwritten before it has been moved.
    for (LONG j = count_ - 1; j >= i; --j)
        *SlotOf(j + n) = *SlotOf(j);
    // The gap still holds pointers whose texts now belong to the moved entries; left there,
    // SetString would free those texts.
    for (LONG j = i; j < i + n; ++j)
        *SlotOf(j) = nullptr;
    count_ += n;
    return true;
}

bool WordList::RemoveRange(LONG i, LONG n)
{
    if (i < 0 || i >= count_ || n <= 0)
        return false;
    // Comparing with count_ - i rather than adding i + n avoids overflow for a huge n.
    n = std::min(n, count_ - i);
    for (LONG j = i; j < i + n; ++j) {
        char** slot = SlotOf(j);
        FreeBlock(*slot);
        *slot = nullptr;
    }
    // Each source slot is cleared after its move, so the slots above the new count hold no second
    // pointer to a text.
    for (LONG j = i + n; j < count_; ++j) {
        char** from = SlotOf(j);
        *SlotOf(j - n) = *from;
        *from = nullptr;
    }
    count_ -= n;
    return true;
}

bool WordList::SetString(LONG i, std::string_view text, bool nonEmpty)
{
    char** slot = GetSlot(i);
    if (!slot)
        return false;
    if (nonEmpty)
        text = Trimmed(text);
    // The copy is complete before the old text is freed, so a failed allocation keeps the old
    // entry, and text may even be a view into it.
    char* copy = nullptr;
    if (!text.empty()) {
        copy = static_cast<char*>(AllocateBlock(text.size() + 1));
        if (!copy)
            return false;
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
    }
    FreeBlock(*slot);
    *slot = copy;
    return true;
}

bool WordList::Append(std::string_view text)
{
    text = Trimmed(text);
    if (text.empty())
        return true;
    // SetString writes one slot past the end; the count rises only once that has succeeded.
    if (count_ + 1 >= Capacity || !SetString(count_, text, false))
        return false;
    ++count_;
    if (text.front() == '%')
        ++CommentCount;
    return true;
}

LONG WordList::Find(LPCSTR word) const
{
    if (!word)
        return -Capacity;
    return Find(std::string_view(word));
}

LONG WordList::Find(std::string_view word) const
{
    std::size_t length = word.size();
    // Longer texts sort behind every indexed length, so the insert position reported is the end of
    // the list.
    if (length >= IndexLengths)
        return -count_ - 1;
    const LengthIndex& li = index_[length];
    if (li.Count == 0 || !li.Tables)
        return -li.Start - 1;
    unsigned char c = static_cast<unsigned char>(word[0]);
    // The tables hold offsets within the length: if its words start at 10 and four of them sort
    // before those with "d", the "d" words begin at 14. A character without words still has an
    // offset, which is then the insert position.
    LONG first = li.Start + li.Tables->Offset[c];
    LONG number = li.Tables->Number[c];
    if (number == 0)
        return -first - 1;
    LONG last = first + number - 1;
    int r = CompareEntry(Get(first), word.data(), length);
    if (r >= 0)
        return r == 0 ? first : -first - 1;
    r = CompareEntry(Get(last), word.data(), length);
    if (r < 0)
        return -(last + 1) - 1;
    if (r == 0)
        return last;
    // Here entry first is below the word and entry last is above it. Halving keeps that true until
    // the two are neighbours, so last is the insert position; position 5 is returned as -6, and
    // position 0 as -1.
    while (last - first > 1) {
        LONG mid = first + (last - first) / 2;
        r = CompareEntry(Get(mid), word.data(), length);
        if (r == 0)
            return mid;
        if (r < 0)
            first = mid;
        else
            last = mid;
    }
    return -last - 1;
}

WordList::FirstCharTables* WordList::TablesOf(std::size_t length)
{
    LengthIndex& li = index_[length];
    if (!li.Tables) {
        li.Tables.reset(new (std::nothrow) FirstCharTables);
        if (li.Tables) {
            // The arrays have no initial values of their own, and the counters are incremented
            // from here.
            li.Tables->Offset.fill(0);
            li.Tables->Number.fill(0);
        }
    }
    return li.Tables.get();
}

LONG WordList::AddSorted(LPCSTR word)
{
    if (!word)
        return -1;
    std::string_view text = Trimmed(word);
    // Comments and texts the index cannot hold are not words: adding them would corrupt it.
    if (text.empty() || text.front() == '%' || text.size() > MaxWordLength)
        return -1;
    LONG found = Find(text);
    if (found >= 0)
        return -1;
    LONG p = -found - 1;
    if (p + 1 >= Capacity)
        return -1;
    std::size_t length = text.size();
    // The tables are fetched before the gap opens, so running out of memory here leaves the
    // entries alone. Tables left without words do no harm, because Find tests Count first.
    FirstCharTables* tables = TablesOf(length);
    if (!tables || !InsertGap(p, 1))
        return -1;
    if (!SetString(p, text, true)) {
        RemoveRange(p, 1);
        return -1;
    }
    // Adding "cat" moves the start of lengths 4 and up by one, and within length 3 the offsets of
    // the characters after "c".
    for (std::size_t l = length + 1; l < IndexLengths; ++l)
        ++index_[l].Start;
    ++index_[length].Count;
    unsigned char c = static_cast<unsigned char>(text.front());
    ++tables->Number[c];
    for (unsigned k = c + 1u; k < 256; ++k)
        ++tables->Offset[k];
    return p;
}

LONG WordList::Delete(LONG i)
{
    if (i < 0 || i >= count_)
        return -1;
    // Length and first character must be read now, since RemoveRange frees the text.
    LPCSTR text = Get(i);
    std::size_t length = text ? std::strlen(text) : 0;
    unsigned char c = text ? static_cast<unsigned char>(text[0]) : 0;
    bool comment = IsComment(text) && i < CommentCount;
    if (!RemoveRange(i, 1))
        return -1;
    if (comment) {
        --CommentCount;
        // Comments stand before all words, so the words of every length move down by one.
        for (LengthIndex& li : index_)
            --li.Start;
        return i;
    }
    for (std::size_t l = length + 1; l < IndexLengths; ++l)
        --index_[l].Start;
    if (length >= IndexLengths)
        return i;
    LengthIndex& li = index_[length];
    if (li.Count > 0 && li.Tables) {
        if (--li.Count > 0) {
            --li.Tables->Number[c];
            for (unsigned k = c + 1u; k < 256; ++k)
                --li.Tables->Offset[k];
        } else {
            // The tables go with the last word of their length, and AddSorted creates them again
            // when needed.
            li.Tables.reset();
        }
    }
    return i;
}

void WordList::RebuildIndexes()
{
    for (LengthIndex& li : index_)
        li = LengthIndex{};
    // This pass only counts and does not check the order; the positions derived below hold only if
    // the list is already in dictionary order.
    for (LONG i = 0; i < count_; ++i) {
        LPCSTR text = Get(i);
        if (!text || text[0] == '%')
            continue;
        std::size_t length = std::strlen(text);
        if (length >= IndexLengths)
            continue;
        FirstCharTables* tables = TablesOf(length);
        if (!tables)
            continue;
        ++index_[length].Count;
        ++tables->Number[static_cast<unsigned char>(text[0])];
    }
    // Running totals turn counts into positions: with 2 comments, 3 words of one letter and 5 of
    // two letters, lengths 1, 2 and 3 start at 2, 5 and 10.
    LONG start = CommentCount;
    for (LengthIndex& li : index_) {
        li.Start = start;
        start += li.Count;
        if (!li.Tables)
            continue;
        LONG offset = 0;
        for (unsigned c = 0; c < 256; ++c) {
            li.Tables->Offset[c] = offset;
            offset += li.Tables->Number[c];
        }
    }
}

LONG WordList::LengthStart(std::size_t length) const
{
    return length < IndexLengths ? index_[length].Start : count_;
}

LONG WordList::LengthCount(std::size_t length) const
{
    return length < IndexLengths ? index_[length].Count : 0;
}

LONG WordList::FirstCharStart(std::size_t length, unsigned char c) const
{
    if (length >= IndexLengths)
        return count_;
    const LengthIndex& li = index_[length];
    return li.Start + (li.Tables ? li.Tables->Offset[c] : 0);
}

LONG WordList::FirstCharCount(std::size_t length, unsigned char c) const
{
    if (length >= IndexLengths || !index_[length].Tables)
        return 0;
    return index_[length].Tables->Number[c];
}

LONG LookupWordCaseVariants(LPCSTR word, const WordList& list)
{
    // A string_view must not be built from a null pointer, so null goes to the overload that tests
    // for it.
    if (!word)
        return list.Find(word);
    return LookupWordCaseVariants(std::string_view(word), list);
}

LONG LookupWordCaseVariants(std::string_view word, const WordList& list)
{
    LONG r = list.Find(word);
    // Only a word with a capital first letter has variants; the size test also guarantees that the
    // word and its NUL fit the buffer below.
    if (r >= 0 || word.empty() || word.size() >= WordList::IndexLengths || !IsUpper(word[0]))
        return r;
    bool allLower = true, allUpper = true;
    for (std::size_t k = 1; k < word.size() && (allLower || allUpper); ++k) {
        allLower = allLower && IsLower(word[k]);
        allUpper = allUpper && IsUpper(word[k]);
    }
    if (word.size() == 1)
        allLower = false;  // a single capital counts as all capitals
    if (!allLower && !allUpper)
        return r;  // a mix, or no letters: "Don't" and "Jean-Luc" have no variant
    char variant[WordList::IndexLengths];
    std::memcpy(variant, word.data(), word.size());
    variant[word.size()] = '\0';
    AnsiLowerUser(variant);
    // "Paris" is tried as "paris" and the search ends there; "NASA" is tried as "nasa" and then as
    // "Nasa". If all fail, r still gives the insert position of the word as it was written.
    LONG k = list.Find(std::string_view(variant, word.size()));
    if (k >= 0 || !allUpper)
        return k >= 0 ? k : r;
    AnsiUpperBuffUser(variant, 1);
    k = list.Find(std::string_view(variant, word.size()));
    return k >= 0 ? k : r;
}
