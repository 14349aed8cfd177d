// The Find Text and Replace Text dialogs (one class, the template choosing the form) on the
// find settings, and the prompt shown before each replacement. Both forms keep the search
// and replacement histories of the settings; whichever way they close, the search text,
// replacement text, prompt-this-run and capitalization-applies are taken from the record.
#pragma once

#include "core/settings/FindSettings.h"
#include "dialogs/controls/HistoryComboBox.h"
#include "framework/Controls.h"
#include "framework/Dialog.h"
#include "winapi/user/MessageBox.h"

#include <string>

constexpr int FindTextDialogId = 2003;
constexpr int ReplaceTextDialogId = 2004;
constexpr int ReplacePromptDialogId = 2042;

class FindReplaceDialog : public Dialog {
public:
    FindReplaceDialog(Window* parent, FindSettings& settings, bool replaceForm);
    void SetupWindow() override;
    bool CanClose() override;

    // After the dialog closed, with OK or otherwise.
    void TakeClosingTexts();

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void CmHelp(Message& msg);

private:
    FindSettings& settings_;
    bool replaceForm_;
    WORD checks_[12] = {};
    HistoryComboBox* find_;
    HistoryComboBox* replace_ = nullptr;
};

class ReplacePromptDialog : public Dialog {
public:
    ReplacePromptDialog(Window* parent, BYTE& promptFlag, const std::string& first, const std::string& second,
                        const std::string& caption);
    void SetupWindow() override;
    int Answer = IDCANCEL;

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void CmYes(Message& msg);
    void CmNo(Message& msg);
    void CmHelp(Message& msg);
    void Ok(Message& msg) override;

private:
    void Close(int answer);
    BYTE& flag_;
    std::string first_, second_;
};

// True when closed with OK.
bool RunFindDialog(HWND parent, FindSettings& settings);
bool RunReplaceDialog(HWND parent, FindSettings& settings);
// IDYES, IDNO or IDCANCEL (also when the box is closed otherwise). Yes and No store the
// "Prompt" check into the flag (1 or 0); Cancel leaves it.
int AskReplace(HWND parent, BYTE& promptFlag, const std::string& first, const std::string& second,
               const std::string& caption);
