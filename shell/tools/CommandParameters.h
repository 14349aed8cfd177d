// The %-parameters of a tool definition or a text sent for expansion: file-name parts of
// the input and the active file, the program's and the initialization file's folders,
// string parameters, the current item text, prompted values and the active document's
// values. The result is bounded by the caller's buffer: an expansion longer than it is cut,
// and nothing is written past it.
#pragma once

#include "winapi/base/Types.h"

#include <cstddef>
#include <string>
#include <string_view>

class EditorWindow;

struct ExpansionContext {
    EditorWindow* ActiveDocument = nullptr;  // null: the document values are empty
    std::string InputFile;                   // empty when there is none or it is new
    std::string ActiveFile;
    DWORD Flags = 0;                         // the item's flags; only its kind matters here
};

// The value of a file-name parameter letter (F P N T D, or f p n t d for the active file,
// B b for the program's and the initialization file's folders) from `name`; empty for an
// empty name. The "~" (short form) and "/" (forward slashes) modifiers change nothing where
// "/" is the separator and names have one form; they are accepted for older definitions.
std::string FileParameterValue(char kind, const std::string& name);

// Expands `source` into `out`, at most `capacity` characters. False when a prompt was
// cancelled (`out` then holds what was expanded before it).
bool ExpandCommandParameters(std::string_view source, std::string& out, std::size_t capacity,
                             const ExpansionContext& context);

// Expands into a caller's buffer of `size` bytes (its NUL included); the text is cut to fit.
bool ExpandIntoBuffer(LPCSTR source, LPSTR destination, std::size_t size, const ExpansionContext& context);
