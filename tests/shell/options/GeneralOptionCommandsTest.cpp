// The frame's general option commands through the real loop: what the frame does before and
// after Preferences and Configuration, and the placement messages of the Preferences dialog.
#include "tests/shell/ShellFixture.h"

#include "core/services/CommandIds.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/host/HostInput.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"
#include "winapi/user/WindowStyles.h"

#include <gmock/gmock.h>

namespace {
using ::testing::ElementsAre;

class GeneralOptionCommandsTest : public ShellFixture {
protected:
    static HWND Control(int id) { return GetDlgItem(OpenDialog(OpenDialogCount() - 1), id); }
    static std::string Text(int id)
    {
        char text[300] = {};
        GetWindowText(Control(id), text, sizeof text);
        return text;
    }
    static void TypeInto(int id, const char* text)
    {
        SetFocus(Control(id));
        InjectKey(VK_END);
        InjectKey(VK_HOME, kShift);
        InjectText(text);
    }
    std::string Caption() const
    {
        char text[300] = {};
        GetWindowText(frame->Handle, text, sizeof text);
        return text;
    }
    RECT FrameRect() const
    {
        RECT rc{};
        GetWindowRect(frame->Handle, &rc);
        return rc;
    }
    void PlaceFrame(int x, int y, int w, int h)
    {
        ShowWindow(frame->Handle, SW_SHOWNORMAL);
        MoveWindow(frame->Handle, x, y, w, h, TRUE);
    }
    static std::vector<long> Box(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }
};

// A maximized frame is first shown normal, then moved with its normal size kept; sizing
// keeps the position; negative coordinates come through the 16-bit words.
TEST_F(GeneralOptionCommandsTest, MovingAMaximizedFrameFirstRestoresIt)
{
    StartFrame();
    PlaceFrame(50, 60, 700, 500);
    ShowWindow(frame->Handle, SW_MAXIMIZE);
    RunUntilIdle();
    ASSERT_TRUE(IsZoomed(frame->Handle));
    SendMessage(frame->Handle, UM_MOVE_FRAME, 120, MAKELPARAM(80, 0));
    RunUntilIdle();
    EXPECT_FALSE(IsZoomed(frame->Handle));
    EXPECT_THAT(Box(FrameRect()), ElementsAre(120, 80, 700, 500));

    ShowWindow(frame->Handle, SW_MAXIMIZE);
    RunUntilIdle();
    SendMessage(frame->Handle, UM_SIZE_FRAME, 640, MAKELPARAM(480, 0));
    RunUntilIdle();
    EXPECT_FALSE(IsZoomed(frame->Handle));
    EXPECT_THAT(Box(FrameRect()), ElementsAre(120, 80, 640, 480));

    SendMessage(frame->Handle, UM_MOVE_FRAME, static_cast<WORD>(-5), MAKELPARAM(static_cast<WORD>(-7), 0));
    RunUntilIdle();
    EXPECT_THAT(Box(FrameRect()), ElementsAre(-5, -7, 640, 480));
}

// The dialog shows the frame's rectangle as the current size; Cancel and OK both give the
// caption and the instance title the preferences' window title.
TEST_F(GeneralOptionCommandsTest, PreferencesConfirmedOrCancelledReapplyTheInstanceTitle)
{
    StartFrame();
    PlaceFrame(30, 40, 720, 540);
    Settings.Preferences->WindowTitle = "Tarnel - Thesis";
    SetWindowText(frame->Handle, "Something else");
    std::vector<std::string> current;
    RunStepsInModalLoop({[&] {
        current = {Text(137), Text(139), Text(138), Text(140)};
        InjectKey(VK_ESCAPE);
    }});
    Choose(MenuIdOfCommand(CM_PREFERENCES));
    EXPECT_EQ(OpenDialogCount(), 0);
    EXPECT_THAT(current, ElementsAre("30", "40", "720", "540"));
    EXPECT_EQ(Caption(), "Tarnel - Thesis");
    EXPECT_EQ(Settings.ProjectSettings->InstanceTitle, "Tarnel - Thesis");

    SetWindowText(frame->Handle, "Something else");
    RunStepsInModalLoop({[] { TypeInto(141, "Tarnel - Paper"); }, [] { InjectKey(VK_RETURN); }});
    Choose(MenuIdOfCommand(CM_PREFERENCES));
    EXPECT_EQ(Caption(), "Tarnel - Paper");
    EXPECT_EQ(Settings.ProjectSettings->InstanceTitle, "Tarnel - Paper");
    EXPECT_EQ(Settings.Preferences->WindowTitle, "Tarnel - Paper");
}

// After OK every document follows the scroll-bar options.
TEST_F(GeneralOptionCommandsTest, DocumentsFollowTheScrollBarOptionsAfterPreferences)
{
    std::string file = WriteTexFile("a.tex", "\\documentclass{article}\n");
    Settings.Preferences->VerticalScrollBars = 1;
    Settings.Preferences->HorizontalScrollBars = 1;
    StartFrame({file});
    ASSERT_TRUE(Active());
    HWND doc = Active()->Handle;
    ASSERT_TRUE(GetWindowLong(doc, GWL_STYLE) & WS_VSCROLL);
    RunStepsInModalLoop({[] { ClickHost(Control(128), 4, 4); }, [] { InjectKey(VK_RETURN); }});
    Choose(MenuIdOfCommand(CM_PREFERENCES));
    EXPECT_EQ(Settings.Preferences->VerticalScrollBars, 0);
    EXPECT_FALSE(GetWindowLong(doc, GWL_STYLE) & WS_VSCROLL);
    EXPECT_TRUE(GetWindowLong(doc, GWL_STYLE) & WS_HSCROLL);
}

// "Apply Custom Window Size" places the maximized frame from the open dialog: the frame ends
// normal at the asked place and size although the dialog is then cancelled.
TEST_F(GeneralOptionCommandsTest, ApplyCustomWindowSizePlacesTheFrameBeforeOk)
{
    StartFrame();
    PlaceFrame(10, 10, 800, 600);
    ShowWindow(frame->Handle, SW_MAXIMIZE);
    RunUntilIdle();
    const std::int16_t storedWidth = Settings.Preferences->CustomDX;
    RunStepsInModalLoop({
        [] {
            TypeInto(133, "33");
            TypeInto(135, "44");
            TypeInto(134, "640");
            TypeInto(136, "480");
        },
        [] { ClickHost(Control(146), 4, 4); },
        [] { InjectKey(VK_ESCAPE); },
    });
    Choose(MenuIdOfCommand(CM_PREFERENCES));
    EXPECT_FALSE(IsZoomed(frame->Handle));
    EXPECT_THAT(Box(FrameRect()), ElementsAre(33, 44, 640, 480));
    EXPECT_EQ(Settings.Preferences->CustomDX, storedWidth) << "Cancel keeps the stored custom size";
}

// A shorter list in Configuration leaves the remembered files and the File menu consistent.
TEST_F(GeneralOptionCommandsTest, ShorteningTheFileListKeepsTheFileMenuConsistent)
{
    ConfigurationSettings& config = *Settings.ConfigurationSettings;
    StartFrame();
    ClearFileHistory(config);
    for (int i = 0; i < 15; ++i) {
        config.FileHistory[static_cast<std::size_t>(i)] = std::make_unique<FileHistoryEntry>();
        config.FileHistory[static_cast<std::size_t>(i)]->Path = folder.Path() + "/p" + std::to_string(i) + ".tex";
    }
    config.FileHistoryCount = 15;
    RunStepsInModalLoop({[] { TypeInto(118, "2"); }, [] { InjectKey(VK_RETURN); }});
    Choose(MenuIdOfCommand(CM_CONFIGURATION));
    EXPECT_EQ(config.FileListLength, 2);
    EXPECT_EQ(config.FileHistoryCount, 2);
    EXPECT_FALSE(config.FileHistory[2]);
    std::vector<std::string> recent;
    for (const std::string& text : FileMenuTexts())
        if (text.find("/p") != std::string::npos)
            recent.push_back(text);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_THAT(recent[0], ::testing::HasSubstr("p0.tex"));
    EXPECT_THAT(recent[1], ::testing::HasSubstr("p1.tex"));

    // Opening and closing documents afterwards walks only the entries that exist.
    std::string file = WriteTexFile("b.tex", "x\n");
    ASSERT_TRUE(frame->OpenDocument(file, false, false, false, false, -1, -1, -1, -1, -1));
    Choose(MenuIdOfCommand(CM_CLOSE));
    EXPECT_EQ(config.FileHistoryCount, 2);
    ASSERT_TRUE(config.FileHistory[0]);
    EXPECT_EQ(config.FileHistory[0]->Path, file);
}
}  // namespace
