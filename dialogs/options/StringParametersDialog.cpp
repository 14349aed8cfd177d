/*
 * Edits a set of text histories through two combo boxes, one choosing the parameter and the other
 * showing its texts. The member shown_ tells which entry of Copies the history box stands for, so
 * its contents must be stored there before Show moves on. Switching, deleting and OK each store
 * the shown history, and the run function hands Copies back only after IDOK.
 */
#include "dialogs/options/StringParametersDialog.h"

#include "winapi/controls/ControlStyles.h"
#include "winapi/user/Focus.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Window.h"

namespace {
constexpr int ParameterId = 111, HistoryId = 112, DeleteId = 113;
constexpr int HistoryTextLength = 254;
constexpr int RememberedTexts = 9;  // older texts kept after the edit text
}  // namespace

StringParametersDialog::StringParametersDialog(Window* parent, const StringParameterLists& lists)
    : OptionDialog(parent, StringParametersDialogId, 35), Copies(lists.Lists)
{
    parameters_ = MakeChild<ComboBoxControl>(ParameterId);
    history_ = MakeChild<HistoryComboBox>(HistoryId, HistoryTextLength);
}

const HandlerTable& StringParametersDialog::ClassHandlers()
{
    static const HandlerTable table{
        OptionDialog::ClassHandlers(),
        {
            On(NotificationKey(ParameterId), &StringParametersDialog::ParameterNotified, "another parameter shown"),
            On(NotificationKey(DeleteId), &StringParametersDialog::CmDelete, "the selected text deleted"),
        }};
    return table;
}

void StringParametersDialog::SetupWindow()
{
    OptionDialog::SetupWindow();
    // The entries are added in number order, so a selection index is the parameter number itself.
    for (int k = 0; k < StringParameterCount; ++k)
        parameters_->AddString(std::to_string(k));
    parameters_->SetSelIndex(0);
    // Called directly, since Windows sends no CBN_SELCHANGE for a selection made by the program.
    Show(0);
}

void StringParametersDialog::Show(int parameter)
{
    shown_ = parameter;
    history_->SetHistory(Copies[static_cast<std::size_t>(parameter)], 0);
}

void StringParametersDialog::ParameterNotified(Message& msg)
{
    if (msg.LParamHi() != CBN_SELCHANGE)
        return;
    int chosen = parameters_->GetSelIndex();
    // Without a selection the index is negative and must not reach Copies.
    if (chosen < 0 || chosen >= StringParameterCount)
        return;
    if (chosen == shown_) {
        SetFocus(history_->Handle);
        return;
    }
    // Must precede Show: going from 2 to 5, the edited texts belong in Copies[2], and Show sets
    // shown_ to 5.
    Copies[static_cast<std::size_t>(shown_)] = history_->RememberText(RememberedTexts);
    Show(chosen);
}

void StringParametersDialog::CmDelete(Message&)
{
    TextHistory rest = history_->DeleteSelected();
    Copies[static_cast<std::size_t>(shown_)] = std::move(rest);
    history_->SetHistory(Copies[static_cast<std::size_t>(shown_)], -1);
    SetFocus(history_->Handle);
}

void StringParametersDialog::Ok(Message&)
{
    // Only the shown history can still be unsaved; the others were stored when the user switched
    // away.
    Copies[static_cast<std::size_t>(shown_)] = history_->RememberText(RememberedTexts);
    CloseWindow(IDOK);
}

bool RunStringParametersDialog(HWND parent, StringParameterLists& lists)
{
    StringParametersDialog dialog(Window::FromHandle(parent), lists);
    if (dialog.Execute() != IDOK)
        return false;
    lists.Lists = dialog.Copies;
    return true;
}
