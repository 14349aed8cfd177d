/*
 * Finds files shipped with the program by changing the extension of the executable's path and
 * testing two places in turn.
 */
#include "core/ProgramFiles.h"

#include "platform/PathServices.h"

std::unique_ptr<ProgramFiles> NewProgramFiles() { return std::make_unique<ProgramFiles>(); }

std::string WithExtension(std::string_view path, std::string_view extension)
{
    std::string_view current = PathExtension(path);
    // Works because the extension is the tail of the path.
    std::string result(path.substr(0, path.size() - current.size()));
    result += extension;
    return result;
}

std::string FindProgramDataFile(const std::string& programPath, std::string_view extension)
{
    std::string beside = WithExtension(programPath, extension);
    if (IsPlainFile(beside.c_str()))
        return beside;
    std::string_view name = PathFileName(beside);
    // The folder keeps its final slash, so "/usr/bin/" leads to "/usr/bin/../share/tarnel/".
    std::string folder = beside.substr(0, beside.size() - name.size());
    std::string shared = folder + "../share/tarnel/" + std::string(name);
    return IsPlainFile(shared.c_str()) ? shared : beside;
}
