// Control objects of dialogs: each is attached to the template's control of its id when the
// dialog sets up, and takes part in the transfer with a size of its own (text controls their
// buffer of limit + 1 bytes, check boxes and radio buttons a 16-bit word, 1 = checked), unless
// its transfer is switched off. List and combo boxes are filled by the program and are not
// transferred.
#pragma once

#include "framework/Dialog.h"

#include <string>

// The key of a notification code in a control object's own table.
constexpr UINT ControlNotificationKey(WORD code) { return 0x10000u + code; }

class Control : public Window {
public:
    Control(Window* parent, int id);
    int ControlId() const { return id_; }
    bool TransferEnabled = true;
    // Exchanges this control's part of the buffer; returns the bytes it takes.
    virtual std::size_t Transfer(void* buffer, Dialog::TransferDirection direction);
    // Attaches the object to its control in the dialog's window; false when there is none.
    bool Attach(HWND dialog);

private:
    int id_;
};

// Text controls: the edit limit is textLimit - 1 characters (EM_LIMITTEXT, typing only).
class TextControl : public Control {
public:
    TextControl(Window* parent, int id, int textLimit);
    int TextLimit;
    std::string GetText() const;
    void SetText(const std::string& text);
    std::size_t Transfer(void* buffer, Dialog::TransferDirection direction) override;
};

class StaticControl : public TextControl {
public:
    using TextControl::TextControl;
};

class EditControl : public TextControl {
public:
    using TextControl::TextControl;
    void SetupWindow() override;
    bool IsModified() const;
    void ClearModify();
};

class ButtonControl : public Control {
public:
    using Control::Control;
    std::size_t Transfer(void*, Dialog::TransferDirection) override { return 0; }
};

class GroupBoxControl : public ButtonControl {
public:
    using ButtonControl::ButtonControl;
};

class CheckBoxControl : public Control {
public:
    using Control::Control;
    UINT GetCheck() const;
    void SetCheck(UINT check);
    std::size_t Transfer(void* buffer, Dialog::TransferDirection direction) override;
};

class RadioButtonControl : public CheckBoxControl {
public:
    using CheckBoxControl::CheckBoxControl;
};

class ListBoxControl : public Control {
public:
    using Control::Control;
    int AddString(const std::string& text);
    int InsertString(const std::string& text, int index);
    int DeleteString(int index);
    void ClearList();
    int GetCount() const;
    int GetSelIndex() const;
    int SetSelIndex(int index);
    std::string GetString(int index) const;
    std::size_t Transfer(void*, Dialog::TransferDirection) override { return 0; }
};

class ComboBoxControl : public Control {
public:
    using Control::Control;
    int AddString(const std::string& text);
    void ClearList();
    int GetCount() const;
    int GetSelIndex() const;
    int SetSelIndex(int index);
    std::string GetString(int index) const;
    std::string GetText() const;
    void SetText(const std::string& text);
    std::size_t Transfer(void*, Dialog::TransferDirection) override { return 0; }
};
