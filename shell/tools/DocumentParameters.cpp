/*
 * Gives the expander its document values through a replaceable source, chosen anew on each call,
 * with a built-in one that reads the document's services into a temporary buffer.
 */
#include "shell/tools/DocumentParameters.h"

#include "editor/DocumentServices.h"
#include "editor/EditorWindow.h"

#include <vector>

namespace {
class EditorSource : public DocumentParameterSource {
public:
    std::string Value(EditorWindow& document, char parameter, std::size_t capacity) override
    {
        return DocumentFieldValue(document, parameter, capacity);
    }
};

EditorSource editorSource;
// Not owned; while it is null, the built-in source answers.
DocumentParameterSource* installed = nullptr;
}

DocumentParameterSource& DocumentParameters() { return installed ? *installed : editorSource; }

void SetDocumentParameterSource(DocumentParameterSource* source) { installed = source; }

std::string DocumentFieldValue(EditorWindow& document, char parameter, std::size_t capacity)
{
    if (!IsDocumentParameter(parameter) || capacity == 0)
        return {};
    std::vector<char> buffer(capacity + 1, 0);
    LONG length = DocumentParameterValue(document, parameter, buffer.data(), static_cast<LONG>(buffer.size()));
    // A zero or negative length gives an empty value.
    return length > 0 ? std::string(buffer.data(), static_cast<std::size_t>(length)) : std::string();
}
