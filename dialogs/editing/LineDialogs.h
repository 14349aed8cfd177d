// The dialogs of the line commands: Sort Lines (sorts the caller's list of lines), Insert
// String and Enumerate Lines (on their settings records) and Insert Character (on the
// caller's character code). Each returns true when it was closed with OK (Sort for Sort
// Lines) and leaves the record as it was otherwise, except that Enumerate Lines keeps what a
// refused OK already stored.
#pragma once

#include "core/settings/EnumerateSettings.h"
#include "core/settings/InsertStringSettings.h"
#include "core/words/WordList.h"
#include "framework/Controls.h"
#include "framework/Dialog.h"

constexpr int InsertStringDialogId = 2027;
constexpr int InsertCharacterDialogId = 2032;
constexpr int EnumerateLinesDialogId = 2039;
constexpr int SortLinesDialogId = 2044;

// True after the list was sorted (increasing or decreasing, duplicates kept).
bool RunSortLinesDialog(HWND parent, WordList& lines);
bool RunInsertStringDialog(HWND parent, InsertStringSettings& settings);
bool RunEnumerateLinesDialog(HWND parent, EnumerateSettings& settings);
// The code (1..255) goes in as the choice shown and comes back as the one chosen; OK with no
// row chosen counts as Cancel.
bool RunInsertCharacterDialog(HWND parent, WORD& code);

// A dialog of the line commands: its Help button shows the dialog's topic.
class LineCommandDialog : public Dialog {
public:
    LineCommandDialog(Window* parent, int resourceId, int helpTopic) : Dialog(parent, resourceId), helpTopic_(helpTopic) {}
    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void CmHelp(Message& msg);

private:
    int helpTopic_;
};

class SortLinesDialog : public LineCommandDialog {
public:
    SortLinesDialog(Window* parent, WordList& lines);
    ~SortLinesDialog() override;
    void SetupWindow() override;

protected:
    void Ok(Message& msg) override;

private:
    WordList& lines_;
    HWND registered_ = 0;  // the progress label while the dialog shows it
};

class EnumerateLinesDialog : public LineCommandDialog {
public:
    EnumerateLinesDialog(Window* parent, EnumerateSettings& settings);

protected:
    void Ok(Message& msg) override;

private:
#pragma pack(push, 1)
    struct Fields {
        WORD LeadingZeros;
        WORD AutoLength;
        char Before[287];
        char After[287];
        char FirstLine[47];
        char Increment[47];
        char Length[47];
    };
#pragma pack(pop)
    Fields fields_{};
    EnumerateSettings& settings_;
};
