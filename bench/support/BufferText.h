// Fills a text buffer from a text of LF-separated lines, as reading a file leaves it: the
// line table only, no undo records, line 0 loaded.
#pragma once

#include "editor/TextBuffer.h"

#include <string_view>

inline void FillBufferWithText(TextBuffer& b, std::string_view text)
{
    b.TableOnly = true;
    LONG line = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view piece = text.substr(0, end);
        b.PutLineLen(line++, piece.data(), static_cast<LONG>(piece.size()));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    b.LineCount = line;
    b.TableOnly = false;
    b.LoadLine(0);
}
