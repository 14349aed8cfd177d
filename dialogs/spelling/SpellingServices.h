// The spelling services over the dictionaries of Settings.SpellingConfig, walked in list
// order: which dictionaries apply to a file (loading one on first need), whether a word is
// known, and the suggestions of every applicable dictionary merged into one list. They only
// observe the settings record, which owns the dictionaries and their word lists.
#pragma once

#include "core/words/SpellingConfig.h"
#include "core/words/SpellingSuggestions.h"

#include <string_view>

// Whether a lookup may load a dictionary that is needed and not loaded yet. Painting never
// loads (a load shows the hourglass and status texts and pumps no paint of its own): such a
// dictionary then counts as not applying, and the caller is told so that it can load it
// later and repaint.
enum class DictionaryLoading { OnDemand, Never };

// Whether the dictionary is used for the file: false for a null entry or one without a word
// list; a dictionary not loaded is loaded first unless it is "Use Only if Loaded" (or
// loading is Never, which sets *loadWanted); true without "Apply File Filters", else by the
// filter and the file's type.
bool DictionaryAppliesTo(DictionaryEntry* entry, LPCSTR fileName);
bool DictionaryAppliesTo(DictionaryEntry* entry, LPCSTR fileName, DictionaryLoading loading, bool* loadWanted);

// Loads the entry's word list from its file, with the busy state and the status text
// "Loading Dictionary". A file that exists but cannot be read whole leaves the part read,
// marked incompletely read; a missing file gives an empty list.
void LoadDictionaryEntry(DictionaryEntry& entry);
// The dictionaries marked "Load On Start", in list order; the frame calls it as start-up ends.
void LoadStartUpDictionaries();

// The index in the first applicable dictionary that holds the word (or a case variant),
// else the last negative lookup result, else -1 when no dictionary applies.
LONG LookupWordInDictionaries(LPCSTR word, LPCSTR fileName);
LONG LookupWordInDictionaries(std::string_view word, LPCSTR fileName, DictionaryLoading loading, bool* loadWanted);

// Fills the caller's list (its Wanted count and first-letter flag as set) with the
// suggestions of every applicable dictionary, merged by ascending score: entries 0..N + 1,
// the earlier dictionary first on equal scores, a text offered again at the same score once.
void CollectSuggestions(LPCSTR word, LPCSTR fileName, SuggestionList& suggestions, bool fullSearch);

// Whether a dictionary that applies to the file (loaded on demand) has "Add New Words".
bool AnyDictionaryTakesNewWords(LPCSTR fileName);

// The file-type part of a document name as the file filters take it ("" for none).
std::string_view FileTypeOf(LPCSTR fileName);
