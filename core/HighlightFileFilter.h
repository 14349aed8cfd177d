// The file test of highlighting entries that apply a file filter: the type (the extension
// with its dot) of the file name's last path component against a ";"-separated list of
// types, by the rule of the platform's MatchFileTypes. Kept in this one place until the
// platform layer provides MatchFileTypes.
#pragma once

#include "winapi/Types.h"

#include <string>

// True for an empty list or a null file name. "*", ".*" and "*.*" match every type; any
// other element matches a type of its length that equals it (ignoring case unless
// caseSensitive); an empty element matches only a name without a type.
bool HighlightFileFilterPasses(const std::string& list, LPCSTR fileName, bool caseSensitive);
