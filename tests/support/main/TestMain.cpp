// The main function of every test program: GoogleTest and GoogleMock as usual, then, once
// the cases have run, a check that they left no top-level window behind and the shutdown of
// the system layer, as the program itself ends.
#include "winapi/host/SystemShutdown.h"
#include "winapi/user/Window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::string Describe(HWND hwnd)
{
    char name[256] = {};
    char text[256] = {};
    GetClassName(hwnd, name, sizeof name);
    GetWindowText(hwnd, text, sizeof text);
    return std::string(name) + " \"" + text + "\"";
}

BOOL CollectWindow(HWND hwnd, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

class SystemLayerEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        std::vector<HWND> left;
        EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&left));
        if (!left.empty()) {
            std::string names;
            for (HWND hwnd : left)
                names += "\n  " + Describe(hwnd);
            ADD_FAILURE() << "the tests left " << left.size() << " top-level window(s) behind:" << names;
        }
        ShutDownSystemLayer();
    }
};
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new SystemLayerEnvironment);
    int result = RUN_ALL_TESTS();
    ShutDownSystemLayer();  // also when no case ran
    return result;
}
