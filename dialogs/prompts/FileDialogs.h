// The open and save helpers around the common file dialogs: the program's file-type
// filters, a starting folder and the long-file-name flag, the chosen path given back.
// The description blocks the dialogs run on are process-wide, so that a caller may set a
// title around a call (and put the old one back) and tests can read what a dialog got.
#pragma once

#include "winapi/comdlg/CommonDialogs.h"

#include <string>

struct FileDialogBlocks {
    OPENFILENAME Open;
    OPENFILENAME Save;
    // The titles the dialogs get; null for the dialogs' own.
    LPCSTR OpenTitle = nullptr;
    LPCSTR SaveTitle = nullptr;
    // The initial folders of the last run (the blocks point into them).
    std::string OpenFolder;
    std::string SaveFolder;
};
FileDialogBlocks& FileDialogs();

// Starts in the current folder with an empty name; the read-only flag goes in as the state
// of the dialog's read-only box and comes back as its final state. True when confirmed,
// with the chosen path.
bool RunOpenFileDialog(HWND owner, std::string& path, bool& readOnly);
// Starts in the folder of the proposed path (the current folder when it has none) with its
// name; asks before overwriting. True when confirmed, with the chosen path; on Cancel the
// path is the proposed one again.
bool RunSaveFileDialog(HWND owner, std::string& path);

// The open (save: the save) dialog with the given flags, the long-name flag added when long
// names are on: it starts in the folder of `path` with its name, or in the current folder
// with an empty name when the path names no folder. True when confirmed, with the chosen
// path in the file-name case; on Cancel the path is left as it was.
bool RunFileDialogFromPath(HWND owner, std::string& path, bool save, DWORD flags);

// The folder a file dialog starts in: one trailing "/" removed, except from the root.
std::string DialogStartFolder(std::string folder);
