// Costs of painting a document under the shipped highlighting: a full repaint of a window of
// 60 lines by 160 columns of expl3 source, the repaint after one typed character (the caret
// line's changed cells only), and scrolling by one line (pixels moved, one strip painted).
// Each figure includes erasing, the paint and showing the backing image.
#include "core/highlight/DefaultHighlighting.h"
#include "core/services/FrameWindows.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "winapi/user/WindowPaint.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

const char* const kSource = "/usr/share/texlive/texmf-dist/tex/latex/l3kernel/expl3-code.tex";

// Sets up the settings, a visible frame and a document window filled with source, painted once
// before any timing. It writes the global Settings, FrameAlive and FrameHandle, so only one may
// exist at a time.
struct PaintedDocument {
    PaintedDocument(int columns, int lines)
    {
        AllocateFirstSettingsRecords();
        AllocateRemainingSettingsRecords();
        FontRecord& font = *Settings.EditorFont;
        // A negative height asks for a character height of 15 rather than a cell height, so the
        // line height is taken from the font's metrics below.
        font.LogFont.lfHeight = -15;
        font.LogFont.lfWeight = FW_NORMAL;
        std::strcpy(font.LogFont.lfFaceName, "DejaVu Sans Mono");
        CreateFontRecord(font);
        Settings.Preferences->Highlighting = 1;
        Settings.Preferences->LeftMargin = 3;
        FillDefaultHighlighting(*Settings.HighlightingSet);
        SetTextModeColor(*Settings.TextModeColorTable, 1, true, DefaultColor, DefaultColor);
        FrameAlive = true;
        Frame = std::make_unique<Window>(nullptr, "frame");
        Frame->Attr.Style |= WS_VISIBLE;
        int cell = font.Metrics.tmAveCharWidth, height = font.Metrics.tmHeight;
        // The extra 60 and 80 pixels leave room around the document window, which takes 3 +
        // columns * cell by lines * height.
        Frame->Attr.W = columns * cell + 60;
        Frame->Attr.H = lines * height + 80;
        Frame->Create();
        FrameHandle = Frame->Handle;
        Doc = Frame->MakeChild<DocumentWindow>(WORD(1), "expl3-code.tex");
        // Scroll bars would take part of the window's area, leaving fewer than the requested
        // columns and lines to paint.
        Doc->Attr.Style &= ~(WS_HSCROLL | WS_VSCROLL);
        Doc->Attr.X = Doc->Attr.Y = 0;
        // The 3 matches the LeftMargin set above, so the full number of columns fits beside the
        // margin.
        Doc->Attr.W = 3 + columns * cell;
        Doc->Attr.H = lines * height;
        Doc->Create();
        TextBuffer& b = Doc->Buffer;
        std::ifstream in(kSource);
        b.TableOnly = true;
        LONG line = 0;
        // Takes at most 20000 lines, each cut to 2000 characters.
        for (std::string text; std::getline(in, text) && line < 20000; ++line)
            b.PutLine(line, text.substr(0, 2000).c_str());
        b.LineCount = line;
        b.TableOnly = false;
        b.LoadLine(0);
        // A part of the source with long lines of code, not only comments.
        b.MoveTo(0, 6000);
        Doc->ActiveChild = true;
        Doc->UpdateCaret();
        Doc->Scroller->ScrollTo(0, 5990);
        UpdateWindow(Doc->Handle);
    }
    ~PaintedDocument()
    {
        // The windows go first, while the settings records they were set up with still exist.
        Frame.reset();
        FrameAlive = false;
        FrameHandle = 0;
        FreeSettingsRecords();
    }
    std::unique_ptr<Window> Frame;
    DocumentWindow* Doc = nullptr;
};

void BM_FullRepaint60x160(benchmark::State& state)
{
    PaintedDocument d(160, 60);
    for (auto _ : state) {
        // A null rectangle marks the whole client area and TRUE asks for erasing; UpdateWindow
        // then paints at once, within the timed pass.
        InvalidateRect(d.Doc->Handle, nullptr, TRUE);
        UpdateWindow(d.Doc->Handle);
    }
}
BENCHMARK(BM_FullRepaint60x160)->Unit(benchmark::kMicrosecond);

void BM_RepaintAfterOneTypedCharacter(benchmark::State& state)
{
    PaintedDocument d(160, 60);
    TextBuffer& b = d.Doc->Buffer;
    b.MoveTo(20, 6010);
    d.Doc->UpdateCaret();
    UpdateWindow(d.Doc->Handle);
    bool insert = true;
    for (auto _ : state) {
        // The snapshot has to precede the edit, so that RepaintChangedLine has the old line to
        // compare with.
        d.Doc->SnapshotLine();
        if (insert)
            b.InsertChar(20, 'x');
        else
            b.DeleteChar(20);
        // Insertion and deletion at column 20 take turns, so the line never grows by more than one
        // character, however many passes run.
        insert = !insert;
        d.Doc->RepaintChangedLine();
        UpdateWindow(d.Doc->Handle);
    }
}
BENCHMARK(BM_RepaintAfterOneTypedCharacter)->Unit(benchmark::kMicrosecond);

void BM_ScrollByOneLine(benchmark::State& state)
{
    PaintedDocument d(160, 60);
    LONG y = 5990;
    for (auto _ : state) {
        // Steps down from 5991 to 15000, then jumps back to 5990: one long jump in 9011 passes,
        // which hardly affects the mean.
        y = y < 15000 ? y + 1 : 5990;
        d.Doc->Scroller->ScrollTo(0, y);
        UpdateWindow(d.Doc->Handle);
    }
}
BENCHMARK(BM_ScrollByOneLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
