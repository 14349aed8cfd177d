// Working a modal dialog from a test: steps run one after the other from inside the modal
// loop that is running then, each once the innermost dialog is up with the focus and the
// input of the step before has been handled.
#pragma once

#include <functional>
#include <vector>

void RunStepsInModalLoop(std::vector<std::function<void()>> steps);
