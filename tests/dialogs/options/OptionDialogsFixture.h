// Working the general option dialogs from tests with real input: a field gets the focus and
// its text is replaced by typing, check boxes and buttons are clicked. Keys go to the window
// that has the focus when they are injected, so the focus is moved at once rather than by a
// click that the loop handles later.
#pragma once

#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/Input.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/host/HostInput.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <string>

class OptionDialogsFixture : public DialogsTest {
protected:
    static void FocusOn(int id) { SetFocus(OpenControl(id)); }
    // Focuses the field, selects its text with the keys and types the new one over it.
    static void TypeInto(int id, const char* text)
    {
        FocusOn(id);
        InjectKey(VK_END);
        InjectKey(VK_HOME, kShift);
        if (*text)
            InjectText(text);
        else
            InjectKey(VK_DELETE);
    }
    static void Click(int id) { ClickHost(OpenControl(id), 4, 4); }
    static UINT Checked(int id) { return IsDlgButtonChecked(InnermostDialog(), id); }
    static bool Enabled(int id) { return IsWindowEnabled(OpenControl(id)) != 0; }
};
