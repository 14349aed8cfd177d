// A drop-down list of the character codes 1..255, one row each (row r stands for code
// r + 1): control letters as "A+Ctr  1", the others as the character, three blanks and
// the code.
#pragma once

#include "framework/Controls.h"

#include <string>

class CharComboBox : public ComboBoxControl {
public:
    CharComboBox(Window* parent, int id);
    void SetupWindow() override;
};

// The row text of a code 1..255.
std::string CharComboRowText(int code);
