// The Dictionary Manager (template 2037): the list of dictionaries of the spelling settings,
// each with its file, filter and options, and the work on their word lists: load, sort,
// merge, save under another name, close. From it the Spell Checking Options and the style of
// unknown words are edited, and the ignored words and global substitutions dropped.
//
// The entries and word lists are worked on in the live record, so what was done to them
// stays also after Cancel; only the options at the head of the record are put back then.
// The dialog keeps no pointer to a list of its own, so nothing it restores can be a list
// that was freed meanwhile.
#pragma once

#include "core/highlight/HighlightingSet.h"
#include "core/settings/SettingsFields.h"
#include "framework/Dialog.h"

#include <string>

constexpr int DictionaryManagerResource = 2037;

struct SpellingConfig;
struct DictionaryEntry;
class CheckBoxControl;
class EditControl;
class ListBoxControl;
class StaticControl;
class StyleSample;

// True on OK.
bool RunDictionaryManager(HWND parent, SpellingConfig& config);

// The common dialogs for a dictionary file: Open starts in the path's folder with its name
// (in the current folder with no name when it has no folder) and wants an existing file;
// Save As asks no question before replacing a file. True when confirmed, with the path.
bool RunOpenDictionaryDialog(HWND owner, std::string& path);
bool RunSaveDictionaryDialog(HWND owner, std::string& path);

// The word-count label shows n, a blank and "Words".
void ShowWordCount(LONG n);

// The options at the head of the spelling settings (everything before the substitution
// lists, the style of unknown words included): what Cancel puts back.
struct SpellingOptionHead {
    Boolean16 Flags[8] = {};
    std::string PrecededByChars, FollowedByChars, ContainingChars, Environments, AutoCheckTypes, DontCheckTypes,
        MinimalWordLengthText;
    std::int32_t MinimalWordLength = 0;
    HighlightStyle ErrorStyle = 0;
    static SpellingOptionHead Of(const SpellingConfig& config);
    void RestoreInto(SpellingConfig& config) const;
};

class DictionaryManagerDialog : public Dialog {
public:
    DictionaryManagerDialog(Window* parent, SpellingConfig& config);
    void SetupWindow() override;
    bool CanClose() override;
    // The closing work of OK and Cancel alike; the dialog's window is gone by then.
    void Finish();
    int Current() const { return current_; }

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

private:
    void ListNotified(Message& msg);
    void CmAdd(Message& msg);
    void CmRemove(Message& msg);
    void CmLoad(Message& msg);
    void CmSort(Message& msg);
    void CmMerge(Message& msg);
    void CmSaveAs(Message& msg);
    void CmClose(Message& msg);
    void CmResetIgnored(Message& msg);
    void CmResetSubstitutions(Message& msg);
    void CmSpellOptions(Message& msg);
    void CmErrors(Message& msg);
    void CmHelp(Message& msg);

    DictionaryEntry* Entry() const;
    void ShowEntry();
    void ShowCount();
    void RefreshControls();
    bool StoreCurrent();
    void SelectCurrent();
    // Reads a file the user picks into the current entry; false when nothing was read.
    bool LoadInto();
    // Frees the current list, asking to save it first when it was modified; false when
    // the user kept it.
    bool CloseList();
    bool SaveListAs();
    void Warn(LPCSTR text);
    void PostRepaint();

    SpellingConfig& config_;
    SpellingOptionHead backup_;
    int current_ = -1;
    bool setUp_ = false;
    ListBoxControl* list_;
    EditControl* path_;
    EditControl* filter_;
    CheckBoxControl* checks_[5];
    StaticControl* count_;
    StyleSample* sample_;
};
