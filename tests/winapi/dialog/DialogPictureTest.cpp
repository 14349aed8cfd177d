#include "tests/support/Screenshot.h"
#include "tests/support/WindowsTest.h"
#include "tests/winapi/dialog/DialogTestSupport.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/host/HostInput.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"

#include <gtest/gtest.h>

namespace {
class DialogPictureTest : public WindowsTest {};

// The wide prompt as the program shows it before a launch; the picture is kept for review.
TEST_F(DialogPictureTest, ThePromptDialogIsDrawnWithItsControls)
{
    HWND dlg = CreateDialog(0, "#2001", 0, nullptr);
    ASSERT_TRUE(dlg);
    SetWindowText(dlg, "Confirm a Command Line");
    SetDlgItemText(dlg, 100, "Enter Additional Parameters if Necessary:");
    SetDlgItemText(dlg, 101, "pdflatex -interaction=nonstopmode chapter1.tex");
    ShowWindow(dlg, SW_SHOW);
    SetFocus(GetDlgItem(dlg, 101));
    RunDialogUntilIdle(dlg);
    EXPECT_FALSE(SaveScreenshot(dlg, "dialog-2001", true).empty());
    // The edit inside the group box shows: its white face is not covered by the box.
    HWND edit = GetDlgItem(dlg, 101);
    RECT e;
    GetWindowRect(edit, &e);
    POINT inside{e.right - 4, (e.top + e.bottom) / 2};
    ScreenToClient(dlg, &inside);
    EXPECT_EQ(ShownPixel(dlg, inside.x, inside.y), GetSysColor(COLOR_WINDOW));
    // The OK button is the default: a dark frame two pixels deep around the face.
    HWND ok = GetDlgItem(dlg, IDOK);
    RECT r;
    GetClientRect(ok, &r);
    EXPECT_EQ(ShownPixel(ok, r.right / 2, 1), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(ShownPixel(ok, r.right / 2, r.bottom / 2 + 5), GetSysColor(COLOR_BTNFACE));
    DestroyWindow(dlg);
}
}
