/*
 * Two runners share one pattern: a step runs from a scheduled task, then schedules its successor,
 * so the modal loop gets to handle messages in between. Both poll DialogReady before a step. The
 * list of steps lives in a shared_ptr that each pending task holds, since the function that
 * started the run returns before the first step.
 */
#include "tests/support/DialogSteps.h"

#include "winapi/dialog/Dialog.h"
#include "winapi/host/HostInput.h"
#include "winapi/host/EventLoop.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// Whether the innermost open dialog is up and holds the focus, so that typed keys reach it,
// and the keys of the step before have all been handled.
bool DialogReady()
{
    HWND dlg = OpenDialog(OpenDialogCount() - 1);
    HWND focus = GetFocus();
    return dlg && IsWindowVisible(dlg) && focus && (focus == dlg || IsChild(dlg, focus)) && !GetInputState();
}

void RunStep(std::shared_ptr<std::vector<std::function<void()>>> steps, std::size_t index, int waited)
{
    if (index >= steps->size())
        return;
    // After 500 waits the step runs even though no dialog is ready, so steps here may also act
    // without one.
    if (!DialogReady() && waited < 500) {
        ScheduleInMessageLoop(1, [steps, index, waited] { RunStep(steps, index, waited + 1); });
        return;
    }
    (*steps)[index]();
    ScheduleInMessageLoop(0, [steps, index] { RunStep(steps, index + 1, 0); });
}
HWND InnermostDialog() { return OpenDialogCount() > 0 ? OpenDialog(OpenDialogCount() - 1) : 0; }

void RunDialogStep(std::shared_ptr<std::vector<DialogStep>> steps, std::size_t i, HWND closed, int waited)
{
    if (i >= steps->size())
        return;
    // A closing dialog can still be the innermost one for a while, so the handle in closed keeps
    // the next step from working it again.
    if (!DialogReady() || InnermostDialog() == closed) {
        if (waited < 2000)
            ScheduleInMessageLoop(2, [steps, i, closed, waited] { RunDialogStep(steps, i, closed, waited + 1); });
        else
            ADD_FAILURE() << "step " << i << " found no dialog to work";
        return;
    }
    HWND dlg = InnermostDialog();
    (*steps)[i].Do(dlg);
    HWND next = (*steps)[i].Closes ? dlg : 0;
    // Scheduled only after Do returns: a step that itself sat in a modal loop would hold up all
    // the later ones.
    ScheduleInMessageLoop(0, [steps, i, next] { RunDialogStep(steps, i + 1, next, 0); });
}
}  // namespace

void RunDialogSteps(std::vector<DialogStep> steps)
{
    auto shared = std::make_shared<std::vector<DialogStep>>(std::move(steps));
    ScheduleInMessageLoop(0, [shared] { RunDialogStep(shared, 0, 0, 0); });
}

void RunStepsInModalLoop(std::vector<std::function<void()>> steps)
{
    auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    ScheduleInMessageLoop(0, [shared] { RunStep(shared, 0, 0); });
}

void ClickDialogButton(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    // The assertion leaves only this function; the calling step goes on.
    ASSERT_TRUE(control) << "no control " << id;
    RECT r{};
    GetClientRect(control, &r);
    EXPECT_TRUE(ClickHost(control, r.right / 2, r.bottom / 2)) << "control " << id;
}
