// The records that other windows pass by address with the document's private messages: the
// strings of a surround request and one gathered list item. The sender owns them; they live
// only while the message is sent.
#pragma once

#include "winapi/base/Types.h"

// UM_SURROUND_SELECTION: Parts[0] and Parts[1] an opening to remove, Parts[2] a closing to
// remove, Parts[3] and Parts[4] the opening to insert, Parts[5] the closing to insert. Any may
// be null. UM_SURROUND_SELECTION_END passes only the three parts to insert, in Parts[0..2];
// the record it points to has room for all six.
struct SurroundStrings {
    LPCSTR Parts[6] = {};
};

// One item of UM_GATHER_ITEMS, sent to the macro dialog: the item's text (a copy that lives
// for the message) and its line, from 0.
struct GatheredItem {
    LPCSTR Text = nullptr;
    LONG Line = 0;
};
