/*
 * Asks the user for a line of text or for a number. InputDialog exchanges the text with the
 * caller's buffer through TransferBuffer, and NumberInputDialog builds on it with a buffer of its
 * own. The number dialog's Ok reads the control directly, parses the text and closes only for an
 * acceptable number, which it writes to the caller's result. The run functions report whether the
 * dialog ended with IDOK.
 */
#include "dialogs/prompts/InputDialogs.h"

#include "core/services/MessageBoxes.h"
#include "core/startup/HelpTopics.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/controls/ControlStyles.h"

#include <cctype>
#include <cstdint>

namespace {
constexpr int EditId = 101;
constexpr int PromptId = 100;
constexpr int HelpId = 998;
constexpr std::size_t PromptLimit = 255;
constexpr int NumberTextSize = 14;
constexpr int NumberReadLimit = 29;

// Gives 0 to 15, or -1 for any other character. It serves decimal input too, because the parser
// also refuses digits not below the base.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string RangeText(LONG low, LONG high)
{
    return "[" + std::to_string(low) + "..." + std::to_string(high) + "]";
}
}  // namespace

// The buffer stays the caller's: it must have room for bufferSize characters and outlive the
// dialog.
InputDialog::InputDialog(Window* parent, const std::string& caption, const std::string& prompt, char* buffer,
                         int bufferSize, int resourceId)
    : Dialog(parent, resourceId), prompt_(prompt)
{
    Title = caption;
    edit_ = MakeChild<EditControl>(EditId, bufferSize);
    TransferBuffer = buffer;
}

void InputDialog::SetupWindow()
{
    Dialog::SetupWindow();
    // Done here because the constructor has no window yet to set the text in.
    SetDlgItemText(Handle, PromptId, prompt_.c_str());
}

void InputDialog::CmHelp(Message&) { ShowHelpTopic(Handle, HelpTopic()); }

const HandlerTable& InputDialog::ClassHandlers()
{
    static const HandlerTable table{Dialog::ClassHandlers(), {On(NotificationKey(HelpId), &InputDialog::CmHelp, "help topic")}};
    return table;
}

std::string NumberPromptText(const std::string& prompt, LONG low, LONG high, WORD flags)
{
    std::string suffix = (flags & NumberShowRange) ? RangeText(low, high) + ": " : std::string();
    // A long prompt is cut, not the range. For 1 to 100 the suffix "[1...100]: " has 11 characters
    // and leaves 244 for the prompt. The inner minimum keeps the unsigned subtraction from
    // wrapping.
    std::string text = prompt.substr(0, PromptLimit - std::min(PromptLimit, suffix.size()));
    return (text + suffix).substr(0, PromptLimit);
}

// Accepts leading spaces, one sign, an optional "$" for hexadecimal and then digits up to the end:
// "-$1F" gives -31, while "12 " fails on its trailing space. A failure leaves value as it was.
bool ParsePromptNumber(const std::string& text, LONG& value)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    }
    // Refuses text without a digit, such as an empty one, "-" or "$".
    if (i >= text.size())
        return false;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        int digit = HexDigit(text[i]);
        if (digit < 0 || digit >= base)
            return false;
        magnitude = magnitude * base + digit;
        // Tested after each digit, so the 64-bit magnitude cannot overflow however long the text
        // is. Accepted numbers run from -2147483647 to 2147483647.
        if (magnitude > 2147483647)
            return false;
    }
    value = static_cast<LONG>(negative ? -magnitude : magnitude);
    return true;
}

// The base is constructed before text_ and receives only its address; the default number is put in
// afterwards, in the body.
NumberInputDialog::NumberInputDialog(Window* parent, LONG low, LONG high, LONG defaultValue, WORD flags,
                                     const std::string& caption, const std::string& prompt, LONG& result)
    : InputDialog(parent, caption, NumberPromptText(prompt, low, high, flags), text_, NumberTextSize, 2002),
      result_(result), low_(low), high_(high), flags_(flags)
{
    if (flags & NumberShowDefault) {
        std::string text = std::to_string(defaultValue);
        text.copy(text_, sizeof text_ - 1);
    }
}

// The close test: a number (inside the range when it is checked) ends the dialog; anything
// else is refused with a box and the field gets the focus back.
void NumberInputDialog::Ok(Message&)
{
    char typed[NumberReadLimit + 1] = {};
    GetDlgItemText(Handle, EditId, typed, sizeof typed);
    LONG value = 0;
    bool number = ParsePromptNumber(typed, value);
    // Without NumberCheckRange any number passes, so a number that is refused below was out of
    // range.
    bool inRange = !(flags_ & NumberCheckRange) || (value >= low_ && value <= high_);
    if (number && inRange) {
        result_ = value;
        CloseWindow(IDOK);
        return;
    }
    // With limits 1 and 100, typing 500 gives "Enter a Number in the Specified Range [1...100] or
    // Cancel the Input!"; text that is no number gets the message without the range.
    std::string text = "Enter a Number ";
    if (number)
        text += "in the Specified Range " + RangeText(low_, high_) + " ";
    text += "or Cancel the Input!";
    RunMessageBox(Handle, text.c_str(), CaptionPlain, MB_OK | MB_ICONEXCLAMATION);
    HWND edit = GetDlgItem(Handle, EditId);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

bool RunInputDialog(HWND parent, int bufferSize, const std::string& caption, const std::string& prompt, char* buffer,
                    int resourceId)
{
    InputDialog dialog(Window::FromHandle(parent), caption, prompt, buffer, bufferSize, resourceId);
    return dialog.Execute() == IDOK;
}

// The default only fills the field; result is written by a successful OK and otherwise keeps its
// value.
bool RunNumberInputDialog(HWND parent, LONG low, LONG high, LONG defaultValue, WORD flags, const std::string& caption,
                          const std::string& prompt, LONG& result)
{
    NumberInputDialog dialog(Window::FromHandle(parent), low, high, defaultValue, flags, caption, prompt, result);
    return dialog.Execute() == IDOK;
}
