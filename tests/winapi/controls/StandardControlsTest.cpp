/*
 * Drives edit, list box, combo box and button controls with injected keys, clicks and messages,
 * and checks both their state and the notifications they send. SetUp opens the shared test dialog
 * with RecordingDialogProc, which puts its WM_COMMANDs in the RecordedCommands list; Count and
 * Text then read the outcome from that list and from the controls. Injected input has to be pumped
 * by Run before a test looks at the result, while a SendMessage has done its work on return. Tests
 * that need a style the dialog lacks create an extra child control with an id from 140 upwards.
 */
#include "tests/support/Input.h"
#include "tests/support/WindowsTest.h"
#include "tests/winapi/dialog/DialogTestSupport.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/gdi/Font.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/host/HostInput.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

#include <gmock/gmock.h>

#include <string>

namespace {
class StandardControlsTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        // The template has to be registered before CreateDialog looks it up by the name in
        // kTestDialog.
        RegisterTestDialog();
        dlg = CreateDialog(0, kTestDialog, 0, RecordingDialogProc);
        ASSERT_TRUE(dlg);
        RunDialogUntilIdle(dlg);
        // The list outlives a single test, and creating the dialog may notify too, so it is
        // emptied last to let counts start at zero.
        RecordedCommands().clear();
    }

    void Run() { RunDialogUntilIdle(dlg); }
    std::string Text(int id)
    {
        // Zero-filled, so a failed read gives an empty string; text of 512 characters or more
        // would come back cut.
        char buffer[512] = {};
        GetDlgItemText(dlg, id, buffer, sizeof buffer);
        return buffer;
    }
    // Id and code must both match, since controls share code values and one control sends several
    // codes.
    int Count(int id, int code)
    {
        int n = 0;
        for (const DialogCommand& c : RecordedCommands())
            n += c.Id == id && c.Code == code;
        return n;
    }
    // A row's centre in the list's client coordinates.
    POINT RowCentre(HWND list, int row)
    {
        RECT r;
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    HWND dlg = 0;
};

TEST_F(StandardControlsTest, LimitTextStopsTypingButNotTheProgramsText)
{
    HWND edit = GetDlgItem(dlg, 101);
    SendMessage(edit, EM_LIMITTEXT, 5, 0);
    SetFocus(edit);
    InjectText("abcdefgh");
    Run();
    EXPECT_EQ(Text(101), "abcde");
    // One notice for each refused character: "f", "g" and "h".
    EXPECT_EQ(Count(101, EN_MAXTEXT), 3);
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));

    SetWindowText(edit, "a longer text than five");
    EXPECT_EQ(Text(101), "a longer text than five") << "WM_SETTEXT is not cut to the limit";
    EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0)) << "WM_SETTEXT clears the modified flag";
    // Start and end travel packed in lParam; an end of 0xFFFF lies past the text and so selects
    // all of it.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    InjectText("xy");
    Run();
    // The 23 characters present are far over the limit of 5, so "xy" fits only because the
    // selection is removed first.
    EXPECT_EQ(Text(101), "xy") << "typing over a selection frees its room";
    // Backspace leaves "x", Home puts the caret before it, and Delete takes it from the right.
    InjectKey(VK_BACK);
    InjectKey(VK_HOME);
    InjectKey(VK_DELETE);
    Run();
    EXPECT_EQ(Text(101), "");
}

TEST_F(StandardControlsTest, CutAndPasteGoThroughTheClipboardAndAPasteObeysTheLimit)
{
    HWND edit = GetDlgItem(dlg, 101);
    SetWindowText(edit, "caf\xE9 au lait");
    SetFocus(edit);
    // Characters 0 to 3, the four bytes of the accented word, are selected for the cut.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 4));
    InjectKey('X', kCtrl);
    Run();
    EXPECT_EQ(Text(101), " au lait");
    InjectKey(VK_END);
    InjectKey('V', kCtrl);
    Run();
    EXPECT_EQ(Text(101), " au laitcaf\xE9") << "the cp1252 byte came back";
    // The text is now 8 + 4 = 12 characters long, so a limit of 14 leaves room for two of the four
    // on the clipboard.
    SendMessage(edit, EM_LIMITTEXT, 14, 0);
    SendMessage(edit, WM_PASTE, 0, 0);
    // The literal is split because "c" and "a" are hex digits and would otherwise be read as part
    // of the \xE9 escape.
    EXPECT_EQ(Text(101), " au laitcaf\xE9" "ca") << "a paste is typing: it stops at the limit";
}

TEST_F(StandardControlsTest, AMultiLineEditHoldsCrLfTextAndTypesLineBreaks)
{
    HWND edit = CreateWindow("Edit", "one\r\ntwo", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_WANTRETURN,
                             10, 200, 120, 60, dlg, 140, 0, nullptr);
    SetFocus(edit);
    // The keys below go to the focused window, so without the focus the rest of the test would
    // mean nothing.
    ASSERT_EQ(GetFocus(), edit);
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 2);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(5, 5));  // at the start of "two"
    // Enter gives "one", two line ends, "two". The first Left steps back over the new CR LF to 5,
    // the second over the old one to 3, and Backspace then removes the "e".
    InjectKey(VK_RETURN);
    InjectKey(VK_LEFT);
    InjectKey(VK_LEFT);
    InjectKey(VK_BACK);
    Run();
    std::string text(64, '\0');
    // GetWindowText returns the length without the terminator, which cuts the 64-byte buffer down
    // to the text itself.
    text.resize(static_cast<std::size_t>(GetWindowText(edit, text.data(), 64)));
    EXPECT_EQ(text, "on\r\n\r\ntwo") << "Enter types CR LF in an ES_WANTRETURN edit; a line end is one step";
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 2, 0), 6);
    for (const DialogCommand& c : RecordedCommands())
        EXPECT_NE(c.Id, IDOK) << "Enter did not reach the default button";

    // A word list of 10,000 characters in CR LF lines goes in and comes out unchanged.
    std::string words;
    while (words.size() < 10000)
        words += "word\r\n";
    // 1667 repeats make 10002 characters; the cut drops the last CR LF, leaving 1666 full lines
    // and a final "word", hence 1667 lines.
    words.resize(10000);
    SetWindowText(edit, words.c_str());
    // One more than the text, for the terminator GetWindowText writes.
    std::string back(10001, '\0');
    back.resize(static_cast<std::size_t>(GetWindowText(edit, back.data(), 10001)));
    EXPECT_EQ(back, words);
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 1667);
}

TEST_F(StandardControlsTest, TabStopsPlaceTheColumnsOfAListRow)
{
    HWND list = CreateWindow("ListBox", "", WS_CHILD | WS_VISIBLE | LBS_USETABSTOPS, 200, 200, 200, 40, dlg, 141, 0, nullptr);
    // The list takes the dialog's font, so the widths measured below belong to the font the row is
    // drawn in.
    SendMessage(list, WM_SETFONT, SendMessage(dlg, WM_GETFONT, 0, 0), FALSE);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("\tX"));
    Run();
    // Where the first ink of the row is: the "X" after the tab stands at the default stop.
    auto firstInk = [list] {
        RECT r;
        SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
        // Columns are the outer loop, so the first hit is the leftmost ink in the row whatever its
        // height.
        for (int x = 0; x < r.right; ++x)
            for (int y = r.top; y < r.bottom; ++y)
                if (ShownPixel(list, x, y) != GetSysColor(COLOR_WINDOW))
                    return x;
        // A blank row gives -1, which fails the lower bound checks instead of passing as column 0.
        return -1;
    };
    HDC dc = GetDC(list);
    // The metrics come from whichever font is selected, so the list's own goes in first and the
    // old one is put back before the DC is released.
    HGDIOBJ old = SelectObject(dc, static_cast<HGDIOBJ>(SendMessage(list, WM_GETFONT, 0, 0)));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    // A horizontal dialog unit is a quarter of the average character width: at a width of 6 pixels
    // the stop is 32 * 6 / 4 = 48.
    int stop = 32 * tm.tmAveCharWidth / 4;
    EXPECT_GE(firstInk(), stop) << "the default tab stops are 32 dialog units apart";
    EXPECT_LT(firstInk(), stop + tm.tmAveCharWidth);
    // 80 units are 20 average characters, well to the right of the default stop, so the old
    // position cannot satisfy the check.
    int stops[] = {80};
    SendMessage(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops));
    Run();
    EXPECT_GE(firstInk(), 80 * tm.tmAveCharWidth / 4);
}

TEST_F(StandardControlsTest, OnlyOwnerDrawnButtonsReportDoubleClicks)
{
    HWND owner = CreateWindow("Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 300, 10, 40, 30, dlg, 142, 0, nullptr);
    HWND ok = GetDlgItem(dlg, IDOK);
    Run();
    ASSERT_TRUE(ClickHost(owner, 10, 10, kHostLeftButton, 0, true));
    // The same double click as above, on an ordinary push button for comparison.
    ASSERT_TRUE(ClickHost(ok, 10, 5, kHostLeftButton, 0, true));
    Run();
    EXPECT_EQ(Count(142, BN_DOUBLECLICKED), 1);
    EXPECT_EQ(Count(142, BN_CLICKED), 1) << "the first click of the pair";
    EXPECT_EQ(Count(IDOK, BN_DOUBLECLICKED), 0);
    EXPECT_EQ(Count(IDOK, BN_CLICKED), 2) << "a push button takes a double click as two clicks";
}

TEST_F(StandardControlsTest, TheUsersSelectionNotifiesAndTheProgramsDoesNot)
{
    HWND list = GetDlgItem(dlg, 106);
    for (const char* s : {"alpha", "beta", "gamma"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessage(list, LB_SETCURSEL, 1, 0);
    Run();
    EXPECT_EQ(Count(106, LBN_SELCHANGE), 0) << "LB_SETCURSEL sends no LBN_SELCHANGE";
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);

    POINT p = RowCentre(list, 2);
    ASSERT_TRUE(ClickHost(list, p.x, p.y));
    Run();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Count(106, LBN_SELCHANGE), 1);
    // The click gave the list the focus, so Up moves the selection from row 2 to row 1 and
    // notifies once more.
    InjectKey(VK_UP);
    Run();
    EXPECT_EQ(Count(106, LBN_SELCHANGE), 2);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);

    p = RowCentre(list, 0);
    ASSERT_TRUE(ClickHost(list, p.x, p.y, kHostLeftButton, 0, true));
    Run();
    EXPECT_EQ(Count(106, LBN_DBLCLK), 1);
    char text[16] = {};
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_STREQ(text, "alpha");
    // There are three rows, so index 7 is out of range.
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 7, 0), LB_ERR);
}

TEST_F(StandardControlsTest, ASimpleComboSendsDoubleClicksAndShowsTheChosenRow)
{
    HWND combo = GetDlgItem(dlg, 108);
    for (const char* s : {"colour", "color", "collar"})
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    // A simple combo keeps its list as a child window, which can be fetched by id.
    HWND list = GetDlgItem(combo, kComboListId);
    ASSERT_TRUE(list);
    POINT p = RowCentre(list, 1);
    // The first click of the pair selects row 1 and the second reports the double click, so the
    // selection changes once.
    ASSERT_TRUE(ClickHost(list, p.x, p.y, kHostLeftButton, 0, true));
    Run();
    EXPECT_EQ(Count(108, CBN_SELCHANGE), 1);
    EXPECT_EQ(Count(108, CBN_DBLCLK), 1);
    EXPECT_EQ(Text(108), "color");
    SendMessage(combo, CB_SETCURSEL, 2, 0);
    Run();
    EXPECT_EQ(Count(108, CBN_SELCHANGE), 1) << "CB_SETCURSEL does not notify";
    EXPECT_EQ(Text(108), "collar");
}

TEST_F(StandardControlsTest, ADropDownListMovesWithTheArrowsAndDropsWithTheMouse)
{
    HWND combo = GetDlgItem(dlg, 107);
    for (const char* s : {"0", "1", "2", "3"})
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    SetFocus(combo);
    InjectKey(VK_DOWN);
    InjectKey(VK_DOWN);
    Run();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    // Each arrow press moves one row from row 0 and notifies, even with the list closed.
    EXPECT_EQ(Count(107, CBN_SELCHANGE), 2);
    EXPECT_EQ(Text(107), "2");
    EXPECT_EQ(Count(107, CBN_DBLCLK), 0) << "only CBS_SIMPLE combos send CBN_DBLCLK";

    RECT r;
    GetClientRect(combo, &r);
    // Four pixels in from the right edge, at half height, is on the drop arrow.
    ASSERT_TRUE(ClickHost(combo, r.right - 4, r.bottom / 2));
    Run();
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    HWND list = 0;
    // The dropped list is searched for among the top-level windows, by class name and visibility,
    // not as a child of the combo.
    for (HWND w = GetTopWindow(0); w; w = GetWindow(w, GW_HWNDNEXT)) {
        char name[16] = {};
        GetClassName(w, name, sizeof name);
        if (std::string(name) == "ListBox" && IsWindowVisible(w))
            list = w;
    }
    ASSERT_TRUE(list);
    POINT p = RowCentre(list, 3);
    ASSERT_TRUE(ClickHost(list, p.x, p.y));
    Run();
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(Text(107), "3");
    InjectKey(VK_RETURN);
    Run();
    EXPECT_EQ(RecordedCommands().back().Id, IDOK) << "with the list closed Enter is the dialog's again";
}
}
