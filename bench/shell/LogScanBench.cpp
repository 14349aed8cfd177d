// Speed of the LaTeX log scan over a 10 MB log held in a text buffer: once to its end through
// lines that hold no error, and once stopping at every error and warning of a real pdflatex
// log repeated to that size; side by side with grep -c -E of the same patterns on the file.
#include "core/services/Busy.h"
#include "core/services/FrameWindows.h"
#include "core/settings/SettingsRecords.h"
#include "shell/log/LogScan.h"
#include "winapi/host/QtApplication.h"
#include "winapi/user/Window.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Times ScanLog over a buffer filled with about 10 MB of LaTeX log, and grep over the same text
// for comparison. RealLog gets a log from pdflatex, and Repeat turns it into a quiet and a noisy
// text; BenchDocument and BenchHost stand in for the document and the program that the scan talks
// to. Frame() must have run first, since it allocates the settings and fills in the patterns that
// Repeat and the scan use. Scan calls ScanLog until it reports no further stop, and times grep
// after the loop.
constexpr std::size_t kTargetBytes = 10 * 1024 * 1024;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The log of a real run over the test fixture, or generated lines when pdflatex is absent.
std::string RealLog()
{
    std::string folder = (fs::temp_directory_path() / ("tarnel-bench-" + std::to_string(::getpid()))).string();
    fs::create_directories(folder);
    fs::copy(std::string(TARNEL_SOURCE_DIR) + "/tests/shell/log/fixtures/paper", folder, fs::copy_options::recursive);
    // Nonstop mode and the empty input keep TeX from waiting at an error. The large max_print_line
    // keeps long messages on one log line, and the job name is given because the input is a
    // command, not a file name that would lead to paper.log.
    std::string command = "cd '" + folder + "' && pdflatex -interaction=nonstopmode -cnf-line=max_print_line=10000"
        " -jobname=paper '\\input{" TARNEL_SOURCE_DIR "/data/tarnel-hooks}\\input{paper.tex}' </dev/null >/dev/null 2>&1";
    // A run with TeX errors exits nonzero yet leaves a log, so the test below goes by the log's
    // text and not by the status.
    std::system(command.c_str());
    std::string log = ReadFile(folder + "/paper.log");
    fs::remove_all(folder);
    if (log.empty()) {
        std::fprintf(stderr, "pdflatex gave no log: scanning generated lines instead\n");
        log = "LaTeX Font Info:    Checking defaults for OML/cmm/m/it on input line 2.\n"
              "! Undefined control sequence.\nl.4 Some text with an undefined \\mistypedmacro\n"
              "Overfull \\hbox (283.47264pt too wide) in paragraph at lines 10--12\n";
    }
    return log;
}

// A pattern counts at the start of a line: "l.4 Some text" matches "l.", but the same text
// indented does not. A line shorter than the pattern compares unequal. The settings must be filled
// in before the call.
bool AnyPatternMatches(const std::string& line)
{
    if (!line.empty() && line[0] == Settings.LaTeXErrorSettings->EscChar)
        return true;
    for (const ErrorPattern& p : Settings.LaTeXErrorSettings->ErrorPatterns)
        if (line.compare(0, p.Text.size(), p.Text) == 0)
            return true;
    return false;
}

// With quiet set, drops the lines that AnyPatternMatches takes, then appends whole copies up to
// the target size. Each kept line gets its newline back, which BenchDocument counts on. At least
// one line must survive the filter, or the text would not grow and the loop would not end.
std::string Repeat(const std::string& text, bool quiet)
{
    std::string kept;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!quiet || !AnyPatternMatches(line))
            kept += line + "\n";
    std::string out;
    while (out.size() < kTargetBytes)
        out += kept;
    return out;
}

class BenchDocument : public NavigationDocument {
public:
    explicit BenchDocument(const std::string& text) : buffer_(0, DefaultMaxLineLength)
    {
        buffer_.TableOnly = true;
        LONG line = 0;
        std::size_t start = 0;
        while (start < text.size()) {
            // Finds a newline for the last line too, as Repeat ends each line with one: "ab\ncd\n"
            // gives two lines of length 2, and start ends at 6, the size.
            std::size_t end = text.find('\n', start);
            buffer_.PutLineLen(line, text.data() + start, static_cast<LONG>(end - start));
            buffer_.LineCount = ++line;
            start = end + 1;
        }
        buffer_.TableOnly = false;
        buffer_.LoadLine(0);
    }
    TextBuffer& Buffer() override { return buffer_; }
    std::string FileName() const override { return "/bench/paper.log"; }
    bool IsNew() const override { return false; }
    std::unique_ptr<LogScanState>& ScanState() override { return state_; }
    bool LaidOut() const override { return true; }
    void SetLaidOut(bool) override {}
    void SetWrap(bool) override {}
    LONG VisibleLines() const override { return 20; }
    void ScrollToLine(LONG) override {}
    void Repaint() override {}
    void UpdateCaret() override {}
    void UpdateStatus() override {}
    bool FileChangedOnDisk() const override { return false; }
    bool ReloadReadOnly() override { return true; }
    void FindNext() override {}
    void ShowNormal() override {}
    void Place(int, int, int, int) override {}

private:
    TextBuffer buffer_;
    std::unique_ptr<LogScanState> state_;
};

// A host with no open documents: lookups and opens give null, messages are dropped, and the
// confirmation says yes. Polling for cancel is the exception; it goes to the program's real
// function, so the scan pays for real polls.
class BenchHost : public LogNavigationHost {
public:
    bool FrameAlive() const override { return true; }
    bool TeXFileCondition() override { return true; }
    NavigationDocument* ActiveDocument() override { return nullptr; }
    NavigationDocument* FindDocumentByFileName(const std::string&) override { return nullptr; }
    NavigationDocument* OpenDocument(const std::string&, const OpenDocumentOptions&) override { return nullptr; }
    void ActivateDocument(NavigationDocument&) override {}
    bool ConfirmOpenCopy(const std::string&) override { return true; }
    std::string ResolveDocumentFileName(const std::string& name) override { return "/bench/" + name; }
    NavigationFrameArea FrameArea() const override { return {}; }
    void ShowInfo(const std::string&) override {}
    void ShowWarning(const std::string&) override {}
    std::string& LineBuffer() override { return line_; }
    // The leading :: is needed; without it the member would call itself.
    bool PollCancel() override { return ::PollCancel(); }
    void DelayWithMessages(WORD) override {}

private:
    std::string line_;
};

// The frame that the polls pump messages for, as in the program.
struct BenchFrame {
    BenchFrame()
    {
        EnsureQtApplication();
        AllocateFirstSettingsRecords();
        AllocateRemainingSettingsRecords();
        Settings.LaTeXErrorSettings->EscChar = '|';
        auto add = [](std::int16_t type, const char* text) {
            Settings.LaTeXErrorSettings->ErrorPatterns.push_back({type, text});
        };
        // The shipped patterns of section 19.
        add(1, "l.");
        for (const char* t : {"Overfull \\hbox", "Underfull \\hbox", "Overfull \\vbox", "Underfull \\vbox"})
            add(2, t);
        // These prefixes overlap the broader type 4 ones below: a "LaTeX Warning: Citation" line
        // also begins with "LaTeX Warning:". The narrower ones go in first.
        for (const char* t : {"LaTeX Warning: Reference", "LaTeX Warning: Citation", "LaTeX Warning: Label `",
                              "Package natbib Warning: Citation"})
            add(3, t);
        for (const char* t : {"! ", "LaTeX Error:", "LaTeX Warning:", "Package ", "Class ", "Missing character:"})
            add(4, t);
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "BenchFrame";
        RegisterClass(&wc);
        FrameHandle = CreateWindow("BenchFrame", "", WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
        FrameAlive = true;
        InitTextBufferUnit();
    }
};

BenchFrame& Frame()
{
    static BenchFrame frame;
    return frame;
}

struct Logs {
    std::string Real;
    std::string Quiet;  // the real log without the lines any pattern or marker takes
    std::string Noisy;  // the real log repeated
};

const Logs& TheLogs()
{
    static Logs logs = [] {
        // Fills in the settings before Repeat filters by them.
        Frame();
        Logs l;
        l.Real = RealLog();
        l.Quiet = Repeat(l.Real, true);
        l.Noisy = Repeat(l.Real, false);
        return l;
    }();
    return logs;
}

// grep -c -E of the same patterns over the same text in a file, in seconds.
double GrepSeconds(const std::string& text)
{
    std::string file = (fs::temp_directory_path() / ("tarnel-bench-log-" + std::to_string(::getpid()))).string();
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before grep opens it.
    std::ofstream(file, std::ios::binary) << text;
    // Repeats by hand the marker and patterns set up in BenchFrame, so a change there must be made
    // here too. Four backslashes in this literal reach grep as two, which match one.
    std::string command = "grep -c -E '^(\\||l\\.|Overfull \\\\hbox|Underfull \\\\hbox|Overfull \\\\vbox|Underfull \\\\vbox|"
        "LaTeX Warning: Reference|LaTeX Warning: Citation|LaTeX Warning: Label `|Package natbib Warning: Citation|! |"
        "LaTeX Error:|LaTeX Warning:|Package |Class |Missing character:)' '" + file + "' >/dev/null";
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        auto start = std::chrono::steady_clock::now();
        std::system(command.c_str());
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    fs::remove(file);
    return best;
}

void Scan(benchmark::State& state, const std::string& text)
{
    BenchDocument log(text);
    BenchHost host;
    log.ScanState() = std::make_unique<LogScanState>();
    // Points at a local object, so it is cleared again before log goes out of scope.
    LogDocument = &log;
    BeginBusy();
    long stops = 0;
    for (auto _ : state) {
        // Scan state, selection and caret all go back to the start, or a second iteration would
        // begin where the first one ended.
        InitLogScanState(*log.ScanState(), "/bench/paper.tex");
        log.Buffer().SelectionMode = 0;
        log.Buffer().MoveTo(0, 0);
        LogScanContext context{log, *log.ScanState(), host, *Settings.LaTeXErrorSettings};
        stops = 0;
        // State and caret are kept between calls, so the scan goes on from its last stop. The
        // count is zeroed per iteration and thus stands for one pass.
        while (ScanLog(context).Kind != LogErrorKind::None)
            ++stops;
        benchmark::DoNotOptimize(stops);
    }
    EndBusy();
    LogDocument = nullptr;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["stops"] = static_cast<double>(stops);
    state.counters["lines"] = static_cast<double>(log.Buffer().LineCount);
    double grep = GrepSeconds(text);
    state.counters["grep_ms"] = grep * 1000;
}

void BM_LogScanToTheEndWithoutErrors(benchmark::State& state) { Scan(state, TheLogs().Quiet); }
void BM_LogScanStoppingAtEveryErrorOfARealLog(benchmark::State& state) { Scan(state, TheLogs().Noisy); }

BENCHMARK(BM_LogScanToTheEndWithoutErrors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogScanStoppingAtEveryErrorOfARealLog)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
