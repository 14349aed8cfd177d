/*
 * Connects the log navigation with the real windows: DocumentNavigation stands for one
 * DocumentWindow and FrameLogHost for the main frame, and both mostly pass calls on. NavigationOf
 * turns the frame's windows into navigation documents, and WindowOf turns them back where the
 * frame needs a window. CmNextLogError starts one step of the navigation with a host that lives
 * for that call.
 */
#include "shell/log/FrameLogHost.h"

#include "core/services/Busy.h"
#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/text/PathUtils.h"
#include "editor/DocumentWindow.h"
#include "shell/frame/MainFrameWindow.h"
#include "shell/log/LogNavigation.h"
#include "shell/log/LogScanState.h"
#include "winapi/kernel/FileServices.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"

// ---- Documents ------------------------------------------------------------------------------

DocumentNavigation::DocumentNavigation(DocumentWindow& window) : window_(window) {}

// Forget has to run before the object goes, as the navigation keeps a plain pointer to its log
// document.
DocumentNavigation::~DocumentNavigation() { Forget(); }

void DocumentNavigation::Forget()
{
    // The navigation lets go of this document first, while its state still exists.
    ForgetLogDocument(this);
    state_.reset();
}

TextBuffer& DocumentNavigation::Buffer() { return window_.Buffer; }
std::string DocumentNavigation::FileName() const { return window_.FileName; }
bool DocumentNavigation::IsNew() const { return (window_.Status & StatusNew) != 0; }
bool DocumentNavigation::LaidOut() const { return window_.LogLayoutActive; }
void DocumentNavigation::SetLaidOut(bool laidOut) { window_.LogLayoutActive = laidOut; }

void DocumentNavigation::SetWrap(bool on)
{
    window_.WrapMode = on;
    window_.UpdateStatus(false);
}

LONG DocumentNavigation::VisibleLines() const { return window_.GetVisibleLines(); }

void DocumentNavigation::ScrollToLine(LONG firstVisible)
{
    WORD x = 0;
    LONG y = 0;
    // Read for x alone, so that the scrolling keeps the horizontal position; y is replaced by the
    // wanted line.
    window_.GetScrollPos(x, y);
    window_.ScrollTo(x, firstVisible);
}

void DocumentNavigation::Repaint() { window_.RepaintAll(); }
void DocumentNavigation::UpdateCaret() { window_.UpdateCaret(); }
void DocumentNavigation::UpdateStatus() { window_.UpdateStatus(true); }

// The full modification time and size, as the document's own change check compares them: a
// second run within the same two seconds still counts as a new log.
bool DocumentNavigation::FileChangedOnDisk() const
{
    return DosGetFileStamp(window_.FileName.c_str()) != window_.FileStampKnown;
}

bool DocumentNavigation::ReloadReadOnly()
{
    // A result of 0 counts as success, so the handler of UM_READ_FILE has to return something else
    // on failure. A document without a window reports false.
    return window_.Handle && SendMessage(window_.Handle, UM_READ_FILE, StatusReadOnly, 0) == 0;
}

void DocumentNavigation::FindNext()
{
    if (window_.Handle)
        SendMessage(window_.Handle, WM_COMMAND, CM_FIND_NEXT, 0);
}

void DocumentNavigation::ShowNormal()
{
    if (window_.Handle)
        ShowWindow(window_.Handle, SW_SHOWNORMAL);
}

void DocumentNavigation::Place(int x, int y, int width, int height)
{
    if (window_.Handle)
        MoveWindow(window_.Handle, x, y, width, height, TRUE);
}

DocumentWindow* WindowOf(NavigationDocument* document)
{
    // The cast gives null both for a null pointer and for another kind of NavigationDocument, so
    // callers can pass LogDocument without a test of their own.
    auto* navigation = dynamic_cast<DocumentNavigation*>(document);
    return navigation ? &navigation->Window() : nullptr;
}

DocumentWindow* NavigatedLogWindow() { return WindowOf(LogDocument); }

// ---- Frame ----------------------------------------------------------------------------------

bool FrameLogHost::FrameAlive() const { return ::FrameAlive && TheFrame() == &frame_; }
bool FrameLogHost::TeXFileCondition() { return frame_.SetTeXFileCondition(); }
NavigationDocument* FrameLogHost::ActiveDocument() { return NavigationOf(frame_.GetActiveDocument()); }

NavigationDocument* FrameLogHost::FindDocumentByFileName(const std::string& name)
{
    return NavigationOf(frame_.FindDocumentByFileName(name));
}

// The navigation has checked the file and that no document holds it.
NavigationDocument* FrameLogHost::OpenDocument(const std::string& name, const OpenDocumentOptions& options)
{
    // AddDefaultExtension goes in negated, because the frame's parameter at this position has the
    // opposite sense; ResetFolder and ReadOnly pass unchanged.
    return NavigationOf(frame_.OpenDocument(name, !options.AddDefaultExtension, true, options.ResetFolder,
                                            options.ReadOnly, 0, 0, 0, 0, -1));
}

// The document has to be a DocumentNavigation, since WindowOf gives null for any other kind.
void FrameLogHost::ActivateDocument(NavigationDocument& document) { frame_.ActivateDocument(WindowOf(&document)); }

bool FrameLogHost::ConfirmOpenCopy(const std::string& name) { return frame_.ConfirmOpenCopy(name, true, true, false); }

// The names of the marker lines are as TeX opened them, relative to the folder it ran in:
// the log's folder. The active document's folder, which the frame would take, moves to an
// included chapter's subfolder as the navigation goes there.
std::string FrameLogHost::ResolveDocumentFileName(const std::string& name)
{
    // With the log in /work/book/, "chapters/one.tex" becomes "/work/book/chapters/one.tex". The
    // name is appended directly, so the folder must end in its separator. An absolute name, a
    // missing log document or a log name without a folder goes to the plain call below.
    if (LogDocument && !name.empty() && name[0] != '/')
        if (std::string folder(PathFolder(LogDocument->FileName())); !folder.empty())
            return frame_.ResolveDocumentFileName(folder + name, false);
    return frame_.ResolveDocumentFileName(name, false);
}

NavigationFrameArea FrameLogHost::FrameArea() const
{
    RECT rc{};
    GetClientRect(frame_.Handle, &rc);
    // The client size includes the bars; their heights are given beside it for the caller to
    // subtract.
    return {rc.right - rc.left, rc.bottom - rc.top, frame_.StatusBarHeight(), frame_.ToolBarHeight()};
}

// The :: here and in the next functions selects the global function; without it the name would
// find the member, which would call itself without end.
void FrameLogHost::ShowInfo(const std::string& text) { ::ShowInfo(text.c_str()); }
void FrameLogHost::ShowWarning(const std::string& text) { ::ShowWarning(text.c_str()); }
bool FrameLogHost::PollCancel() { return ::PollCancel(); }
void FrameLogHost::DelayWithMessages(WORD ms) { ::DelayWithMessages(ms); }

// ---- The command ----------------------------------------------------------------------------

void MainFrameWindow::CmNextLogError(Message&)
{
    if (!FrameAlive)
        return;
    // The host lives on the stack, so the navigation must not keep a reference to it after
    // FindNextLogError returns.
    FrameLogHost host(*this);
    FindNextLogError(host);
    // The TeX-type condition holds while a log is navigated.
    UpdateCommandStates();
}
