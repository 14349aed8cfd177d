// Costs of the view's caret update: a move within the view (two cells repainted), a move that
// scrolls one line (the client area's pixels moved), and the changed-span search after an
// edit of the caret line in a wide window.
#include "core/services/FrameWindows.h"
#include "core/settings/SettingsRecords.h"
#include "editor/EditorWindow.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Times caret moves and a one-character edit in an editor window over 100,000 lines of 200
// characters. Each benchmark builds its own View, which sets up the global settings, fixes a cell
// at 8 by 16 pixels so that the window size follows from columns and lines, and fills the buffer.
// The loops change the buffer first and then call the window's update, which brings the view in
// line with it.
struct View {
    View(int columns, int lines)
    {
        AllocateFirstSettingsRecords();
        AllocateRemainingSettingsRecords();
        Settings.EditorFont->Metrics.tmAveCharWidth = 8;
        Settings.EditorFont->Metrics.tmHeight = 16;
        FrameAlive = true;
        Frame = std::make_unique<Window>(nullptr, "frame");
        Frame->Attr.Style |= WS_VISIBLE;
        Frame->Attr.W = columns * 8 + 40;
        Frame->Attr.H = lines * 16 + 60;
        Frame->Create();
        Doc = Frame->MakeChild<EditorWindow>("doc");
        Doc->Attr.W = columns * 8;
        Doc->Attr.H = lines * 16;
        Doc->Create();
        TextBuffer& b = Doc->Buffer;
        std::string text(200, 'x');
        b.TableOnly = true;
        for (LONG line = 0; line < 100000; ++line)
            b.PutLine(line, text.c_str());
        // Set by hand to the number of lines stored by the loop above; the two must change
        // together.
        b.LineCount = 100000;
        b.TableOnly = false;
        b.LoadLine(0);
        Doc->ActiveChild = true;
        Doc->UpdateCaret();
    }
    ~View()
    {
        Frame.reset();
        FrameAlive = false;
        FreeSettingsRecords();
    }
    std::unique_ptr<Window> Frame;
    EditorWindow* Doc = nullptr;
};

void BM_CaretStepWithinTheView(benchmark::State& state)
{
    View view(80, 40);
    TextBuffer& b = view.Doc->Buffer;
    LONG col = 0;
    for (auto _ : state) {
        // Runs through 1 to 59 and back to 0, inside the 80 columns of the view.
        col = (col + 1) % 60;
        b.MoveTo(col, 3);
        view.Doc->UpdateCaret();
    }
}
BENCHMARK(BM_CaretStepWithinTheView)->Unit(benchmark::kMicrosecond);

void BM_CaretLineDownScrollingTheView(benchmark::State& state)
{
    View view(80, 40);
    TextBuffer& b = view.Doc->Buffer;
    LONG line = 39;
    for (auto _ : state) {
        line = line + 1 < 99999 ? line + 1 : 39;
        b.MoveTo(0, line);
        view.Doc->UpdateCaret();
    }
}
BENCHMARK(BM_CaretLineDownScrollingTheView)->Unit(benchmark::kMicrosecond);

void BM_ChangedSpanOfAWideCaretLine(benchmark::State& state)
{
    View view(300, 20);
    TextBuffer& b = view.Doc->Buffer;
    b.MoveTo(150, 0);
    view.Doc->UpdateCaret();
    for (auto _ : state) {
        // The snapshot has to precede the edit, and switching between x and y makes every pass a
        // real change.
        view.Doc->SnapshotLine();
        b.OverwriteChar(150, b.LineBuffer[150] == 'x' ? 'y' : 'x');
        view.Doc->RepaintChangedLine();
    }
}
BENCHMARK(BM_ChangedSpanOfAWideCaretLine)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
