// Atoms: reference-counted strings of at most 255 characters named by 16-bit values in
// 0xC000..0xFFFF, compared ignoring case by the fixed cp1252 tables; 0 means "none".
// The local table serves one program; the global table is shared with peers, which the
// transport between processes does by value: it interns a received text with
// GlobalAddAtom and sends the text that GlobalAtomName gives out.
#pragma once

#include "winapi/base/Types.h"

#include <string>

constexpr int kMaxAtomLength = 255;

// 0 for a null, empty or too long text, or a full table.
ATOM AddAtom(LPCSTR text);
ATOM FindAtom(LPCSTR text);
// Copies at most size - 1 characters and a NUL; the number of characters copied, 0 for an
// unknown atom.
UINT GetAtomName(ATOM atom, LPSTR buffer, int size);
// 0 when the reference was dropped; the atom itself when it is unknown.
ATOM DeleteAtom(ATOM atom);

ATOM GlobalAddAtom(LPCSTR text);
ATOM GlobalFindAtom(LPCSTR text);
UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size);
ATOM GlobalDeleteAtom(ATOM atom);
// The text of a global atom, empty for an unknown one.
std::string GlobalAtomName(ATOM atom);
