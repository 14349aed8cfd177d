// The Preferences dialog (template 2010): memory budgets, the left margin, the size of new
// document windows and of the frame, the backup extension, the file types of LaTeX error
// navigation, the window title and the editing and window options. Its window-size buttons
// move and size the frame at once (UM_MOVE_FRAME, UM_SIZE_FRAME to the owner), and its
// Advanced Options button runs that dialog at once.
//
// The Advanced Options dialog (template 2041) edits the character block of the main
// configuration: the Save command's rule, the backup and auto-save characters, 16-bit
// characters, the alphabet and the word separators; OK stores it and rebuilds the character
// classes.
#pragma once

#include "core/settings/Preferences.h"
#include "dialogs/options/OptionDialog.h"

constexpr int PreferencesDialogId = 2010;
constexpr int AdvancedOptionsDialogId = 2041;

// True when confirmed; the record changes only then (Advanced Options' changes stand either way).
bool RunPreferencesDialog(HWND parent, Preferences& preferences);
// On Settings.MainConfiguration; true when confirmed.
bool RunAdvancedOptionsDialog(HWND parent);

class PreferencesDialog : public OptionDialog {
public:
    PreferencesDialog(Window* parent, HWND owner, const Preferences& preferences);

#pragma pack(push, 1)
    struct Fields {
        char MinimalMemory[12], UndoBufferSize[12], ReadonlyUndoBuffer[12];
        char LeftMargin[4];
        char CustomX[6], CustomY[6], CustomDX[6], CustomDY[6];
        char CurrentX[6], CurrentY[6], CurrentDX[6], CurrentDY[6];
        char BackupExtension[112], ErrorSrcFiles[112], ErrorLogFile[112];
        char WindowTitle[287];
        WORD Options[15];  // in the order of the record's option and layout words
        WORD Dimensions[3];
    };
#pragma pack(pop)
    Fields Area{};
    Preferences Copy;  // what OK stores

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void Ok(Message& msg) override;

private:
    void CmApplyActual(Message& msg);
    void CmApplyCustom(Message& msg);
    void CmAdvanced(Message& msg);
    // The custom window's four numbers when all are in range; the first bad one's id otherwise.
    int CheckCustomWindow(std::int16_t values[4]);
    HWND owner_;
};
