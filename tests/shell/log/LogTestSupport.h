// Test support for the LaTeX log navigation: documents read from files into text buffers, a
// frame that opens, finds and activates them and records what it shows, the shipped settings,
// and real pdflatex runs with the shipped hooks over the fixture sources.
#pragma once

#include "shell/log/LogNavigation.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Fills an empty buffer as reading a file does: each "\n"-ended line stored, line 0 loaded.
void LoadText(TextBuffer& buffer, std::string_view text);

class FakeDocument : public NavigationDocument {
public:
    explicit FakeDocument(std::string fileName, bool readOnly);

    bool Read();  // the file into a fresh buffer; false when it cannot be read

    TextBuffer& Buffer() override { return *buffer_; }
    std::string FileName() const override { return fileName_; }
    bool IsNew() const override { return false; }
    std::unique_ptr<LogScanState>& ScanState() override { return state_; }
    bool LaidOut() const override { return laidOut_; }
    void SetLaidOut(bool laidOut) override { laidOut_ = laidOut; }
    void SetWrap(bool on) override { Wrap = on; }
    LONG VisibleLines() const override { return 20; }
    void ScrollToLine(LONG firstVisible) override { FirstVisible = firstVisible; }
    void Repaint() override { ++Repaints; }
    void UpdateCaret() override {}
    void UpdateStatus() override {}
    bool FileChangedOnDisk() const override;
    bool ReloadReadOnly() override;
    void FindNext() override;
    void ShowNormal() override {}
    void Place(int x, int y, int width, int height) override { Placement = {x, y, width, height}; }

    // The selection as the view shows it.
    std::string CaretText() const;  // the caret line
    std::string SelectedText() const;  // within the caret line

    bool Wrap = true;
    LONG FirstVisible = 0;
    int Repaints = 0;
    std::vector<int> Placement;
    bool ReadOnly = false;

private:
    std::string fileName_;
    std::unique_ptr<TextBuffer> buffer_;
    std::unique_ptr<LogScanState> state_;
    std::filesystem::file_time_type stamp_{};
    bool laidOut_ = false;
};

class FakeFrame : public LogNavigationHost {
public:
    explicit FakeFrame(std::string baseFolder) : baseFolder_(std::move(baseFolder)) {}
    ~FakeFrame() override;

    bool FrameAlive() const override { return true; }
    bool TeXFileCondition() override { return true; }
    NavigationDocument* ActiveDocument() override { return active_; }
    NavigationDocument* FindDocumentByFileName(const std::string& name) override;
    NavigationDocument* OpenDocument(const std::string& name, const OpenDocumentOptions& options) override;
    void ActivateDocument(NavigationDocument& document) override { active_ = &document; }
    bool ConfirmOpenCopy(const std::string& name) override;
    std::string ResolveDocumentFileName(const std::string& name) override;
    NavigationFrameArea FrameArea() const override { return {800, 600, 20, 56}; }
    void ShowInfo(const std::string& text) override { Infos.push_back(text); }
    void ShowWarning(const std::string& text) override { Warnings.push_back(text); }
    std::string& LineBuffer() override { return lineBuffer_; }
    bool PollCancel() override { return false; }
    void DelayWithMessages(WORD ms) override { Delays.push_back(ms); }

    // Opens the file as a document of the frame and makes it the active one.
    FakeDocument& Open(const std::string& name);
    FakeDocument* Document(const std::string& name);
    // Closes a document as the frame does: the navigation forgets it.
    void Close(const std::string& name);

    std::vector<std::string> Infos;
    std::vector<std::string> Warnings;
    std::vector<WORD> Delays;
    std::vector<std::string> Opened;

private:
    std::string baseFolder_;
    std::vector<std::unique_ptr<FakeDocument>> documents_;
    NavigationDocument* active_ = nullptr;
    std::string lineBuffer_;
};

// The settings records with the shipped initialization file read into them (section 19's
// patterns and escape character, the preferences naming sources and logs).
void LoadShippedSettings();

// The fixture sources of tests/shell/log/fixtures/<name>/ copied into the folder.
void CopyFixture(const std::string& name, const ScratchFolder& folder);

// Whether pdflatex can be run here; the tests that need it skip without it.
bool PdfLaTeXAvailable();
#define REQUIRE_PDFLATEX() \
    if (!PdfLaTeXAvailable()) GTEST_SKIP() << "pdflatex is not installed"
// Runs pdflatex on main (a name in folder) as the shipped command does, with the shipped
// hooks loaded first (and any further options); gives the log file's path. The hooks are
// the copy beside the program unless another folder is named.
std::string RunPdfLaTeX(const ScratchFolder& folder, const std::string& main, const std::string& options = "",
                        const std::string& hooksFolder = "");

// One Next LaTeX Error: what the source window shows afterwards, or an empty File when the
// command ended the navigation with its report.
struct NavigationStop {
    std::string File;      // relative to the folder
    LONG CaretLine = 0;    // 1-based
    LONG AnchorLine = 0;   // 1-based
    std::string Selected;  // within the caret line
    LONG Mode = 0;
    std::string LogLine;   // the log line found
};
NavigationStop NextStop(FakeFrame& frame, const ScratchFolder& folder);

// One stop as a test expects it: the source shown after a command and the log line found.
struct Stop {
    std::string File;      // relative to the fixture folder
    LONG CaretLine;        // 1-based
    LONG AnchorLine;       // 1-based
    std::string Selected;  // within the caret line
    LONG Mode;
    std::string LogStart;  // how the log line found begins
};
// The stops over the paper fixture (paper.tex and its included chapter), in log order.
const std::vector<Stop>& PaperStops();
void ExpectStop(const Stop& expected, const Stop& actual, std::size_t index);
