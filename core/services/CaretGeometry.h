// The caret's size and its offset in the text row, from the "Caret Shape" preference and the
// metrics of the editor font. Without the records (before start-up) the caret is a thin bar
// of no height.
#pragma once

int CaretHeight();
int CaretWidth();
// The caret sits at the bottom of its row.
int CaretTopOffset();
