// Cursors and icons. A cursor or icon is loaded once and shared: every LoadCursor of the
// same name returns the same handle, so callers may compare GetCursor() with
// LoadCursor(0, IDC_WAIT). The current cursor lasts until the next SetCursor (default
// processing of WM_SETCURSOR sets the class cursor); ShowCursor is a counter and the pointer
// is hidden while it is below 0. The on-screen part shows the current cursor over all the
// program's windows (Cursors.cpp); a program cursor shows the image given to it with
// SetCursorImage (CursorImage.h), the arrow until then. GetCursorPos follows the desktop's pointer.
#pragma once

#include "winapi/base/ResourceId.h"
#include "winapi/base/Types.h"

inline const LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512);
inline const LPCSTR IDC_IBEAM = MAKEINTRESOURCE(32513);
inline const LPCSTR IDC_WAIT = MAKEINTRESOURCE(32514);
inline const LPCSTR IDC_CROSS = MAKEINTRESOURCE(32515);
inline const LPCSTR IDC_UPARROW = MAKEINTRESOURCE(32516);
inline const LPCSTR IDC_SIZE = MAKEINTRESOURCE(32640);
inline const LPCSTR IDC_ICON = MAKEINTRESOURCE(32641);
inline const LPCSTR IDC_SIZENWSE = MAKEINTRESOURCE(32642);
inline const LPCSTR IDC_SIZENESW = MAKEINTRESOURCE(32643);
inline const LPCSTR IDC_SIZEWE = MAKEINTRESOURCE(32644);
inline const LPCSTR IDC_SIZENS = MAKEINTRESOURCE(32645);

inline const LPCSTR IDI_APPLICATION = MAKEINTRESOURCE(32512);
inline const LPCSTR IDI_HAND = MAKEINTRESOURCE(32513);
inline const LPCSTR IDI_QUESTION = MAKEINTRESOURCE(32514);
inline const LPCSTR IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline const LPCSTR IDI_ASTERISK = MAKEINTRESOURCE(32516);

// instance 0 loads a system cursor (IDC_*); 0 for an unknown one.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);  // returns the previous one
HCURSOR GetCursor();
BOOL DestroyCursor(HCURSOR cursor);  // shared cursors stay
int ShowCursor(BOOL show);           // returns the new count
void GetCursorPos(POINT* point);     // screen coordinates
void SetCursorPos(int x, int y);

// A program icon (instance not 0) shows the picture of resources/icons/NAME.bmp; a program
// cursor that of resources/cursors/NAME.cur (ResourceImages.h); without a resource, the
// icon draws nothing and the cursor shows the arrow.
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
// Draws the icon's picture with its top left corner at the point; FALSE without a picture.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
BOOL DestroyIcon(HICON icon);

// The shape behind a cursor handle, for the on-screen part.
enum class CursorShape { None, Arrow, IBeam, Wait, Cross, UpArrow, Size, SizeNWSE, SizeNESW, SizeWE, SizeNS, Program };
CursorShape GetCursorShape(HCURSOR cursor);
