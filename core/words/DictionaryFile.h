// Dictionary files: plain text, one entry a line, read into a WordList and written back.
// Every character below the blank ends an entry; blanks and control characters before it
// are skipped and blanks after it dropped. An entry beginning with "%" is a comment, kept at
// the front and written back but never indexed, found or suggested. The file is expected in
// dictionary order (comments, then words by length, then by byte value); reading does not
// sort it, but a file out of order is reported, since lookups in it miss words. File names
// may hold %-parameters and are placed by DictionaryPaths.h.
#pragma once

#include "core/words/WordList.h"

#include <string>

constexpr std::size_t DictionaryBlockSize = 32000;

// Appends the file's entries to the list, reading in blocks of DictionaryBlockSize bytes; an
// entry of 255 or more characters is skipped. False when the file cannot be opened or read.
bool ReadDictionaryFile(LPCSTR fileName, WordList& list);
// ReadDictionaryFile, the indexes rebuilt, and a warning naming the file (and a line in the
// run log) when the list is not in dictionary order.
bool LoadDictionary(LPCSTR fileName, WordList& list);

// Writes every non-empty entry followed by LF into a new file that replaces the old one
// only when it was written whole, so a failed write leaves the previous file as it was. A
// failure asks Abort/Retry/Ignore: Retry writes again from the start, Abort gives false,
// Ignore true. `written` (when given) tells whether the file now holds the list: the caller
// keeps the list marked modified otherwise, also after Ignore.
bool WriteDictionary(LPCSTR fileName, const WordList& list, bool* written = nullptr);

// Whether the list is in dictionary order: its comment entries first, then words by length
// and byte value. `firstWrong` gets the first entry out of place.
bool IsInDictionaryOrder(const WordList& list, LONG* firstWrong = nullptr);

// The name the file functions use: the %-parameters expanded (the name as it is when they
// cannot be), then placed by DictionaryReadPath or DictionaryWritePath.
std::string DictionaryFileToRead(LPCSTR fileName);
std::string DictionaryFileToWrite(LPCSTR fileName);
