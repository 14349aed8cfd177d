// Private notifications of a list box that drops down from a combo box (internal to
// winapi/controls): the user chose an item with the mouse, or pressed outside the list.
#pragma once

#include "winapi/base/Types.h"

constexpr WORD kListChosen = 0x7F01;
constexpr WORD kListCancelled = 0x7F02;
