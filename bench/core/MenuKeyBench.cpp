// Costs of the user menus: a key through the dispatcher with 1,110 bound menu-bar items and
// 112 popups (every key typed into a document passes it), the same lookup as a scan of the
// item table for comparison, reading the shipped section 20, and numbering the items.
#include "core/initfile/InitFile.h"
#include "core/menus/MenuKeyDispatch.h"
#include "core/menus/MenuModel.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/user/Keyboard.h"
#include "winapi/user/Messages.h"
#include "winapi/user/VirtualKeys.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
const std::string ShippedFile = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";

// A model of one entry with 1,110 items, each with its own key (scan codes 1..0x58 with the
// eight modifier combinations and the extended bit), and 112 popups with keys none matches.
void FillFullModel(MenuModel& model)
{
    MenuBarEntry& entry = model.Entries[0];
    entry.Flags = MenuEntryInUse | MenuEntryShown;
    entry.Caption = "&Many";
    int made = 0;
    for (int modifiers = 0; modifiers < 8 && made < LastMenuItemIndex; ++modifiers)
        for (int extended = 0; extended < 2 && made < LastMenuItemIndex; ++extended)
            for (int scan = 1; scan <= 0x58 && made < LastMenuItemIndex; ++scan) {
                MenuItemDef item;
                item.Flags = MenuItemCommand;
                item.Command = 1353;
                item.Shortcut = static_cast<ShortcutKey>(scan | (extended << 8) | (modifiers << 10));
                item.MenuText = "item";
                entry.Items.push_back(item);
                ++made;
            }
    for (int i = 0; i < PopupMenuLimit; ++i) {
        PopupMenuDef& popup = model.Popups[static_cast<std::size_t>(i)];
        popup.Flags = PopupInUse | PopupRecord | PopupEnabled;
        popup.Shortcut = static_cast<ShortcutKey>(0x1FFF - i);
        popup.MenuHandle = static_cast<HMENU>(1);  // found as having a menu; never shown in a test-only search
    }
    UpdateLastIndexes(model);
    NumberMenuBarItems(model, nullptr);
}

struct Setup {
    Setup()
    {
        AllocateFirstSettingsRecords();
        AllocateRemainingSettingsRecords();
        FillFullModel(*Settings.MenuModel);
        FrameAlive = true;
        FrameHandle = 0xFFF0;  // no window: the commands sent go nowhere
    }
    ~Setup()
    {
        for (PopupMenuDef& popup : Settings.MenuModel->Popups)
            popup.MenuHandle = 0;
        FrameAlive = false;
        FrameHandle = 0;
        FreeSettingsRecords();
    }
};

// The item bound to the last key of the table, and a key bound to nothing (Num Lock).
LPARAM KeyLParamOf(int scanAndExtended) { return static_cast<LPARAM>((scanAndExtended << 16) | 1); }

void BM_DispatchBoundKey(benchmark::State& state)
{
    Setup setup;
    const MenuItemDef* last = Settings.MenuModel->Items[LastMenuItemIndex];
    BYTE keys[256] = {};
    keys[VK_CONTROL] = (last->Shortcut & ShortcutCtrl) ? 0x80 : 0;
    keys[VK_SHIFT] = (last->Shortcut & ShortcutShift) ? 0x80 : 0;
    keys[VK_MENU] = (last->Shortcut & ShortcutAlt) ? 0x80 : 0;
    SetKeyboardState(keys);
    LPARAM lParam = KeyLParamOf(last->Shortcut & ShortcutKeyBits);
    for (auto _ : state) {
        Message message{0, WM_KEYDOWN, 'A', lParam};
        benchmark::DoNotOptimize(DispatchMenuKey(message, true, true));
    }
    SetKeyboardState(std::vector<BYTE>(256, 0).data());
}
BENCHMARK(BM_DispatchBoundKey);

void BM_DispatchUnboundKey(benchmark::State& state)
{
    Setup setup;
    for (auto _ : state) {
        Message message{0, WM_KEYDOWN, 'A', KeyLParamOf(0x1FF)};
        benchmark::DoNotOptimize(DispatchMenuKey(message, true, true));
    }
}
BENCHMARK(BM_DispatchUnboundKey);

// For comparison: finding the items of a key by walking the item table, as a scan would.
void BM_ScanItemTableForKey(benchmark::State& state)
{
    Setup setup;
    const MenuModel& model = *Settings.MenuModel;
    ShortcutKey key = model.Items[LastMenuItemIndex]->Shortcut;
    for (auto _ : state) {
        int found = 0;
        for (int index = 0; index <= model.LastItemIndex; ++index)
            if (const MenuItemDef* item = model.Items[static_cast<std::size_t>(index)]; item && item->Shortcut == key)
                ++found;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ScanItemTableForKey);

void BM_NumberFullMenuBar(benchmark::State& state)
{
    Setup setup;
    for (auto _ : state)
        benchmark::DoNotOptimize(NumberMenuBarItems(*Settings.MenuModel, Settings.ToolBarSettings.get()));
}
BENCHMARK(BM_NumberFullMenuBar)->Unit(benchmark::kMicrosecond);

void BM_ReadShippedMenus(benchmark::State& state)
{
    SetStandardBoxSink([](const char*, const char*, unsigned, int, int) {});
    AllocateFirstSettingsRecords();
    AllocateRemainingSettingsRecords();
    CheckInitFileHeader(ShippedFile, {});
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadInitFileSection(ShippedFile, 20));
    FreeSettingsRecords();
    SetStandardBoxSink({});
}
BENCHMARK(BM_ReadShippedMenus)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
