/*
 * Planned answers wait in plan_, and the box hook takes one from the front for each box after
 * recording it. A given answer goes straight back as the hook's result. For a key or a click the
 * hook returns 0 and leaves a task in the message loop that works the box once it is open.
 */
#include "tests/support/BoxAnswers.h"

#include "winapi/host/EventLoop.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Window.h"

#include <gtest/gtest.h>

BoxAnswers::BoxAnswers()
{
    SetMessageBoxHook([this](const MessageBoxRequest& r) { return OnBox(r.Owner, r.Text, r.Caption, r.Style); });
    SetMessageBeepHook([this](UINT) {
        ++beeps_;
        events_.push_back("beep");
    });
}

BoxAnswers::~BoxAnswers()
{
    // Both hooks capture this, so they have to go before the members they write to.
    SetMessageBoxHook({});
    SetMessageBeepHook({});
    EXPECT_TRUE(plan_.empty()) << plan_.size() << " planned box answers were not used";
}

BoxAnswers& BoxAnswers::Answer(int buttonId)
{
    plan_.push_back({Plan::Give, buttonId});
    return *this;
}

BoxAnswers& BoxAnswers::OpenAndPress(WORD virtualKey)
{
    plan_.push_back({Plan::Press, virtualKey});
    return *this;
}

BoxAnswers& BoxAnswers::OpenAndClick(int buttonId)
{
    plan_.push_back({Plan::Click, buttonId});
    return *this;
}

namespace {
// Acts on the box once it is open and innermost: a user cannot reach a box under another.
void AnswerWhenInnermost(int depth, bool press, int value, int tries)
{
    // Captured by value, because this call has returned by the time the task runs. Each failed try
    // schedules the next, up to 2000.
    ScheduleInMessageLoop(tries == 0 ? 0 : 5, [=] {
        if (OpenMessageBoxCount() != depth) {
            if (tries < 2000)
                AnswerWhenInnermost(depth, press, value, tries + 1);
            else
                ADD_FAILURE() << "the box to answer never became the innermost one";
            return;
        }
        bool taken = press ? PressKeyInMessageBox(static_cast<WORD>(value)) : ClickMessageBoxButton(value);
        EXPECT_TRUE(taken) << "the box did not take " << (press ? "key " : "button ") << value;
    });
}
}

BoxAnswers& BoxAnswers::Open()
{
    plan_.push_back({Plan::Leave, 0});
    return *this;
}

int BoxAnswers::OnBox(HWND owner, const std::string& text, const std::string& caption, UINT style)
{
    // Recorded before the plan is looked at, so an unexpected box shows up in Boxes() and Events()
    // too.
    boxes_.push_back({owner, text, caption, style, owner && IsWindowEnabled(owner), GetCapture()});
    events_.push_back("box " + caption + ": " + text);
    if (plan_.empty()) {
        ADD_FAILURE() << "unexpected box \"" << caption << "\": " << text;
        int ids[3];
        MessageBoxButtons(style, ids);
        return ids[0];
    }
    Plan p = plan_.front();
    plan_.pop_front();
    if (p.How == Plan::Give)
        return p.Value;
    if (p.How == Plan::Leave)
        return 0;
    // The box is not counted yet. With one box already open it becomes number 2, and while it has
    // a third above it the count is 3 and the task keeps waiting.
    AnswerWhenInnermost(OpenMessageBoxCount() + 1, p.How == Plan::Press, p.Value, 0);
    return 0;
}
