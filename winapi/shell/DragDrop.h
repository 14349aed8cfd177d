// Files dropped on a window from the desktop (a file manager), as Win16's shell gives them.
// A window that called DragAcceptFiles(hwnd, TRUE) (the WS_EX_ACCEPTFILES style) and lies
// under the drop, or has such a window among its parents, gets a posted WM_DROPFILES with
// an HDROP in wParam. The names are local paths as bytes, exactly as the desktop's
// text/uri-list gave them percent-encoded: they never pass through a Unicode string or the
// cp1252 conversion, so a name that is not UTF-8 arrives unchanged. Remote (non-file) URLs
// are left out.
#pragma once

#include "winapi/base/Types.h"

#include <string>
#include <string_view>
#include <vector>

using HDROP = HANDLE;

void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFF: the number of files. Otherwise copies the name (NUL-terminated, cut to the
// buffer) and returns its length without the NUL; with a null buffer only the length.
UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size);
// The drop point in the client coordinates of the window that got it; TRUE when it lies in
// the client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);

// A drop of these names at a point given in the client coordinates of `over` (the desktop's
// drop, for the input glue and tests): the window under the point that accepts files, or its
// nearest parent that does, gets them in a posted WM_DROPFILES. FALSE when none takes them.
BOOL PostFileDrop(HWND over, POINT client, std::vector<std::string> names);

// The names of a text/uri-list: its file URLs ("file:///path", "file://localhost/path"),
// percent-decoded to bytes. Lines starting with "#" are comments.
std::vector<std::string> FileNamesOfUriList(std::string_view uriList);
