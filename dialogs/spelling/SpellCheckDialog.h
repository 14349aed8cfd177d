// The Check Word Spelling dialog (template 2038): the word and the suggestions of the
// dictionaries that apply to the file, and the actions on it: replace it once or globally,
// ignore it, add it to or delete it from the dictionaries, widen the suggestions, or list the
// dictionary words that begin with a pattern. Modal; it only observes the spelling settings
// and the caller's word buffer, and its list shows texts copied from the word lists.
#pragma once

#include "framework/Controls.h"
#include "framework/Dialog.h"

#include <string>

constexpr int SpellCheckDialogResource = 2038;
constexpr std::size_t SpellingWordBufferSize = 256;

// Runs the dialog over the word in `word` (at least SpellingWordBufferSize bytes, or null for
// none); after Replace or Global Replace the buffer holds the replacement. True when the
// dialog closed with OK; the caller replaces its word when the buffer then differs from it.
bool RunSpellCheckDialog(HWND parent, LPSTR word, LPCSTR fileName);

class SpellCheckDialog : public Dialog {
public:
    SpellCheckDialog(Window* parent, LPSTR word, LPCSTR fileName);

    void SetupWindow() override;

    // The edit text without its leading and trailing characters at or below the blank.
    std::string EditedText() const;
    // Whether the list's first entry is the text, also in the capitals the text has.
    bool TopSuggestionMatches(const std::string& text) const;

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

    bool CanClose() override;

private:
    void CmGlobalReplace(Message& msg);
    void CmReplace(Message& msg);
    void CmIgnore(Message& msg);
    void CmAdd(Message& msg);
    void CmDelete(Message& msg);
    void CmSuggestions(Message& msg);
    void CmListWords(Message& msg);
    void CmHelp(Message& msg);
    void ComboNotified(Message& msg);

    void ShowSuggestions(const std::string& text, int wanted, bool fullSearch);
    void ListWordsBeginning(char first, const std::string& pattern);
    void SelectTopWhenItMatches(const std::string& text);
    bool AddSubstitution(const std::string& text);
    void ReplaceWith(const std::string& text);
    void CloseWhenOpenedWithWord();

    LPSTR word_;
    std::string original_;
    std::string fileName_;
    ComboBoxControl* words_;
    CheckBoxControl* double_;
    CheckBoxControl* confirmAdd_;
    CheckBoxControl* confirmRemove_;
};
