/*
 * Keeps reference-counted texts under 16-bit numbers, in one table for the plain functions and
 * another for the Global ones. entries_, indexed by atom minus kFirst, holds spelling and count,
 * while byKey_ leads from the upper-cased text to the atom. Add and Release keep the two in step:
 * a slot with no references has no key.
 */
#include "winapi/kernel/Atoms.h"

#include "winapi/kernel/AtomTable.h"
#include "winapi/base/Text.h"

std::string AtomTable::Key(std::string_view text)
{
    std::string key(text);
    AnsiUpperBuff(key.data(), static_cast<UINT>(key.size()));
    return key;
}

// Freed values are reused only after the others, so that a stale atom does not name a new
// text soon.
ATOM AtomTable::NextFree()
{
    // One full round at most; 0 means that no slot is free.
    for (std::size_t tries = 0; tries < entries_.size(); ++tries) {
        ATOM candidate = next_;
        next_ = next_ == kLast ? kFirst : static_cast<ATOM>(next_ + 1);
        if (entries_[candidate - kFirst].references == 0)
            return candidate;
    }
    return 0;
}

ATOM AtomTable::Add(std::string_view text)
{
    if (text.empty() || text.size() > static_cast<std::size_t>(kMaxAtomLength) ||
        text.find('\0') != std::string_view::npos)
        return 0;
    std::string key = Key(text);
    auto found = byKey_.find(key);
    if (found != byKey_.end()) {
        // Adding "File" and then "FILE" gives the same atom with two references and the text
        // "File".
        ++entries_[found->second - kFirst].references;
        return found->second;
    }
    ATOM atom = NextFree();
    if (atom == 0)
        return 0;
    entries_[atom - kFirst] = Entry{std::string(text), 1};
    byKey_.emplace(std::move(key), atom);
    return atom;
}

ATOM AtomTable::Find(std::string_view text) const
{
    if (text.empty() || text.size() > static_cast<std::size_t>(kMaxAtomLength))
        return 0;
    auto found = byKey_.find(Key(text));
    return found == byKey_.end() ? 0 : found->second;
}

const std::string* AtomTable::Text(ATOM atom) const
{
    // An ATOM has 16 bits and cannot exceed kLast, so only the lower bound needs a test.
    if (atom < kFirst || entries_[atom - kFirst].references == 0)
        return nullptr;
    return &entries_[atom - kFirst].text;
}

bool AtomTable::Release(ATOM atom)
{
    if (!Text(atom))
        return false;
    Entry& entry = entries_[atom - kFirst];
    if (--entry.references == 0) {
        // The key is computed from the text, so it must be erased before the text is cleared;
        // otherwise a stale key would still lead to the freed slot.
        byKey_.erase(Key(entry.text));
        entry.text.clear();
    }
    return true;
}

namespace {
AtomTable& LocalAtoms()
{
    static AtomTable table;
    return table;
}

AtomTable& GlobalAtoms()
{
    static AtomTable table;
    return table;
}

UINT CopyName(const AtomTable& table, ATOM atom, LPSTR buffer, int size)
{
    const std::string* text = table.Text(atom);
    return text ? static_cast<UINT>(CopyTextToBuffer(*text, buffer, size)) : 0;
}

// A null pointer becomes an empty view, which Add and Find answer with 0.
std::string_view View(LPCSTR text) { return text ? std::string_view(text) : std::string_view(); }
}

ATOM AddAtom(LPCSTR text) { return LocalAtoms().Add(View(text)); }
ATOM FindAtom(LPCSTR text) { return LocalAtoms().Find(View(text)); }
UINT GetAtomName(ATOM atom, LPSTR buffer, int size) { return CopyName(LocalAtoms(), atom, buffer, size); }
ATOM DeleteAtom(ATOM atom) { return LocalAtoms().Release(atom) ? 0 : atom; }

ATOM GlobalAddAtom(LPCSTR text) { return GlobalAtoms().Add(View(text)); }
ATOM GlobalFindAtom(LPCSTR text) { return GlobalAtoms().Find(View(text)); }
UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size) { return CopyName(GlobalAtoms(), atom, buffer, size); }
ATOM GlobalDeleteAtom(ATOM atom) { return GlobalAtoms().Release(atom) ? 0 : atom; }

std::string GlobalAtomName(ATOM atom)
{
    const std::string* text = GlobalAtoms().Text(atom);
    return text ? *text : std::string();
}
