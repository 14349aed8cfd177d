// The cost of enabling the menus on caret moves: each move reports the selection state to
// the frame, and the selection bit of the condition mask toggles on every other move, so the
// items that need a selection are re-graded each time (with the shipped menus).
#include "core/initfile/InitFile.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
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

// 10,000 caret moves per iteration: position, selection (toggling) and undo reports.
void BM_TenThousandCaretMovesWithTheMaskToggling(benchmark::State& state)
{
    static Program program;
    HWND frame = program.frame->Handle;
    long before = program.frame->GradeChanges;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            SendMessage(frame, UM_STATUS_POSITION, static_cast<WPARAM>(i % 80), i);
            SendMessage(frame, UM_STATUS_CLIPBOARD, 0, (i & 1) ? 1 : 0);
            SendMessage(frame, UM_STATUS_UNDO, 0, 1);
        }
    }
    state.counters["seconds_per_move"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["items_regraded_per_move"] =
        static_cast<double>(program.frame->GradeChanges - before) / (static_cast<double>(state.iterations()) * 10000);
}
BENCHMARK(BM_TenThousandCaretMovesWithTheMaskToggling)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
