/*
 * Turns paths into their full, short and long forms, splits and compares names, and asks the file
 * system about them through the 32-bit functions or the DOS services. Two separate switches choose
 * the route: PathFormsAvailable decides whether the public short and long conversions do any work,
 * while Win32FileFunctions picks the service behind full paths and attributes. The long form is
 * built on the full path and the existence test, and the Z forms end in CopyOut, which holds the
 * one rule for caller buffers. The flags are read on each call, so a bridge that starts or stops
 * changes the next result.
 */
#include "platform/PathServices.h"

#include "platform/PlatformFlags.h"
#include "platform/Win32Functions.h"

#include "winapi/kernel/FileServices.h"
#include "winapi/base/Text.h"

#include <cstring>
#include <vector>

namespace {
// A string_view must not be built from a null pointer, so null becomes the empty view here.
std::string_view View(LPCSTR text) { return text ? std::string_view(text) : std::string_view(); }

bool PathFormsAvailable() { return Platform().BridgeLoaded && Platform().FileApiUsable; }
bool Fits(std::string_view path) { return path.size() <= static_cast<std::size_t>(kMaxPathLength); }

int CopyOut(const std::string& text, LPSTR out, int max)
{
    // Without a usable buffer nothing is written, not even the NUL.
    if (!out || max < 0)
        return 0;
    // `max` leaves out the NUL: with max 3, "/ab" fits and writes 4 bytes, while "/abc" leaves an
    // empty string and returns 0. An empty text returns 0 as well, so 0 alone does not tell the
    // two apart.
    if (text.size() > static_cast<std::size_t>(max)) {
        out[0] = '\0';
        return 0;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

std::string WithoutTrailingSlashes(std::string path)
{
    // Stopping at one character keeps the root: "/a//" becomes "/a", but "/" stays "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool SameType(std::string_view element, std::string_view type)
{
    if (element.size() != type.size())
        return false;
    if (Platform().NamesCaseSensitive)
        return element == type;
    // A view need not end in a NUL, so both are copied into strings before the C-style comparison.
    return StrNICmpAscii(std::string(element).c_str(), std::string(type).c_str(), static_cast<UINT>(type.size())) == 0;
}

std::string FullPath(std::string_view path)
{
    if (!Fits(path))
        return {};
    std::vector<char> buffer(kMaxPathLength + 1);
    // With three arguments this is the service defined below, not the four-argument bridge
    // wrapper; its `max` leaves out the NUL, hence the extra byte in the buffer.
    int length = Win32GetFullPathName(std::string(path).c_str(), buffer.data(), kMaxPathLength);
    return length > 0 ? std::string(buffer.data(), static_cast<std::size_t>(length)) : std::string();
}

// The short form through the 32-bit function; the path as given when it gives none.
std::string GetShortPath(std::string_view path)
{
    std::vector<char> buffer(kMaxPathLength + 1);
    std::string given(path);
    DWORD length = Win32GetShortPathName(given.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    // A result as large as the buffer is the size that would have been needed, not a length, so
    // the buffer must not be read then.
    if (length == 0 || length >= buffer.size())
        return given;
    return std::string(buffer.data(), length);
}

// Each component as the file system spells it, found with FindFirstFile.
std::string SpelledComponents(const std::string& full)
{
    std::string search, result;
    // Index 1 skips the leading "/", so `full` must be absolute. For the root the loop does not
    // run and the empty result becomes "/".
    std::size_t start = 1;
    while (start < full.size()) {
        std::size_t end = full.find('/', start);
        if (end == std::string::npos)
            end = full.size();
        std::string component = full.substr(start, end - start);
        // The search path grows with the spelling given and `result` with the spelling found; a
        // component that is not found keeps its given spelling.
        search += "/" + component;
        WIN32_FIND_DATA data;
        HANDLE32 found = Win32FindFirstFile(search.c_str(), &data);
        if (found != INVALID_HANDLE_VALUE32) {
            component = data.cFileName;
            Win32FindClose(found);
        }
        result += "/" + component;
        start = end + 1;
    }
    return result.empty() ? "/" : result;
}

// The long form, or empty when the path does not exist.
std::string GetLongPathZ(std::string_view path)
{
    if (Platform().Win32FileFunctions) {
        std::string full = FullPath(path);
        if (full.empty() || !PathExists(full.c_str()))
            return {};
        return WithoutTrailingSlashes(SpelledComponents(full));
    }
    std::string full = DosFullPathName(WithoutTrailingSlashes(std::string(path)));
    return DosFileExists(full.c_str()) ? full : std::string();
}

// Folders need no normalising by changing into them: there are no short folder names, and
// the full path already takes each ".." through the file system as the kernel does.
std::string GetLongPath(std::string_view path)
{
    std::string longForm = GetLongPathZ(path);
    if (longForm.empty() || path == "/")
        return std::string(path);
    return longForm;
}

// The attributes of an existing path: the 32-bit ones when declared, else the DOS ones.
bool AttributesOf(LPCSTR path, DWORD& attributes)
{
    if (!path || !*path || !Fits(path))
        return false;
    if (Platform().Win32FileFunctions) {
        attributes = Win32GetFileAttributes(path);
        return attributes != INVALID_FILE_ATTRIBUTES;
    }
    WORD dos = 0;
    // A volume label is a directory entry but not a file or folder, so it counts as missing.
    if (DosGetFileAttributes(path, dos) != DOS_OK || (dos & FA_VOLUME))
        return false;
    attributes = dos;
    return true;
}
}

bool ApplyFileNameCase(std::string&) { return false; }
bool ApplyFileNameCase(LPSTR) { return false; }

std::string FileNameForDisplay(std::string_view name)
{
    std::string shown(name);
    const PlatformFlags& f = Platform();
    // The options rank: default case wins over both others, and lower wins over upper.
    if (f.NameCaseDefault)
        return shown;
    if (f.NameCaseLower)
        AnsiLowerBuff(shown.data(), static_cast<UINT>(shown.size()));
    else if (f.NameCaseUpper)
        AnsiUpperBuff(shown.data(), static_cast<UINT>(shown.size()));
    return shown;
}

bool SameFileName(LPCSTR a, LPCSTR b) { return View(a) == View(b); }

bool MatchFileTypes(LPCSTR list, LPCSTR type)
{
    std::string_view types = View(list), wanted = View(type);
    if (types.empty() || wanted.empty())
        return true;
    for (;;) {
        std::size_t semicolon = types.find(';');
        std::string_view element = types.substr(0, semicolon);
        // For ".txt;.doc" and ".doc" the first pass compares ".txt" and drops five characters, the
        // second matches. An empty element, as in ".a;;.b", matches nothing because `wanted` is
        // not empty here.
        if (element == "*" || element == ".*" || element == "*.*" || SameType(element, wanted))
            return true;
        if (semicolon == std::string_view::npos)
            return false;
        types.remove_prefix(semicolon + 1);
    }
}

bool IsUncPath(LPCSTR) { return false; }

// The result points into the caller's text and is valid only as long as that text. A path ending
// in "/" gives an empty name.
std::string_view PathFileName(std::string_view path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view PathExtension(std::string_view path)
{
    // Taking the name first keeps a dot in a folder out of the search: "/a.b/c" has no extension,
    // "/a.b/c.tar.gz" has ".gz".
    std::string_view name = PathFileName(path);
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return name.substr(dot);
}

int ChangeFolder(LPCSTR path)
{
    if (!path || !Fits(path))
        return DOS_PATH_NOT_FOUND;
    std::string folder = PathFormsAvailable() ? GetShortPath(path) : std::string(path);
    return DosChangeFolder(folder.c_str());
}

bool GetCurrentFolder(std::string& folder)
{
    std::string current;
    if (DosGetCurrentFolder(current) != DOS_OK)
        return false;
    if (PathFormsAvailable())
        current = GetLongPath(current);
    if (!Fits(current))
        return false;
    // `folder` is assigned only after the last check, so a failed call leaves the caller's string
    // as it was.
    folder = current;
    return true;
}

std::string ToShortPathName(std::string_view path)
{
    // An overlong path comes back unchanged here; in the Z form CopyOut then refuses it if it
    // exceeds `max`.
    return PathFormsAvailable() && Fits(path) ? GetShortPath(path) : std::string(path);
}

int ToShortPathNameZ(LPCSTR path, LPSTR out, int max) { return CopyOut(ToShortPathName(View(path)), out, max); }

std::string ToLongPathName(std::string_view path)
{
    return PathFormsAvailable() && Fits(path) ? GetLongPath(path) : std::string(path);
}

int ToLongPathNameZ(LPCSTR path, LPSTR out, int max) { return CopyOut(ToLongPathName(View(path)), out, max); }

int Win32GetFullPathName(LPCSTR path, LPSTR out, int max)
{
    if (!path || !Fits(path) || max < 0)
        return CopyOut({}, out, max);
    if (!Platform().Win32FileFunctions)
        return CopyOut(DosFullPathName(path), out, max);
    std::vector<char> buffer(kMaxPathLength + 2);
    DWORD length = ::Win32GetFullPathName(path, static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0 || length >= buffer.size())
        return CopyOut({}, out, max);
    return CopyOut(std::string(buffer.data(), length), out, max);
}

bool PathExists(LPCSTR path)
{
    DWORD attributes = 0;
    return AttributesOf(path, attributes);
}

bool IsDirectory(LPCSTR path)
{
    DWORD attributes = 0;
    return AttributesOf(path, attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsPlainFile(LPCSTR path)
{
    DWORD attributes = 0;
    return AttributesOf(path, attributes) && !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

bool IsExistingFile(LPCSTR path) { return IsPlainFile(path); }

bool MoveFileLong(LPCSTR from, LPCSTR to)
{
    // The null tests must come first, since Fits builds a string_view from the pointer.
    if (!from || !to || !Fits(from) || !Fits(to))
        return false;
    if (Platform().BridgeLoaded && Platform().LongFileNames)
        return Win32MoveFile(from, to) != FALSE;
    return DosRenameFile(from, to) == DOS_OK;
}
