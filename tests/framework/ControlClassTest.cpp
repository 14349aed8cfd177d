// A framework window named after a standard control, made before anything registered the
// standard classes, gets the system's control class, and so does every later control.
#include "framework/Window.h"
#include "tests/support/WindowsTest.h"
#include "winapi/user/Window.h"

#include <gtest/gtest.h>

namespace {
class StaticNamedWindow : public Window {
public:
    using Window::Window;
    LPCSTR GetClassName() override { return "Static"; }
};

using ControlClassTest = WindowsTest;

TEST_F(ControlClassTest, AWindowNamedAfterAStandardControlGetsTheSystemsClass)
{
    Window parent(nullptr, "parent");
    ASSERT_TRUE(parent.Create());
    StaticNamedWindow label(&parent, "label");
    label.Attr.Style = WS_CHILD | WS_VISIBLE;
    ASSERT_TRUE(label.Create());
    EXPECT_EQ(Window::FromHandle(label.Handle), &label) << "the object subclasses the control";

    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(0, "Static", &wc));
    EXPECT_NE(wc.lpfnWndProc, &Window::StandardWindowProc) << "no framework class shadows the control's";
    HWND plain = CreateWindow("Static", "text", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent.Handle, 0, 0, nullptr);
    ASSERT_TRUE(plain);
    EXPECT_EQ(Window::FromHandle(plain), nullptr) << "a later static is the system's, not a framework window";
}
}
