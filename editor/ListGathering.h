// Gathering list items from a document's text for a macro list dialog: whole lines that begin
// with one of the words of a gathering pattern, or texts between delimiters that it names.
#pragma once

#include "winapi/base/Types.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TextBuffer;

enum class GatherMode { WholeLines = 0, Delimited = 1 };

// The gathering pattern (the text of UM_GATHER_ITEMS) split at commas into its non-empty words.
std::vector<std::string> SplitGatherSpec(std::string_view pattern);

// The items of one line by the words (at least one): for delimited items, W0 opens an item,
// W1 must follow it, and the item runs to W2 or the line's end (with two words the item is W0
// through W1, with one W0 itself). Five words or more name an optional part between W0 and W1,
// from W3 to W4; a sixth word that begins with "?" lets blanks stand before W1.
std::vector<std::string> DelimitedItems(std::string_view line, const std::vector<std::string>& words);
// Whether the line begins with one of the words (exact case).
bool LineStartsWithWord(std::string_view line, const std::vector<std::string>& words);

// Calls item for each item of lines 0..LineCount in order, polling after each line; a true
// poll skips the lines left. The buffer's caret line is stored first. False when cancelled.
bool GatherItems(TextBuffer& buffer, GatherMode mode, const std::vector<std::string>& words,
                 const std::function<void(const std::string& text, LONG line)>& item,
                 const std::function<bool()>& poll = {});
