/*
 * Shows a caller's list of texts and works out the list that should follow it after a text is used
 * or deleted. SetHistory comes first, as the later calls build on the history it was given;
 * without it they start from an empty one. The results are new vectors, so the caller's history
 * stays as it was.
 */
#include "dialogs/controls/HistoryComboBox.h"

#include "winapi/controls/ControlStyles.h"
#include "winapi/user/Window.h"

HistoryComboBox::HistoryComboBox(Window* parent, int id, int textLength)
    : ComboBoxControl(parent, id), TextLength(textLength)
{
    TransferEnabled = false;
}

void HistoryComboBox::SetupWindow()
{
    ComboBoxControl::SetupWindow();
    SendMsg(CB_LIMITTEXT, static_cast<WPARAM>(TextLength));
}

void HistoryComboBox::SetHistory(const TextHistory& history, int row)
{
    // Only the address is kept, so the history must outlive its use here.
    history_ = &history;
    ClearList();
    for (const std::string& text : history)
        AddString(text);
    SetSelIndex(row);
}

TextHistory HistoryComboBox::RememberText(int limit) const
{
    std::string text = GetText();
    if (static_cast<int>(text.size()) > TextLength)
        text.resize(static_cast<std::size_t>(TextLength));
    TextHistory result{text};
    int taken = 0;
    if (history_) {
        for (const std::string& old : *history_) {
            if (old.empty() || old == text)
                continue;
            if (taken >= limit)
                break;
            result.push_back(old);
            ++taken;
        }
    }
    // With nothing older taken, an empty field would leave a lone empty entry; an empty history is
    // returned instead.
    if (taken == 0 && text.empty())
        result.clear();
    return result;
}

TextHistory HistoryComboBox::DeleteSelected()
{
    TextHistory result = history_ ? *history_ : TextHistory{};
    int row = GetSelIndex();
    if (row >= 0) {
        std::string text = GetString(row);
        std::erase(result, text);
        // A history that RememberText began with an empty entry keeps that entry while
        // older texts follow it; only a lone empty entry is dropped.
        if (result.size() == 1 && result.front().empty())
            result.clear();
        SendMsg(CB_DELETESTRING, static_cast<WPARAM>(row));
    }
    SetSelIndex(-1);
    return result;
}

TextHistory PushHistoryText(const TextHistory& history, const std::string& text, std::size_t keep)
{
    if (text.empty())
        return history;
    TextHistory result{text};
    for (const std::string& old : history) {
        if (old.empty() || old == text)
            continue;
        // The size counts the new text too: with keep 2 the loop stops at three entries, the new
        // one and two older.
        if (result.size() > keep)
            break;
        result.push_back(old);
    }
    return result;
}
