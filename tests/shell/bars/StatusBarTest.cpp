// The status bar in the frame through the real loop: the caret position after moves, only
// the changed box repainted, the activity while a menu is browsed and while a file is read or
// saved, clicks on the boxes, the main file shortened from the front, and the colour rules.
#include "tests/shell/bars/BarsFixture.h"

#include "core/menus/MenuKeyDispatch.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/Screenshot.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/menu/Menu.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string Paper = "\\documentclass{article}\n\\begin{document}\nHello.\n\\end{document}\n";

// Checks the bar from two sides: BoxText tells what a box holds, and the pixels tell whether and
// how it was drawn.
class StatusBarTest : public BarsFixture {
protected:
    using Box = StatusBarWindow::Box;
    // The frame line lies on the first column and row of the box, so these are left out. Right and
    // bottom are excluded by the rectangle anyway: a box from 10 to 50 gives columns 11 to 49.
    RECT Inside(Box b) const
    {
        RECT r = StatusBar->BoxRect(b);
        return RECT{r.left + 1, r.top + 1, r.right, r.bottom};
    }
    // The colour of the box's text: of the colours the bar uses, the one nearest to the ink
    // pixel that differs most from the bar's grey (the text is smoothed at its edges).
    COLORREF TextColour(Box b) const
    {
        // The sum of the squared differences of the three colour bytes. From the bar's grey, black
        // is 3 * 192 * 192 = 110,592 away and white 3 * 63 * 63 = 11,907. The largest sum,
        // 195,075, fits an int easily.
        auto distance = [](COLORREF a, COLORREF c) {
            int d = 0;
            for (int shift : {0, 8, 16}) {
                int x = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((c >> shift) & 0xFF);
                d += x * x;
            }
            return d;
        };
        // The search starts at the grey itself, so any other pixel beats it. In a box with nothing
        // drawn the ink stays grey, and the nearest colour below is then white, at 11,907 against
        // 12,675 for 0x7F7F7F.
        COLORREF ink = RGB(192, 192, 192);
        for (COLORREF c : Pixels(StatusBarHandle, Inside(b)))
            if (distance(c, RGB(192, 192, 192)) > distance(ink, RGB(192, 192, 192)))
                ink = c;
        // A COLORREF holds red in its lowest byte, so 0x0000FF is red and 0x800000 is a dark blue.
        const COLORREF palette[] = {RGB(0, 0, 0), RGB(255, 255, 255), 0x7F7F7F, 0x800000, 0xFF0000, 0x000080, 0x0000FF};
        COLORREF best = palette[0];
        for (COLORREF p : palette)
            if (distance(ink, p) < distance(ink, best))
                best = p;
        return best;
    }
};

TEST_F(StatusBarTest, CaretMovesShowLineAndColumnAndRepaintOnlyThePositionBox)
{
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "A line of the paper, number " + std::to_string(i) + ".\n";
    StartFrame({WriteTexFile("a.tex", text)});
    DocumentWindow* doc = Active();
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(StatusBarHandle, 0);
    // The buffer counts lines from 0 and the bar from 1: eleven steps down and six to the right
    // end on line index 11, shown as 12:7.
    for (int i = 0; i < 11; ++i)
        InjectKey(VK_DOWN);
    for (int i = 0; i < 6; ++i)
        InjectKey(VK_RIGHT);
    RunUntilIdle();
    ASSERT_EQ(doc->Buffer.CurLine, 11);
    EXPECT_EQ(Bar().BoxText(StatusBarWindow::Position), "    12:7   ") << "line right-aligned in 6, column padded to 4";
    // The newline at the end of the thirtieth line does not add a line to the count.
    EXPECT_EQ(Bar().BoxText(StatusBarWindow::Count), "30");
    std::vector<COLORREF> at12 = Pixels(StatusBarHandle, Inside(StatusBarWindow::Position));
    EXPECT_GT(InkPixels(StatusBarHandle, Inside(StatusBarWindow::Position)), 20) << "the position is drawn";

    // A mark in the count box survives a position change: that box is not repainted.
    HDC dc = GetDC(StatusBarHandle);
    RECT count = Inside(StatusBarWindow::Count);
    // The mark is set straight into the window's picture, behind the bar's back, so repainting the
    // box would wipe it out.
    SetPixel(dc, count.left + 2, count.top + 2, RGB(255, 0, 255));
    ReleaseDC(StatusBarHandle, dc);
    InjectKey(VK_HOME);
    for (int i = 0; i < 9; ++i)
        InjectKey(VK_UP);
    RunUntilIdle();
    EXPECT_EQ(Bar().BoxText(StatusBarWindow::Position), "     3:1   ");
    EXPECT_NE(Pixels(StatusBarHandle, Inside(StatusBarWindow::Position)), at12);
    dc = GetDC(StatusBarHandle);
    EXPECT_EQ(GetPixel(dc, count.left + 2, count.top + 2), RGB(255, 0, 255)) << "the count box was left alone";
    ReleaseDC(StatusBarHandle, dc);

    // Back to 12:7 by the keys. An equal picture shows that drawing 3:1 in between left nothing
    // behind.
    for (int i = 0; i < 9; ++i)
        InjectKey(VK_DOWN);
    for (int i = 0; i < 6; ++i)
        InjectKey(VK_RIGHT);
    RunUntilIdle();
    EXPECT_EQ(Pixels(StatusBarHandle, Inside(StatusBarWindow::Position)), at12) << "the same position, the same picture";
}

TEST_F(StatusBarTest, TheNoDocumentPairEmptiesTheBoxesAndTheNextPositionShowsAgain)
{
    StartFrame({WriteTexFile("a.tex", Paper)});
    // The column comes first and the line second, both counted from 0, so 4 and 2 are shown as
    // 3:5.
    SendMessage(StatusBarHandle, UM_STATUS_POSITION, 4, 2);
    ASSERT_EQ(Bar().BoxText(StatusBarWindow::Position), "     3:5   ");
    SendMessage(StatusBarHandle, UM_STATUS_MODES, 13131, 134134134);
    RunUntilIdle();
    for (Box b : {StatusBarWindow::Position, StatusBarWindow::Count, StatusBarWindow::Status, StatusBarWindow::Insert,
                  StatusBarWindow::Wrap, StatusBarWindow::Block, StatusBarWindow::Spell})
        EXPECT_EQ(Bar().BoxText(b), "") << b;
    EXPECT_EQ(InkPixels(StatusBarHandle, Inside(StatusBarWindow::Position)), 0);
    // This is the position sent before the boxes were emptied. If the bar still took it for the
    // current one and skipped it as unchanged, the box would stay empty.
    SendMessage(StatusBarHandle, UM_STATUS_POSITION, 4, 2);
    EXPECT_EQ(Bar().BoxText(StatusBarWindow::Position), "     3:5   ") << "the same position shows again after the reset";
    // The message loop has not run since the position was sent, so the ink can't come from a later
    // paint.
    EXPECT_GT(InkPixels(StatusBarHandle, Inside(StatusBarWindow::Position)), 20) << "and is painted at once";
}

TEST_F(StatusBarTest, TheActivityShowsWhileAMenuIsBrowsedAndWhileAFileIsReadOrSaved)
{
    std::string path = WriteTexFile("a.tex", Paper);
    StartFrame({path});
    // The flags are in the low word of the second parameter and the menu in the high word, as in
    // 16-bit Windows.
    SendMessage(frame->Handle, WM_MENUSELECT, 0, MAKELPARAM(MF_POPUP, 0x1234));
    EXPECT_EQ(Bar().BoxText(StatusBarWindow::Activity), "Menu Bar");
    EXPECT_GT(InkPixels(StatusBarHandle, Inside(StatusBarWindow::Activity)), 20);
    // Flags of 0xFFFF without a menu are the Windows sign that the menu was closed.
    SendMessage(frame->Handle, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    EXPECT_EQ(Bar().BoxText(StatusBarWindow::Activity), "");
    EXPECT_EQ(InkPixels(StatusBarHandle, Inside(StatusBarWindow::Activity)), 0) << "the box goes with its text";

    // What the bar showed at the moment each activity message arrived, read from its window.
    static std::vector<std::string> seen;
    // The window procedure has to be a plain function pointer, which a lambda gives only without
    // captures, so what it shares with the test is static. Statics outlive the test, hence the
    // clear.
    static WNDPROC original = nullptr;
    seen.clear();
    original = reinterpret_cast<WNDPROC>(GetWindowLongPtr(StatusBarHandle, GWL_WNDPROC));
    SetWindowLongPtr(StatusBarHandle, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) {
        // The bar handles the message first, so the text recorded is the one that this message led
        // to.
        LRESULT r = CallWindowProc(original, h, m, w, l);
        if (m == UM_SB_READING || m == UM_SB_SAVING)
            seen.push_back(StatusBar->BoxText(StatusBarWindow::Activity));
        return r;
    }));
    SendMessage(Active()->Handle, UM_READ_FILE, 0, 0);
    RunUntilIdle();
    EXPECT_EQ(Bar().BoxText(StatusBarWindow::Activity), "") << "cleared after the read";
    Active()->Buffer.ChangeBits = 1;
    SendMessage(Active()->Handle, UM_SAVE_FILE, 0, 0);
    RunUntilIdle();
    // The bar gets its own procedure back before the window is destroyed in TearDown.
    SetWindowLongPtr(StatusBarHandle, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    // The document reports at the start and again at the end of each.
    EXPECT_EQ(seen, (std::vector<std::string>{"Reading", "Reading", "Saving", "Saving"}));
    EXPECT_EQ(Bar().BoxText(StatusBarWindow::Activity), "") << "cleared after the save";
    EXPECT_EQ(InkPixels(StatusBarHandle, Inside(StatusBarWindow::Activity)), 0);
}

TEST_F(StatusBarTest, AClickOnTheInsertBoxTogglesTheModeAndTheBoxFollows)
{
    // The setting is a negative: 0 lets clicks toggle the modes and 1 stops them.
    Settings.LayoutSettings->StatusNoToggleOnClicks = 0;
    StartFrame({WriteTexFile("a.tex", Paper)});
    DocumentWindow* doc = Active();
    bool insert = doc->InsertMode;
    std::string before = Bar().BoxText(StatusBarWindow::Insert);
    ASSERT_EQ(before, insert ? "INS" : "Over");
    const RECT& box = Bar().BoxRect(StatusBarWindow::Insert);
    // The centre of the box is clicked through the frame, so the click also has to find its way to
    // the bar.
    ClickFrame(FramePointOfStatusBar((box.left + box.right) / 2, (box.top + box.bottom) / 2));
    EXPECT_NE(doc->InsertMode, insert);
    EXPECT_EQ(Bar().BoxText(StatusBarWindow::Insert), insert ? "Over" : "INS");

    // With "Toggle on Mouse Clicks" off the click does nothing.
    Settings.LayoutSettings->StatusNoToggleOnClicks = 1;
    ClickFrame(FramePointOfStatusBar((box.left + box.right) / 2, (box.top + box.bottom) / 2));
    // The mode still differs from the one at the start because the first click changed it; a
    // second toggle would have made the two equal.
    EXPECT_NE(doc->InsertMode, insert);
}

TEST_F(StatusBarTest, ALongMainFileNameIsShortenedFromTheFrontToTheLongestTailThatFits)
{
    // The main file is set before the frame starts, so the first layout already has to shorten the
    // name.
    Settings.LayoutSettings->StatusMainFile = 1;
    ProjectSettings& project = *Settings.ProjectSettings;
    project.EnableMainFile = 1;
    project.MainFile = "/home/author/papers/2026/a-rather-long-folder-name/chapters/thesis-main.tex";
    StartFrame();
    const std::string& shown = Bar().BoxText(StatusBarWindow::MainFile);
    ASSERT_GT(shown.size(), 3u);
    EXPECT_EQ(shown.substr(0, 3), "...");
    std::string tail = shown.substr(3);
    EXPECT_EQ(project.MainFile.substr(project.MainFile.size() - tail.size()), tail) << "the end of the path";
    EXPECT_GE(tail.size(), 10u) << "not the empty tail";

    // The tail is the longest that fits: one more character would not.
    const RECT& box = Bar().BoxRect(StatusBarWindow::MainFile);
    HDC dc = GetDC(StatusBarHandle);
    // Widths depend on the font, and a new device context does not have the bar's font selected.
    // The old font goes back in before the context is released.
    HGDIOBJ old = SelectObject(dc, Settings.StatusBarFont->Font.Font);
    auto width = [dc](const std::string& s) {
        SIZE size{};
        GetTextExtentPoint(dc, s.c_str(), static_cast<int>(s.size()), &size);
        return static_cast<int>(size.cx);
    };
    // The room for the tail is the box less 8 pixels and the dots: in a box 200 wide, with dots of
    // 9, that is 183.
    int room = box.right - box.left - 8 - width("...");
    // One more character from the front of the path. This needs a name that really was shortened,
    // or the start would fall before the first character.
    std::string longer = project.MainFile.substr(project.MainFile.size() - tail.size() - 1);
    EXPECT_LE(width(tail), room);
    EXPECT_GT(width(longer), room);
    SelectObject(dc, old);
    ReleaseDC(StatusBarHandle, dc);

    project.MainFile = "/tmp/short.tex";
    // The message carries no name, so the bar has to read the new one from the project settings.
    SendMessage(StatusBarHandle, UM_SB_FILE_NAME, 0, 0);
    EXPECT_EQ(Bar().BoxText(StatusBarWindow::MainFile), "/tmp/short.tex") << "a name that fits stays whole";
}

TEST_F(StatusBarTest, ColoursFollowUseColorsAndTheModes)
{
    StartFrame();
    // Status and mode bits travel in the low and high word of one parameter; the casts keep each
    // in its own half.
    auto modes = [](int status, int bits) {
        SendMessage(StatusBarHandle, UM_STATUS_MODES, 1, MAKELPARAM(static_cast<WORD>(status), static_cast<WORD>(bits)));
        RunUntilIdle();
    };
    struct Case {
        const char* name;
        bool colours;
        int status, bits;
        Box box;
        COLORREF ink;
    };
    const COLORREF black = RGB(0, 0, 0);
    // Going by the case names, 1 in the bits is insert, 2 wrap and 4 the column block, so 7 is all
    // three and 0 is overwrite. In the status, 4 is modified, and 6 adds read-only to it.
    const Case cases[] = {
        {"wrap off, no colours: white", false, 0, 1, StatusBarWindow::Wrap, RGB(255, 255, 255)},
        {"wrap on, no colours: the bar's colour", false, 0, 3, StatusBarWindow::Wrap, black},
        {"wrap off, colours: grey", true, 0, 1, StatusBarWindow::Wrap, 0x7F7F7F},
        {"wrap on with a column block: white", true, 0, 7, StatusBarWindow::Wrap, RGB(255, 255, 255)},
        {"overwrite: red", true, 0, 0, StatusBarWindow::Insert, 0x0000FF},
        {"read-only and modified: red", true, 6, 1, StatusBarWindow::Status, 0x0000FF},
        {"modified: maroon", true, 4, 1, StatusBarWindow::Status, 0x000080},
    };
    for (const Case& c : cases) {
        Settings.LayoutSettings->StatusUseColors = c.colours;
        // The colour setting was changed without a message to the bar. Emptying the boxes and
        // sending the modes again has them drawn under the new setting.
        SendMessage(StatusBarHandle, UM_STATUS_MODES, 13131, 134134134);
        modes(c.status, c.bits);
        EXPECT_EQ(TextColour(c.box), c.ink) << c.name;
    }
    SendMessage(StatusBarHandle, UM_SB_LEVEL, 0, 3);
    RunUntilIdle();
    EXPECT_EQ(TextColour(StatusBarWindow::Status), 0x800000u) << "a level is shown in navy";
    // A level of -1 ends the display of levels. The maroon comes from the modified status of the
    // last case, which the bar has to have kept, as no modes are sent again.
    SendMessage(StatusBarHandle, UM_SB_LEVEL, 0, -1);
    RunUntilIdle();
    EXPECT_EQ(TextColour(StatusBarWindow::Status), 0x000080u) << "the status text again";
}

TEST_F(StatusBarTest, AToolBarHintTakesThePlaceOfTheFirstThreeBoxes)
{
    // Set before the frame starts, so that the bar has it from its first layout on.
    Settings.ToolBarSettings->TipsInStatusLine = 1;
    StartFrame({WriteTexFile("a.tex", Paper)});
    RECT help = Inside(StatusBarWindow::Help);
    ASSERT_GT(InkPixels(StatusBarHandle, help), 0);
    int icon = Settings.ToolBarSettings->Layout[0];
    std::string tip;
    ASSERT_TRUE(GetToolButtonText(icon, tip, 287));
    // A second parameter of 1 shows the hint for the icon, and 0 takes it away again.
    SendMessage(StatusBarHandle, UM_SB_TOOL_HINT, static_cast<WPARAM>(icon), 1);
    RunUntilIdle();
    EXPECT_EQ(Bar().BoxText(StatusBarWindow::Hint), tip);
    // The hint runs from the left edge of the help box to the right edge of the count box, and so
    // covers the position box between them.
    EXPECT_EQ(Bar().BoxRect(StatusBarWindow::Hint).left, Bar().BoxRect(StatusBarWindow::Help).left);
    EXPECT_EQ(Bar().BoxRect(StatusBarWindow::Hint).right, Bar().BoxRect(StatusBarWindow::Count).right);
    // The left frame lines of the position and count boxes: whole while the boxes are drawn.
    auto frameLinesWhole = [this] {
        for (Box b : {StatusBarWindow::Position, StatusBarWindow::Count}) {
            RECT r = Bar().BoxRect(b);
            // The rectangle is one pixel wide, so it holds just the frame line. One pixel of
            // another colour is enough for the answer false.
            for (COLORREF c : Pixels(StatusBarHandle, RECT{r.left, r.top, r.left + 1, r.bottom}))
                if (c != RGB(96, 96, 96))
                    return false;
        }
        return true;
    };
    EXPECT_FALSE(frameLinesWhole()) << "the hint is drawn instead of the position and count boxes";
    SendMessage(StatusBarHandle, UM_SB_TOOL_HINT, 64, 0);
    RunUntilIdle();
    EXPECT_TRUE(frameLinesWhole()) << "the boxes come back";
}

}  // namespace
