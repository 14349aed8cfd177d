// Costs of painting a window on screen as a document does: repainting one line through
// WM_PAINT, and scrolling the client area by one line.
#include "winapi/gdi/Font.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/Paint.h"
#include "winapi/host/QtApplication.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {
const char kLine[] = "\\begin{equation} x_{n+1} = \\frac{a + b}{2} \\quad % an editor line of 80 columns";
constexpr int kLineHeight = 16;
// Shared by ShownWindow, which creates and deletes it, and PaintLines, which selects it on each
// WM_PAINT.
HFONT font = 0;

LRESULT PaintLines(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    // The integer division moves the top back to the start of its line: 85 becomes 80. A line that
    // is only partly in the update rectangle is thus drawn from its own origin.
    for (int y = ps.rcPaint.top / kLineHeight * kLineHeight; y < ps.rcPaint.bottom; y += kLineHeight)
        TextOut(dc, 2, y, kLine, static_cast<int>(std::strlen(kLine)));
    // Must come before EndPaint, after which the context may no longer be used.
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
    return 0;
}

struct ShownWindow {
    ShownWindow()
    {
        EnsureQtApplication();
        LOGFONT log;
        log.lfHeight = -13;
        std::strcpy(log.lfFaceName, "Courier New");
        // Made before the window, whose first WM_PAINT already needs it.
        font = CreateFontIndirect(&log);
        WNDCLASS wc;
        wc.lpfnWndProc = PaintLines;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "TarnelPaintBench";
        RegisterClass(&wc);
        Handle = CreateWindow("TarnelPaintBench", "bench", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 800, 0, 0, 0, nullptr);
        // Gets the first full paint done here, outside the timed loops.
        UpdateWindow(Handle);
    }
    ~ShownWindow()
    {
        // The order matters: a class cannot be unregistered while a window of it exists, and the
        // font goes once nothing can paint with it.
        DestroyWindow(Handle);
        UnregisterClass("TarnelPaintBench", 0);
        DeleteObject(font);
    }
    HWND Handle = 0;
};

void RepaintOneLine(benchmark::State& state)
{
    ShownWindow w;
    // From 80 to 96, exactly one line, so PaintLines makes a single TextOut call.
    RECT line{0, 5 * kLineHeight, 1000, 6 * kLineHeight};
    for (auto _ : state) {
        // TRUE has the background erased as well. UpdateWindow then paints at once, so that
        // successive invalidations are not merged into one paint.
        InvalidateRect(w.Handle, &line, TRUE);
        UpdateWindow(w.Handle);
    }
}
BENCHMARK(RepaintOneLine);

void ScrollOneLine(benchmark::State& state)
{
    ShownWindow w;
    for (auto _ : state) {
        // Moves the whole client area up by 16 pixels; the strip uncovered at the bottom is what
        // UpdateWindow has painted.
        ScrollWindow(w.Handle, 0, -kLineHeight, nullptr, nullptr);
        UpdateWindow(w.Handle);
    }
}
BENCHMARK(ScrollOneLine);
}  // namespace

BENCHMARK_MAIN();
