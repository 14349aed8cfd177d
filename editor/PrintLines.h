// The lines a document hands to the page printer one by one: the whole text, or only the
// selection (a stream from its start column to its end column, or a column block's columns).
#pragma once

#include "winapi/base/Types.h"

class DocumentWindow;

// One line to print. Text points into the document's line storage and is valid until the
// next call or change; it is null for a line printed empty.
struct PrintLineText {
    LPCSTR Text = nullptr;
    LONG Length = 0;
    LONG Line = 0;
};

// The next line to print; false when printing is not running or no line is left.
bool GetNextPrintLine(DocumentWindow& document, PrintLineText& line);
