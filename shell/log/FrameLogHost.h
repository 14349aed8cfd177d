// The frame's side of the LaTeX log navigation: each document window of the frame as a
// NavigationDocument, and the frame as the LogNavigationHost of one Next LaTeX Error.
#pragma once

#include "shell/log/LogNavigationHost.h"

#include <memory>
#include <string>

class DocumentWindow;
class MainFrameWindow;

// A document window as the navigation sees it. The frame's document owns one for its whole
// life; the log scan state lives here and goes with it, and the navigation forgets the
// document when it goes.
class DocumentNavigation : public NavigationDocument {
public:
    explicit DocumentNavigation(DocumentWindow& window);
    ~DocumentNavigation() override;
    DocumentNavigation(const DocumentNavigation&) = delete;
    DocumentNavigation& operator=(const DocumentNavigation&) = delete;

    DocumentWindow& Window() const { return window_; }
    // The window is going: the navigation forgets it and its scan state is freed.
    void Forget();

    TextBuffer& Buffer() override;
    std::string FileName() const override;
    bool IsNew() const override;
    std::unique_ptr<LogScanState>& ScanState() override { return state_; }
    bool LaidOut() const override;
    void SetLaidOut(bool laidOut) override;
    void SetWrap(bool on) override;
    LONG VisibleLines() const override;
    void ScrollToLine(LONG firstVisible) override;
    void Repaint() override;
    void UpdateCaret() override;
    void UpdateStatus() override;
    bool FileChangedOnDisk() const override;
    bool ReloadReadOnly() override;
    void FindNext() override;
    void ShowNormal() override;
    void Place(int x, int y, int width, int height) override;

private:
    DocumentWindow& window_;
    std::unique_ptr<LogScanState> state_;
};

// The navigation side of a frame document, and back; null for anything else.
DocumentNavigation* NavigationOf(DocumentWindow* window);
DocumentWindow* WindowOf(NavigationDocument* document);

// The window of the log being navigated (LogDocument), for the editor's LogDocumentWindow.
DocumentWindow* NavigatedLogWindow();

class FrameLogHost : public LogNavigationHost {
public:
    explicit FrameLogHost(MainFrameWindow& frame) : frame_(frame) {}

    bool FrameAlive() const override;
    bool TeXFileCondition() override;
    NavigationDocument* ActiveDocument() override;
    NavigationDocument* FindDocumentByFileName(const std::string& name) override;
    NavigationDocument* OpenDocument(const std::string& name, const OpenDocumentOptions& options) override;
    void ActivateDocument(NavigationDocument& document) override;
    bool ConfirmOpenCopy(const std::string& name) override;
    std::string ResolveDocumentFileName(const std::string& name) override;
    NavigationFrameArea FrameArea() const override;
    void ShowInfo(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    std::string& LineBuffer() override { return lineBuffer_; }
    bool PollCancel() override;
    void DelayWithMessages(WORD ms) override;

private:
    MainFrameWindow& frame_;
    std::string lineBuffer_;
};
