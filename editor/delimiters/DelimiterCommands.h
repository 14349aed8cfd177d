// The delimiter commands of a document window: the five checks, the jump to the matching
// delimiter, the flash after a typed delimiter, and running the active strings at the caret.
// They drive the checker and the matcher on the window's buffer and show their steps in it.
#pragma once

#include "winapi/base/Types.h"

class DocumentWindow;
class EditorWindow;

// CM_CHECK_DELIMITERS and its relatives: the code is the command's (0, 31312..31315).
void CheckDelimitersInScope(DocumentWindow& window, int code);
// CM_MATCH_DELIMITER.
void MatchDelimiter(DocumentWindow& window);
// The flash for the delimiter character at `col` of the caret line (the caret after it):
// the typed token becomes the selection in text mode 5 when its partner was found and fits,
// else in mode 7; a found partner is painted in mode 6 until the caret moves.
void FlashMatchingDelimiter(EditorWindow& window, LONG col);
// CM_EXECUTE_ACTIVE_STRINGS: the active strings at the caret in the mode of an explicit
// request; after one ran, the character before the caret is flashed.
void ExecuteActiveStrings(EditorWindow& window);
