/*
 * Prepares the common open and save dialogs and returns the chosen path in the program's file-name
 * case. Each run gets a zeroed path buffer and a fresh set of filters, both local to the call, and
 * fills one of two process-wide description blocks. FillCommon resets the block, so folder, title
 * and flags have to be set after it. Once the dialog returns, the pointers to the local buffers
 * are cleared, while the initial folder stays readable in the block's owner.
 */
#include "dialogs/prompts/FileDialogs.h"

#include "core/settings/SettingsFields.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/PathUtils.h"
#include "platform/CommonDialogApi.h"
#include "platform/PathServices.h"
#include "platform/PlatformFlags.h"

#include <vector>

namespace {
constexpr std::size_t PathBufferSize = PathFieldLength + 1;

// The filter texts of the file-type filters; the custom filter is read and written by the
// dialog, so it lives in a buffer of its own for the call.
struct Filters {
    std::string List;
    std::vector<char> Custom;
};

// Gives both filters in the form Windows expects: pairs of null-terminated strings with an extra
// null at the end of the list.
Filters CurrentFilters()
{
    Filters f;
    if (Settings.FileTypeFilterSet) {
        f.List = Settings.FileTypeFilterSet->DefaultFilter;
        const std::string& custom = Settings.FileTypeFilterSet->CustomFilter;
        f.Custom.assign(custom.begin(), custom.end());
    }
    // The length is explicit because a plain literal would end at its first null: 15 characters, a
    // null, 3 characters and a null make 20.
    if (f.List.empty())
        f.List.assign("All Files (*.*)\0*.*\0", 20);
    f.List.append(2, '\0');
    // At least 256 characters, and two nulls beyond the text if it is longer: 10 stored characters
    // give 256, 300 give 302.
    f.Custom.resize(std::max<std::size_t>(f.Custom.size() + 2, 256), '\0');
    return f;
}

// Stores bare pointers into file and filters, so both must outlive the dialog call and must not be
// resized before it.
void FillCommon(OPENFILENAME& ofn, HWND owner, std::vector<char>& file, Filters& filters)
{
    ofn = OPENFILENAME{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrFilter = filters.List.c_str();
    ofn.lpstrCustomFilter = filters.Custom.data();
    ofn.nMaxCustFilter = static_cast<DWORD>(filters.Custom.size());
    // Selects the first pair of lpstrFilter; 0 would select the custom filter.
    ofn.nFilterIndex = 1;
}

std::string CurrentStartFolder()
{
    std::string folder;
    // On failure the result is an empty folder, not an error.
    if (!GetCurrentFolder(folder))
        return {};
    folder = ToLongPathName(folder);
    ApplyFileNameCase(folder);
    return DialogStartFolder(folder);
}

DWORD LongNameFlag() { return Platform().LongFileNames ? OFN_LONGNAMES : 0; }
}  // namespace

FileDialogBlocks& FileDialogs()
{
    // Allocated at the first call and not deleted, so the reference stays valid until the process
    // ends.
    static auto* blocks = new FileDialogBlocks();
    return *blocks;
}

// The root keeps its separator: without it the dialog would start (and save) in whatever
// folder the process is in.
std::string DialogStartFolder(std::string folder)
{
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

bool RunOpenFileDialog(HWND owner, std::string& path, bool& readOnly)
{
    FileDialogBlocks& blocks = FileDialogs();
    std::vector<char> file(PathBufferSize, '\0');
    Filters filters = CurrentFilters();
    OPENFILENAME& ofn = blocks.Open;
    FillCommon(ofn, owner, file, filters);
    blocks.OpenFolder = CurrentStartFolder();
    ofn.lpstrInitialDir = blocks.OpenFolder.c_str();
    ofn.lpstrTitle = blocks.OpenTitle;
    ofn.Flags = (readOnly ? OFN_READONLY : 0) | OFN_FILEMUSTEXIST | LongNameFlag();
    BOOL ok = ApiGetOpenFileName(&ofn);
    // Taken before the test of ok, so the caller's flag is updated after Cancel too.
    readOnly = (ofn.Flags & OFN_READONLY) != 0;
    // The block outlives this call but file and filters do not, so their addresses must not stay
    // in it.
    ofn.lpstrFile = nullptr;
    ofn.lpstrFilter = nullptr;
    ofn.lpstrCustomFilter = nullptr;
    if (!ok)
        return false;
    path.assign(file.data());
    ApplyFileNameCase(path);
    return true;
}

bool RunSaveFileDialog(HWND owner, std::string& path)
{
    FileDialogBlocks& blocks = FileDialogs();
    std::vector<char> file(PathBufferSize, '\0');
    Filters filters = CurrentFilters();
    OPENFILENAME& ofn = blocks.Save;
    FillCommon(ofn, owner, file, filters);
    const std::string proposed = path;
    PathParts parts;
    if (!path.empty())
        parts = SplitPath(path);
    std::string name = parts.Name + parts.Extension;
    // Copying adds no terminator; stopping one short of the end leaves the buffer's last zero in
    // place for a name that is too long.
    name.copy(file.data(), std::min(name.size(), file.size() - 1));
    blocks.SaveFolder = parts.Folder.empty() ? CurrentStartFolder() : DialogStartFolder(parts.Folder);
    ofn.lpstrInitialDir = blocks.SaveFolder.c_str();
    ofn.lpstrTitle = blocks.SaveTitle;
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN | LongNameFlag();
    BOOL ok = ApiGetSaveFileName(&ofn);
    ofn.lpstrFile = nullptr;
    ofn.lpstrFilter = nullptr;
    ofn.lpstrCustomFilter = nullptr;
    if (!ok) {
        path = proposed;
        return false;
    }
    path.assign(file.data());
    ApplyFileNameCase(path);
    return true;
}

bool RunFileDialogFromPath(HWND owner, std::string& path, bool save, DWORD flags)
{
    FileDialogBlocks& blocks = FileDialogs();
    std::vector<char> file(PathBufferSize, '\0');
    Filters filters = CurrentFilters();
    // Block, folder, title and function are all chosen by save and have to agree.
    OPENFILENAME& ofn = save ? blocks.Save : blocks.Open;
    std::string& folder = save ? blocks.SaveFolder : blocks.OpenFolder;
    FillCommon(ofn, owner, file, filters);
    PathParts parts;
    if (!path.empty())
        parts = SplitPath(path);
    // A bare name is dropped here, whereas RunSaveFileDialog would still propose it.
    if (parts.Folder.empty()) {
        folder = CurrentStartFolder();
    } else {
        folder = DialogStartFolder(parts.Folder);
        std::string name = parts.Name + parts.Extension;
        name.copy(file.data(), std::min(name.size(), file.size() - 1));
    }
    ofn.lpstrInitialDir = folder.c_str();
    ofn.lpstrTitle = save ? blocks.SaveTitle : blocks.OpenTitle;
    // Apart from the long-name flag only the caller's flags count, so an overwrite prompt has to
    // be asked for with OFN_OVERWRITEPROMPT.
    ofn.Flags = flags | LongNameFlag();
    BOOL ok = save ? ApiGetSaveFileName(&ofn) : ApiGetOpenFileName(&ofn);
    ofn.lpstrFile = nullptr;
    ofn.lpstrFilter = nullptr;
    ofn.lpstrCustomFilter = nullptr;
    if (!ok)
        return false;
    path.assign(file.data());
    ApplyFileNameCase(path);
    return true;
}
