#include "tests/editor/UndoRoundTrip.h"

#include "editor/BufferSettings.h"
#include "tests/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

namespace {
int RecordCount(const TextBuffer& buffer)
{
    int count = 0;
    for (const UndoRecord* r = buffer.UndoFirst; r; r = r->Next)
        ++count;
    return count;
}

// Each record takes at most two calls (show, then execute); anything beyond is a hang.
int Repeat(TextBuffer& buffer, bool undo)
{
    int limit = 2 * RecordCount(buffer) + 4;
    int calls = 0;
    while (undo ? buffer.CanUndo() : buffer.CanRedo()) {
        if (++calls > limit) {
            ADD_FAILURE() << (undo ? "Undo All" : "Redo All") << " does not end";
            break;
        }
        if (undo)
            buffer.Undo();
        else
            buffer.Redo();
    }
    return calls;
}
}

int UndoAll(TextBuffer& buffer) { return Repeat(buffer, true); }
int RedoAll(TextBuffer& buffer) { return Repeat(buffer, false); }

void ExpectUndoRoundTrip(const RoundTripCase& test)
{
    SCOPED_TRACE(test.Name);
    auto buffer = NewTextBuffer();
    LoadDocument(*buffer, test.Original);
    if (test.Before)
        test.Before(*buffer);
    const std::string baseline = DocumentText(*buffer);
    if (test.SaveBeforeEdit) {
        buffer->ChangeBits = 0;
        buffer->SavedSinceLoad = true;
    }
    BufferSettings.UndoBufferSize = test.UndoBudget;
    test.Edit(*buffer);
    const std::string final = DocumentText(*buffer);
    if (test.Before) {
        EXPECT_GT(buffer->TrimmedBytes, 0) << "the edits made first were meant to be trimmed away";
    }

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first Undo All" : "Undo All after Redo All");
        UndoAll(*buffer);
        EXPECT_EQ(DocumentText(*buffer), baseline);
        bool backToFile = !buffer->SavedSinceLoad && buffer->TrimmedBytes == 0;
        EXPECT_EQ(buffer->ChangeBits, backToFile ? 0 : 4);
        if (pass == 0) {
            RedoAll(*buffer);
            EXPECT_EQ(DocumentText(*buffer), final) << "Redo All";
            if (final != baseline) {
                EXPECT_EQ(buffer->ChangeBits, 4);
            }
        }
    }
}
