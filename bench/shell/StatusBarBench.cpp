// The status bar's cost per caret move when only the position changes: the frame forwards
// the report, the bar formats the position and repaints that box at once (the other boxes
// stay as they are). With the shipped settings and a document open.
#include "core/initfile/InitFile.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "shell/bars/StatusBarWindow.h"
#include "shell/frame/EditorApplication.h"
#include "shell/frame/MainFrameWindow.h"
#include "shell/frame/ShellState.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {
struct Program {
    Program()
    {
        AllocateFirstSettingsRecords();
        AllocateRemainingSettingsRecords();
        std::string file = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";
        CheckInitFileHeader(file, {});
        LoadInitFile(file);
        CreateBarGdiObjects();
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

// One frame for every benchmark, never destroyed: the system layer outlives no static.
Program& TheProgram()
{
    static Program& program = *new Program;
    return program;
}

// 10,000 moves per iteration along a line and down the text, each a new position.
void BM_StatusUpdatePerCaretMove(benchmark::State& state)
{
    Program& program = TheProgram();
    HWND frame = program.frame->Handle;
    long line = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            ++line;
            SendMessage(frame, UM_STATUS_POSITION, static_cast<WPARAM>(line % 80), line);
        }
    }
    state.counters["seconds_per_move"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["bar_present"] = StatusBarHandle ? 1 : 0;
}
BENCHMARK(BM_StatusUpdatePerCaretMove)->Unit(benchmark::kMillisecond);

// The same report when nothing changed (a key that did not move the caret).
void BM_StatusUpdateWithoutChange(benchmark::State& state)
{
    Program& program = TheProgram();
    HWND frame = program.frame->Handle;
    for (auto _ : state)
        for (int i = 0; i < 10000; ++i)
            SendMessage(frame, UM_STATUS_POSITION, 7, 100);
    state.counters["seconds_per_move"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StatusUpdateWithoutChange)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
