// The shipped menus on a frame window as the user sees them: Alt and a menu's letter open
// that menu of the user's menu bar; pictures of the open File and TeX menus are saved.
#include "tests/core/FrameFixture.h"
#include "tests/core/menus/MenuTestSupport.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"

#include "core/initfile/InitFile.h"
#include "core/services/CommandRequirements.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/host/EventLoop.h"
#include "winapi/host/HostInput.h"
#include "winapi/menu/Menu.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"

#include <string>

namespace {
const std::string ShippedFile = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";

class MenuScreenshotsTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        SetStandardBoxSink([](const char*, const char*, unsigned, int, int) {});
        ASSERT_TRUE(CheckInitFileHeader(ShippedFile, {}) && LoadInitFile(ShippedFile));
        SetWindowText(frame, "Tarnel");
        MoveWindow(frame, 20, 20, 760, 520, TRUE);
        ConditionMask = 1 | 4 | 128;  // a saved TeX document is open
        bar = RebuildFromResource(frame, *Settings.MenuModel);
        RunUntilIdle();
    }
    void TearDown() override
    {
        ResetInjectedKeys();
        SetStandardBoxSink({});
        FrameFixture::TearDown();
    }

    // Opens the menu with Alt and the letter, saves the picture while it is open, closes it;
    // the popup that opened.
    HMENU OpenAndSave(char letter, const char* name)
    {
        std::string path = std::string(TARNEL_TEST_OUTPUT) + "/" + name + ".png";
        bool saved = false;
        ScheduleInMessageLoop(100, [this, path, &saved] { saved = SaveWindowImageWithOpenMenu(frame, path.c_str()); });
        windows.ClearLog();
        InjectKey(static_cast<WORD>(letter), kAlt, frame);
        RunUntilIdle();
        EXPECT_TRUE(saved) << path;
        std::vector<ReceivedMessage> opened = windows.Received(WM_INITMENUPOPUP);
        return opened.empty() ? 0 : static_cast<HMENU>(opened.front().WParam);
    }

    HMENU bar = 0;
};
}

TEST_F(MenuScreenshotsTest, AltAndAMenusLetterOpenThatMenuOfTheUsersBar)
{
    EXPECT_EQ(GetSubMenu(bar, 0), OpenAndSave('F', "menus-file-open"));
    EXPECT_EQ(GetSubMenu(bar, 4), OpenAndSave('T', "menus-tex-open"));
}
