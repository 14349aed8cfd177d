/*
 * Splits paths into folder, name and extension, changes to a path's folder, and reads a file's
 * packed date and time, with 0 for failure.
 */
#include "core/PathUtils.h"

#include "platform/ApiWrappers.h"
#include "platform/PathServices.h"
#include "winapi/FileHandles.h"
#include "winapi/FileServices.h"

PathParts SplitPath(std::string_view path)
{
    PathParts parts;
    std::size_t slash = path.rfind('/');
    std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    parts.Folder = path.substr(0, nameStart);
    std::string_view last = path.substr(nameStart);
    // Leading dots belong to the name: ".profile" has its dot at 0, before the first other
    // character at 1, and so no extension. "a.tar.gz" splits into "a.tar" and ".gz", and ".." is
    // all name.
    std::size_t leadingDots = last.find_first_not_of('.');
    std::size_t dot = leadingDots == std::string_view::npos ? std::string_view::npos : last.rfind('.');
    if (dot == std::string_view::npos || dot < leadingDots) {
        parts.Name = last;
    } else {
        parts.Name = last.substr(0, dot);
        parts.Extension = last.substr(dot);
    }
    return parts;
}

int ChangeDirectoryTo(std::string_view path, bool isFile)
{
    std::string folder = isFile ? SplitPath(path).Folder : std::string(path);
    // Drops the slash that SplitPath leaves on a folder, "/tmp/" becoming "/tmp", but keeps the
    // root "/" whole.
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
    ApiLClose(file);
    return packed;
}
