/*
 * Gives each dialog test fresh settings records and a sink that records the standard boxes, and
 * drives dialogs through queued steps. The steps are handed to RunStepsInModalLoop before run() is
 * called, because run() returns only when the dialog has closed. They press keys, note what they
 * see in locals and end with Esc; the notes are checked after run().
 */
#include "tests/dialogs/DialogsTestSupport.h"

#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "tests/support/Input.h"
#include "tests/support/Screenshot.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/Focus.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

#include <gmock/gmock.h>

void DialogsTest::SetUp()
{
    WindowsTest::SetUp();
    FreeSettingsRecords();
    AllocateFirstSettingsRecords();
    AllocateRemainingSettingsRecords();
    SetStandardBoxSink([this](const char*, const char* text, unsigned, int, int) { StandardBoxes.push_back(text); });
}

void DialogsTest::TearDown()
{
    // The sink holds a pointer to this fixture, so it is removed before the fixture goes away.
    SetStandardBoxSink({});
    SetDialogHook(nullptr);
    WindowsTest::TearDown();
    FreeSettingsRecords();
}

HWND DialogsTest::InnermostDialog() { return OpenDialogCount() ? OpenDialog(OpenDialogCount() - 1) : 0; }

HWND DialogsTest::OpenControl(int id)
{
    HWND dlg = InnermostDialog();
    return dlg ? GetDlgItem(dlg, id) : 0;
}

std::string DialogsTest::ControlText(int id)
{
    HWND control = OpenControl(id);
    if (!control)
        return {};
    char text[1024] = {};
    GetWindowText(control, text, sizeof text);
    return text;
}

int DialogsTest::FocusedControlId()
{
    HWND dlg = InnermostDialog();
    HWND w = GetFocus();
    // Climbs from the focused window to the dialog's direct child, so the edit field in a combo
    // box gives the combo box; a climb that never meets the dialog ends at 0.
    while (w && GetParent(w) != dlg)
        w = GetParent(w);
    return w ? GetDlgCtrlID(w) : 0;
}

void DialogsTest::ExpectHelpShowsTopic(const std::function<void()>& run, int topic, WORD helpKey)
{
    StandardBoxes.clear();
    bool stillOpen = false;
    RunStepsInModalLoop({[helpKey] { InjectKey(helpKey, kAlt); }, [&] {
                             stillOpen = OpenDialogCount() == 1;
                             InjectKey(VK_ESCAPE);
                         }});
    run();
    ASSERT_EQ(StandardBoxes.size(), 1u);
    EXPECT_THAT(StandardBoxes[0], ::testing::HasSubstr("\"topic-" + std::to_string(topic) + "\""));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(OpenDialogCount(), 0);
}

void DialogsTest::ExpectPictureAndTabOrder(const std::function<void()>& run, const std::string& name,
                                           const std::vector<int>& tabOrder)
{
    std::vector<int> order;
    std::string saved;
    // The picture is taken once the dialog has painted (a step later).
    std::vector<std::function<void()>> steps{[] {}, [] {}, [&] {
        saved = SaveScreenshot(InnermostDialog(), name.c_str(), true);
        order.push_back(FocusedControlId());
    }};
    // Starts at 1 because the first control is noted without a Tab. Key and note are separate
    // steps, so that the Tab has moved the focus before it is read.
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        steps.push_back([] { InjectKey(VK_TAB); });
        steps.push_back([&] { order.push_back(FocusedControlId()); });
    }
    steps.push_back([] { InjectKey(VK_ESCAPE); });
    RunStepsInModalLoop(steps);
    run();
    EXPECT_FALSE(saved.empty());
    EXPECT_THAT(order, ::testing::ElementsAreArray(tabOrder));
}
