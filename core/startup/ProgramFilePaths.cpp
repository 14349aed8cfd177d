#include "core/startup/ProgramFilePaths.h"

#include "core/text/PathUtils.h"
#include "platform/PathServices.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {
constexpr const char* ConfigFolderName = "tarnel";
constexpr const char* WorkingInitFileName = "tarnel.ini";

std::string ConfigHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')  // the standard says to ignore a relative value
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] ? home : ".") + "/.config";
}

// Copies the file's bytes to a new file `to`, which must not exist yet; `created` tells
// whether `to` was made (and so is ours to remove).
bool CopyToNewFile(const std::string& from, const std::string& to, bool& created)
{
    created = false;
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in)
        return false;
    std::FILE* out = std::fopen(to.c_str(), "wbx");
    created = out != nullptr;
    bool ok = created;
    char buffer[32000];
    while (ok) {
        std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
        ok = std::fwrite(buffer, 1, n, out) == n;
        if (n < sizeof buffer) {
            ok = ok && !std::ferror(in);
            break;
        }
    }
    std::fclose(in);
    if (out)
        ok = std::fclose(out) == 0 && ok;
    return ok;
}

// Puts the complete copy in place without replacing a file of that name: a hard link fails
// when the name exists; a file system without hard links gets the name by a rename after
// a last look.
bool PlaceWithoutReplacing(const std::string& temporary, const std::string& target)
{
    std::error_code error;
    fs::create_hard_link(temporary, target, error);
    if (error && error != std::errc::file_exists && !fs::exists(target))
        fs::rename(temporary, target, error);
    fs::remove(temporary, error);
    return fs::is_regular_file(target, error);
}
}

std::string ShippedFilePath(const std::string& programPath, std::string_view extension)
{
    std::string beside = ReplaceExtension(programPath, extension);
    if (IsPlainFile(beside.c_str()))
        return beside;
    std::string shared = std::string(PathFolder(beside)) + "../share/tarnel/" + std::string(PathFileName(beside));
    return IsPlainFile(shared.c_str()) ? shared : beside;
}

std::string DefaultInitFilePath()
{
    return ConfigHome() + "/" + ConfigFolderName + "/" + WorkingInitFileName;
}

bool EnsureWorkingInitFile(const std::string& initFilePath, const std::string& shippedDefault)
{
    if (PathExists(initFilePath.c_str()))
        return true;
    std::error_code error;
    std::string folder(PathFolder(initFilePath));
    if (!folder.empty())
        fs::create_directories(folder, error);
    // Instances started together each write their own copy; the first to finish wins.
    std::string temporary = initFilePath + ".new-" + std::to_string(std::random_device()());
    bool created = false;
    if (!CopyToNewFile(shippedDefault, temporary, created)) {
        if (created)
            fs::remove(temporary, error);
        return PathExists(initFilePath.c_str());
    }
    return PlaceWithoutReplacing(temporary, initFilePath);
}

std::string RunLogPath(const std::string& initFilePath, const std::string& programPath)
{
    return std::string(PathFolder(initFilePath)) + ReplaceExtension(PathFileName(programPath), ".run");
}
