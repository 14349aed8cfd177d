// The Syntax Highlighting dialog (template 2015): the three lists of the highlighting set
// (filter sets, line switches, reserved-word lists), each entry's name, definition, file
// filter, options, neighbour sets and style; entries inserted, deleted, copied and pasted.
// The dialog works on a deep copy of the set: OK puts the copy, its tables built, in place of
// the set; Cancel drops it.
#pragma once

#include "core/highlight/HighlightingSet.h"
#include "framework/Dialog.h"

#include <memory>
#include <string>
#include <vector>

constexpr int SyntaxHighlightingResource = 2015;

class CheckBoxControl;
class ComboBoxControl;
class EditControl;
class ListBoxControl;
class StyleSample;

// True on OK, the set then replaced by the edited copy.
bool RunSyntaxHighlightingDialog(HWND parent, HighlightingSet& set);

// The words joined by CR LF, as long as the text stays below size - 3 characters; false
// when a word was left out for that.
bool WordListToText(const std::vector<std::string>& words, std::string& text, std::size_t size);
// One word for every run of characters without CR or LF; empty lines are skipped.
void TextToWordList(std::vector<std::string>& words, const std::string& text);

class SyntaxHighlightingDialog : public Dialog {
public:
    enum Kind { NoList = 0, FilterSets = 1, LineSwitches = 2, ReservedWords = 3 };

    SyntaxHighlightingDialog(Window* parent, HighlightingSet& set);
    void SetupWindow() override;
    bool CanClose() override;

    const HighlightingSet& Copy() const { return copy_; }
    Kind List() const { return kind_; }
    int Current() const { return current_; }
    HighlightStyle Working() const { return working_; }

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    void WMCommand(Message& msg);

private:
    void ChooseList(Kind kind);
    void ListNotified(Message& msg);
    void CmUpdate(Message& msg);
    void CmInsert(Message& msg);
    void CmDelete(Message& msg);
    void CmCopy(Message& msg);
    void CmPaste(Message& msg);
    void CmHelp(Message& msg);

    int EntryCount() const;
    bool EntryExists() const;
    std::string EntryName(int i) const;
    void InsertEntry(int at, bool paste);
    void EraseEntry(int at);
    void CopyEntry();
    bool PasteHeld() const;

    void ShowEntry();
    void ShowNeighbour(ComboBoxControl* combo, const std::string& name);
    void EnableEntryControls();
    void EnableButtons();
    void ShowStyle();
    void ClearFields();
    bool StoreCurrent();
    void Warn(const std::string& text, HWND focus);

    HighlightingSet& set_;
    HighlightingSet copy_;
    Kind kind_ = NoList;
    int current_ = -1;
    HighlightStyle working_;
    std::unique_ptr<FilterSet> pastedFilterSet_;
    std::unique_ptr<LineSwitch> pastedLineSwitch_;
    std::unique_ptr<ReservedWordList> pastedWordList_;

    ListBoxControl* list_;
    EditControl* name_;
    EditControl* definition_;
    EditControl* fileFilter_;
    EditControl* words_;
    CheckBoxControl* applyFilter_;
    CheckBoxControl* enabled_;
    CheckBoxControl* beginningOfLine_;
    CheckBoxControl* endOfLine_;
    CheckBoxControl* caseSensitive_;
    CheckBoxControl* highPriority_;
    CheckBoxControl* includeOff_;
    ComboBoxControl* before_;
    ComboBoxControl* after_;
    StyleSample* sample_;
};
