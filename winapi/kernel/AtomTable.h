// One table of atoms (the local and the global table are two of them): each atom owns its
// text, with the first spelling kept; lookups fold case by the cp1252 tables.
#pragma once

#include "winapi/base/Types.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class AtomTable {
public:
    static constexpr ATOM kFirst = 0xC000;
    static constexpr ATOM kLast = 0xFFFF;

    ATOM Add(std::string_view text);
    ATOM Find(std::string_view text) const;
    // Null for an unknown atom.
    const std::string* Text(ATOM atom) const;
    // False for an unknown atom.
    bool Release(ATOM atom);
    std::size_t Count() const { return byKey_.size(); }

private:
    struct Entry {
        std::string text;
        int references = 0;
    };
    static std::string Key(std::string_view text);
    ATOM NextFree();

    std::vector<Entry> entries_ = std::vector<Entry>(kLast - kFirst + 1);
    std::unordered_map<std::string, ATOM> byKey_;
    ATOM next_ = kFirst;
};
