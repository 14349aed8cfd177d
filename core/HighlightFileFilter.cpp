/*
 * Cuts the type out of the file name, then walks the list from left to right until an element
 * matches.
 */
#include "core/HighlightFileFilter.h"

#include "winapi/Text.h"

#include <cstring>
#include <string_view>

namespace {

std::string_view FileType(LPCSTR fileName)
{
    // Cutting at the last slash first keeps directory dots out: "a.b/make" has no type, "x.tar.gz"
    // has ".gz".
    const char* name = std::strrchr(fileName, '/');
    name = name ? name + 1 : fileName;
    const char* dot = std::strrchr(name, '.');
    return dot ? std::string_view(dot) : std::string_view();
}

bool SameType(std::string_view element, std::string_view type, bool caseSensitive)
{
    if (element.size() != type.size())
        return false;
    if (caseSensitive)
        return element == type;
    for (size_t i = 0; i < element.size(); ++i)
        if (AnsiLower(element[i]) != AnsiLower(type[i]))
            return false;
    return true;
}

}  // namespace

bool HighlightFileFilterPasses(const std::string& list, LPCSTR fileName, bool caseSensitive)
{
    if (list.empty() || !fileName)
        return true;
    std::string_view type = FileType(fileName);
    std::string_view rest(list);
    for (;;) {
        size_t semicolon = rest.find(';');
        std::string_view element = rest.substr(0, semicolon);
        // Only these three spellings are wildcards; "*.c" is compared literally and fails against
        // ".c".
        if (element == "*" || element == ".*" || element == "*.*" || SameType(element, type, caseSensitive))
            return true;
        if (semicolon == std::string_view::npos)
            return false;
        // A trailing semicolon leaves an empty last element, so ".c;" also passes "make".
        rest.remove_prefix(semicolon + 1);
    }
}
