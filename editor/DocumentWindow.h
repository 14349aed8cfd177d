// A document window: one MDI child of the frame holding one document for its whole life. This
// top layer adds the life cycle over the document and view layers: construction with its
// name, the per-instance window class, focus and size handling, the save prompt and the
// remembered-file entry when it closes, and the report of its end to the frame.
// Only the frame creates document windows; the window owns its text buffer (view layer).
#pragma once

#include "core/services/MessageBoxes.h"
#include "core/settings/FileHistoryEntry.h"
#include "editor/EditorDocument.h"
#include "editor/FindReplace.h"
#include "editor/PositionMark.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class DocumentWindow;

// The window of the document the LaTeX log navigator works on; null when none. Forgotten
// when it goes.
extern DocumentWindow* LogDocumentWindow;

// The state flags of a remembered file.
constexpr std::int32_t RememberFullSize = 2;
constexpr std::int32_t RememberIconic = 4;
constexpr std::int32_t RememberMaximized = 8;
constexpr std::int32_t RememberInsertMode = 16;
constexpr std::int32_t RememberWrapMode = 32;
constexpr std::int32_t RememberColumnBlock = 64;
constexpr std::int32_t RememberSpellAsYouType = 128;
constexpr std::int32_t RememberReadOnly = 256;
constexpr std::int32_t RememberMainFile = 1024;
constexpr std::int32_t RememberKeepLineEnds = 2048;
constexpr std::int32_t RememberWatchFile = 4096;
constexpr std::int32_t RememberNoTranslation = 8192;

// The reasons the close prompt gives.
inline constexpr char ReasonChanged[] = "has been changed.";
inline constexpr char ReasonCannotOpen[] = "cannot be opened.";
inline constexpr char ReasonModifiedElsewhere[] = "has been modified by another application.";

class DocumentWindow : public EditorDocument {
public:
    // The untitled number n names an untitled document "#n"; fileName null for one.
    DocumentWindow(Window* parent, WORD untitledNumber, LPCSTR fileName);
    ~DocumentWindow() override;

    WORD UntitledNumber = 0;
    bool SpellCheckRunning = false;
    bool LogLayoutActive = false;
    bool FullSizeRequested = false;
    DWORD FocusTime = 0;          // ms when the window last gained the focus
    WORD LastCharCode = 1;
    WORD BookmarkScope = 0;
    std::array<PositionMark, 10> Bookmarks{};
    LONG PrintLine = -1;
    bool PrintSelectionOnly = false;
    HWND MacroDialog = 0;  // the macro list dialog that gathered items go to
    // What an opened macro dialog holds until it closes or goes: a counted box, an undo group.
    std::unique_ptr<MessageBoxScope> MacroDialogBox;
    bool MacroDialogUndoGroup = false;
    ::SearchCommands SearchCommands{*this};

    LPCSTR GetClassName() override;
    void GetWindowClass(WNDCLASS& wc) override;
    void SetupWindow() override;
    // Asks before a modified document (or one whose file went or changed) closes; refuses
    // while an operation polls for cancel.
    bool CanClose() override;
    void TransformSelectedLines(int mode) override;
    // IDYES, IDNO or IDCANCEL, the window brought to the front first.
    int AskSaveChanges(const char* reason);
    // Column block mode: -1 inverts it, 0 and 1 set it.
    void SetColumnBlockMode(std::int16_t mode);

    // A plain check of the scope at the caret, as the check command runs it.
    void CheckDelimitersInScope() override;
    // Ends what an opened macro dialog holds (the counted box, the undo group); for a dialog
    // that goes without saying so, and for the document's own end.
    void ReleaseMacroDialog();

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    // The delimiter commands (editor/delimiters/DelimiterCommands.cpp).
    void CMCheckDelimiters(Message& msg);
    void CMMatchDelimiter(Message& msg);
    void CMExecuteActiveStrings(Message& msg);
    // The line commands (DocumentLineCommands.cpp).
    void CMLineCommand(Message& msg);
    void UMConvertLines(Message& msg);
    // Requests of macros, macro dialogs, DDE and the page printer (DocumentMessages*.cpp).
    void UMMacroDialogState(Message& msg);
    void UMInsertItemText(Message& msg);
    void UMFollowItem(Message& msg);
    void UMGatherItems(Message& msg);
    void UMGetTextBlock(Message& msg);
    void UMInsertTextBlock(Message& msg);
    void UMGotoColumn(Message& msg);
    void UMGotoLine(Message& msg);
    void UMSelectLine(Message& msg);
    void UMSetSelectionMode(Message& msg);
    void UMSetBookmark(Message& msg);
    void UMGotoBookmark(Message& msg);
    void UMSetExtension(Message& msg);
    void UMInsertFile(Message& msg);
    void UMInsertString(Message& msg);
    void UMNewLine(Message& msg);
    void UMSetStatusBit(Message& msg);
    void UMSetWatchFile(Message& msg);
    void UMUndoGroup(Message& msg);
    void UMSkipBlanks(Message& msg);
    void UMSurroundSelection(Message& msg);
    void UMSelectWordAtCaret(Message& msg);
    void UMPositionCaretLine(Message& msg);
    void UMSetMarginFromWidth(Message& msg);
    void UMPrintBegin(Message& msg);
    void UMPrintEnd(Message& msg);
    void UMPrintNextPage(Message& msg);
    // The Save As dialog: true when a name was chosen (it is in FileName then).
    virtual bool RunSaveFileDialog() { return false; }
    // Saves through the window's save handler; 0 when saved. Without a handler nothing is
    // saved and the close is refused.
    LRESULT SaveThroughHandler();

    void WMSetFocus(Message& msg);
    void WMKillFocus(Message& msg);
    void WMSize(Message& msg);
    void WMMdiActivate(Message& msg);
    void WMMenuSelect(Message& msg);
    void WMDestroy(Message& msg);
    void UMRefreshStatus(Message& msg);
    void CmSearch(Message& msg);
    void CmReshapeText(Message& msg);
    void UMSearchNextDocument(Message& msg);

    // Key messages and the document's own commands (DocumentKeys.cpp).
    void WMKeyDown(Message& msg);
    void WMKeyUp(Message& msg);
    void WMSysKeyDown(Message& msg);
    void WMSysKeyUp(Message& msg);
    void WMSysChar(Message& msg);
    void WMSysCommand(Message& msg);
    void WMCommandFromKeys(Message& msg);
    void CMTab(Message& msg);
    void CMInsertBullet(Message& msg);
    void CMNextBullet(Message& msg);
    void CMPreviousBullet(Message& msg);
    void CMMenuAlias(Message& msg);
    void CMUpdateCaret(Message& msg);
    void CMRepaint(Message& msg);
    void CMClearSelection(Message& msg);
    void CMColumnBlock(Message& msg);
    void CMWrap(Message& msg);
    void CMInsertModeSwitch(Message& msg);
    void CMSpellAsYouType(Message& msg);

private:
    void ChangeSpacing(int command);
    void ChangeSelectedLines(int command);
    void DeleteCaretLine();
    void DeleteLinePart(int command);
    void SelectWordAtCaret();
    void InsertCharacterCode();
    void SortSelectedLines();
    void HideTips();
    void EndDragForSystemKey();
    void SelectBullet(LONG anchorCol, LONG anchorLine);
    bool AnswerAllowsClose(int answer, bool saveAs);
    void EndMouseTracking();
    void KeepDialogClearOfCaret();
    void ReleaseMainFile(bool& wasMainFile);
    FileHistoryEntry RememberedEntry(bool wasMainFile);
    std::string className_;
};
