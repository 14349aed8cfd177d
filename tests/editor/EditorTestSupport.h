// Test support for the editor core: a recorder of the standard boxes, fresh buffers with the
// settings reset, and the document text as it would be saved.
#pragma once

#include "editor/TextBuffer.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ShownBox {
    std::string Caption;
    std::string Text;
    int BeepsBefore = 0;
    int BeepsAfter = 0;
};

// Records every standard box while it lives, and resets the once-per-run fatal box.
class BoxRecorder {
public:
    BoxRecorder();
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    const std::vector<ShownBox>& Boxes() const { return boxes_; }
    std::vector<std::string> Texts() const;
    void Clear() { boxes_.clear(); }

private:
    std::vector<ShownBox> boxes_;
};

// A new buffer of the standard line length, with the buffer settings back at their defaults
// and the module state reset.
std::unique_ptr<TextBuffer> NewTextBuffer(LONG maxLineLength = DefaultMaxLineLength);

// Fills an empty buffer as reading a file does: each "\n"-ended line (and a last line
// without one) stored under TableOnly, LineCount the number of lines, line 0 loaded, unmodified.
void LoadDocument(TextBuffer& buffer, std::string_view text);

// The text as a save would write it with LF ends: every line before LineCount with its end,
// then line LineCount with an end when it is not empty. The caret line is read from
// LineBuffer, so nothing is stored.
std::string DocumentText(const TextBuffer& buffer);
