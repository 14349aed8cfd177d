// The %-parameters whose values come from a document: its caret line (%L), the selection
// within that line (%S), the word at or after the caret (%W, %w), the caret and anchor
// positions (%X %Y %x %y) and the selection mode (%s). The frame asks the source in force:
// the document's own services, unless a test or another part installs a source of its own.
#pragma once

#include <cstddef>
#include <string>

class EditorWindow;

class DocumentParameterSource {
public:
    virtual ~DocumentParameterSource() = default;
    // The value of one of the letters L S W w X Y x y s for the document, at most `capacity`
    // characters; empty for any other letter.
    virtual std::string Value(EditorWindow& document, char parameter, std::size_t capacity) = 0;
};

// The source in force: the installed one, else the document's services.
DocumentParameterSource& DocumentParameters();
// Installs a source (null: back to the fields); the caller keeps it alive while installed.
void SetDocumentParameterSource(DocumentParameterSource* source);

// The value from the document's services, at most `capacity` characters.
std::string DocumentFieldValue(EditorWindow& document, char parameter, std::size_t capacity);
