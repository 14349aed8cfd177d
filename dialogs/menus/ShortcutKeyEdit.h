// An edit field that captures a shortcut key: instead of typed text it shows the name of the
// key combination last pressed in it. It takes every key message itself (the dialog manager
// sees none, so Enter, Esc, Tab, Alt and F10 are keys like any other) and types nothing.
#pragma once

#include "core/menus/MenuModel.h"
#include "framework/Controls.h"

#include <string>

class ShortcutKeyEdit : public EditControl {
public:
    ShortcutKeyEdit(Window* parent, int id);

    // Shows the key; a negative key counts as 0 (none).
    void SetKey(int key);
    ShortcutKey GetKey() const { return key_; }
    const std::string& ShownName() const { return shown_; }

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void WMGetDlgCode(Message& msg);
    void WMKey(Message& msg);
    void WMCharacter(Message& msg);
    void WMSetFocus(Message& msg);
    void WMKillFocus(Message& msg);

private:
    void RefreshName();

    ShortcutKey key_ = 0;
    int held_ = 0;  // the scan code of the non-modifier key held down
    std::string shown_;
    bool hasFocus_ = false;
};
