// Test support for word lists: building a list from texts and reading its entries back,
// and the check that a list's index is the one RebuildIndexes makes of its entries.
#pragma once

#include "core/words/WordList.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Appends each text as an entry, as a dictionary file would give it.
std::unique_ptr<WordList> ListOf(const std::vector<std::string>& texts);
// The entries in order; an empty entry gives "".
std::vector<std::string> Entries(const WordList& list);
// Empty when the list's per-length index equals the one rebuilt from its entries, else the
// first difference.
std::string IndexDifference(const WordList& list);
