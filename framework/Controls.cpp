/*
 * Wraps the standard Windows controls of a dialog as objects that talk to them through window
 * messages and window text. Attach has to succeed first, since the other calls use the Handle of
 * the attached control. In a transfer each control reads or writes its share of a raw buffer and
 * returns that share's size, so the layout depends on the types and text limits, not on the
 * contents.
 */
#include "framework/Controls.h"

#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/Queue.h"

#include <algorithm>
#include <cstring>

Control::Control(Window* parent, int id) : Window(parent), id_(id)
{
    AutoCreate = false;  // the template made the window
    Attr.Id = static_cast<WORD>(id);
}

bool Control::Attach(HWND dialog)
{
    HWND hwnd = GetDlgItem(dialog, id_);
    return hwnd && Subclass(hwnd);
}

std::size_t Control::Transfer(void*, Dialog::TransferDirection) { return 0; }

// The limit includes the terminating null, so it is kept at 1 or more.
TextControl::TextControl(Window* parent, int id, int textLimit) : Control(parent, id), TextLimit(std::max(1, textLimit)) {}

std::string TextControl::GetText() const
{
    // The length leaves out the terminating null, for which one byte is added. The second resize
    // cuts the string to what was really copied: "abc" needs 4 bytes and ends with 3.
    std::string text(static_cast<std::size_t>(GetWindowTextLength(Handle)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(Handle, text.data(), static_cast<int>(text.size()))));
    return text;
}

void TextControl::SetText(const std::string& text) { SetWindowText(Handle, text.c_str()); }

std::size_t TextControl::Transfer(void* buffer, Dialog::TransferDirection direction)
{
    auto* text = static_cast<char*>(buffer);
    auto size = static_cast<std::size_t>(TextLimit);
    if (direction == Dialog::TransferDirection::SetData) {
        // strnlen stops at the field's end, so a field without a terminating null isn't read
        // beyond its size.
        std::string value(text, strnlen(text, size));
        SetWindowText(Handle, value.c_str());
    } else {
        GetWindowText(Handle, text, TextLimit);
    }
    // The full field counts even for short text: with a limit of 16, five characters still take 16
    // bytes, and at most 15 are read back.
    return size;
}

void EditControl::SetupWindow()
{
    SendMsg(EM_LIMITTEXT, static_cast<WPARAM>(TextLimit - 1));
    TextControl::SetupWindow();
}

bool EditControl::IsModified() const { return SendMessage(Handle, EM_GETMODIFY, 0, 0) != 0; }
void EditControl::ClearModify() { SendMessage(Handle, EM_SETMODIFY, 0, 0); }

UINT CheckBoxControl::GetCheck() const { return static_cast<UINT>(SendMessage(Handle, BM_GETCHECK, 0, 0)); }
void CheckBoxControl::SetCheck(UINT check) { SendMessage(Handle, BM_SETCHECK, static_cast<WPARAM>(check), 0); }

std::size_t CheckBoxControl::Transfer(void* buffer, Dialog::TransferDirection direction)
{
    WORD value = 0;
    if (direction == Dialog::TransferDirection::SetData) {
        // Copied bytewise because a text field of odd size before it can leave the word at an odd
        // address.
        std::memcpy(&value, buffer, sizeof value);
        SetCheck(value);
    } else {
        value = static_cast<WORD>(GetCheck());
        std::memcpy(buffer, &value, sizeof value);
    }
    return sizeof value;
}

namespace {
// Serves list and combo boxes, which differ only in their message numbers. An invalid index makes
// the length message return a negative error, which becomes an empty string.
std::string ItemText(HWND hwnd, UINT lengthMessage, UINT textMessage, int index)
{
    LRESULT n = SendMessage(hwnd, lengthMessage, static_cast<WPARAM>(index), 0);
    if (n < 0)
        return {};
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    SendMessage(hwnd, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(n));
    return text;
}
}

// Returns the new item's index, which in a sorted list is its sorted place, or a negative error.
int ListBoxControl::AddString(const std::string& text)
{
    return static_cast<int>(SendMessage(Handle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}
// Index -1 appends, and a sorted list isn't sorted again.
int ListBoxControl::InsertString(const std::string& text, int index)
{
    return static_cast<int>(SendMessage(Handle, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str())));
}
// Returns how many items remain; those after the deleted one move down by one index.
int ListBoxControl::DeleteString(int index) { return static_cast<int>(SendMessage(Handle, LB_DELETESTRING, static_cast<WPARAM>(index), 0)); }
void ListBoxControl::ClearList() { SendMessage(Handle, LB_RESETCONTENT, 0, 0); }
int ListBoxControl::GetCount() const { return static_cast<int>(SendMessage(Handle, LB_GETCOUNT, 0, 0)); }
int ListBoxControl::GetSelIndex() const { return static_cast<int>(SendMessage(Handle, LB_GETCURSEL, 0, 0)); }
// Index -1 removes the selection.
int ListBoxControl::SetSelIndex(int index) { return static_cast<int>(SendMessage(Handle, LB_SETCURSEL, static_cast<WPARAM>(index), 0)); }
std::string ListBoxControl::GetString(int index) const { return ItemText(Handle, LB_GETTEXTLEN, LB_GETTEXT, index); }

int ComboBoxControl::AddString(const std::string& text)
{
    return static_cast<int>(SendMessage(Handle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}
void ComboBoxControl::ClearList() { SendMessage(Handle, CB_RESETCONTENT, 0, 0); }
int ComboBoxControl::GetCount() const { return static_cast<int>(SendMessage(Handle, CB_GETCOUNT, 0, 0)); }
// Gives -1 when no item is selected.
int ComboBoxControl::GetSelIndex() const { return static_cast<int>(SendMessage(Handle, CB_GETCURSEL, 0, 0)); }
int ComboBoxControl::SetSelIndex(int index) { return static_cast<int>(SendMessage(Handle, CB_SETCURSEL, static_cast<WPARAM>(index), 0)); }
std::string ComboBoxControl::GetString(int index) const { return ItemText(Handle, CB_GETLBTEXTLEN, CB_GETLBTEXT, index); }

// Reads the text shown in the combo box's own field, which needn't be one of its items.
std::string ComboBoxControl::GetText() const
{
    std::string text(static_cast<std::size_t>(GetWindowTextLength(Handle)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(Handle, text.data(), static_cast<int>(text.size()))));
    return text;
}
void ComboBoxControl::SetText(const std::string& text) { SetWindowText(Handle, text.c_str()); }
