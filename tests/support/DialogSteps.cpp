#include "tests/support/DialogSteps.h"

#include "winapi/dialog/Dialog.h"
#include "winapi/host/EventLoop.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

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
    if (!DialogReady() && waited < 500) {
        ScheduleInMessageLoop(1, [steps, index, waited] { RunStep(steps, index, waited + 1); });
        return;
    }
    (*steps)[index]();
    ScheduleInMessageLoop(0, [steps, index] { RunStep(steps, index + 1, 0); });
}
}  // namespace

void RunStepsInModalLoop(std::vector<std::function<void()>> steps)
{
    auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    ScheduleInMessageLoop(0, [shared] { RunStep(shared, 0, 0); });
}
