#include "core/menus/MenuSection.h"

#include "core/initfile/InitFile.h"
#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/menus/MenuBar.h"
#include "core/menus/MenuModel.h"
#include "core/services/CommandIds.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/StartupSwitches.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {
// Reads past empty lines; false (the read failed) when the file ends first.
bool SkipEmptyLines(InitFileReader& reader)
{
    std::string line;
    while (reader.NextLineIsEmpty())
        if (!reader.ReadLine(line)) {
            reader.Fail();
            return false;
        }
    return !reader.Failed();
}

// The line of the shortcut, the icon and, for Command items, the command number. A value out
// of its field's range is taken as none, so no icon or command beyond the tables gets through.
bool ReadKeyLine(InitFileReader& reader, MenuItemDef& item, bool withCommand)
{
    std::vector<long long> values;
    if (!reader.Numbers(values, withCommand ? 3 : 2))
        return false;
    item.Shortcut = values[0] >= std::numeric_limits<ShortcutKey>::min() && values[0] <= std::numeric_limits<ShortcutKey>::max()
                        ? static_cast<ShortcutKey>(values[0])
                        : ShortcutKey(-1);
    item.Icon = values[1] >= 0 && values[1] <= 63 ? static_cast<std::int16_t>(values[1]) : std::int16_t(-1);
    if (withCommand)
        item.Command = values[2] >= 0 && values[2] <= std::numeric_limits<std::int16_t>::max()
                           ? static_cast<std::int16_t>(values[2])
                           : std::int16_t(-1);
    return true;
}

struct ItemReadState {
    bool UnknownShown = false;
};

// One item: its flags line, then the lines its kind has.
bool ReadItem(InitFileReader& reader, MenuItemDef& item, ItemReadState& state)
{
    long long flags = 0;
    if (!reader.Number(flags, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::uint32_t>::max()))
        return false;
    item.Flags = static_cast<DWORD>(flags);
    switch (item.Kind()) {
    case MenuItemKind::Separator:
    case MenuItemKind::SubmenuEnd: return true;
    case MenuItemKind::SubmenuBegin: return reader.String(item.MenuText);
    case MenuItemKind::Document:
    case MenuItemKind::Macro:
        return ReadKeyLine(reader, item, false) && reader.String(item.Tip) && reader.String(item.MenuText)
               && reader.String(item.Definition, MenuDefinitionLength);
    case MenuItemKind::Utility:
        return ReadKeyLine(reader, item, false) && reader.String(item.Tip) && reader.String(item.MenuText)
               && reader.String(item.Definition, MenuDefinitionLength) && reader.String(item.WindowTitle);
    case MenuItemKind::Command:
        if (!ReadKeyLine(reader, item, true) || !reader.String(item.Tip) || !reader.String(item.MenuText))
            return false;
        if (item.Command == CM_SAVE)
            item.Flags |= RequiresModifiedFlag;
        return true;
    case MenuItemKind::Unknown: break;
    }
    // A damaged or foreign item: it keeps its flags, and the rest of its lines are read as
    // whatever comes next. One box per read is enough to say the file is damaged.
    if (!state.UnknownShown)
        ShowWarning(UnknownMenuItemText);
    state.UnknownShown = true;
    return true;
}

// Items up to an empty line (or the end of the file, which the next entry then reports).
bool ReadItems(InitFileReader& reader, MenuItemList& items, ItemReadState& state)
{
    while (!reader.NextLineIsEmpty()) {
        MenuItemDef item;
        if (!ReadItem(reader, item, state))
            return false;
        items.push_back(std::move(item));
    }
    return !reader.Failed();
}

bool HoldsFixedCommand(const MenuItemList& items, int command)
{
    return std::any_of(items.begin(), items.end(), [command](const MenuItemDef& item) {
        return item.Kind() == MenuItemKind::Command && item.IsFixed() && item.Command == command;
    });
}

// The File and Help anchors follow the items: an entry is marked by the fixed item it holds.
void MarkAnchorEntries(MenuModel& model)
{
    for (MenuBarEntry& entry : model.Entries) {
        if (!(entry.Flags & MenuEntryInUse))
            continue;
        entry.Flags &= static_cast<WORD>(~(MenuEntryHoldsExit | MenuEntryHoldsContents));
        if (HoldsFixedCommand(entry.Items, CM_EXIT))
            entry.Flags |= MenuEntryHoldsExit;
        if (HoldsFixedCommand(entry.Items, CM_HELP_CONTENTS))
            entry.Flags |= MenuEntryHoldsContents;
    }
}

void WriteItem(InitFileWriter& writer, const MenuItemDef& item)
{
    writer.Number(item.Flags);
    switch (item.Kind()) {
    case MenuItemKind::Separator:
    case MenuItemKind::SubmenuEnd:
    case MenuItemKind::Unknown: return;
    case MenuItemKind::SubmenuBegin: writer.String(item.MenuText); return;
    case MenuItemKind::Command:
        writer.Numbers({item.Shortcut, item.Icon, item.Command});
        writer.String(item.Tip);
        writer.String(item.MenuText);
        return;
    case MenuItemKind::Document:
    case MenuItemKind::Utility:
    case MenuItemKind::Macro:
        writer.Numbers({item.Shortcut, item.Icon});
        writer.String(item.Tip);
        writer.String(item.MenuText);
        writer.String(item.Definition);
        if (item.Kind() == MenuItemKind::Utility)
            writer.String(item.WindowTitle);
        return;
    }
}

void WriteItems(InitFileWriter& writer, const MenuItemList& items)
{
    for (const MenuItemDef& item : items)
        WriteItem(writer, item);
}
}

void ReadMenuSection(InitFileReader& reader)
{
    if (!Settings.MenuModel)
        return;
    MenuModel& model = *Settings.MenuModel;
    FreeMenuDefinition(model);
    model.SectionRead = true;
    ItemReadState state;
    int entries = 0;
    int popups = 0;
    for (;;) {
        long long flags = 0;
        if (!SkipEmptyLines(reader) || !reader.Number(flags, -1, 0xFFFF))
            return;
        if (flags < 0)
            break;
        bool isPopup = (flags & PopupRecord) != 0;
        std::string name;
        WORD areas = 0;
        ShortcutKey shortcut = 0;
        MenuItemList items;
        if (!reader.String(name))
            return;
        if (isPopup && !(reader.Number(areas) && reader.Number(shortcut)))
            return;
        if (!ReadItems(reader, items, state))
            return;
        // A full kind drops only its own surplus: the popups come first in the file, and a
        // full popup list must not cost the menu bar.
        if (isPopup && popups < PopupMenuLimit) {
            PopupMenuDef& popup = model.Popups[static_cast<std::size_t>(popups++)];
            popup.Name = std::move(name);
            popup.Flags = static_cast<WORD>(flags | PopupInUse);
            popup.MouseAreas = areas;
            popup.Shortcut = shortcut;
            popup.Items = std::move(items);
        } else if (!isPopup && entries < MenuEntryLimit) {
            MenuBarEntry& entry = model.Entries[static_cast<std::size_t>(entries++)];
            entry.Caption = std::move(name);
            entry.Flags = static_cast<WORD>(flags | MenuEntryInUse);
            entry.Items = std::move(items);
        }
    }
    MarkAnchorEntries(model);
    UpdateLastIndexes(model);
}

void WriteMenuSection(InitFileWriter& writer)
{
    if (!Settings.MenuModel)
        return;
    const MenuModel& model = *Settings.MenuModel;
    for (int i = 0; i <= model.LastPopupIndex && i < PopupMenuLimit; ++i) {
        const PopupMenuDef& popup = model.Popups[static_cast<std::size_t>(i)];
        writer.Line();
        writer.Number(popup.Flags);
        writer.String(popup.Name);
        writer.Number(popup.MouseAreas);
        writer.Number(popup.Shortcut);
        WriteItems(writer, popup.Items);
    }
    for (int i = 0; i <= model.LastEntryIndex && i < MenuEntryLimit; ++i) {
        const MenuBarEntry& entry = model.Entries[static_cast<std::size_t>(i)];
        writer.Line();
        writer.Number(entry.Flags);
        writer.String(entry.Caption);
        WriteItems(writer, entry.Items);
    }
    writer.Line();
    writer.Number(-1);
}

bool TakeShippedMenuDefinition(const std::string& shippedPath)
{
    bool read = ReadInitFileSection(shippedPath, MenuSectionNumber) && Settings.MenuModel
                && Settings.MenuModel->SectionRead;
    WriteRunLogLine(read ? "The initialization file holds no menus: the menus of " + shippedPath + " are used."
                         : "The initialization file holds no menus, and none could be read from " + shippedPath + ".");
    return read;
}
