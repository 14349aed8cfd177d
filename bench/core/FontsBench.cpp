// Costs of making the fonts (every start, and every font dialog's OK: the editor font and its
// eight variants) and of the tool-bar strip: reading the shipped bitmap and cutting all 64
// icons out of it, as a full repaint of the tool bar does.
#include "core/startup/DibFile.h"
#include "core/settings/FontRecord.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/ToolBarIcons.h"
#include "winapi/gdi/Bitmap.h"
#include "winapi/gdi/Gdi.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {
const std::string StripPath = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.bmp";

void BM_CreateEditorFontRecord(benchmark::State& state)
{
    FontRecord record;
    record.LogFont.lfHeight = -15;
    record.LogFont.lfWeight = FW_NORMAL;
    std::strcpy(record.LogFont.lfFaceName, "DejaVu Sans Mono");
    for (auto _ : state)
        benchmark::DoNotOptimize(CreateFontRecord(record));
    DeleteFontObjects(record);
}
BENCHMARK(BM_CreateEditorFontRecord)->Unit(benchmark::kMicrosecond);

void BM_ReadShippedStrip(benchmark::State& state)
{
    for (auto _ : state) {
        DibImage image;
        benchmark::DoNotOptimize(ReadDibFile(StripPath.c_str(), image));
    }
}
BENCHMARK(BM_ReadShippedStrip)->Unit(benchmark::kMicrosecond);

void BM_LoadStripAndDrawAllIcons(benchmark::State& state)
{
    AllocateFirstSettingsRecords();
    HDC screen = GetDC(0);
    HBITMAP target = CreateCompatibleBitmap(screen, 64 * 22, 17);
    ReleaseDC(0, screen);
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, target);
    for (auto _ : state) {
        LoadToolBarBitmapFile(StripPath);
        for (int n = 0; n < ToolBarIconCount; ++n)
            DrawToolBarIcon(dc, GetToolBarBitmap(n), n * 22, 0, 21, 16, 0, 0, n);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(target);
    FreeToolBarIcons();
    FreeSettingsRecords();
}
BENCHMARK(BM_LoadStripAndDrawAllIcons)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
