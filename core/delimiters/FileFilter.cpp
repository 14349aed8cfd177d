/*
 * Lets a null document name or an empty filter pass, otherwise tests the name's extension.
 */
#include "core/delimiters/FileFilter.h"

#include "platform/PathServices.h"

bool FileFilterMatches(const std::string& filter, LPCSTR fileName)
{
    if (filter.empty() || !fileName)
        return true;
    std::string type(PathExtension(fileName));
    return MatchFileTypes(filter.c_str(), type.c_str());
}
