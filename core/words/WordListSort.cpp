// The merge sort of word lists and the removal of duplicates after it.
#include "core/words/WordList.h"

#include "core/services/ProgressCount.h"
#include "winapi/kernel/Heap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {
constexpr LPCSTR ProgressText = "% ";

LPCSTR OrEmpty(LPCSTR text) { return text ? text : ""; }
bool IsComment(LPCSTR text) { return text && text[0] == '%'; }

// Each "after" tells whether a sorts after b; equal texts never do, so the merge keeps them
// in their order.
struct DictionaryAfter {
    bool operator()(LPCSTR a, LPCSTR b) const
    {
        if (IsComment(a))
            return false;
        if (IsComment(b))
            return true;
        std::size_t la = a ? std::strlen(a) : 0, lb = b ? std::strlen(b) : 0;
        if (la != lb)
            return la > lb;
        return la && std::memcmp(a, b, la) > 0;
    }
};

struct ByteAfter {
    bool Descending;
    bool operator()(LPCSTR a, LPCSTR b) const
    {
        int r = std::strcmp(OrEmpty(a), OrEmpty(b));
        return Descending ? r < 0 : r > 0;
    }
};

struct ColumnAfter {
    bool Descending;
    std::size_t First;
    std::size_t Width;
    bool Reaches(LPCSTR text) const { return text && ::strnlen(text, First + 1) > First; }
    bool operator()(LPCSTR a, LPCSTR b) const
    {
        bool ra = Reaches(a), rb = Reaches(b);
        if (!ra || !rb)
            return Descending ? (!ra && rb) : (ra && !rb);
        int r = std::strncmp(a + First, b + First, Width);
        return Descending ? r < 0 : r > 0;
    }
};

void ShowProgress(LONG percent)
{
    if (ProgressLabel)
        ShowProgressCount(percent, ProgressText);
}

// An entry with its first 32 bytes as four big-endian numbers, zero-padded: comparing the
// numbers compares those bytes as strcmp does, so most comparisons never read the text, whose
// scattered blocks would cost a cache miss each. Lines of one document often share a long
// start (indents, \item, a command), hence 32 bytes and not fewer.
constexpr std::size_t KeyBytes = 32;
struct KeyedEntry {
    std::uint64_t Key[KeyBytes / 8];
    char* Text;
};

KeyedEntry Keyed(char* text)
{
    unsigned char bytes[KeyBytes] = {};
    if (text)
        std::memcpy(bytes, text, ::strnlen(text, KeyBytes));
    KeyedEntry e{{}, text};
    for (std::size_t w = 0; w < KeyBytes / 8; ++w)
        for (std::size_t i = 0; i < 8; ++i)
            e.Key[w] = e.Key[w] << 8 | bytes[w * 8 + i];
    return e;
}

// Whether a sorts after b by byte value; equal entries never do.
struct KeyedAfter {
    bool Descending;
    bool operator()(const KeyedEntry& a, const KeyedEntry& b) const
    {
        int r = 0;
        std::size_t w = 0;
        while (w < KeyBytes / 8 && a.Key[w] == b.Key[w])
            ++w;
        if (w < KeyBytes / 8)
            r = a.Key[w] < b.Key[w] ? -1 : 1;
        else if ((a.Key[KeyBytes / 8 - 1] & 0xFF) != 0)  // both go on past the key, alike so far
            r = std::strcmp(a.Text + KeyBytes, b.Text + KeyBytes);
        return Descending ? r < 0 : r > 0;
    }
};

// The list's merge sort over a contiguous array, with the same progress steps.
void KeyedMergeSort(KeyedEntry* e, std::size_t from, std::size_t to, KeyedEntry* buffer, const KeyedAfter& after,
                    int depth, int& progress)
{
    if (depth == 3) {
        progress += 10;
        ShowProgress(progress);
    }
    if (to - from < 2) {
        if (to > from && after(e[from], e[to]))
            std::swap(e[from], e[to]);
        return;
    }
    std::size_t mid = from + (to - from) / 2;
    KeyedMergeSort(e, from, mid, buffer, after, depth + 1, progress);
    KeyedMergeSort(e, mid + 1, to, buffer, after, depth + 1, progress);
    if (depth == 0)
        ShowProgress(90);
    if (!after(e[mid], e[mid + 1]))
        return;
    std::size_t leftCount = mid - from + 1;
    std::copy(e + from, e + mid + 1, buffer);
    std::size_t i = 0, j = mid + 1, k = from;
    while (i < leftCount && j <= to)
        e[k++] = after(buffer[i], e[j]) ? e[j++] : buffer[i++];
    while (i < leftCount)
        e[k++] = buffer[i++];
}
}

// Sorting by byte value over keyed copies of the entries; false when their arrays cannot be
// had, and the plain merge sort does the work.
bool WordList::SortByteValues(LONG from, LONG to)
{
    std::vector<KeyedEntry> entries, buffer;
    try {
        entries.reserve(static_cast<std::size_t>(to - from) + 1);
        buffer.resize(static_cast<std::size_t>(to - from) / 2 + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (LONG i = from; i <= to; ++i)
        entries.push_back(Keyed(*SlotOf(i)));
    int progress = 0;
    KeyedMergeSort(entries.data(), 0, entries.size() - 1, buffer.data(), KeyedAfter{Mode == Descending}, 0, progress);
    for (LONG i = from; i <= to; ++i)
        *SlotOf(i) = entries[static_cast<std::size_t>(i - from)].Text;
    return true;
}

bool WordList::Greater(LONG i, LONG j) const
{
    LPCSTR a = Get(i), b = Get(j);
    if (Mode == DictionaryOrder)
        return DictionaryAfter{}(a, b);
    if (!ColumnSort)
        return ByteAfter{Mode == Descending}(a, b);
    LONG first = std::max<LONG>(FirstColumn, 0);
    LONG width = std::max<LONG>(LastColumn - first, 0);
    return ColumnAfter{Mode == Descending, static_cast<std::size_t>(first), static_cast<std::size_t>(width)}(a, b);
}

// The left run goes to a buffer of its own, allocated before sorting begins: borrowing the
// entries after the last one would wrap onto live entries in a list near the table's size.
template <class After>
void WordList::MergeSort(LONG from, LONG to, char** buffer, const After& after, int depth, int& progress)
{
    if (depth == 3) {
        progress += 10;
        ShowProgress(progress);
    }
    if (to - from < 2) {
        if (to > from) {
            char** a = SlotOf(from);
            char** b = SlotOf(to);
            if (after(*a, *b))
                std::swap(*a, *b);
        }
        return;
    }
    LONG mid = from + (to - from) / 2;
    MergeSort(from, mid, buffer, after, depth + 1, progress);
    MergeSort(mid + 1, to, buffer, after, depth + 1, progress);
    if (depth == 0)
        ShowProgress(90);
    if (!after(*SlotOf(mid), *SlotOf(mid + 1)))
        return;
    LONG leftCount = mid - from + 1;
    for (LONG k = 0; k < leftCount; ++k)
        buffer[k] = *SlotOf(from + k);
    LONG i = 0, j = mid + 1, k = from;
    while (i < leftCount && j <= to) {
        char* right = *SlotOf(j);
        if (after(buffer[i], right)) {
            *SlotOf(k++) = right;
            ++j;
        } else {
            *SlotOf(k++) = buffer[i++];
        }
    }
    while (i < leftCount)
        *SlotOf(k++) = buffer[i++];
}

template <class After>
bool WordList::SortWith(LONG from, LONG to, const After& after)
{
    LONG leftMost = (to - from) / 2 + 1;
    char** buffer = static_cast<char**>(AllocateBlock(static_cast<std::size_t>(leftMost) * sizeof(char*)));
    if (!buffer)
        return false;
    int progress = 0;
    MergeSort(from, to, buffer, after, 0, progress);
    FreeBlock(buffer);
    return true;
}

bool WordList::Sort(LONG from, LONG to, bool keepDuplicates)
{
    from = std::max<LONG>(from, 0);
    to = std::min<LONG>(to, count_ - 1);
    ShowProgress(0);
    if (from < to) {
        if (!EnsureSlots(from, to))
            return false;
        bool sorted = false;
        if (Mode == DictionaryOrder) {
            sorted = SortWith(from, to, DictionaryAfter{});
        } else if (!ColumnSort) {
            sorted = SortByteValues(from, to) || SortWith(from, to, ByteAfter{Mode == Descending});
        } else {
            LONG first = std::max<LONG>(FirstColumn, 0);
            LONG width = std::max<LONG>(LastColumn - first, 0);
            sorted = SortWith(from, to, ColumnAfter{Mode == Descending, static_cast<std::size_t>(first),
                                                    static_cast<std::size_t>(width)});
        }
        if (!sorted)
            return false;
        if (!keepDuplicates)
            RemoveDuplicates(from, to);
    }
    ShowProgress(100);
    return true;
}

LONG WordList::RemoveDuplicates(LONG from, LONG to)
{
    from = std::max<LONG>(from, 0);
    to = std::min<LONG>(to, count_ - 1);
    if (from >= to)
        return 0;
    LONG removed = 0;
    LONG write = from + 1;
    LPCSTR previous = Get(from);
    for (LONG read = from + 1; read <= to; ++read) {
        char** slot = SlotOf(read);
        char* text = *slot;
        if (!IsComment(previous) && std::strcmp(OrEmpty(text), OrEmpty(previous)) == 0) {
            FreeBlock(text);
            *slot = nullptr;
            ++removed;
            continue;
        }
        if (write != read) {
            *SlotOf(write) = text;
            *slot = nullptr;
        }
        previous = text;
        ++write;
    }
    if (removed == 0)
        return 0;
    for (LONG read = to + 1; read < count_; ++read) {
        char** slot = SlotOf(read);
        *SlotOf(read - removed) = *slot;
        *slot = nullptr;
    }
    count_ -= removed;
    return removed;
}
