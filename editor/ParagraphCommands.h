// The commands of a document window that reshape existing text: reflowing and selecting
// paragraphs, aligning the selected lines, trimming or padding line ends, and changing the
// case of the selection or of the word at the caret; and the automatic re-wrap that typing,
// the editing keys, Replace and the spelling replacement run after a change. Each does
// nothing while the frame does not exist or the window is not Ready.
#pragma once

#include "editor/EditorWindow.h"

// Reflows the paragraph at the caret (from the caret line when fromCaret) when it is not laid
// out; false when nothing was attempted.
bool ReformatParagraph(EditorWindow& window, bool fromCaret);

void FormatParagraphCommand(EditorWindow& window);   // CM_FORMAT_PARAGRAPH
void SelectParagraphCommand(EditorWindow& window);   // CM_SELECT_PARAGRAPH
void FormatSelectionCommand(EditorWindow& window);   // CM_FORMAT_SELECTION
// Aligns each line of a stream selection (AlignMode of the text formatting).
void TransformSelectedLines(EditorWindow& window, int mode);
void RemoveTrailingBlanksCommand(EditorWindow& window);
void AppendBlankCommand(EditorWindow& window);
// Case mode on the selection, else on the word at or after the caret.
void CaseCommand(EditorWindow& window, int mode);
void ChangeWordCase(EditorWindow& window, int mode);

// Runs one of the commands above by its command number; false for any other number.
bool RunParagraphCommand(EditorWindow& window, int command);
