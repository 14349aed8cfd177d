// The Spell Checking Options dialog (template 2046): the options at the head of the spelling
// settings, exchanged with the record directly: which files are checked, which words and
// environments are skipped, and the minimal word length.
#pragma once

#include "framework/Dialog.h"

constexpr int SpellOptionsDialogResource = 2046;

struct SpellingConfig;
class CheckBoxControl;
class EditControl;

// True on OK, the options then stored; Cancel leaves the record as it was.
bool RunSpellOptionsDialog(HWND parent, SpellingConfig& config);

class SpellOptionsDialog : public Dialog {
public:
    SpellOptionsDialog(Window* parent, SpellingConfig& config);
    void SetupWindow() override;
    bool CanClose() override;

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

private:
    void CmHelp(Message& msg);
    SpellingConfig& config_;
    CheckBoxControl* checks_[8];
    EditControl* preceded_;
    EditControl* followed_;
    EditControl* containing_;
    EditControl* environments_;
    EditControl* autoCheck_;
    EditControl* dontCheck_;
    EditControl* minimalLength_;
};
