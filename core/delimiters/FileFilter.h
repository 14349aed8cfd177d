// The file filters of the TeX-mode settings, the delimiters and the active strings: texts of
// file types separated by ";", tested against the type of a document's name.
#pragma once

#include "winapi/base/Types.h"

#include <string>

// Whether the filter lets a document of this name through: an empty filter and a name
// without a type pass, and so does every name for "*", ".*" or "*.*".
bool FileFilterMatches(const std::string& filter, LPCSTR fileName);
