// The Selected Text Colors dialog: text colour, background and inversion of each of the
// sixteen text modes, on a working copy of the table that replaces the live one on OK, and
// the sixteen custom colours the swatches offer.
#pragma once

#include "core/settings/TextModeColorTable.h"
#include "dialogs/colors/TextModeSample.h"
#include "framework/Dialog.h"

#include <array>

constexpr int TextColorsDialogId = 2014;

// True when confirmed; the table then holds the edited colours (and owns their brushes).
bool RunTextColorsDialog(HWND parent, TextModeColorTable& table);

class TextColorsDialog : public Dialog {
public:
    TextColorsDialog(Window* parent, const TextModeColorTable& table);
    ~TextColorsDialog() override;
    void SetupWindow() override;

    // Repaints the mode's sample; mode 0's change repaints all, since the others stand on it.
    virtual void RepaintSample(int mode);
    // Makes the mode current and shows its three boxes.
    virtual void SelectMode(int mode);

    // Hands the working copy (and its brushes) to the live table: its old brushes are
    // deleted and its window background becomes mode 0's.
    void CommitTo(TextModeColorTable& table);

    TextModeColorTable Copy;
    int CurrentMode = 0;

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void WMCommand(Message& msg);
    void CmHelp(Message& msg);
    void CmMode(Message& msg);
    void CmDefaultText(Message& msg);
    void CmDefaultBackground(Message& msg);
    void CmInvert(Message& msg);
    void CmTextSwatch(Message& msg);
    void CmBackgroundSwatch(Message& msg);
    void CmChangeCustomColors(Message& msg);

private:
    TextModeColor& Current() { return Copy.Modes[static_cast<std::size_t>(CurrentMode)]; }
    void ShowModeBoxes();
    void RepaintSwatches();
    std::array<TextModeSample*, TextModeCount> samples_{};
};
