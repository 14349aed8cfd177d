#include "editor/BufferSettings.h"
#include "tests/editor/EditActions.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/UndoRoundTrip.h"

#include <gtest/gtest.h>

#include <string>

namespace {
const std::string Doc = "\\section{One}\nfirst line\n\nlast line\n";

// A multi-line command as the document window runs it: store the caret line, one whole-line
// group, the lines changed in the table, the caret line reloaded.
void LineCommand(TextBuffer& b, const std::function<void(TextBuffer&)>& change)
{
    // Text typed on the caret line may be in LineBuffer alone; it has to reach the table before
    // the change works on the table, and before the group begins.
    b.PutLine(b.CurLine, b.LineBuffer);
    b.BeginLineUndo();
    change(b);
    // The change may have rewritten or moved the caret line in the table. Without the reload,
    // LineBuffer would keep the old text and could later be stored over the new.
    b.LoadLine(b.CurLine);
    b.EndLineUndo();
}

std::string Long(std::size_t n, char ch = 'x') { return std::string(n, ch); }
}

TEST(UndoRoundTrip, EveryEditScriptUndoesAndRedoesExactly)
{
    BoxRecorder boxes;  // the refused edits at the limit
    const RoundTripCase cases[] = {
        {"typing a word", Doc, [](TextBuffer& b) { GoTo(b, 5, 1); Type(b, "TeX "); }},
        {"typing in two places", Doc,
         [](TextBuffer& b) {
             GoTo(b, 0, 0);
             Type(b, "% ");
             GoTo(b, 4, 3);
             Type(b, "ly");
         }},
        {"typing, leaving the line and coming back", Doc,
         [](TextBuffer& b) {
             GoTo(b, 10, 1);
             Type(b, "ab");
             GoTo(b, 12, 0);
             GoTo(b, 12, 1);
             Type(b, "cd");
         }},
        {"typing on the final empty line and leaving it", Doc,
         [](TextBuffer& b) {
             GoTo(b, 0, 4);
             Type(b, "\\end");
             GoTo(b, 0, 2);
         }},
        {"overwriting inside and across the line end", Doc,
         [](TextBuffer& b) {
             // "line" fills columns 6 to 9, so the first four characters replace it and the other
             // nine lengthen the line from 10 to 19.
             GoTo(b, 6, 1);
             Overtype(b, "LINE and more");
         }},
        {"backspacing a run", Doc, [](TextBuffer& b) { GoTo(b, 10, 1); Backspace(b, 4); }},
        {"deleting forward a run", Doc, [](TextBuffer& b) { GoTo(b, 0, 3); DeleteKey(b, 5); }},
        {"splitting a line in the middle, at its start and its end", Doc,
         [](TextBuffer& b) {
             GoTo(b, 5, 1);
             Enter(b);
             GoTo(b, 0, 0);
             Enter(b);
             GoTo(b, 9, 4);
             Enter(b);
         }},
        {"typing on the final line, then Enter", Doc,
         [](TextBuffer& b) {
             GoTo(b, 0, 4);
             Type(b, "more");
             Enter(b);
             Type(b, "and more");
         }},
        {"Enter in an empty document", "", [](TextBuffer& b) { Enter(b); Enter(b); Type(b, "x"); }},
        {"joining with the previous line, empty and not", Doc,
         [](TextBuffer& b) {
             GoTo(b, 0, 3);
             Backspace(b);  // the previous line is empty
             Backspace(b);  // now joins with "first line"
         }},
        {"joining with the next lines at the line end", Doc,
         [](TextBuffer& b) {
             GoTo(b, 10, 1);
             DeleteKey(b, 2);
         }},
        {"joining an empty line with the next", Doc, [](TextBuffer& b) { GoTo(b, 0, 2); DeleteKey(b); }},
        {"inserting and storing a line range", Doc,
         [](TextBuffer& b) {
             LineCommand(b, [](TextBuffer& t) {
                 t.InsertLines(1, 3);
                 t.PutLine(1, "new one");
                 t.PutLine(2, "new two");
                 t.PutLine(1, "new one, changed again");
             });
         }},
        {"deleting a line range", Doc, [](TextBuffer& b) { LineCommand(b, [](TextBuffer& t) { t.DeleteLines(1, 2); }); }},
        {"deleting every line in a group", Doc,
         [](TextBuffer& b) { LineCommand(b, [](TextBuffer& t) { t.DeleteLines(0, t.LineCount); }); }},
        {"deleting every line without a group", Doc,
         [](TextBuffer& b) {
             b.PutLine(b.CurLine, b.LineBuffer);
             b.DeleteLines(0, b.LineCount);
             b.LoadLine(b.CurLine);
         }},
        {"joining with an empty previous line in whole-line mode", Doc,
         [](TextBuffer& b) {
             GoTo(b, 0, 3);
             LineCommand(b, [](TextBuffer& t) { t.JoinWithPrevious(); });
         }},
        {"splitting and joining in whole-line mode", Doc,
         [](TextBuffer& b) {
             GoTo(b, 5, 1);
             LineCommand(b, [](TextBuffer& t) {
                 t.SplitLine();
                 t.PutLine(t.CurLine, t.LineBuffer);
                 t.MoveTo(0, 3);
                 t.JoinWithNext();
             });
         }},
        {"edits at the line limit", Long(11110) + "\nshort\n",
         [](TextBuffer& b) {
             // The line goes from 11,110 to 11,111 characters, then down to 11,109 through Delete
             // and Backspace. Joining the 5 characters of "short" would need at least 11,114.
             GoTo(b, 11110, 0);
             Overtype(b, "!");   // fills the line to 11,111
             Type(b, "refused");
             GoTo(b, 5, 0);
             DeleteKey(b);       // undoing this restores a full-length line
             Backspace(b);
             GoTo(b, 11110, 0);
             DeleteKey(b);       // joining "short" would pass the limit: refused
         }},
        {"Delete at the end of a line filled to the limit by overwriting", Long(11109, 'a') + "\n\nlast\n",
         [](TextBuffer& b) {
             // 11,109 characters plus "bc" make exactly 11,111; the empty line below adds nothing,
             // so this join still fits.
             GoTo(b, 11109, 0);
             Overtype(b, "bc");  // the caret stands after the full line
             DeleteKey(b);       // joins the empty line below
         }},
        {"Enter at the end of such a line", Long(11109, 'a') + "\nlast\n",
         [](TextBuffer& b) {
             GoTo(b, 11109, 0);
             Overtype(b, "bc");
             Enter(b);
         }},
        {"a group that typed past the end of the last line", Doc,
         [](TextBuffer& b) {
             b.BeginUndoGroup();
             GoTo(b, 5, 4);  // blanks pad the last line up to the caret
             Type(b, "x");
             GoTo(b, 0, 0);
             b.EndUndoGroup();
         }},
        {"a group that typed on the last line and left it after its end", Doc,
         [](TextBuffer& b) {
             b.BeginUndoGroup();
             GoTo(b, 0, 4);
             Type(b, "   ");  // typed blanks are text, not padding
             // The group ends while the caret is still on the line, so the typed blanks are stored
             // by the later GoTo, outside the group.
             b.EndUndoGroup();
             GoTo(b, 0, 0);
         }},
        {"groups and nested groups", Doc,
         [](TextBuffer& b) {
             b.BeginUndoGroup();
             GoTo(b, 0, 1);
             Type(b, "A ");
             b.BeginUndoGroup();
             Enter(b);
             Type(b, "B");
             b.EndUndoGroup();
             GoTo(b, 0, 4);
             Type(b, "C");
             b.EndUndoGroup();
             b.BeginUndoGroup();
             b.EndUndoGroup();  // empty: leaves nothing
             GoTo(b, 3, 0);
             Type(b, "D");
         }},
        {"edits after a budget trim", Doc,
         [](TextBuffer& b) {
             GoTo(b, 0, 3);
             Type(b, "x");
             Enter(b);
             GoTo(b, 2, 1);
             Enter(b);
         },
         [](TextBuffer& b) {
             LineCommand(b, [](TextBuffer& t) { t.PutLine(2, Long(3000, 'p').c_str()); });
             LineCommand(b, [](TextBuffer& t) { t.PutLine(2, ""); });
         },
         1500},
        {"edits after a save", Doc, [](TextBuffer& b) { GoTo(b, 0, 1); Type(b, "z"); Enter(b); }, {}, 1000000, true},
    };
    // UndoBufferSize is set after Before has run, so a Before script works under the budget left
    // by the preceding case. The trim case relies on following one with the large default.
    for (const RoundTripCase& test : cases)
        ExpectUndoRoundTrip(test);
}

TEST(UndoRoundTrip, TrimmedLinesRoundTripWithTheStoredText)
{
    BoxRecorder boxes;
    RoundTripCase test{"typing trailing blanks with Trim Lines on", Doc, [](TextBuffer& b) {
                           BufferSettings.TrimLines = true;
                           GoTo(b, 10, 1);
                           Type(b, "   ");
                           GoTo(b, 0, 0);
                           GoTo(b, 4, 3);
                           Type(b, "s  ");
                           GoTo(b, 0, 0);
                       }};
    ExpectUndoRoundTrip(test);
}
