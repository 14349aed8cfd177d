/*
 * Creates the parameter lists and gives the front entry of a list as its current value. A bad
 * index or an empty list yields a shared empty string, so the reference is valid in those cases
 * too.
 */
#include "core/StringParameterLists.h"

std::unique_ptr<StringParameterLists> NewStringParameterLists() { return std::make_unique<StringParameterLists>(); }

const std::string& CurrentStringParameter(const StringParameterLists& lists, int k)
{
    static const std::string none;
    if (k < 0 || k >= StringParameterCount)
        return none;
    const std::vector<std::string>& list = lists.Lists[static_cast<std::size_t>(k)];
    return list.empty() ? none : list.front();
}
