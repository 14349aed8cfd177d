/*
 * Builds one sorted, flattened list per table, so that Find is a single binary search however many
 * layers there are. The base's merged list is copied at construction, while base_ keeps only a
 * pointer, so the base must outlive the table.
 */
#include "framework/HandlerTable.h"

#include <algorithm>

namespace {
bool KeyLess(const HandlerEntry& a, const HandlerEntry& b) { return a.Key < b.Key; }

void Merge(std::vector<HandlerEntry>& merged, const std::vector<HandlerEntry>& entries)
{
    for (const HandlerEntry& e : entries) {
        auto it = std::lower_bound(merged.begin(), merged.end(), e, KeyLess);
        // Keys 1 and 5 merged with 5 and 3 give 1, 3, 5, with the later 5 in place.
        if (it != merged.end() && it->Key == e.Key)
            *it = e;
        else
            merged.insert(it, e);
    }
}
}

HandlerTable::HandlerTable(std::initializer_list<HandlerEntry> entries) : own_(entries)
{
    Merge(merged_, own_);
}

HandlerTable::HandlerTable(const HandlerTable& base, std::initializer_list<HandlerEntry> entries)
    : base_(&base), own_(entries), merged_(base.merged_)
{
    Merge(merged_, own_);
}

const HandlerEntry* HandlerTable::Find(UINT key) const
{
    auto it = std::lower_bound(merged_.begin(), merged_.end(), HandlerEntry{key}, KeyLess);
    return it != merged_.end() && it->Key == key ? &*it : nullptr;
}
