// A combo box of the Find, Replace and String Parameters dialogs that shows a history of
// texts, newest first. The history belongs to the caller (a settings record); the control
// only observes it while the dialog runs and hands back a new history, which the caller
// stores in place of the old one. An empty text is an entry without text (an empty row).
#pragma once

#include "framework/Controls.h"

#include <string>
#include <vector>

using TextHistory = std::vector<std::string>;

class HistoryComboBox : public ComboBoxControl {
public:
    // The edit field takes at most textLength characters.
    HistoryComboBox(Window* parent, int id, int textLength);
    void SetupWindow() override;

    // Fills the list with one row per entry, in order, and selects the row.
    void SetHistory(const TextHistory& history, int row);
    // The edit field's text first, then at most `limit` older entries that are neither
    // empty nor equal to it; the empty history when nothing older is left and the field
    // is empty.
    TextHistory RememberText(int limit) const;
    // Removes every entry equal to the selected row's text and that row; a history left
    // with one empty entry becomes empty. The selection is cleared in every case.
    TextHistory DeleteSelected();

    int TextLength;

private:
    const TextHistory* history_ = nullptr;
};

// The history with `text` put first and its older entries after it, less every empty entry
// and every entry equal to text, at most `keep` of them. An empty text leaves it unchanged.
TextHistory PushHistoryText(const TextHistory& history, const std::string& text, std::size_t keep);
