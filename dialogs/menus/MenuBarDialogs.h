// The Menu Bar dialog (template 2021) and the Popup Menus dialog (template 2031): list editors
// over a deep working copy of one half of the menu model, the menu-bar entries or the popup
// menus. Edit opens Menu Setup on the chosen entry; OK copies the half back into the live
// model (whose item numbering is cleared: the caller rebuilds the menus), Cancel discards it.
#pragma once

#include "core/menus/MenuModel.h"
#include "framework/Controls.h"
#include "framework/Dialog.h"

#include <memory>
#include <string>

class ShortcutKeyEdit;

constexpr int MenuBarResource = 2021;
constexpr int PopupMenusResource = 2031;

// Frees what the destination holds (a popup's menu too) and makes a deep copy of the source;
// a popup copy never carries a menu.
void CopyMenuBarEntry(const MenuBarEntry& source, MenuBarEntry& destination);
void CopyPopupDef(const PopupMenuDef& source, PopupMenuDef& destination);

// True when confirmed; the caller then rebuilds the menu bar and the popups.
bool RunMenuBarDialog(HWND parent, MenuModel& model);
bool RunPopupMenusDialog(HWND parent, MenuModel& model);

// What the two dialogs share: the list of the slots in use, the name edit, the clipboard, the
// store before every operation that leaves the current entry, and the list operations.
class MenuListDialog : public Dialog {
public:
    void SetupWindow() override;
    bool CanClose() override;

    int Current() const { return current_; }
    int Last() const { return last_; }
    const MenuModel& Working() const { return *working_; }

protected:
    MenuListDialog(Window* parent, int resource, MenuModel& live);

    void WMInitDialogShowing(Message& msg);
    void WMCommand(Message& msg);
    void WMSysCommand(Message& msg);
    void ListNotified(Message& msg);
    void CmUpdate(Message& msg);
    void CmDelete(Message& msg);
    void CmCopy(Message& msg);
    void CmPaste(Message& msg);
    void CmInsert(Message& msg);
    void CmEdit(Message& msg);
    void CmHelp(Message& msg);

    // The half's own parts.
    virtual std::string& NameOf(int slot) = 0;
    virtual const char* NameMissingText() const = 0;
    virtual int HelpTopic() const = 0;
    virtual void StoreFields(int slot) = 0;
    virtual void ShowFields(int slot) = 0;
    virtual bool CanDelete() const = 0;
    virtual bool CanCopy() const = 0;
    virtual bool CanInsert() const = 0;
    virtual void MakeNew(int slot) = 0;
    virtual void CopyToClipboard(int slot) = 0;
    virtual void PasteInto(int slot) = 0;
    // Moves the slots from..last one down (to) or up; the slot left behind is made new.
    virtual void MoveDown(int from) = 0;
    virtual void MoveUp(int from) = 0;
    virtual bool EditEntry(int slot) = 0;
    virtual void CopyBack() = 0;
    virtual ShortcutKeyEdit* KeyEdit() const { return nullptr; }

    bool HasEntry() const { return last_ >= 0 && current_ <= last_; }
    bool StoreEntry();
    void ShowEntry();
    void InsertEntry(bool paste);

    MenuModel& live_;
    std::unique_ptr<MenuModel> working_;
    int last_ = -1;
    int current_ = 0;
    bool clipboardFull_ = false;
    ListBoxControl* list_;
    EditControl* name_;
};

class MenuBarDialog : public MenuListDialog {
public:
    MenuBarDialog(Window* parent, MenuModel& live);
    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    std::string& NameOf(int slot) override;
    const char* NameMissingText() const override { return "Menu Bar Item must have a Name!"; }
    int HelpTopic() const override { return 30; }
    void StoreFields(int slot) override;
    void ShowFields(int slot) override;
    bool CanDelete() const override;
    bool CanCopy() const override;
    bool CanInsert() const override;
    void MakeNew(int slot) override;
    void CopyToClipboard(int slot) override;
    void PasteInto(int slot) override;
    void MoveDown(int from) override;
    void MoveUp(int from) override;
    bool EditEntry(int slot) override;
    void CopyBack() override;

private:
    MenuBarEntry& Slot(int slot) { return working_->Entries[static_cast<std::size_t>(slot)]; }
    MenuBarEntry clipboard_;
};

class PopupMenusDialog : public MenuListDialog {
public:
    PopupMenusDialog(Window* parent, MenuModel& live);
    void SetupWindow() override;
    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    std::string& NameOf(int slot) override;
    const char* NameMissingText() const override { return "Popup Menu must have a Name!"; }
    int HelpTopic() const override { return 31; }
    void StoreFields(int slot) override;
    void ShowFields(int slot) override;
    bool CanDelete() const override;
    bool CanCopy() const override;
    bool CanInsert() const override;
    void MakeNew(int slot) override;
    void CopyToClipboard(int slot) override;
    void PasteInto(int slot) override;
    void MoveDown(int from) override;
    void MoveUp(int from) override;
    bool EditEntry(int slot) override;
    void CopyBack() override;
    ShortcutKeyEdit* KeyEdit() const override { return key_; }

private:
    PopupMenuDef& Slot(int slot) { return working_->Popups[static_cast<std::size_t>(slot)]; }
    PopupMenuDef clipboard_;
    ShortcutKeyEdit* key_;
};
