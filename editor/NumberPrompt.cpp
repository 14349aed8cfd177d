// The default number prompt: the one-line input dialog (resource 2002) with the range in its
// prompt, refusing a text that is no number or lies outside the range with a box that says
// so and staying open until a good number or Cancel.
#include "editor/NumberPrompt.h"

#include "core/services/MessageBoxes.h"
#include "winapi/base/ResourceId.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Window.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace {

// Null selects the built-in dialog. AskNumber reads this on each call, so a newly installed prompt
// answers from the next question on.
NumberPromptFunction installed = nullptr;

// Lives on the stack of DefaultPrompt for as long as the modal dialog runs: it carries the
// arguments in and the number out. DefaultPrompt fills it by position, so the order of the members
// matters.
struct PromptState {
    LONG Low = 0, High = 0, Default = 0;
    WORD Flags = 0;
    std::string Caption, Prompt;
    LONG Result = 0;
};

// Decimal with an optional sign after leading blanks, or "$" and hexadecimal digits.
bool ParseNumber(const std::string& text, LONG& value)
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
    // An empty text, a lone sign or a lone "$" has no digit left here and is refused.
    if (i >= text.size())
        return false;
    // 64 bits leave room for one more digit before the limit check, which runs after each digit.
    // "$FF" goes 15, then 15 * 16 + 15 = 255. The sign is applied last, so -2147483647 is the
    // lowest number accepted; -2147483648 fails on its magnitude.
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        int digit;
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isdigit(c))
            digit = c - '0';
        else if (base == 16 && std::isxdigit(c))
            digit = std::tolower(c) - 'a' + 10;
        else
            return false;
        magnitude = magnitude * base + digit;
        if (magnitude > 2147483647)
            return false;
    }
    value = static_cast<LONG>(negative ? -magnitude : magnitude);
    return true;
}

BOOL PromptProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The prompt is modal and asks for one number at a time.
    static PromptState* state = nullptr;
    switch (message) {
    case WM_INITDIALOG: {
        state = reinterpret_cast<PromptState*>(lParam);
        SetWindowText(dialog, state->Caption.c_str());
        std::string prompt = state->Prompt;
        if (state->Flags & 4)
            prompt += "[" + std::to_string(state->Low) + "..." + std::to_string(state->High) + "]: ";
        SetDlgItemText(dialog, 100, prompt.c_str());
        // The temporary string lives until the call returns, so its c_str() stays valid for the
        // control to read.
        SetDlgItemText(dialog, 101, (state->Flags & 2) ? std::to_string(state->Default).c_str() : "");
        // What can be typed is limited to 13 characters, well within the 30-byte buffer that reads
        // it back.
        SendDlgItemMessage(dialog, 101, EM_LIMITTEXT, 13, 0);
        return TRUE;
    }
    case WM_COMMAND:
        // Commands that come before the first WM_INITDIALOG find no state to work on.
        if (!state)
            return FALSE;
        if (LOWORD(wParam) == IDOK) {
            char text[30] = {};
            GetDlgItemText(dialog, 101, text, sizeof text);
            LONG value = 0;
            bool number = ParseNumber(text, value);
            // Without flag 1 the bounds are ignored and any number that parses is accepted. With
            // flag 1 and a range of 1 to 50, both 1 and 50 pass and 51 brings up the box.
            bool inRange = number && (!(state->Flags & 1) || (value >= state->Low && value <= state->High));
            if (inRange) {
                state->Result = value;
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            std::string box = "Enter a Number ";
            if (number)
                box += "in the Specified Range [" + std::to_string(state->Low) + "..." + std::to_string(state->High) + "] ";
            box += "or Cancel the Input!";
            RunMessageBox(dialog, box.c_str(), "Tarnel ", MB_OK | MB_ICONEXCLAMATION);
            // EndDialog is not called on this path, which is what keeps the dialog open for
            // another try.
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

bool DefaultPrompt(HWND parent, LONG low, LONG high, LONG defaultValue, WORD flags, LPCSTR caption, LPCSTR prompt,
                   LONG& result)
{
    PromptState state{low, high, defaultValue, flags, caption ? caption : "", prompt ? prompt : "", 0};
    int ended = DialogBoxParam(0, MAKEINTRESOURCE(2002), parent, PromptProc, reinterpret_cast<LPARAM>(&state));
    // Cancel and a dialog that could not be created both end here, and the caller's result keeps
    // its old value.
    if (ended != IDOK)
        return false;
    result = state.Result;
    return true;
}

}  // namespace

void SetNumberPrompt(NumberPromptFunction prompt) { installed = prompt; }

bool AskNumber(HWND parent, LONG low, LONG high, LONG defaultValue, WORD flags, LPCSTR caption, LPCSTR prompt,
               LONG& result)
{
    NumberPromptFunction ask = installed ? installed : DefaultPrompt;
    return ask(parent, low, high, defaultValue, flags, caption, prompt, result);
}
