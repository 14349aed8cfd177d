// Test support for the dialogs: fresh settings records for each test, the standard boxes
// caught and recorded, and a frame-less owner for the dialogs.
#pragma once

#include "tests/support/DialogSteps.h"
#include "tests/support/WindowsTest.h"
#include "winapi/base/Types.h"

#include <string>
#include <vector>

class DialogsTest : public WindowsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The texts of the standard boxes shown since the test began.
    std::vector<std::string> StandardBoxes;

    // The control of the innermost open dialog; 0 when none is open.
    static HWND OpenControl(int id);
    static std::string ControlText(int id);
    static HWND InnermostDialog();
    // The id of the innermost dialog's control that holds the focus (a combo box for the
    // edit field inside it); 0 when the focus is elsewhere.
    static int FocusedControlId();
};
