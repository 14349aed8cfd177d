#include "shell/tools/DocumentParameters.h"

#include "core/text/CharacterClasses.h"
#include "editor/EditorWindow.h"
#include "editor/TextBuffer.h"

#include <algorithm>
#include <cstring>

namespace {
class FieldSource : public DocumentParameterSource {
public:
    std::string Value(EditorWindow& document, char parameter, std::size_t capacity) override
    {
        return DocumentFieldValue(document, parameter, capacity);
    }
};

FieldSource fieldSource;
DocumentParameterSource* installed = nullptr;

std::string CaretLineText(const TextBuffer& b)
{
    const char* text = b.GetLineText(b.CurLine);
    return text ? std::string(text) : std::string();
}

bool HasSelection(const TextBuffer& b) { return b.SelectionMode > 0 || b.ColumnBlock != 0; }

// The word at the caret (letters; a backslash just before it included); with skipping, the
// next word to the caret's right when the caret is not in or just behind one.
std::string WordAtCaret(const TextBuffer& b, bool skip)
{
    std::string line = CaretLineText(b);
    auto n = static_cast<LONG>(line.size());
    auto letter = [&](LONG i) { return i >= 0 && i < n && IsLetter(line[static_cast<std::size_t>(i)]); };
    LONG at = b.CurCol;
    if (letter(at - 1))
        --at;
    if (skip)
        while (at < n && !letter(at))
            ++at;
    if (!letter(at))
        return {};
    while (at > 0 && letter(at))
        --at;
    if (!letter(at) && line[static_cast<std::size_t>(at)] != '\\')
        ++at;
    LONG end = at;
    if (end < n && line[static_cast<std::size_t>(end)] == '\\')
        ++end;
    while (letter(end))
        ++end;
    return line.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(end - at));
}

// The caret line's characters between the caret and anchor columns, blanks past its end,
// when the selection's anchor is on the caret line or a column block exists.
std::string SelectionInLine(const TextBuffer& b, std::size_t capacity)
{
    bool oneLine = b.SelectionMode > 0 && b.AnchorLine == b.CurLine;
    bool block = b.ColumnBlock != 0 && b.SelectionMode == 1;
    if (!oneLine && !block)
        return {};
    std::string line = CaretLineText(b);
    LONG from = std::max<LONG>(0, std::min(b.CurCol, b.AnchorCol));
    LONG to = std::max(b.CurCol, b.AnchorCol);
    std::string value;
    for (LONG c = from; c < to && value.size() < capacity; ++c)
        value += c < static_cast<LONG>(line.size()) ? line[static_cast<std::size_t>(c)] : ' ';
    return value;
}
}

DocumentParameterSource& DocumentParameters() { return installed ? *installed : fieldSource; }

void SetDocumentParameterSource(DocumentParameterSource* source) { installed = source; }

std::string DocumentFieldValue(EditorWindow& document, char parameter, std::size_t capacity)
{
    const TextBuffer& b = document.Buffer;
    std::string value;
    switch (parameter) {
    case 'L': value = CaretLineText(b); break;
    case 'S': value = SelectionInLine(b, capacity); break;
    case 'W': value = WordAtCaret(b, true); break;
    case 'w': value = WordAtCaret(b, false); break;
    case 'X': value = std::to_string(b.CurLine + 1); break;
    case 'Y': value = std::to_string(b.CurCol + 1); break;
    case 'x': value = HasSelection(b) ? std::to_string(b.AnchorLine + 1) : "0"; break;
    case 'y': value = HasSelection(b) ? std::to_string(b.AnchorCol + 1) : "0"; break;
    case 's': value = std::to_string(b.SelectionMode + 15 * (b.ColumnBlock != 0 ? 1 : 0)); break;
    default: break;
    }
    if (value.size() > capacity)
        value.resize(capacity);
    return value;
}
