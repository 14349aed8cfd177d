// Test-side reader of the section framing shared by the initialization and data files: lines are
// skipped up to one that begins with "*", the next line holds the section number, and the
// section's lines follow up to an empty line or the end of the file. Nothing is cut or dropped,
// so tests can check line lengths and section sizes against the readers' limits. A body line
// that begins with "*" is kept here but would start a section for a reader that stops early.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct FramedSection {
    int Number = -1;                 // -1 when the number line does not start with digits
    std::vector<std::string> Lines;  // the section's lines, without line ends
};

// Splits at LF; a CR before the LF is dropped, and a last line without a line end counts.
std::vector<std::string> SplitTextLines(std::string_view text);

// The sections of a framed text, in file order.
std::vector<FramedSection> ParseFramedSections(std::string_view text);

// The whole file as bytes; nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);
