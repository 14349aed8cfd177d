// Replace All of a string that occurs 98,510 times in 12.4 MB of TeX source (expl3-code.tex
// ten times), run through the Replace command of a document window of 80 x 40 cells on the
// offscreen platform without prompting, and its Undo; sed -i over the same text in a file in
// the same run. Reflowing a selection of 10,000 lines of prose through Format Paragraph.
#include "core/services/FrameWindows.h"
#include "core/settings/SettingsRecords.h"
#include "editor/EditorWindow.h"
#include "editor/FindReplace.h"
#include "editor/ParagraphCommands.h"
#include "winapi/user/MessageBox.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Times Replace All, its undo and a paragraph reflow in one shared document window, with sed on a
// file for comparison. TheView() builds the frame, the silent dialogs and the message box hook
// once; Load then puts a fresh document into it before each pass with the clock stopped, so no
// pass works on text that an earlier one changed. ReplaceAll writes its options into the global
// settings and goes through the command handler, and the hook keeps the text of the last message
// box for the label.
const char* const kSource = "/usr/share/texlive/texmf-dist/tex/latex/l3kernel/expl3-code.tex";
// Both strings are two characters long, so replacing leaves the text size as it was, and neither
// holds a character that is special in the sed expression built from them.
const char* const kWord = "#1";
const char* const kOther = "#9";

// A file that cannot be opened gives an empty string, which the callers take as the sign to use
// substitute text.
std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

const std::string& TexText()
{
    static std::string text = [] {
        std::string source = ReadFile(kSource);
        // Each substitute line holds the search string twice, so 10,000 lines taken ten times give
        // 200,000 matches.
        if (source.empty()) {
            std::fprintf(stderr, "%s is absent: replacing in generated text instead\n", kSource);
            for (int i = 0; i < 10000; ++i)
                source += "\\cs_new:Npn \\__my_fn:n #1 { \\tl_set:Nn \\l_tmpa_tl {#1} }\n";
        }
        std::string text;
        for (int i = 0; i < 10; ++i)
            text += source;
        return text;
    }();
    return text;
}

// Lines of about 60 columns of English words, in paragraphs of 20 lines.
const std::string& ProseText()
{
    static std::string text = [] {
        std::string words = ReadFile("/usr/share/dict/american-english");
        std::istringstream in(words);
        std::string text, line, w;
        int lines = 0;
        while (lines < 10000) {
            if (!(in >> w)) {
                // The end of the word list leaves the stream in a failed state; without clearing
                // it, no read from the refilled stream would succeed and the loop would not end.
                in.clear();
                in.str(words.empty() ? std::string("lorem ipsum dolor sit amet consectetur") : words);
                continue;
            }
            if (w.find('\'') != std::string::npos)
                continue;
            line += line.empty() ? w : " " + w;
            // A line is closed by the word that takes it to 60 or more: 58 characters, a space and
            // a 7-letter word make 66.
            if (line.size() >= 60) {
                text += line + "\n";
                line.clear();
                ++lines;
            }
        }
        return text;
    }();
    return text;
}

// Answers at once and leaves the FindSettings untouched, so the values written by ReplaceAll stay
// in force.
class NoDialogs : public SearchDialogs {
public:
    bool RunFindDialog(HWND, FindSettings&) override { return true; }
    bool RunReplaceDialog(HWND, FindSettings&) override { return true; }
    int AskReplace(HWND, const std::string&, const std::string&, const std::string&, FindSettings&) override { return 6; }
};

struct View {
    View()
    {
        AllocateFirstSettingsRecords();
        AllocateRemainingSettingsRecords();
        Settings.EditorFont->Metrics.tmAveCharWidth = 8;
        Settings.EditorFont->Metrics.tmHeight = 16;
        FrameAlive = true;
        Frame = std::make_unique<Window>(nullptr, "frame");
        Frame->Attr.Style |= WS_VISIBLE;
        Frame->Attr.W = 80 * 8 + 40;
        Frame->Attr.H = 40 * 16 + 60;
        Frame->Create();
        FrameHandle = Frame->Handle;
        SetSearchDialogs(&dialogs);
        SetMessageBoxHook([this](const MessageBoxRequest& r) {
            LastBox = r.Text;
            return 1;
        });
    }
    ~View()
    {
        // The hook captures this object and the search code was given a pointer to its dialogs
        // member, so both are detached before anything is torn down.
        SetMessageBoxHook(nullptr);
        SetSearchDialogs(nullptr);
        Frame.reset();
        FrameAlive = false;
        FrameHandle = 0;
        FreeSettingsRecords();
    }
    // A new document window holding the text as reading a file leaves it.
    EditorWindow& Load(const std::string& text)
    {
        if (Doc)
            Doc->ShutDownWindow();
        Doc = Frame->MakeChild<EditorWindow>("doc.tex");
        Doc->Attr.W = 80 * 8;
        Doc->Attr.H = 40 * 16;
        Doc->Create();
        TextBuffer& b = Doc->Buffer;
        b.TableOnly = true;
        LONG line = 0;
        std::string_view rest = text;
        while (!rest.empty()) {
            // With "ab\ncd" the pieces are "ab" and "cd"; with "ab\n" there is just "ab", as a
            // final line break adds no empty line. Without a break, end is npos and substr takes
            // all that is left.
            size_t end = rest.find('\n');
            std::string_view piece = rest.substr(0, end);
            b.PutLineLen(line++, piece.data(), static_cast<LONG>(piece.size()));
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
        b.LineCount = line;
        b.TableOnly = false;
        b.LoadLine(0);
        b.ChangeBits = 0;
        Doc->ActiveChild = true;
        Doc->UpdateCaret();
        return *Doc;
    }
    void ReplaceAll()
    {
        FindSettings& s = *Settings.FindSettings;
        // Starts from new settings so that no option of an earlier search carries over; s refers
        // to the global record, which is what gets changed.
        s = *NewFindSettings();
        s.SearchText = kWord;
        s.ReplaceText = kOther;
        s.CaseSensitive = 1;
        s.PromptOnReplace = 0;
        s.ReplaceAll = 1;
        s.WholeDocument = 1;
        SearchCommands search(*Doc);
        Message m{Doc->Handle, WM_COMMAND, 1502, 0, 0};
        search.CmReplace(m);
    }
    NoDialogs dialogs;
    std::unique_ptr<Window> Frame;
    EditorWindow* Doc = nullptr;
    std::string LastBox;
};

View& TheView()
{
    static View view;
    return view;
}

void BM_ReplaceAll(benchmark::State& state)
{
    View& view = TheView();
    for (auto _ : state) {
        state.PauseTiming();
        view.Load(TexText());
        state.ResumeTiming();
        view.ReplaceAll();
    }
    state.SetLabel(view.LastBox);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TexText().size()));
}
// With the count fixed at five, the unmeasured loading is also done only five times.
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_ReplaceAllUndo(benchmark::State& state)
{
    View& view = TheView();
    for (auto _ : state) {
        state.PauseTiming();
        view.Load(TexText());
        view.ReplaceAll();
        state.ResumeTiming();
        int r = view.Doc->Buffer.Undo();
        if (r == 1)
            r = view.Doc->Buffer.Undo();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ReplaceAllUndo)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// sed -i over a fresh copy of the same text, including its start-up and the file's rewrite.
void BM_SedReplaceInPlace(benchmark::State& state)
{
    char name[] = "/tmp/tarnel-replace-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) {
        state.SkipWithError("cannot make the text file");
        return;
    }
    // Only the reserved name is needed, since the text is written through a stream that opens the
    // file by name.
    close(fd);
    std::string command = std::string("sed -i 's/") + kWord + "/" + kOther + "/g' " + name;
    for (auto _ : state) {
        state.PauseTiming();
        // Written anew for each pass, because sed has already replaced every match in the file.
        // The unnamed stream closes at the end of the statement, before sed starts.
        std::ofstream(name, std::ios::binary) << TexText();
        state.ResumeTiming();
        benchmark::DoNotOptimize(std::system(command.c_str()));
    }
    unlink(name);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TexText().size()));
}
BENCHMARK(BM_SedReplaceInPlace)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_FormatTenThousandLineSelection(benchmark::State& state)
{
    View& view = TheView();
    // Changes the settings of the shared view, so the margin stays at 72 after this benchmark.
    Settings.LayoutSettings->RightMargin = 72;
    for (auto _ : state) {
        state.PauseTiming();
        EditorWindow& doc = view.Load(ProseText());
        TextBuffer& b = doc.Buffer;
        b.AnchorCol = 0;
        b.AnchorLine = 0;
        b.MoveTo(0, 10000);
        b.SelectionMode = 1;
        state.ResumeTiming();
        FormatParagraphCommand(doc);
    }
    state.SetLabel(std::to_string(view.Doc->Buffer.LineCount) + " lines after");
}
BENCHMARK(BM_FormatTenThousandLineSelection)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
