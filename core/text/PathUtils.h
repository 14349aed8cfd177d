// Splitting paths into folder, name and extension, changing the current folder, and a file's
// time stamp. Paths are POSIX: "/" separates components, "\" is an ordinary character, and
// names are never cut or changed in case.
#pragma once

#include "winapi/base/Types.h"

#include <string>
#include <string_view>

struct PathParts {
    std::string Folder;     // up to and including the last "/"; empty when there is none
    std::string Name;       // the last component without its extension
    std::string Extension;  // from the last "." of the last component, with the dot; may be empty
};

// The extension is looked for in the last component only, so a dot in a folder name never
// makes one; a name that begins with its only dot (".tarnelrc") has none.
PathParts SplitPath(std::string_view path);

// The folder part of SplitPath alone: up to and including the last "/", empty when none.
std::string_view PathFolder(std::string_view path);

// The path with the extension of its last component replaced by `extension` (with its dot),
// or `extension` added when that component has none.
std::string ReplaceExtension(std::string_view path, std::string_view extension);

// Makes the path's folder (isFile) or the path itself the current folder. One trailing "/"
// is removed, except from the root "/". Returns the I/O result, 0 when done.
int ChangeDirectoryTo(std::string_view path, bool isFile);

// The packed DOS date and time of the file, or 0 when it cannot be opened for reading.
DWORD GetFileDateTime(LPCSTR path);
