// Speed of spell checking: the Spell Check run of a document window over 4 MB of LaTeX (the
// .tex sources of texlive-latex-base, repeated) with the shipped settings and dictionaries,
// every word that would open the dialog put in the ignored words beforehand, so that only
// the final statistics box is answered; aspell and hunspell list the unknown words of the
// same text in the same run (both in their TeX modes), timed less their time on an empty
// input. And what spell-as-you-type adds to painting one line of about 80 columns.
#include "bench/support/BufferText.h"
#include "core/initfile/InitFile.h"
#include "core/services/FrameWindows.h"
#include "core/settings/SettingsRecords.h"
#include "dialogs/spelling/SpellingServices.h"
#include "editor/EditorWindow.h"
#include "editor/SpellCheck.h"
#include "editor/SpellScan.h"
#include "winapi/kernel/Process.h"
#include "winapi/user/MessageBox.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Times a spell check of a whole document, the marking of misspelled words line by line, and two
// command-line checkers. LaTeXText() feeds all of them, directly or through PaintedLines(), and
// TheChecker() holds the window, settings and dictionaries that the two in-process benchmarks
// share. The unknown words are collected into the ignored list before the first timed run, because
// nobody is there to answer a dialog. Peer runs each tool as a shell process on temporary files
// and reports a time it works out itself.
constexpr std::size_t kTextBytes = 4 * 1024 * 1024;
const char* const kSources = "/usr/share/texlive/texmf-dist/tex/latex/base";

const std::string& LaTeXText()
{
    static std::string text = [] {
        std::vector<fs::path> files;
        std::error_code error;
        // With the error argument a missing folder yields an empty range instead of an exception,
        // and the generated text is used.
        for (const fs::directory_entry& e : fs::directory_iterator(kSources, error))
            if (e.path().extension() == ".tex")
                files.push_back(e.path());
        // A directory is listed in no fixed order; sorting gives the same text in each run on the
        // same files.
        std::sort(files.begin(), files.end());
        std::string sources;
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::stringstream buffer;
            buffer << in.rdbuf();
            sources += buffer.str();
        }
        if (sources.empty()) {
            std::fprintf(stderr, "no .tex files in %s: using a generated text\n", kSources);
            sources = "\\section{Results} The \\LaTeX\\ document shows that we find words here.\n";
        }
        std::string t;
        while (t.size() < kTextBytes)
            t += sources;
        t.resize(kTextBytes);
        // The cut at 4,194,304 bytes can fall inside a line, so the text is shortened to its last
        // line break: "ab\ncd" becomes "ab\n".
        t.resize(t.rfind('\n') + 1);
        return t;
    }();
    return text;
}

struct Checker {
    Checker()
    {
        AllocateFirstSettingsRecords();
        AllocateRemainingSettingsRecords();
        const std::string shipped = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";
        CheckInitFileHeader(shipped, {});
        ReadInitFileSection(shipped, 14);
        ReadInitFileSection(shipped, 39);
        // The shipped dictionaries are made in the build folder, above bench/.
        Settings.ProgramFiles->ProgramPath = (fs::path(ProgramPath()).parent_path().parent_path() / "tarnel").string();
        Settings.SpellingConfig->Double = 0;  // a repeated word would ask
        Settings.EditorFont->Metrics.tmAveCharWidth = 8;
        Settings.EditorFont->Metrics.tmHeight = 16;
        FrameAlive = true;
        Frame = std::make_unique<Window>(nullptr, "frame");
        Frame->Attr.Style |= WS_VISIBLE;
        Frame->Attr.W = 80 * 8 + 40;
        Frame->Attr.H = 40 * 16 + 60;
        Frame->Create();
        FrameHandle = Frame->Handle;
        // Replies at once, so no box waits for a user, and keeps the text for the benchmark's
        // label.
        SetMessageBoxHook([this](const MessageBoxRequest& r) {
            LastBox = r.Text;
            return IDOK;
        });
        // Has to follow the setting of ProgramPath, from which the dictionaries are found: a
        // benchmark at build/bench/x gives build/tarnel.
        LoadStartUpDictionaries();
    }
    ~Checker()
    {
        // The hook captures this object, so it is taken out first.
        SetMessageBoxHook(nullptr);
        Frame.reset();
        FrameAlive = false;
        FrameHandle = 0;
        FreeSettingsRecords();
    }
    EditorWindow& Load(const std::string& text)
    {
        if (Doc)
            Doc->ShutDownWindow();
        Doc = Frame->MakeChild<EditorWindow>("doc.tex");
        Doc->Attr.W = 80 * 8;
        Doc->Attr.H = 40 * 16;
        Doc->Create();
        Doc->ShortName = "doc.tex";
        TextBuffer& b = Doc->Buffer;
        b.SecondNameRef = Doc->ShortName.c_str();
        FillBufferWithText(b, text);
        b.ChangeBits = 0;
        Doc->ActiveChild = true;
        Doc->UpdateCaret();
        return *Doc;
    }
    // Every word the run would offer goes to the ignored words, as if the user chose Ignore.
    std::size_t IgnoreUnknownWords(const std::string& text)
    {
        SpellingConfig& c = *Settings.SpellingConfig;
        // Each call starts a new list, so the count returned belongs to this text alone.
        c.IgnoredWords = WordList::Init();
        // The same file name as Load gives the window, so that the words are picked out by the
        // rules for the same kind of document.
        SpellRules rules = SpellRules::For("doc.tex", DictionaryLoading::OnDemand);
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            LONG pos = 0, length = static_cast<LONG>(line.size());
            for (;;) {
                // NextWord has to move pos past the word it returns, since nothing else in the
                // loop does so for a word looked up at full length.
                ScanHit hit = NextWord(rules, line.c_str(), length, pos);
                if (hit.Stop != ScanHit::Word)
                    break;
                SpellLookup look = LookupSpelling(rules, line.c_str() + hit.Start, hit.Length, LookupUse::Run);
                // The lookup may settle on a shorter piece than the scan found. For a hit at 10 of
                // length 8 and a lookup length of 5, scanning resumes at 15, and only those five
                // characters can go into the list.
                if (look.Length < hit.Length)
                    pos = hit.Start + look.Length;
                if (!look.Known && !look.Listed)
                    c.IgnoredWords->AddSorted(std::string(line, static_cast<std::size_t>(hit.Start),
                                                          static_cast<std::size_t>(look.Length)).c_str());
            }
        }
        return static_cast<std::size_t>(c.IgnoredWords->Count());
    }
    std::unique_ptr<Window> Frame;
    EditorWindow* Doc = nullptr;
    std::string LastBox;
};

Checker& TheChecker()
{
    // Never deleted, so the destructor with its freeing of windows and settings does not run at
    // exit.
    static Checker* checker = new Checker;  // lives to the end of the program
    return *checker;
}

void BM_SpellCheckRun(benchmark::State& state)
{
    Checker& c = TheChecker();
    std::size_t ignored = c.IgnoreUnknownWords(LaTeXText());
    for (auto _ : state) {
        state.PauseTiming();
        EditorWindow& doc = c.Load(LaTeXText());
        doc.Buffer.MoveTo(0, 0);
        state.ResumeTiming();
        bool running = false;
        SpellCheckDocument(doc, running);
    }
    // Works on a copy and turns line breaks into spaces, which keeps the label on one line of the
    // report.
    std::string box = c.LastBox;
    std::replace(box.begin(), box.end(), '\r', ' ');
    std::replace(box.begin(), box.end(), '\n', ' ');
    state.SetLabel(box);
    state.counters["ignored_list"] = static_cast<double>(ignored);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * LaTeXText().size()));
}
BENCHMARK(BM_SpellCheckRun)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Lines of 75 to 85 columns from the text: what the marks cost on top of the highlighting.
const std::vector<std::string>& PaintedLines()
{
    static std::vector<std::string> lines = [] {
        std::vector<std::string> out;
        std::istringstream in(LaTeXText());
        std::string line;
        // Stops at 1,000 lines or at the end of the text, so there may be fewer; the lines counter
        // shows how many were used.
        while (out.size() < 1000 && std::getline(in, line))
            if (line.size() >= 75 && line.size() <= 85)
                out.push_back(line);
        return out;
    }();
    return lines;
}

void BM_MarkMisspelledWordsPerLine(benchmark::State& state)
{
    Checker& c = TheChecker();
    // One line is enough, since the text to be marked is passed in as an argument and not taken
    // from the document.
    EditorWindow& doc = c.Load("x\n");
    doc.Buffer.SpellAsYouType = true;
    doc.Buffer.MoveTo(0, 0);
    // 255 entries leave ample room for lines of at most 85 characters. The array is reused from
    // line to line without being cleared.
    std::vector<HighlightStyle> styles(255);
    const std::vector<std::string>& lines = PaintedLines();
    for (auto _ : state) {
        for (const std::string& line : lines) {
            doc.Buffer.MarkMisspelledWords(line.c_str(), styles.data(), 0, static_cast<LONG>(line.size()), false);
            benchmark::DoNotOptimize(styles.data());
        }
    }
    state.counters["lines"] = static_cast<double>(lines.size());
    // One iteration marks the whole list, so the time reported is for all the lines; the item rate
    // is the figure per line.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_MarkMisspelledWordsPerLine)->Unit(benchmark::kMicrosecond);

// Returns the name of a new file, which the caller must remove, or an empty string if it cannot be
// made or fully written. Empty input is valid: writing 0 bytes returns 0, which equals the size.
std::string TemporaryFile(const std::string& bytes)
{
    char name[] = "/tmp/tarnel-spell-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0)
        return std::string();
    bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(fd);
    return ok ? std::string(name) : std::string();
}

// Gives the wall time of the command including the start of its shell, or -1 if it exits with an
// error; a real time cannot be negative, so callers test for less than zero.
double RunSeconds(const std::string& command, const std::string& input)
{
    std::string line = command + " < " + input + " > /dev/null 2>&1";
    auto start = std::chrono::steady_clock::now();
    int status = std::system(line.c_str());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return status == 0 ? seconds : -1;
}

void Peer(benchmark::State& state, const char* tool, const std::string& command)
{
    // Tested before the temporary files are made, so this return leaves nothing to remove.
    if (std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) != 0) {
        state.SkipWithError("the peer is not installed (scripts/bench-peers.sh)");
        return;
    }
    std::string input = TemporaryFile(LaTeXText()), empty = TemporaryFile("");
    double raw = 0, none = 0;
    for (auto _ : state) {
        double full = RunSeconds(command, input), idle = RunSeconds(command, empty);
        if (full < 0 || idle < 0) {
            state.SkipWithError(("failed: " + command).c_str());
            // Leaves only the loop, so both files are still removed below.
            break;
        }
        raw += full;
        none += idle;
        // Taking off the empty run removes start-up and dictionary loading: 0.90 s and 0.15 s give
        // 0.75 s. The lower bound keeps timing noise from producing a negative time.
        state.SetIterationTime(std::max(full - idle, 0.0));
    }
    std::remove(input.c_str());
    std::remove(empty.c_str());
    // At least 1, so the averages below never divide by zero.
    double n = std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["raw_ms"] = 1000 * raw / n;
    state.counters["empty_input_ms"] = 1000 * none / n;
}
void BM_AspellTexList(benchmark::State& state) { Peer(state, "aspell", "aspell -d en_US --mode=tex list"); }
void BM_HunspellTexList(benchmark::State& state) { Peer(state, "hunspell", "hunspell -d en_US -l -t"); }
// Manual time makes the library use the difference set in Peer; otherwise it would report the time
// of both runs together.
BENCHMARK(BM_AspellTexList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_HunspellTexList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
