// Costs of the GDI calls that document painting makes per line and per run.
#include "winapi/gdi/DeviceContext.h"
#include "winapi/gdi/Font.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/host/QtApplication.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {
const char kLine[] = "\\begin{equation} x_{n+1} = \\frac{a + b}{2} \\quad % an editor line of 80 columns";

// Each benchmark that draws or measures text makes its own, before its timed loop, so that
// creating the image, context and font is not counted.
struct Window {
    Window()
    {
        // Comes first because Qt's font classes need an application object.
        EnsureQtApplication();
        Image = QImage(1200, 900, QImage::Format_RGB32);
        Image.fill(Qt::white);
        Dc = CreateImageDC(&Image, 0, nullptr);
        LOGFONT log;
        // A negative height asks for the height of the characters, here 13 pixels, not of the
        // whole cell.
        log.lfHeight = -13;
        std::strcpy(log.lfFaceName, "Courier New");
        Font = CreateFontIndirect(&log);
        Old = SelectObject(Dc, Font);
        SetBkMode(Dc, TRANSPARENT);
    }
    ~Window()
    {
        // The old object goes back first, since a font must not be deleted while a context has it
        // selected. The image, a member, outlives this body and so the context drawn on it.
        SelectObject(Dc, Old);
        DeleteObject(Font);
        DestroyImageDC(Dc);
    }
    QImage Image;
    HDC Dc = 0;
    HFONT Font = 0;
    HGDIOBJ Old = 0;
};

void ExtTextOutRun(benchmark::State& state)
{
    Window w;
    int n = static_cast<int>(std::strlen(kLine));
    RECT clip{0, 0, 1200, 20};
    for (auto _ : state)
        ExtTextOut(w.Dc, 4, 2, ETO_CLIPPED, &clip, kLine, static_cast<UINT>(n), nullptr);
    // Counted in characters, so that the rate compares directly with the one of
    // TextOutPerCharacter.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(ExtTextOutRun);

void TextOutPerCharacter(benchmark::State& state)
{
    Window w;
    int n = static_cast<int>(std::strlen(kLine));
    // Columns are taken as 8 pixels wide: character 10 is drawn at x = 4 + 80 = 84.
    for (auto _ : state)
        for (int i = 0; i < n; ++i)
            TextOut(w.Dc, 4 + 8 * i, 2, kLine + i, 1);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(TextOutPerCharacter);

void GetTextExtentOfALine(benchmark::State& state)
{
    Window w;
    int n = static_cast<int>(std::strlen(kLine));
    for (auto _ : state)
        benchmark::DoNotOptimize(GetTextExtent(w.Dc, kLine, n));
}
BENCHMARK(GetTextExtentOfALine);

void PatInvertOneLine(benchmark::State& state)
{
    Window w;
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 128));
    HGDIOBJ old = SelectObject(w.Dc, brush);
    // PATINVERT combines brush and pixels by exclusive or, so every second pass restores the
    // picture and the work stays the same however many iterations run.
    for (auto _ : state)
        PatBlt(w.Dc, 4, 2, 80 * 8, 15, PATINVERT);
    SelectObject(w.Dc, old);
    DeleteObject(brush);
}
BENCHMARK(PatInvertOneLine);

void FillWholeWindow(benchmark::State& state)
{
    Window w;
    RECT all{0, 0, 1200, 900};
    for (auto _ : state)
        FillRect(w.Dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}
BENCHMARK(FillWholeWindow);

// A font record: the font and its eight variants, as the initialization file makes them.
void CreateFontWithVariants(benchmark::State& state)
{
    EnsureQtApplication();
    for (auto _ : state) {
        // The low three bits choose the style: 5 is bold and underlined, 6 bold and italic. 8 has
        // none of them set and gives the plain font, as 0 does.
        for (int variant = 0; variant < 9; ++variant) {
            LOGFONT log;
            log.lfHeight = -13;
            log.lfWeight = (variant & 4) ? FW_BOLD : FW_NORMAL;
            log.lfItalic = (variant & 2) != 0;
            log.lfUnderline = variant & 1;
            std::strcpy(log.lfFaceName, "Courier New");
            // Deleting at once keeps handles from piling up over the iterations; the time
            // therefore covers creation and deletion.
            DeleteObject(CreateFontIndirect(&log));
        }
    }
}
BENCHMARK(CreateFontWithVariants);
}

BENCHMARK_MAIN();
