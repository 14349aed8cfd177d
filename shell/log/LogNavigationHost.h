// What the LaTeX log navigation needs of the frame and its document windows. The frame
// implements both interfaces; the navigation keeps no window handles of its own, only the
// documents the frame hands it, and the frame tells it when one of them goes away.
#pragma once

#include "editor/TextBuffer.h"
#include "winapi/base/Types.h"

#include <memory>
#include <string>

struct LogScanState;

// One document window as the navigation uses it: the log being navigated or a source file.
class NavigationDocument {
public:
    virtual ~NavigationDocument() = default;

    virtual TextBuffer& Buffer() = 0;
    virtual std::string FileName() const = 0;
    virtual bool IsNew() const = 0;  // not yet saved under a name of its own

    // The scan state of a log document: kept by the document and freed with it.
    virtual std::unique_ptr<LogScanState>& ScanState() = 0;

    // Placed for the navigation (log on top, source below) since the last arrangement.
    virtual bool LaidOut() const = 0;
    virtual void SetLaidOut(bool laidOut) = 0;
    virtual void SetWrap(bool on) = 0;

    // The view: the number of whole lines it shows, the first line shown, repainting the
    // text, and the caret and status-bar update after the buffer's caret was moved.
    virtual LONG VisibleLines() const = 0;
    virtual void ScrollToLine(LONG firstVisible) = 0;
    virtual void Repaint() = 0;
    virtual void UpdateCaret() = 0;
    virtual void UpdateStatus() = 0;

    // The file's date-time stamp differs from the one the document read.
    virtual bool FileChangedOnDisk() const = 0;
    // Reads the file again, read-only (UM_READ_FILE with status bit 2); false on failure.
    virtual bool ReloadReadOnly() = 0;

    // Dispatches CM_FIND_NEXT to the document with the current FindSettings: the find selects
    // the match.
    virtual void FindNext() = 0;

    // The window: shown normal, and placed in the frame's client area.
    virtual void ShowNormal() = 0;
    virtual void Place(int x, int y, int width, int height) = 0;
};

struct NavigationFrameArea {
    int ClientWidth = 0;
    int ClientHeight = 0;
    int StatusBarHeight = 0;
    int ToolBarHeight = 0;
};

struct OpenDocumentOptions {
    bool ReadOnly = false;
    bool AddDefaultExtension = false;
    bool ResetFolder = false;  // "Reset Folder on Open"
};

class LogNavigationHost {
public:
    virtual ~LogNavigationHost() = default;

    virtual bool FrameAlive() const = 0;
    // The TeX-type condition of the command (SetTeXFileCondition).
    virtual bool TeXFileCondition() = 0;

    virtual NavigationDocument* ActiveDocument() = 0;
    virtual NavigationDocument* FindDocumentByFileName(const std::string& name) = 0;
    // Opens a document without remembered state; null when it could not be opened.
    virtual NavigationDocument* OpenDocument(const std::string& name, const OpenDocumentOptions& options) = 0;
    virtual void ActivateDocument(NavigationDocument& document) = 0;

    // Whether the file can be opened for reading; shows its warning when not (no question,
    // no activation).
    virtual bool ConfirmOpenCopy(const std::string& name) = 0;
    // A name as a document takes it: the default extension added and made full against the
    // base folder of the documents.
    virtual std::string ResolveDocumentFileName(const std::string& name) = 0;

    virtual NavigationFrameArea FrameArea() const = 0;

    virtual void ShowInfo(const std::string& text) = 0;
    virtual void ShowWarning(const std::string& text) = 0;

    // The frame's copy of the log line of the error found.
    virtual std::string& LineBuffer() = 0;

    // The busy protocol's cancel poll and delay; the frame forwards them to core/services.
    virtual bool PollCancel() = 0;
    virtual void DelayWithMessages(WORD ms) = 0;
};
