/*
 * Cuts paths at the boundaries found by PathFileName and PathExtension, and uses the pieces to
 * change the current folder; a file's time stamp is read through a briefly opened handle.
 */
#include "core/text/PathUtils.h"

#include "platform/ApiWrappers.h"
#include "platform/PathServices.h"
#include "winapi/kernel/FileHandles.h"
#include "winapi/kernel/FileServices.h"

PathParts SplitPath(std::string_view path)
{
    std::string_view name = PathFileName(path);
    std::string_view extension = PathExtension(path);
    // The extension is the tail of name, so dropping its length leaves the stem: "a.tar.gz" gives
    // "a.tar" and ".gz".
    name.remove_suffix(extension.size());
    return {std::string(PathFolder(path)), std::string(name), std::string(extension)};
}

std::string_view PathFolder(std::string_view path) { return path.substr(0, path.size() - PathFileName(path).size()); }

std::string ReplaceExtension(std::string_view path, std::string_view extension)
{
    std::string result(path.substr(0, path.size() - PathExtension(path).size()));
    result += extension;
    return result;
}

int ChangeDirectoryTo(std::string_view path, bool isFile)
{
    std::string folder = isFile ? SplitPath(path).Folder : std::string(path);
    // The size test keeps the root "/" from becoming an empty path.
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return ChangeFolder(folder.c_str());
}

DWORD GetFileDateTime(LPCSTR path)
{
    if (!path)
        return 0;
    LONG file = ApiLOpen(ToShortPathName(path).c_str(), OF_READ | OF_SHARE_DENY_NONE);
    if (file <= 0)
        return 0;
    DWORD packed = 0;
    if (DosGetOpenFileTime(static_cast<HFILE>(file), packed) != DOS_OK)
        packed = 0;
    // Reached after a failed time query too, so the handle is released either way.
    ApiLClose(file);
    return packed;
}
