// The String Parameters dialog (template 2028): the history of each of the string parameters
// %0..%9, one shown at a time in a history combo box, edited on working copies. The first
// text of a list is the parameter's value; OK replaces the record's lists by the copies.
#pragma once

#include "core/settings/StringParameterLists.h"
#include "dialogs/controls/HistoryComboBox.h"
#include "dialogs/options/OptionDialog.h"

#include <array>

constexpr int StringParametersDialogId = 2028;

// True when confirmed; the lists change only then.
bool RunStringParametersDialog(HWND parent, StringParameterLists& lists);

class StringParametersDialog : public OptionDialog {
public:
    StringParametersDialog(Window* parent, const StringParameterLists& lists);
    void SetupWindow() override;

    std::array<TextHistory, StringParameterCount> Copies;

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void Ok(Message& msg) override;

private:
    void ParameterNotified(Message& msg);
    void CmDelete(Message& msg);
    void Show(int parameter);

    ComboBoxControl* parameters_;
    HistoryComboBox* history_;
    int shown_ = 0;
};
