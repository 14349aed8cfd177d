// The program's frame for benchmarks: the shipped settings, the frame at 1000 x 700 with the
// README open as a document and its start-up done. Made once and never destroyed, since the
// system layer outlives no static.
#pragma once

#include "core/initfile/InitFile.h"
#include "core/settings/SettingsRecords.h"
#include "shell/frame/EditorApplication.h"
#include "shell/frame/MainFrameWindow.h"
#include "shell/frame/ShellState.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <memory>
#include <string>

struct BenchProgram {
    BenchProgram()
    {
        AllocateFirstSettingsRecords();
        AllocateRemainingSettingsRecords();
        std::string file = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";
        CheckInitFileHeader(file, {});
        LoadInitFile(file);
        Settings.CommandLineBuffer->Text = std::string(TARNEL_SOURCE_DIR) + "/README.md ";
        ResetShellState();
        app = std::make_unique<EditorApplication>("Tarnel");
        app->InitMainWindow();
        frame = static_cast<MainFrameWindow*>(app->MainWindow.get());
        frame->Attr.W = 1000;
        frame->Attr.H = 700;
        frame->Create();
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
    std::unique_ptr<EditorApplication> app;
    MainFrameWindow* frame = nullptr;
};

inline BenchProgram& TheBenchProgram()
{
    static BenchProgram& program = *new BenchProgram;
    return program;
}
