// Test support for the dialogs: fresh settings records for each test, the standard boxes
// caught and recorded, and a frame-less owner for the dialogs.
#pragma once

#include "tests/support/DialogSteps.h"
#include "tests/support/WindowsTest.h"
#include "winapi/base/Types.h"

#include <functional>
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

    // Runs the dialog, presses Alt with the Help button's mnemonic in it and expects one box
    // naming the help topic while the dialog stays open; Esc then closes it.
    void ExpectHelpShowsTopic(const std::function<void()>& run, int topic, WORD helpKey = 'H');
    // Runs the dialog, saves its picture as `name` once it has painted, and expects the focus to
    // visit tabOrder as Tab is pressed; Esc then closes it.
    static void ExpectPictureAndTabOrder(const std::function<void()>& run, const std::string& name,
                                         const std::vector<int>& tabOrder);
};
