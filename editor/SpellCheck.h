// The spell check of a document: the run over the selection or from the caret to the end,
// which counts the words, replaces the global substitutions, offers each unknown word in the
// Check Word Spelling dialog, asks about repeated words and reports statistics; and the
// replacement of a word with its capitals following the old word. Each works on the window
// it is given and does nothing while the frame does not exist or the window is not Ready.
#pragma once

#include "editor/EditorWindow.h"

#include <cstdint>
#include <string>

// The counters of a run, 64-bit so that the share of non-text never overflows.
struct SpellCheckCounts {
    std::int64_t Words = 0;
    std::int64_t WordCharacters = 0;
    std::int64_t ScopeCharacters = 0;
    std::int64_t Misspelled = 0;
    std::int64_t Ignored = 0;
    std::int64_t Substitutions = 0;
};

// The statistics box's text, each line ended by CR LF.
std::string SpellCheckReport(const SpellCheckCounts& counts);

// The new text with the capitals of the old word: all lower case becomes Capitalised or all
// capitals after such a word, and a Capitalised text all capitals after an all-capital word.
std::string FollowCapitals(const std::string& oldWord, const std::string& newText);

// The Spell Check command of a document. `actionRunning` is set while a box or the dialog is
// open; the run ends with the statistics (when more than one word was checked), unless the
// dialog stopped it. Its replacements are one undo step.
void SpellCheckDocument(EditorWindow& window, bool& actionRunning);

// Whether spell-as-you-type starts on for a document of this name: "Auto Check Files" is on
// and the name's type is one of its types, and not one of "Don't Check Files" when that is on.
bool SpellAsYouTypeApplies(const std::string& shortName);
