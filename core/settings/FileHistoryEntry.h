// One remembered file: its path, the document's state flags, caret and scroll position and
// its window's rectangle in the MDI client. An entry owns its path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct FileHistoryEntry {
    std::string Path;
    std::int32_t StateFlags = 0;  // the document's modes and status, packed by the document
    std::int32_t CaretA = 0;      // caret line
    std::int32_t CaretB = 0;      // caret column
    std::int32_t ScrollY = 0;
    std::int32_t ScrollX = 0;
    std::int16_t Left = 0;
    std::int16_t Top = 0;
    std::int16_t Width = 0;
    std::int16_t Height = 0;
};

using FileHistoryRef = std::unique_ptr<FileHistoryEntry>;

void FreeFileHistoryEntry(FileHistoryRef& entry);

// An existing target loses its values; a missing target is made when the source exists;
// the source's fields and path are copied. Without a source the target ends up cleared
// (when it existed) or missing.
void CopyFileHistoryEntry(FileHistoryRef& target, const FileHistoryRef& source);
