/*
 * Builds one list row for each code 1..255 during window setup, in rising order, so that a row
 * number plus one gives the code.
 */
#include "dialogs/controls/CharComboBox.h"

#include "winapi/controls/ControlStyles.h"

CharComboBox::CharComboBox(Window* parent, int id) : ComboBoxControl(parent, id) { TransferEnabled = false; }

std::string CharComboRowText(int code)
{
    std::string text;
    if (code >= 1 && code <= 31) {
        // Adding 64 turns 1 into 'A', 26 into 'Z' and 31 into '_'.
        text += static_cast<char>(code + 64);
        text += "+Ctr  ";
    } else {
        text += static_cast<char>(code);
        text += "   ";
    }
    return text + std::to_string(code);
}

void CharComboBox::SetupWindow()
{
    ComboBoxControl::SetupWindow();
    SendMsg(CB_LIMITTEXT, 9);
    for (int code = 1; code <= 255; ++code)
        AddString(CharComboRowText(code));
}
