// Find and replace in a document window: Find and Replace through their dialogs, Find Next
// in either direction without a dialog, the replace prompt, Replace All as one undo step,
// the reports at the end of a search, and the document's part of a search that moves on to
// the next document. The matching is FindText of the text search.
#pragma once

#include "core/settings/FindSettings.h"
#include "editor/EditorWindow.h"
#include "framework/Message.h"

#include <string>

// The dialogs a search opens; the editor dialogs fill them in. Each may change the settings.
class SearchDialogs {
public:
    virtual ~SearchDialogs() = default;
    // True on OK.
    virtual bool RunFindDialog(HWND owner, FindSettings& settings) = 0;
    virtual bool RunReplaceDialog(HWND owner, FindSettings& settings) = 0;
    // IDYES, IDNO or IDCANCEL; clearing the prompt's "Prompt" check clears PromptThisRun.
    virtual int AskReplace(HWND owner, const std::string& caption, const std::string& found,
                           const std::string& replacement, FindSettings& settings) = 0;
};
void SetSearchDialogs(SearchDialogs* dialogs);
SearchDialogs* GetSearchDialogs();

// The first parameter of a command message that continues a search (of a Replace All, or in
// the next document): no dialog, no move to the document's start, no reset of the counters.
constexpr WPARAM SearchContinuation = 31311;

// Low word of FindNext's result when nothing was found or the prompt was cancelled.
constexpr DWORD FindNothing = 2;

// The replacement for a match when the capitalization is respected: all capitals after an
// all-capital match, capitalized after a capitalized (or one-letter capital) match, lower
// case after a lower-case match, else as given.
std::string AdaptReplacementCase(const std::string& match, const std::string& replacement);

// The search commands of one document window; the window owns one.
class SearchCommands {
public:
    explicit SearchCommands(EditorWindow& window) : w_(window) {}

    void CmFind(Message& msg);
    void CmReplace(Message& msg);
    DWORD FindNext(Message& msg);
    void FindReverse(Message& msg);
    void FindNextForward(Message& msg);
    void FindNextBackward(Message& msg);
    // The frame activated this document to go on with a search across documents.
    void SearchFromDocumentStart(Message& msg);

    // Where a Replace All began (-1 when none).
    LONG ReplaceStartCol = -1, ReplaceStartLine = -1;
    // Matches of this Replace All left alone because the replacement would pass the line limit.
    LONG SkippedTooLong = 0;

private:
    struct ViewState {
        WORD X;
        LONG Y;
        LONG Col, Line;
    };
    ViewState Remember() const;
    void MoveToSearchStart(const FindSettings& s);
    bool StayedAtStart(const FindSettings& s, const ViewState& start) const;
    void Restore(const ViewState& v);
    bool RunDialog(bool replace, FindSettings& s);
    void Prepare();
    void ShowMatch(LONG oldLine, bool question);
    int ReplaceMatch(Message& msg, FindSettings& s, bool replaceAll);
    void ReportEnd(const Message& msg, const FindSettings& s);
    std::string Caption(const FindSettings& s) const;

    EditorWindow& w_;
};

// The text offered to a search dialog as its newest history entry: the selection of one line
// when it holds 1 to 286 characters, else empty.
std::string SearchSeed(const TextBuffer& buffer);
