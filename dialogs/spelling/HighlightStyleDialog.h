// The Highlighting Setup dialog (template 2040): one highlighting style edited through its
// font boxes, "Default Color" and the sixteen custom colours, shown in a sample text in the
// editor font over the background of normal text. The Dictionary Manager runs it on the
// style of unknown words.
#pragma once

#include "core/highlight/HighlightingSet.h"
#include "framework/Dialog.h"

#include <string>

constexpr int HighlightStyleDialogResource = 2040;

class StyleSample;

// True on OK, the style then updated; Cancel leaves it.
bool RunHighlightStyleDialog(HWND parent, HighlightStyle& style, const std::string& sampleText);

class HighlightStyleDialog : public Dialog {
public:
    HighlightStyleDialog(Window* parent, HighlightStyle& style, std::string sampleText);
    void SetupWindow() override;
    bool CanClose() override;
    HighlightStyle Working;

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void WMCommand(Message& msg);

private:
    void Refresh();
    HighlightStyle& target_;
    std::string text_;
    StyleSample* sample_;
};
