// The merge sort of word lists and the removal of duplicates after it.
#include "core/words/WordList.h"

#include "core/services/ProgressCount.h"
#include "winapi/kernel/Heap.h"

#include <algorithm>
#include <cstring>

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
            sorted = SortWith(from, to, ByteAfter{Mode == Descending});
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
