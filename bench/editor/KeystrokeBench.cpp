// One keystroke in a document window, from WM_CHAR to the repainted caret line, with the
// shipped settings (highlighting, delimiter flash, active strings, abbreviations) loaded from
// data/tarnel.ini: in a document of 10 lines and in one of 16,000,000 lines (the most a
// document holds, the empty line after the text included), and one simple line wrap at the
// right margin in each.
#include "core/initfile/InitFile.h"
#include "core/services/FrameWindows.h"
#include "core/settings/LayoutSettings.h"
#include "core/settings/Preferences.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "winapi/user/Queue.h"
#include "winapi/user/WindowPaint.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

const char* const kLines[] = {
    "\\begin{theorem}[Cauchy] Let $f$ be holomorphic on an open set $U \\subseteq \\mathbb{C}$.",
    "  Then $\\oint_\\gamma f(z)\\,dz = 0$ for every closed curve $\\gamma$ in $U$, % see~\\cite{ahlfors}",
    "\\end{theorem}",
    "The proof uses Green's theorem and the Cauchy--Riemann equations \\eqref{eq:cr}.",
    "\\section{Examples}\\label{sec:examples}",
};
constexpr LONG kCaretLine = 3;  // in the 10-line document; the middle in the big one

struct TypingDocument {
    explicit TypingDocument(LONG lines)
    {
        AllocateFirstSettingsRecords();
        AllocateRemainingSettingsRecords();
        const std::string shipped = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";
        if (!CheckInitFileHeader(shipped, {}) || !LoadInitFile(shipped))
            Failed = "the shipped settings cannot be read";
        FontRecord& font = *Settings.EditorFont;
        font.LogFont = LOGFONT{};
        font.LogFont.lfHeight = -15;
        font.LogFont.lfWeight = FW_NORMAL;
        std::strcpy(font.LogFont.lfFaceName, "DejaVu Sans Mono");
        CreateFontRecord(font);
        Settings.Preferences->Highlighting = 1;
        Settings.LayoutSettings->LineWrappingEnabled = 1;
        Settings.LayoutSettings->RightMargin = 100;
        FrameAlive = true;
        Frame = std::make_unique<Window>(nullptr, "frame");
        Frame->Attr.Style |= WS_VISIBLE;
        Frame->Attr.W = 1300;
        Frame->Attr.H = 800;
        Frame->Create();
        FrameHandle = Frame->Handle;
        Doc = Frame->MakeChild<DocumentWindow>(WORD(1), "paper.tex");
        Doc->Attr.X = Doc->Attr.Y = 0;
        Doc->Attr.W = 1250;
        Doc->Attr.H = 750;
        Doc->Create();
        TextBuffer& b = Doc->Buffer;
        b.TableOnly = true;
        for (LONG line = 0; line < lines; ++line)
            b.PutLine(line, kLines[line % 5]);
        b.LineCount = lines;
        b.TableOnly = false;
        b.ChangeBits = 0;
        Line = lines > 10 ? lines / 2 : kCaretLine;
        b.LoadLine(0);
        b.MoveTo(0, Line);
        Doc->InsertMode = true;
        Doc->ActiveChild = true;
        Doc->Scroller->ScrollTo(0, Line > 10 ? Line - 10 : 0);
        Doc->UpdateCaret();
        UpdateWindow(Doc->Handle);
    }
    ~TypingDocument()
    {
        Frame.reset();
        FrameAlive = false;
        FrameHandle = 0;
        FreeSettingsRecords();
    }
    // The caret line back to its text, the caret at the column; not measured.
    void Reset(LONG col)
    {
        TextBuffer& b = Doc->Buffer;
        std::strcpy(b.LineBuffer, kLines[Line % 5]);
        b.CurLen = static_cast<LONG>(std::strlen(b.LineBuffer));
        b.CurCol = col;
        Doc->UpdateCaret();
        UpdateWindow(Doc->Handle);
    }

    std::unique_ptr<Window> Frame;
    DocumentWindow* Doc = nullptr;
    LONG Line = 0;
    const char* Failed = nullptr;
};

// Letters typed into the middle of the caret line; every 50 characters the line is put back
// outside the measurement, so the line and the typing run stay of one size.
void TypeIntoALine(benchmark::State& state)
{
    TypingDocument d(static_cast<LONG>(state.range(0)));
    if (d.Failed) {
        state.SkipWithError(d.Failed);
        return;
    }
    const char letters[] = "equation";
    int typed = 0;
    d.Reset(20);
    for (auto _ : state) {
        SendMessage(d.Doc->Handle, WM_CHAR, static_cast<WPARAM>(letters[typed % 8]), 0);
        if (++typed % 50 == 0) {
            state.PauseTiming();
            d.Reset(20);
            state.ResumeTiming();
        }
    }
    state.counters["lines"] = static_cast<double>(d.Doc->Buffer.LineCount + 1);
}
BENCHMARK(TypeIntoALine)->Arg(10)->Arg(MaxLineCount - 1)->Unit(benchmark::kMicrosecond);

// A letter typed after the last character of a line that has reached the right margin: the
// word goes to a new line below. The document is put back after each wrap, unmeasured.
void WrapAtTheMargin(benchmark::State& state)
{
    TypingDocument d(static_cast<LONG>(state.range(0)));
    if (d.Failed) {
        state.SkipWithError(d.Failed);
        return;
    }
    TextBuffer& b = d.Doc->Buffer;
    const LONG line = d.Line;
    for (auto _ : state) {
        state.PauseTiming();
        std::string text = std::string(kLines[line % 5]) + " and the words carried";
        text.resize(static_cast<std::size_t>(Settings.LayoutSettings->RightMargin), 'w');
        std::strcpy(b.LineBuffer, text.c_str());
        b.CurLen = static_cast<LONG>(text.size());
        b.CurCol = b.CurLen;
        d.Doc->UpdateCaret();
        UpdateWindow(d.Doc->Handle);
        state.ResumeTiming();
        SendMessage(d.Doc->Handle, WM_CHAR, 'x', 0);
        state.PauseTiming();
        if (b.CurLine != line + 1)
            state.SkipWithError("the line did not wrap");
        b.MoveTo(0, line);
        b.DeleteLines(line + 1, 1);
        state.ResumeTiming();
    }
}
BENCHMARK(WrapAtTheMargin)->Arg(10)->Arg(MaxLineCount - 2)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
