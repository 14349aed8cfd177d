/*
 * Gives editor tests a known start and a readable result: box texts are collected through a sink,
 * a new buffer gets reset settings, and plain text is loaded into a buffer and read back.
 */
#include "tests/editor/EditorTestSupport.h"

#include "core/services/MessageBoxes.h"
#include "editor/BufferSettings.h"

BoxRecorder::BoxRecorder()
{
    FatalShown = false;
    // The sink keeps a pointer to this recorder, so the destructor has to remove it before boxes_
    // is gone.
    SetStandardBoxSink([this](const char* caption, const char* text, unsigned, int before, int after) {
        boxes_.push_back({caption, text, before, after});
    });
}

BoxRecorder::~BoxRecorder() { SetStandardBoxSink({}); }

std::vector<std::string> BoxRecorder::Texts() const
{
    std::vector<std::string> texts;
    for (const ShownBox& box : boxes_)
        texts.push_back(box.Text);
    return texts;
}

std::unique_ptr<TextBuffer> NewTextBuffer(LONG maxLineLength)
{
    BufferSettings = TextBufferSettings();
    InitTextBufferUnit();
    return std::make_unique<TextBuffer>(0, maxLineLength);
}

void LoadDocument(TextBuffer& buffer, std::string_view text)
{
    buffer.TableOnly = true;
    LONG line = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view piece = text.substr(0, end);
        buffer.PutLineLen(line, piece.data(), static_cast<LONG>(piece.size()));
        ++line;
        buffer.LineCount = line;
        // Without a last "\n" the rest is one piece: "a\nb" gives LineCount 2, just like "a\nb\n".
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    buffer.TableOnly = false;
    buffer.CurLine = 0;
    buffer.CurCol = 0;
    buffer.LoadLine(0);
    buffer.ChangeBits = 0;
}

std::string DocumentText(const TextBuffer& buffer)
{
    std::string text;
    for (LONG line = 0; line <= buffer.LineCount; ++line) {
        const char* t = buffer.GetLineText(line);
        // A null line text counts as an empty line.
        if (line < buffer.LineCount || (t && *t)) {
            text += t ? t : "";
            text += '\n';
        }
    }
    return text;
}
