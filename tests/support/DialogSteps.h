// Working a modal dialog from a test: steps run one after the other from inside the modal
// loop that is running then, each once the innermost dialog is up with the focus and the
// input of the step before has been handled.
#pragma once

#include "winapi/base/Types.h"

#include <functional>
#include <vector>

void RunStepsInModalLoop(std::vector<std::function<void()>> steps);

// Steps over several dialogs in a row (a run that opens one dialog after another): each step
// gets the innermost dialog; after a step that closes its dialog the next one waits for
// another dialog. A step that finds no dialog within a few seconds fails the test.
struct DialogStep {
    std::function<void(HWND)> Do;
    bool Closes = false;
};
inline DialogStep WorkStep(std::function<void(HWND)> f) { return {std::move(f), false}; }
inline DialogStep ClosingStep(std::function<void(HWND)> f) { return {std::move(f), true}; }
void RunDialogSteps(std::vector<DialogStep> steps);

// A left click in the middle of the dialog's control, through the desktop's mouse.
void ClickDialogButton(HWND dialog, int id);
