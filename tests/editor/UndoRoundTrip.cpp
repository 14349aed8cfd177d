#include "tests/editor/UndoRoundTrip.h"

#include "editor/BufferSettings.h"
#include "tests/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// Every slot from LineCount on is empty: nothing lies past the end to come back as the
// document grows. The caret line's slot is left out: the line buffer holds that line, which
// on the last line may have text that is not stored yet.
void ExpectNothingPastTheEnd(TextBuffer& buffer, LONG upTo)
{
    EXPECT_LE(buffer.CurLine, buffer.LineCount);
    bool tableOnly = buffer.TableOnly;
    buffer.TableOnly = true;
    for (LONG n = buffer.LineCount; n <= upTo; ++n) {
        const char* stored = buffer.GetLineText(n);
        if (n != buffer.CurLine) {
            EXPECT_EQ(stored, nullptr) << "line " << n << " past the end holds \"" << stored << "\"";
        }
    }
    buffer.TableOnly = tableOnly;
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
    // Lines past the end come from the longest the document was; a little more is looked at.
    const LONG lookedAt = std::max(buffer->LineCount, static_cast<LONG>(test.Original.size())) + 300;
    if (test.Before) {
        EXPECT_GT(buffer->TrimmedBytes, 0) << "the edits made first were meant to be trimmed away";
    }

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first Undo All" : "Undo All after Redo All");
        UndoAll(*buffer);
        EXPECT_EQ(DocumentText(*buffer), baseline);
        ExpectNothingPastTheEnd(*buffer, lookedAt);
        bool backToFile = !buffer->SavedSinceLoad && buffer->TrimmedBytes == 0;
        EXPECT_EQ(buffer->ChangeBits, backToFile ? 0 : 4);
        if (pass == 0) {
            RedoAll(*buffer);
            EXPECT_EQ(DocumentText(*buffer), final) << "Redo All";
            ExpectNothingPastTheEnd(*buffer, lookedAt);
            if (final != baseline) {
                EXPECT_EQ(buffer->ChangeBits, 4);
            }
        }
    }
}
