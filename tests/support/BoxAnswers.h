// Answers the program's message boxes for a test and records them, with the beeps, in the
// order they happened. Each box takes the next planned answer: a button id given at once, or
// the real box opened and answered by a key or a click from inside its own loop. A box
// without a planned answer fails the test and is answered with its first button. One
// BoxAnswers at a time; it removes its hooks when it goes.
#pragma once

#include "winapi/base/Types.h"

#include <deque>
#include <string>
#include <vector>

struct RecordedBox {
    HWND Owner = 0;
    std::string Text;
    std::string Caption;
    UINT Style = 0;
    bool OwnerEnabled = false;  // while the box was up
    HWND Capture = 0;           // while the box was up
};

class BoxAnswers {
public:
    BoxAnswers();
    ~BoxAnswers();
    BoxAnswers(const BoxAnswers&) = delete;
    BoxAnswers& operator=(const BoxAnswers&) = delete;

    BoxAnswers& Answer(int buttonId);
    BoxAnswers& OpenAndPress(WORD virtualKey);
    BoxAnswers& OpenAndClick(int buttonId);
    // Lets the real box open and leaves the answer to the test (PressKeyInMessageBox...).
    BoxAnswers& Open();

    const std::vector<RecordedBox>& Boxes() const { return boxes_; }
    int Beeps() const { return beeps_; }
    // "beep" and "box <caption>: <text>" entries in order.
    const std::vector<std::string>& Events() const { return events_; }
    bool AllUsed() const { return plan_.empty(); }

private:
    struct Plan {
        enum Kind { Give, Press, Click, Leave } How;
        int Value;
    };
    int OnBox(HWND owner, const std::string& text, const std::string& caption, UINT style);

    std::deque<Plan> plan_;
    std::vector<RecordedBox> boxes_;
    std::vector<std::string> events_;
    int beeps_ = 0;
};
