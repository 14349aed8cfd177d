// The clipboard of the stand-in layer, over the desktop's clipboard. Text is CF_TEXT in
// cp1252: what SetClipboardData gives is converted to Unicode for the desktop, what another
// program put there comes back in cp1252 with "?" for characters that have no cp1252 byte.
// Line ends pass unchanged either way (a document's CR LF, LF CR, CR or LF).
//
// As in Win16: only one window has the clipboard open at a time (OpenClipboard fails while
// another holds it); EmptyClipboard makes the opener the owner; a block given with
// SetClipboardData belongs to the system from then on (the program never frees it); the
// block GetClipboardData returns is read-only and valid until CloseClipboard; the text ends
// at its NUL or the block's size. IsClipboardFormatAvailable answers from a cache that the
// desktop's change notices keep, since asking the desktop may go to another process.
#pragma once

#include "winapi/base/Types.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_OEMTEXT = 7;

BOOL OpenClipboard(HWND hwnd);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetOpenClipboardWindow();
HWND GetClipboardOwner();
