// The Menu Setup dialog (template 2020): the items of one menu-bar entry or popup menu in a
// table of its own, where items are inserted, edited, deleted, copied and pasted; OK rebuilds
// the entry's item list from the table, Cancel leaves it untouched. The working menu model of
// the caller is only read (for the texts of the icons other items use).
#pragma once

#include "core/menus/MenuModel.h"
#include "dialogs/menus/MenuPickers.h"
#include "framework/Controls.h"
#include "framework/Dialog.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class ShortcutKeyEdit;
class ToolBarButton;

constexpr int MenuSetupResource = 2020;
// Positions 0..1111 of the table; position 0 stands for the place before the first item.
constexpr int MenuSetupTableSize = 1112;
constexpr int MenuSetupItemLimit = MenuSetupTableSize - 1;

// Frees what the destination holds and puts a deep copy of the source there.
void CopyMenuItem(const MenuItemDef& source, MenuItemDef& destination);

// Runs Menu Setup on the items of an entry named `name`. `barEntry` is the menu-bar entry of
// the working model being edited (null for a popup); popups forbid tool-bar icons. True when
// confirmed, the items then rebuilt from the table.
bool RunMenuSetupDialog(HWND parent, const std::string& name, MenuItemList& items, const MenuBarEntry* barEntry,
                        const MenuModel& model, bool iconsForbidden);

class MenuSetupDialog : public Dialog {
public:
    MenuSetupDialog(Window* parent, const std::string& name, MenuItemList& items, const MenuBarEntry* barEntry,
                    const MenuModel& model, bool iconsForbidden);

    void SetupWindow() override;
    bool CanClose() override;

    // Validates the controls and stores them into the item at the position.
    bool StoreItem(int position);
    // Shows the item in the controls and enables those that apply.
    void ShowItem(int position);

    int Count() const { return count_; }
    int Current() const { return current_; }
    const MenuItemDef& Item(int position) const { return table_[static_cast<std::size_t>(position)]; }
    // The list row of a position, as it is shown.
    std::string RowText(int position) const;

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void WMCommand(Message& msg);
    void WMSysCommand(Message& msg);

private:
    void ListNotified(Message& msg);
    void CmUpdate(Message& msg);
    void CmDelete(Message& msg);
    void CmCopy(Message& msg);
    void CmPaste(Message& msg);
    void CmInsertCommand(Message& msg);
    void CmInsertMacro(Message& msg);
    void CmInsertUtility(Message& msg);
    void CmInsertDocument(Message& msg);
    void CmInsertSeparator(Message& msg);
    void CmInsertSubmenu(Message& msg);
    void CmInsertReturn(Message& msg);
    void CmCommands(Message& msg);
    void CmInputs(Message& msg);
    void CmBrowse(Message& msg);
    void CmIcon(Message& msg);
    void CmHelp(Message& msg);

    bool Capturing() const;
    void Insert(DWORD kind);
    void InsertAt(int position, MenuItemDef item);
    void RemoveAt(int position);
    // Drops every submenu end that would close more submenus than are open; how many went.
    int RepairSubmenuEnds();
    void FillList();
    void RefreshRow(int position);
    int DepthThrough(int position) const;
    void Warn(const std::string& text);
    void EnableOptions(bool requirements, bool launch);
    void ShowOptions(DWORD flags, bool all);
    void ShowIcon(int icon);
    bool IsLast(int position) const { return position == count_; }
    IconTipSource IconSource() const;

    MenuItemList& items_;
    std::string name_;
    const MenuBarEntry* barEntry_;
    const MenuModel& model_;
    bool iconsForbidden_;
    std::vector<MenuItemDef> table_;
    int count_ = 0;
    int current_ = 0;
    std::optional<MenuItemDef> clipboard_;
    // The edit state of the current item.
    std::int16_t icon_ = -1;
    std::int16_t command_ = 0;
    DWORD flags_ = 0;

    ListBoxControl* list_;
    EditControl* menuText_;
    EditControl* definition_;
    EditControl* windowTitle_;
    EditControl* tip_;
    ToolBarButton* iconButton_;
    ShortcutKeyEdit* key_;
};
