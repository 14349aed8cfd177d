// A frame window for benchmarks of code that polls, delays or reports to the frame: the
// settings records allocated, a top-level window registered as the frame, and the frame's
// timer running as in the program.
#pragma once

#include "core/services/FrameWindows.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/host/QtApplication.h"
#include "winapi/user/Timer.h"
#include "winapi/user/Window.h"

class BenchFrame {
public:
    BenchFrame()
    {
        EnsureQtApplication();
        AllocateFirstSettingsRecords();
        AllocateRemainingSettingsRecords();
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = kClassName;
        RegisterClass(&wc);
        FrameHandle = CreateWindow(kClassName, "", WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
        SetTimer(FrameHandle, 1, 3'600'000, nullptr);
        FrameAlive = true;
    }
    ~BenchFrame()
    {
        DestroyWindow(FrameHandle);
        ResetFrameWindows();
        FreeSettingsRecords();
        UnregisterClass(kClassName, 0);
    }
    BenchFrame(const BenchFrame&) = delete;
    BenchFrame& operator=(const BenchFrame&) = delete;

private:
    static constexpr const char* kClassName = "BenchFrame";
};
