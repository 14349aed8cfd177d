/*
 * Carries out one Next LaTeX Error command on two documents, the log and the source, which stay
 * known between commands in LogDocument and sourceDocument. FindNextLogError finds or opens the
 * log, resets its view unless a navigation is under way, scans for one hit, brings up the file on
 * top of the input stack and moves its caret to the error. A scan can let messages run in which a
 * document closes, so LogDocument is compared again after it. Reaching the log's end sets
 * LogDocument to null, which makes the next command start afresh.
 */
#include "shell/log/LogNavigation.h"

#include "core/services/Busy.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/PathUtils.h"
#include "platform/PathServices.h"
#include "shell/log/ErrorLocation.h"

namespace {
// One command's names: the source as the command found it and the log file.
struct NavigationRun {
    std::string SourceFile;
    std::string LogFile;
};

// Kept between the steps: ResetLogView reads SourceFile from here instead of taking it as a
// parameter, so PrepareLogDocument has to run first.
NavigationRun run;
NavigationDocument* sourceDocument = nullptr;
// False while a command runs. The scan pumps messages, and a second command arriving then would
// move the same caret and input stack.
bool logSearchIdle = true;

LaTeXErrorSettings& ErrorSettings()
{
    static LaTeXErrorSettings none;
    return Settings.LaTeXErrorSettings ? *Settings.LaTeXErrorSettings : none;
}

// The source a new navigation is for: the enabled main file, else the active document's
// file when it has one; empty when none qualifies by the "Error Src Files" types.
std::string NewNavigationSource(LogNavigationHost& host)
{
    std::string source;
    const ProjectSettings* project = Settings.ProjectSettings.get();
    if (project && project->EnableMainFile && !project->MainFile.empty()) {
        source = project->MainFile;
    } else if (NavigationDocument* active = host.ActiveDocument(); active && !active->IsNew()) {
        // A log navigated before stands for the source it was made for.
        LogScanState* state = active->ScanState().get();
        // InputFiles[0] is the file the scan began with, not the included file reached last, so
        // starting from a log window leads back to the same source.
        source = state && !state->InputFiles[0].empty() ? state->InputFiles[0] : active->FileName();
    }
    if (source.empty())
        return source;
    const char* types = Settings.Preferences ? Settings.Preferences->ErrorSrcFiles.c_str() : "";
    // The main file is checked too: one of another type ends the command without falling back to
    // the active document.
    std::string extension(PathExtension(source));
    if (!MatchFileTypes(types, extension.c_str()))
        source.clear();
    return source;
}

std::string LogFileFor(const std::string& source)
{
    PathParts parts = SplitPath(source);
    std::string extension = Settings.Preferences ? Settings.Preferences->ErrorLogFile : std::string(".log");
    // The parts are joined with nothing between them, so ErrorLogFile must bring its own dot:
    // paper.tex with .log gives paper.log in the same folder.
    std::string name = parts.Folder + parts.Name + extension;
    ApplyFileNameCase(name);
    return name;
}

void CaretToTop(TextBuffer& buffer)
{
    buffer.SelectionMode = 0;
    buffer.MoveTo(0, 0);
}

// Scrolls, updates and repaints the source after a location.
void ShowPlace(NavigationDocument& source, const ErrorPlace& place)
{
    if (place.FirstVisibleLine >= 0)
        source.ScrollToLine(place.FirstVisibleLine);
    if (place.Located) {
        source.UpdateCaret();
        source.UpdateStatus();
    }
    source.Repaint();
}

// Works from the copy of the log line that ScanLog left in LineBuffer. A compiler-style hit
// already carries its number, and a plain message has no place to go to, so its source is only
// repainted.
void LocateError(LogNavigationHost& host, NavigationDocument& source, LogScanState& state, const LogScanHit& hit)
{
    TextBuffer& buffer = source.Buffer();
    const std::string& line = host.LineBuffer();
    switch (hit.Kind) {
    case LogErrorKind::LineError:
        ShowPlace(source, LocateLineError(buffer, line, source.VisibleLines()));
        break;
    case LogErrorKind::LineRangeError:
        ShowPlace(source, LocateLineRangeError(buffer, line));
        break;
    case LogErrorKind::StringError: {
        ErrorPlace place;
        if (Settings.FindSettings) {
            // Tells the string search that no hit has been located yet since this stack entry was
            // set. ShowNextLogError clears the flag only after this call.
            bool changed = state.InputChanged[static_cast<std::size_t>(state.StackPointer)] != 0;
            place = LocateStringError(buffer, line, changed, *Settings.FindSettings, [&source] { source.FindNext(); });
        }
        ShowPlace(source, place);
        break;
    }
    case LogErrorKind::CompilerStyle:
        ShowPlace(source, LocateCompilerStyleError(buffer, hit.CompilerLine));
        break;
    case LogErrorKind::Message:
        source.Repaint();
        break;
    default:
        host.ShowWarning("Unimplemented Error!?");
        break;
    }
}
}

NavigationDocument* LogSourceDocument() { return sourceDocument; }

void ForgetLogDocument(NavigationDocument* document)
{
    if (!document || LogDocument == document)
        LogDocument = nullptr;
    if (!document || sourceDocument == document)
        sourceDocument = nullptr;
}

void InitLogDocumentState(NavigationDocument& log, const std::string& sourceFile)
{
    LogDocument = &log;
    log.Buffer().SelectionMode = 0;
    std::unique_ptr<LogScanState>& state = log.ScanState();
    if (!state)
        state = std::make_unique<LogScanState>();
    // A state already in use keeps its first source and ignores sourceFile, so the name is taken
    // back from the state.
    run.SourceFile = InitLogScanState(*state, sourceFile);
}

bool PrepareLogDocument(LogNavigationHost& host)
{
    if (LogDocument) {
        run.LogFile = LogDocument->FileName();
        LogScanState* state = LogDocument->ScanState().get();
        run.SourceFile = state ? state->CurrentFile() : run.SourceFile;
    } else {
        run.SourceFile = NewNavigationSource(host);
        if (run.SourceFile.empty())
            return false;
        run.LogFile = LogFileFor(run.SourceFile);
    }
    if (!host.ConfirmOpenCopy(run.LogFile))
        return false;

    NavigationDocument* log = host.FindDocumentByFileName(run.LogFile);
    if (!log) {
        OpenDocumentOptions options;
        options.ReadOnly = true;
        log = host.OpenDocument(run.LogFile, options);
        if (!log)
            return false;
        CaretToTop(log->Buffer());
        InitLogDocumentState(*log, run.SourceFile);
        return true;
    }

    bool again = false;
    // A log that is open but not being navigated starts over from the top. Its caret is tested
    // before it is moved: away from the start, it leads to the notice below.
    if (!(LogDocument && log->ScanState())) {
        TextBuffer& buffer = log->Buffer();
        again = buffer.CurLine != 0 || buffer.CurCol != 0;
        InitLogDocumentState(*log, run.SourceFile);
        CaretToTop(buffer);
    }
    LogDocument = log;
    // The stack, counts and caret belong to the old text, so they are reset before the new text is
    // read. The caret is sent to the top again afterwards because reading may have moved it.
    if (log->FileChangedOnDisk() || !log->ScanState()) {
        CaretToTop(log->Buffer());
        InitLogDocumentState(*log, run.SourceFile);
        if (!log->ReloadReadOnly()) {
            host.ShowWarning("Cannot Update LOG file " + run.LogFile + "!");
            LogDocument = nullptr;
            return false;
        }
        CaretToTop(log->Buffer());
    } else if (again) {
        host.ShowInfo("Searching for ERRORS once again...");
    }
    return true;
}

void ResetLogView(LogNavigationHost& host)
{
    NavigationDocument* log = LogDocument;
    if (!log)
        return;
    TextBuffer& buffer = log->Buffer();
    buffer.SelectionMode = 0;
    // A navigation under way goes on from its caret, also when the last error found was on
    // one of the log's last lines: the scan then reaches the end and reports.
    if (log->LaidOut() && log->ScanState() && buffer.LineCount > 1)
        return;
    // Activation comes before the layout mark, because activating a window can lift that mark and
    // the next command would then start from the top again.
    host.ActivateDocument(*log);
    log->SetLaidOut(true);
    log->SetWrap(false);
    CaretToTop(buffer);
    InitLogDocumentState(*log, run.SourceFile);
}

// Sets sourceDocument to the file on top of the input stack. The last source, or without one the
// active document, is reused when its name fits; otherwise the file is looked up and then opened.
// On a failed open sourceDocument becomes null.
bool CheckSourceFile(LogNavigationHost& host)
{
    if (!LogDocument || !LogDocument->ScanState())
        return false;
    // A reference, so the mark written below lands in the stack itself: paper.tex becomes
    // ?aper.tex, and later calls return false at the next test.
    std::string& entry = LogDocument->ScanState()->CurrentFile();
    if (entry.empty() || entry[0] == '?')
        return false;
    NavigationDocument* document = sourceDocument ? sourceDocument : host.ActiveDocument();
    if (!document || document == LogDocument || !SameFileName(document->FileName().c_str(), entry.c_str())) {
        document = nullptr;
        if (host.ConfirmOpenCopy(entry)) {
            document = host.FindDocumentByFileName(entry);
            if (!document) {
                OpenDocumentOptions options;
                options.AddDefaultExtension = true;
                options.ResetFolder = Settings.Preferences && Settings.Preferences->ResetFolderOnOpen;
                document = host.OpenDocument(entry, options);
            }
        }
        if (!document)
            entry[0] = '?';  // not tried again in this navigation
    }
    sourceDocument = document;
    return document != nullptr;
}

void ArrangeLogAndSource(LogNavigationHost& host)
{
    NavigationDocument* log = LogDocument;
    NavigationDocument* source = sourceDocument;
    if (!log || !source)
        return;
    if (!ErrorSettings().QuickMode) {
        NavigationFrameArea area = host.FrameArea();
        // With a client height of 600, a status bar of 20 and a tool bar of 30, h is 550 and s is
        // 550 * 3 / 5 - 4 = 326. The log gets the upper 224 and the source starts at 224.
        int h = area.ClientHeight - area.StatusBarHeight - area.ToolBarHeight;
        int s = (h * 3) / 5 - 4;
        log->ShowNormal();
        source->ShowNormal();
        log->Place(0, 0, area.ClientWidth + 1, h - s);
        if (!log->LaidOut())
            host.ActivateDocument(*log);
        source->Buffer().SelectionMode = 0;
        source->Place(0, h - s, area.ClientWidth + 1, s);
    } else {
        source->Buffer().SelectionMode = 0;
    }
    host.ActivateDocument(*source);
    log->SetLaidOut(true);
    source->SetLaidOut(true);
}

void ShowNextLogError(LogNavigationHost& host)
{
    NavigationDocument* log = LogDocument;
    if (!log || !log->ScanState())
        return;
    LogScanState& state = *log->ScanState();
    LogScanContext context{*log, state, host, ErrorSettings()};
    LogScanHit hit = ScanLog(context);
    // If the log was closed during the scan, its document and state are gone, so neither may be
    // touched before this test.
    if (LogDocument != log)
        return;
    if (hit.Kind != LogErrorKind::None) {
        NavigationDocument* previous = sourceDocument;
        // The log's caret already stands after this hit, so the next command moves on although
        // nothing was counted.
        if (!CheckSourceFile(host))
            return;
        // Another source takes the place below the log; activating it alone would lift the
        // log's layout and make the next command start again from the top.
        if (!sourceDocument->LaidOut() || sourceDocument != previous)
            ArrangeLogAndSource(host);
        // Line ranges, string errors and plain messages all count as warnings.
        if (hit.Kind == LogErrorKind::LineError || hit.Kind == LogErrorKind::CompilerStyle)
            ++state.ErrorCount;
        else
            ++state.WarningCount;
        LocateError(host, *sourceDocument, state, hit);
        state.InputChanged[static_cast<std::size_t>(state.StackPointer)] = 0;
        return;
    }
    // A cancelled scan returns the same empty hit as the log's end. Leaving here skips the report
    // and keeps LogDocument set.
    if (CancelRequested)
        return;
    if (CheckSourceFile(host))
        sourceDocument->Repaint();
    // The report gives the counts of this navigation, which resetting the view may clear.
    std::int32_t errors = state.ErrorCount;
    std::int32_t warnings = state.WarningCount;
    std::string mode = LogModeText(state.LogMode);
    std::string logFile = log->FileName();
    ResetLogView(host);
    LogDocument = nullptr;
    if (errors + warnings > 0)
        host.ShowInfo("No more Errors Detected in " + logFile + ".\n\rLog Mode: " + mode + "\n\rTotal: " +
                      std::to_string(errors) + " Errors, " + std::to_string(warnings) + " Warnings.");
    else
        host.ShowInfo("No TeX/LaTeX Errors or Warnings Detected in " + logFile + ".\n\n\rLog Mode: " + mode);
}

void FindNextLogError(LogNavigationHost& host)
{
    if (!host.FrameAlive() || !logSearchIdle)
        return;
    logSearchIdle = false;
    // Cleared on entry so that an old request does not stop this scan at once, and again at the
    // end so that this command leaves none behind.
    CancelRequested = false;
    if (host.TeXFileCondition()) {
        BusySuspension suspension;
        host.LineBuffer().clear();
        if (PrepareLogDocument(host) && LogDocument) {
            NavigationDocument* log = LogDocument;
            ResetLogView(host);
            if (LogDocument == log)
                ShowNextLogError(host);
        }
    }
    CancelRequested = false;
    logSearchIdle = true;
}
