// The item text of the moment: the text that "?" matched in the active string now running,
// or the item last chosen or pointed at in an open macro dialog. The %-parameter "?" expands
// to it. One process-wide string; empty while nothing sets it.
#pragma once

#include <string>

extern std::string CurrentItemText;
