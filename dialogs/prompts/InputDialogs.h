// The two small modal prompts: one line of text into the caller's buffer (InputDialog, on
// template 2001 or 2002) and one signed 32-bit number with an optional default, range check
// and range shown in the prompt (NumberInputDialog, on 2002). Both return true only on OK.
#pragma once

#include "framework/Dialog.h"
#include "framework/Controls.h"

#include <string>

class InputDialog : public Dialog {
public:
    // The edit shows the buffer and takes at most bufferSize - 1 characters; OK writes them
    // and the terminating zero into the buffer, Cancel leaves it.
    InputDialog(Window* parent, const std::string& caption, const std::string& prompt, char* buffer,
                int bufferSize, int resourceId);
    void SetupWindow() override;

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void CmHelp(Message& msg);
    virtual int HelpTopic() const { return 6; }
    std::string prompt_;
    EditControl* edit_;
};

// Flags of the number prompt.
enum : WORD { NumberCheckRange = 1, NumberShowDefault = 2, NumberShowRange = 4 };

class NumberInputDialog : public InputDialog {
public:
    NumberInputDialog(Window* parent, LONG low, LONG high, LONG defaultValue, WORD flags, const std::string& caption,
                      const std::string& prompt, LONG& result);

protected:
    void Ok(Message& msg) override;
    int HelpTopic() const override { return 7; }

private:
    char text_[14] = {};
    LONG& result_;
    LONG low_, high_;
    WORD flags_;
};

// The prompt of a number dialog: the caller's prompt and, with NumberShowRange, the range as
// "[low...high]: ", cut so that the whole fits 255 characters.
std::string NumberPromptText(const std::string& prompt, LONG low, LONG high, WORD flags);
// A number as the prompt reads one: blanks, an optional sign, then decimal digits or "$" and
// hexadecimal digits, nothing after them, a magnitude of at most 2,147,483,647.
bool ParsePromptNumber(const std::string& text, LONG& value);

// Runs an InputDialog on template 2001 or 2002; true on OK.
bool RunInputDialog(HWND parent, int bufferSize, const std::string& caption, const std::string& prompt, char* buffer,
                    int resourceId);
// Runs a NumberInputDialog; true on OK, with the accepted number in result.
bool RunNumberInputDialog(HWND parent, LONG low, LONG high, LONG defaultValue, WORD flags, const std::string& caption,
                          const std::string& prompt, LONG& result);
