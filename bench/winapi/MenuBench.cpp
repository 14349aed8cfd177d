// EnableMenuItem by command over the program's 1,112 command ids, as the command enabling
// does on every change of its conditions: all unchanged (the common case), and all changed.
// The bar is shown in a window, so that a change has a view to reach.
#include "winapi/host/QtApplication.h"
#include "winapi/menu/Menu.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int kIds = 1112;
constexpr int kPopups = 12;

LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

struct Bar {
    HWND Window = 0;
    HMENU Menu = 0;
    Bar()
    {
        EnsureQtApplication();
        WNDCLASS wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "MenuBenchFrame";
        RegisterClass(&wc);
        Menu = CreateMenu();
        HMENU popups[kPopups];
        for (int p = 0; p < kPopups; ++p) {
            popups[p] = CreatePopupMenu();
            AppendMenu(Menu, MF_POPUP, popups[p], "&Menu");
        }
        for (int i = 0; i < kIds; ++i)
            AppendMenu(popups[i % kPopups], MF_STRING, 0xA000 + i, "An item\bCtrl+K");
        Window = CreateWindow("MenuBenchFrame", "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, 0, Menu, 0, nullptr);
    }
};

Bar& TheBar()
{
    static auto* bar = new Bar;
    return *bar;
}

void BM_EnableMenuItemUnchanged(benchmark::State& state)
{
    Bar& bar = TheBar();
    for (int i = 0; i < kIds; ++i)
        EnableMenuItem(bar.Menu, 0xA000 + i, MF_BYCOMMAND | MF_ENABLED);
    for (auto _ : state) {
        for (int i = 0; i < kIds; ++i)
            benchmark::DoNotOptimize(EnableMenuItem(bar.Menu, 0xA000 + i, MF_BYCOMMAND | MF_ENABLED));
    }
    state.SetItemsProcessed(state.iterations() * kIds);
}
BENCHMARK(BM_EnableMenuItemUnchanged);

void BM_EnableMenuItemAllChanged(benchmark::State& state)
{
    Bar& bar = TheBar();
    UINT flag = MF_GRAYED;
    for (auto _ : state) {
        for (int i = 0; i < kIds; ++i)
            benchmark::DoNotOptimize(EnableMenuItem(bar.Menu, 0xA000 + i, MF_BYCOMMAND | flag));
        flag ^= MF_GRAYED;
    }
    state.SetItemsProcessed(state.iterations() * kIds);
}
BENCHMARK(BM_EnableMenuItemAllChanged);
}

// The window goes before the program ends, so that no widget is left to static destruction.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyAllWindows();
    return 0;
}
