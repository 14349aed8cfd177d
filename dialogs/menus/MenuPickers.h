// The pickers Menu Setup opens while a menu item is defined: the list of %-parameters of a
// command line, the list of built-in commands, and the grid of tool-bar icons with the icons
// other items use drawn dimmed. Each is modal and changes only the caller's value.
#pragma once

#include "core/menus/MenuModel.h"
#include "framework/Controls.h"
#include "framework/Dialog.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

class ToolBarButton;
struct ToolBarSettings;

constexpr int ParameterListResource = 2026;
constexpr int ToolBarIconsResource = 2022;
constexpr int ParameterRowCount = 38;

// The rows of the parameter list, in order (some are samples, some empty).
const std::array<const char*, ParameterRowCount>& ParameterRows();

// The %-parameter code of a row of the list: its first character and the second when that
// is neither blank nor control; empty for a row that begins with a blank or control character.
std::string ParameterCodeOfRow(const std::string& row);

// Runs the parameter list; true on OK, with the chosen row's code in `code` (or empty).
bool RunParameterHelpDialog(HWND parent, std::string& code);

// Runs the list of built-in commands of the data file with the row chosen last selected;
// true on OK. The number changes only when a row with a command was chosen.
bool RunCommandPickerDialog(HWND parent, std::int16_t& command);

// The name of a built-in command (empty when unknown or unnamed). When the number is known,
// bits 8..15 of the flags become the command's requirement byte; the other bits stay.
std::string GetCommandName(int command, DWORD& flags);

// Forgets the row the command picker chose last (as at start-up).
void InitMenuDialogsUnit();

// What the icon picker searches for the text of an icon: the item table of the entry being
// edited (positions 1..Count of Items), the menu-bar entry being edited (skipped in the
// model) and the working menu model. Without a table or a model the live tool bar answers.
struct IconTipSource {
    const std::vector<MenuItemDef>* Items = nullptr;
    int Count = 0;
    const MenuBarEntry* EditedEntry = nullptr;
    const MenuModel* Model = nullptr;
};

// The tip of the item that uses the icon, else its menu text without "&", cut to maxLength;
// false (and empty) when no item uses it or both its texts are empty.
bool GetIconTip(int icon, std::size_t maxLength, std::string& text, const IconTipSource& source);

// Runs the icon grid; `value` is the icon + 1, 0 for none, in and out. True on OK.
bool RunToolBarIconDialog(HWND parent, ToolBarSettings* settings, std::int16_t& value, const IconTipSource& source);

class ParameterHelpDialog : public Dialog {
public:
    ParameterHelpDialog(Window* parent, std::string& code);
    void SetupWindow() override;
    bool CanClose() override;

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void ListNotified(Message& msg);
    void CmHelp(Message& msg);
    ListBoxControl* list_;
    int helpTopic_;

private:
    std::string& code_;
};

class CommandPickerDialog : public ParameterHelpDialog {
public:
    CommandPickerDialog(Window* parent, std::int16_t& command);
    void SetupWindow() override;
    bool CanClose() override;

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

private:
    std::string unused_;
    std::int16_t& command_;
};

class ToolBarIconDialog : public Dialog {
public:
    ToolBarIconDialog(Window* parent, ToolBarSettings* settings, std::int16_t& value, const IconTipSource& source);
    void SetupWindow() override;
    bool CanClose() override;

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

    // The icon shown as selected, + 1 (0 = none).
    std::int16_t Selected() const { return value_; }

protected:
    void WMCommand(Message& msg);

private:
    void PlaceButtons();
    void SelectIcon(int icon);
    void SelectNone();
    void CmHelp(Message& msg);

    ToolBarSettings* settings_;  // kept, not consulted
    std::int16_t& result_;
    std::int16_t value_;
    IconTipSource source_;
    ToolBarButton* selected_;
    ToolBarButton* none_;
    std::array<ToolBarButton*, 64> icons_{};
    EditControl* selectedText_;
    EditControl* noneText_;
};
