// Speed of the word lists against aspell and hunspell: loading the shipped English
// dictionary, splitting a 4 MB LaTeX text with the word-break set and looking every word up
// with its case variants, and suggestions for 1,000 misspellings. The peers run as programs
// on the same text and words; their time is taken less their time on an empty input, so
// that their start-up and dictionary loading do not count. They do more than this program
// does here: both parse TeX (skipping commands and their arguments) and expand affixes.
#include "core/text/CharacterClasses.h"
#include "core/words/DictionaryFile.h"
#include "core/words/SpellingSuggestions.h"
#include "core/words/WordList.h"
#include "winapi/kernel/Process.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kTextBytes = 4 * 1024 * 1024;
constexpr int kMisspellings = 1000;
const char* const kSources = "/usr/share/texlive/texmf-dist/tex/latex/base";

// The dictionary is made beside the program, in the build folder above bench/.
std::string DictionaryPath()
{
    return (fs::path(ProgramPath()).parent_path().parent_path() / "american.dic").string();
}

const WordList& English()
{
    static std::unique_ptr<WordList> list = [] {
        std::unique_ptr<WordList> l = WordList::Init();
        if (!LoadDictionary(DictionaryPath().c_str(), *l))
            std::fprintf(stderr, "%s cannot be read\n", DictionaryPath().c_str());
        return l;
    }();
    return *list;
}

// The .tex files of texlive-latex-base, repeated to 4 MB.
const std::string& LaTeXText()
{
    static std::string text = [] {
        std::string sources;
        std::error_code error;
        std::vector<fs::path> files;
        for (const fs::directory_entry& e : fs::directory_iterator(kSources, error))
            if (e.path().extension() == ".tex")
                files.push_back(e.path());
        std::sort(files.begin(), files.end());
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
        return t;
    }();
    return text;
}

std::string WriteTemporary(const std::string& bytes)
{
    char name[] = "/tmp/tarnel-words-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0)
        return std::string();
    bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(fd);
    return ok ? std::string(name) : std::string();
}

std::vector<std::string>& TemporaryFiles()
{
    static std::vector<std::string> files;
    return files;
}

std::string TemporaryFile(const std::string& bytes)
{
    std::string path = WriteTemporary(bytes);
    TemporaryFiles().push_back(path);
    return path;
}

// Misspellings of dictionary words of 4 to 10 letters, one edit each (transposition,
// omission, insertion, substitution), none of them a word itself.
const std::vector<std::string>& Misspellings()
{
    static std::vector<std::string> words = [] {
        const WordList& list = English();
        std::mt19937 random(1000);
        std::vector<std::string> out;
        while (static_cast<int>(out.size()) < kMisspellings && list.Count() > 0) {
            LPCSTR source = list.Get(static_cast<LONG>(random() % static_cast<unsigned>(list.Count())));
            std::string w = source ? source : "";
            if (w.size() < 4 || w.size() > 10 || w.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
                continue;
            std::size_t at = 1 + random() % (w.size() - 2);
            switch (random() % 4) {
            case 0: std::swap(w[at], w[at + 1]); break;
            case 1: w.erase(at, 1); break;
            case 2: w.insert(at, 1, static_cast<char>('a' + random() % 26)); break;
            default: w[at] = static_cast<char>('a' + random() % 26); break;
            }
            if (LookupWordCaseVariants(w, list) < 0)
                out.push_back(w);
        }
        return out;
    }();
    return words;
}

void LoadShippedDictionary(benchmark::State& state)
{
    std::string path = DictionaryPath();
    LONG words = 0;
    for (auto _ : state) {
        std::unique_ptr<WordList> list = WordList::Init();
        LoadDictionary(path.c_str(), *list);
        words = list->Count();
        benchmark::DoNotOptimize(list);
    }
    state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(LoadShippedDictionary)->Unit(benchmark::kMillisecond);

// Every run of characters outside the word-break set (and above the control codes, which
// end lines) is a word, looked up as the spell check looks it up.
void SplitAndLookUp(benchmark::State& state)
{
    const WordList& list = English();
    const std::string& text = LaTeXText();
    const CharacterSet& breaks = CharClasses().WordBreakCharSet;
    long words = 0, unknown = 0;
    for (auto _ : state) {
        words = unknown = 0;
        std::size_t pos = 0;
        const std::size_t size = text.size();
        while (pos < size) {
            while (pos < size && (breaks.Contains(text[pos]) || static_cast<unsigned char>(text[pos]) < 32))
                ++pos;
            std::size_t start = pos;
            while (pos < size && !breaks.Contains(text[pos]) && static_cast<unsigned char>(text[pos]) >= 32)
                ++pos;
            if (pos > start) {
                ++words;
                unknown += LookupWordCaseVariants(std::string_view(text).substr(start, pos - start), list) < 0;
            }
        }
        benchmark::DoNotOptimize(unknown);
    }
    state.counters["words"] = static_cast<double>(words);
    state.counters["unknown"] = static_cast<double>(unknown);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(SplitAndLookUp)->Unit(benchmark::kMillisecond);

// A lookup touches only the words of its length and first character: a dictionary grown
// with words of other first characters does not make it slower.
void LookUpInAGrownDictionary(benchmark::State& state)
{
    std::unique_ptr<WordList> list = WordList::Init();
    LoadDictionary(DictionaryPath().c_str(), *list);
    std::mt19937 random(5);
    std::string filler;
    for (long k = 0; k < state.range(0); ++k) {
        filler.assign(1 + random() % 12, '~');
        for (std::size_t i = 1; i < filler.size(); ++i)
            filler[i] = static_cast<char>('0' + random() % 10);
        list->Append(filler);
    }
    list->Sort(0, list->Count() - 1, false);
    list->RebuildIndexes();
    std::vector<std::string> words;
    for (LONG i = 0; i < English().Count(); i += English().Count() / 1000)
        words.emplace_back(English().Get(i));
    for (auto _ : state)
        for (const std::string& w : words)
            benchmark::DoNotOptimize(list->Find(w));
    state.counters["entries"] = static_cast<double>(list->Count());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * words.size()));
}
BENCHMARK(LookUpInAGrownDictionary)->Arg(0)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMicrosecond);

void Suggest(benchmark::State& state, bool fullSearch, WORD wanted)
{
    const WordList& list = English();
    const std::vector<std::string>& words = Misspellings();
    SuggestionList s;
    s.Wanted = wanted;
    long found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::string& w : words)
            found += SuggestSpellings(w.c_str(), s, fullSearch, list) > 0;
    }
    state.counters["misspellings"] = static_cast<double>(words.size());
    state.counters["with_suggestions"] = static_cast<double>(found);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * words.size()));
}
void SuggestLikeTheDialog(benchmark::State& state) { Suggest(state, false, 15); }
void SuggestFullSearch(benchmark::State& state) { Suggest(state, true, 31); }
BENCHMARK(SuggestLikeTheDialog)->Unit(benchmark::kMillisecond);
BENCHMARK(SuggestFullSearch)->Unit(benchmark::kMillisecond);

// Runs the command with its input from the file; the wall time in seconds, or -1.
double RunSeconds(const std::string& command, const std::string& input)
{
    std::string line = command + " < " + input + " > /dev/null 2>&1";
    auto start = std::chrono::steady_clock::now();
    int status = std::system(line.c_str());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return status == 0 ? seconds : -1;
}

bool Available(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0;
}

// One peer run per iteration on the input and one on an empty input; the time taken is the
// difference. The raw and the empty time are reported too.
void Peer(benchmark::State& state, const char* tool, const std::string& command, const std::string& input)
{
    if (!Available(tool)) {
        state.SkipWithError("the peer is not installed (scripts/bench-peers.sh)");
        return;
    }
    static const std::string empty = TemporaryFile("");
    double raw = 0, none = 0;
    for (auto _ : state) {
        double full = RunSeconds(command, input);
        double idle = RunSeconds(command, empty);
        if (full < 0 || idle < 0) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
        raw += full;
        none += idle;
        state.SetIterationTime(std::max(full - idle, 0.0));
    }
    double n = static_cast<double>(state.iterations());
    state.counters["raw_ms"] = 1000 * raw / n;
    state.counters["empty_input_ms"] = 1000 * none / n;
}

void AspellList(benchmark::State& state)
{
    static const std::string input = TemporaryFile(LaTeXText());
    Peer(state, "aspell", "aspell -d en_US --mode=tex list", input);
}
void HunspellList(benchmark::State& state)
{
    static const std::string input = TemporaryFile(LaTeXText());
    Peer(state, "hunspell", "hunspell -d en_US -l -t", input);
}
BENCHMARK(AspellList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(HunspellList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// hunspell -a suggests for every misspelt word of its input (the "&" lines).
void HunspellSuggest(benchmark::State& state)
{
    static const std::string input = [] {
        std::string lines;
        for (const std::string& w : Misspellings())
            lines += w + "\n";
        return TemporaryFile(lines);
    }();
    Peer(state, "hunspell", "hunspell -d en_US -a", input);
    state.counters["misspellings"] = static_cast<double>(Misspellings().size());
}
BENCHMARK(HunspellSuggest)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::string& file : TemporaryFiles())
        if (!file.empty())
            std::remove(file.c_str());
    return 0;
}
