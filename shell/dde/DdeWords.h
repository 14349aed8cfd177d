// Small rules for the words of DDE messages that both roles of the frame follow: atoms are
// told from blocks by their range, a block that came from another process is our copy, and
// an acknowledgement that cannot be posted gives its atom up.
#pragma once

#include "winapi/base/Types.h"

#include <string>

class MainFrameWindow;

void DeleteDdeAtom(WORD word);
// Frees a block that another process sent: the transport made it ours. A window of this
// process keeps its own blocks.
void FreeDdeCopy(HWND sender, WORD block);
void PostDdeAck(HWND self, HWND to, WORD status, WORD item);
// The text into the active document at its caret; false without a document or when it
// refused.
bool InsertIntoActiveDocument(MainFrameWindow& frame, const std::string& text);
