/*
 * Turns a dictionary name into a path, probing candidate files for reading but going straight to
 * the user's folder for writing; names that are empty or contain "/" pass through unchanged.
 */
#include "core/words/DictionaryPaths.h"

#include "core/settings/SettingsRecords.h"
#include "core/startup/ProgramFilePaths.h"
#include "core/text/PathUtils.h"
#include "platform/PathServices.h"
#include "winapi/kernel/Process.h"

#include <filesystem>
#include <system_error>

namespace {
bool HasFolder(const std::string& name) { return name.find('/') != std::string::npos; }

std::string ProgramFolder()
{
    // The settings record may be missing or hold no path; ProgramPath() then supplies it.
    std::string program = Settings.ProgramFiles ? Settings.ProgramFiles->ProgramPath : std::string();
    if (program.empty())
        program = ProgramPath();
    // The trailing "/" stays, so callers append a name directly.
    return std::string(PathFolder(program));
}
}

std::string UserDictionaryFolder() { return std::string(PathFolder(DefaultInitFilePath())); }

std::string DictionaryReadPath(const std::string& name)
{
    if (name.empty() || HasFolder(name))
        return name;
    std::string user = UserDictionaryFolder() + name;
    if (IsPlainFile(user.c_str()))
        return user;
    std::string beside = ProgramFolder() + name;
    if (IsPlainFile(beside.c_str()))
        return beside;
    std::string shared = ProgramFolder() + "../share/tarnel/" + name;
    // When no candidate exists the user's path is returned, so a failed read refers to the same
    // place a later write would use.
    return IsPlainFile(shared.c_str()) ? shared : user;
}

std::string DictionaryWritePath(const std::string& name)
{
    if (name.empty() || HasFolder(name))
        return name;
    std::error_code ignored;  // a folder that cannot be made fails the write, which reports it
    std::filesystem::create_directories(UserDictionaryFolder(), ignored);
    return UserDictionaryFolder() + name;
}
