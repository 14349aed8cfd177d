// The view layer of a document window: the mapping between text columns and lines and client
// pixels, the caret and the scrolling that keeps it in view, the position history, the
// repainting of cells, lines, the selection and the changed part of the caret line, the mouse
// modes, and the display messages the frame broadcasts after option changes. The document
// layers (painting, files, typing, life cycle) derive from it.
//
// Every change of the caret, the selection or the text ends in UpdateCaret, the one place
// where the view, the status bar and the position history catch up with the text buffer.
// The window owns its text buffer and its scroller; the buffer observes the window as its
// view (BufferView). Every operation does nothing while the frame does not exist
// (FrameAlive) or the window is not Ready.
#pragma once

#include "core/highlight/HighlightingSet.h"
#include "editor/BufferView.h"
#include "editor/PositionHistory.h"
#include "editor/TextBuffer.h"
#include "framework/MdiChild.h"
#include "framework/Scroller.h"
#include "framework/Window.h"

#include <memory>
#include <string>
#include <vector>

// The spelling option the view reads ("Ignore Uncompleted Current Word"): the words of the
// line the caret leaves are marked again. The spelling settings keep it in step.
struct ViewSettingsRecord {
    bool IgnoreUncompletedCurrentWord = false;
};
extern ViewSettingsRecord ViewSettings;

// The caret line as it looked before an edit, for repainting only what the edit changed.
// It covers the columns the view shows (XPos and XPage + 2 columns), however wide the window.
struct LineSnapshot {
    LONG CaretCol = 0;
    LONG AnchorCol = 0;
    LONG Length = 0;
    LONG SelectionMode = 0;
    LONG FirstColumn = 0;            // XPos when taken
    std::vector<char> Text;          // from FirstColumn; 0 past the line's end
    std::vector<HighlightStyle> Styles;  // the same columns; empty without highlighting
    std::vector<char> Widths;        // the same columns' character widths, with double-byte characters
};

// A delimiter shown highlighted, repainted away at the next caret update.
struct FlashRange {
    LONG Col = 0;
    LONG Width = 0;
    LONG Line = 0;
};

// The window's size and place while it is neither minimized nor maximized, relative to the
// MDI client.
struct NormalRectangle {
    std::int16_t X = 0, Y = 0, Width = 0, Height = 0;
};

// Status bits of a document.
constexpr DWORD StatusNew = 1;
constexpr DWORD StatusReadOnly = 2;
constexpr DWORD StatusModified = 4;
constexpr DWORD StatusInputError = 8;
constexpr DWORD StatusOutputError = 16;

// The values the status report last sent to the frame; -1: never sent.
struct SentStatus {
    LONG SelectionMode = -1;
    LONG ClipboardHasText = -1;
    LONG CanUndo = -1, CanRedo = -1;
    LONG CurCol = -1, CurLine = -1;
    LONG LineCount = -1;
    LONG Status = -1;
    LONG Modes = -1;  // 1 insert, 2 wrap, 4 column block, 8 spell as you type
};

constexpr UINT DragTimerId = 1;  // the auto-scroll timer of the mouse layer
constexpr char BulletCharacter = 127;

class EditorWindow : public MdiChild, public BufferView {
public:
    EditorWindow(Window* parent, LPCSTR title);
    ~EditorWindow() override;

    // Fields shared by the document window's layers.
    TextBuffer Buffer;
    std::unique_ptr<::Scroller> Scroller;
    bool Ready = true;            // construction to destruction
    bool NoTranslation = false;   // "Disable All Translations"
    bool ActionRunning = false;   // an operation of the window shows its own box or dialog
    bool ActiveChild = false;     // the window is the active MDI child
    bool HasFocus = false;
    bool CaretCreated = false;    // the window owns the system caret
    bool WrapMode = false;
    bool InsertMode = false;
    bool WatchFile = false;       // "Update": the file is checked for changes by other programs
    DWORD Status = StatusNew;     // the status bits; Modified as GetStatusFlags last found it
    DWORD ClipboardHasText = 0;   // at the last status update
    SentStatus LastSent;
    bool Iconic = false, Maximized = false, FullSize = false;
    NormalRectangle NormalRect;
    std::int32_t LastSystemWindowColor = -1;  // the system window colour painting last saw
    std::string FileName;
    std::string ShortName;
    // The mouse layer's state that this layer clears.
    bool Selecting = false;
    bool WordSelecting = false;
    bool DragActive = false;

    // This layer's fields.
    std::int16_t PreferredColumn = -1;  // the column vertical moves try to keep; -1: none yet
    bool KeepPreferredColumn = false;
    int MouseMode = 0;
    bool DragTimerActive = false;
    LONG LastCaretCol = 0, LastCaretLine = 0;
    std::int16_t CaretX = 0;
    LONG CaretY = 0;
    bool FlashPending = false;
    ::FlashRange FlashRange;
    LONG HistoryIndex = 0;
    PositionHistoryRing PositionHistory{};
    ::LineSnapshot LineSnapshot;

    // Coordinates: 0 while the frame does not exist or the window is not Ready.
    int ColumnToX(LONG column) const;
    int LineToY(LONG line) const;
    LONG XToColumn(int x) const;  // the nearest column boundary
    LONG YToLine(int y) const;
    int GetLineHeight() const;    // the font's height and the extra spacing, never below 0
    int GetLeftMargin() const;    // the preference, clamped to 0 .. character width - 1
    int GetAverageCharWidth() const;
    // Text columns and lines shown whole (0 while not Ready).
    LONG GetVisibleColumns() const;
    LONG GetVisibleLines() const;

    // Repainting.
    void InvalidateRange(bool erase, LONG col1, LONG line1, LONG col2, LONG line2);
    void InvalidateFromLine(LONG line);
    void InvalidateLines(LONG line1, LONG col1, LONG line2, LONG col2);
    void RepaintAll();
    void SnapshotLine();
    void RepaintChangedLine();
    void InvalidateSelection(bool wholeLines);

    // Caret, status and selection.
    void UpdateCaret();
    void SetMouseMode(int mode);
    void ClearSelection();
    void StartSelection();
    void DeleteSelectionForInput(bool wrapWhileDeleting);
    // Whether typing and edits reformat the caret line's paragraph: wrap mode is on and the
    // line is a paragraph line for the document's type.
    bool AutoWrapApplies() const;
    void ShowVerticalScrollBar(bool show);
    void ShowHorizontalScrollBar(bool show);
    // The status bits, Modified taken from the text buffer's change bits; 0 while not Ready.
    virtual DWORD GetStatusFlags();
    // Reports position, line count, modes, selection, clipboard and undo state to the frame:
    // what changed since the last report, or everything when forced. An inactive document
    // reports only its modes, selection, clipboard and undo state, each as "none".
    virtual void UpdateStatus(bool force);

    // Units and ranges of the scroller from the editor font and the text.
    void ApplyFontToScroller();
    void SetScrollRanges();
    // The window background brush of the text-mode colours (the system colour by default).
    static HBRUSH WindowBrush();

    // The text buffer's view.
    void GetScrollPos(WORD& x, LONG& y) override;
    void ScrollTo(WORD x, LONG y) override;
    void BeginBusyPhase() override;
    void EndBusyPhase() override;

    void SetupWindow() override;
    // Inside an MDI client the window is an MDI child made through the client; under any
    // other parent (a test frame, a benchmark) a plain child window.
    bool Create() override;
    void DefaultProcessing(Message& msg) override;
    bool IsMdiChild() const { return mdiChild_; }

    // The automatic re-wrap after an edit: reflows the caret's paragraph when it is not laid
    // out (mode 0: from the paragraph's start, 1: from the caret line). ParagraphCommands.cpp.
    virtual void ReformatParagraph(int mode);
    // Removes the stream selection (flags: 2 delete, 16 drop the selection afterwards); here
    // without the clipboard, joining the lines between the anchor and the caret.
    virtual void CutSelection(int flags);

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

protected:
    // Whether the view works now: the frame exists and the window is Ready.
    bool Live() const;

    // The editing keys' commands (EditorCommands.cpp).
    void CMNewLine(Message& msg);
    void CMDelete(Message& msg);
    void CMBackspace(Message& msg);
    void CMLineToTop(Message& msg);
    void CMLineToBottom(Message& msg);
    void CMLineToCenter(Message& msg);
    void CMRedraw(Message& msg);
    void CMLineStart(Message& msg);
    void CMLineEnd(Message& msg);
    void CMCharLeft(Message& msg);
    void CMCharRight(Message& msg);
    void CMLineUp(Message& msg);
    void CMLineDown(Message& msg);
    void CMPageUp(Message& msg);
    void CMPageDown(Message& msg);
    void CMDocStart(Message& msg);
    void CMDocEnd(Message& msg);
    void CMWordLeft(Message& msg);
    void CMWordRight(Message& msg);
    void CMParagraphUp(Message& msg);
    void CMParagraphDown(Message& msg);
    void CMFirstLine(Message& msg);
    void CMLastLine(Message& msg);
    void CMSelectingMove(Message& msg);
    // The vertical moves' column rule, then UpdateCaret.
    void ApplyColumnRule();
    void AutoReformat();
    void ScrollBack();
    // The width of the character at a column: 2 on a double-byte lead byte.
    LONG CharWidthAt(LONG col) const;
    // The highlighting styles of `count` columns of `text` from `firstColumn`, by the
    // highlighting set for the document's name; the spelling layer lays its marks over them.
    virtual void ScanLineStyles(LPCSTR text, LONG firstColumn, LONG count, HighlightStyle* styles);

    void WMSize(Message& msg);
    void WMHScroll(Message& msg);
    void WMVScroll(Message& msg);
    void UMSetPosition(Message& msg);
    void UMRepaint(Message& msg);
    void UMFontChanged(Message& msg);
    void UMScrollbarsChanged(Message& msg);
    void UMColorsChanged(Message& msg);
    void UMSync(Message& msg);

private:
    void RunCommandHandler(WORD command);
    void RemarkWordsLeft(LONG oldCol, LONG oldLine, bool lineChanged);
    void KeepCaretInView();
    void UpdateSelectionAfterMove(bool colChanged, bool lineChanged);
    bool ColumnUnchanged(LONG column, const std::vector<HighlightStyle>& styles) const;
    LONG SnapshotWidth() const;
    HWND createdHandle_ = 0;
    bool mdiChild_ = false;
};
