// Speed of the Dictionary Manager's Sort and Save As on the shipped English dictionary
// (about 104,000 words): the list sorted in dictionary order without duplicates, its
// indexes rebuilt, and the file written (temporary file, fsync, rename), once on the list as
// loaded (already in order) and once on the same words shuffled, as after a merge of
// unsorted files. The peer is `sort -u` on the same words (as loaded and shuffled), writing its output file;
// it sorts by byte value only (the dictionary order sorts by length first), so the jobs are
// close but not the same. Its time is taken less its time on an empty input.
#include "core/words/DictionaryFile.h"
#include "core/words/WordList.h"
#include "winapi/kernel/Process.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string DictionaryPath()
{
    return (fs::path(ProgramPath()).parent_path().parent_path() / "american.dic").string();
}

const std::vector<std::string>& ShippedWords()
{
    static std::vector<std::string> words = [] {
        std::vector<std::string> w;
        std::ifstream in(DictionaryPath(), std::ios::binary);
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                w.push_back(line);
        return w;
    }();
    return words;
}

const std::vector<std::string>& ShuffledWords()
{
    static std::vector<std::string> words = [] {
        std::vector<std::string> w = ShippedWords();
        std::shuffle(w.begin(), w.end(), std::mt19937(20261227));
        return w;
    }();
    return words;
}

// A scratch folder for the run, removed when the run ends.
const fs::path& Scratch()
{
    static const fs::path folder = [] {
        fs::path p = fs::temp_directory_path() / ("tarnel-sortsave-" + std::to_string(getpid()));
        fs::create_directories(p);
        return p;
    }();
    return folder;
}

std::unique_ptr<WordList> ListOf(const std::vector<std::string>& words)
{
    std::unique_ptr<WordList> list = WordList::Init();
    for (const std::string& w : words)
        list->Append(w);
    return list;
}

// What the dialog's Sort and Save As do to the list.
void SortAndSave(benchmark::State& state, const std::vector<std::string>& words)
{
    if (words.empty()) {
        state.SkipWithError("the shipped dictionary is missing");
        return;
    }
    const std::string target = (Scratch() / "saved.dic").string();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<WordList> list = ListOf(words);
        state.ResumeTiming();
        list->Mode = WordList::DictionaryOrder;
        bool sorted = list->Sort(0, list->Count() - 1, false);
        list->RebuildIndexes();
        bool written = false;
        WriteDictionary(target.c_str(), *list, &written);
        if (!sorted || !written) {
            state.SkipWithError("sort or write failed");
            return;
        }
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["words"] = static_cast<double>(words.size());
}
void SortAndSaveAsLoaded(benchmark::State& state) { SortAndSave(state, ShippedWords()); }
void SortAndSaveShuffled(benchmark::State& state) { SortAndSave(state, ShuffledWords()); }
BENCHMARK(SortAndSaveAsLoaded)->Unit(benchmark::kMillisecond);
BENCHMARK(SortAndSaveShuffled)->Unit(benchmark::kMillisecond);

double RunSeconds(const std::string& line)
{
    auto start = std::chrono::steady_clock::now();
    int status = std::system(line.c_str());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return status == 0 ? seconds : -1;
}

std::string WriteLines(const std::string& name, const std::vector<std::string>& words)
{
    std::string path = (Scratch() / name).string();
    std::ofstream out(path, std::ios::binary);
    for (const std::string& w : words)
        out << w << '\n';
    return path;
}

void PeerSortUnique(benchmark::State& state, const std::string& input)
{
    static const std::string empty = WriteLines("empty.txt", {});
    const std::string output = (Scratch() / "sorted.txt").string();
    double raw = 0, none = 0;
    for (auto _ : state) {
        double full = RunSeconds("LC_ALL=C sort -u -o " + output + " " + input);
        double idle = RunSeconds("LC_ALL=C sort -u -o " + output + " " + empty);
        if (full < 0 || idle < 0) {
            state.SkipWithError("sort failed");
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
void PeerSortUniqueAsLoaded(benchmark::State& state)
{
    static const std::string input = WriteLines("loaded.txt", ShippedWords());
    PeerSortUnique(state, input);
}
void PeerSortUniqueShuffled(benchmark::State& state)
{
    static const std::string input = WriteLines("shuffled.txt", ShuffledWords());
    PeerSortUnique(state, input);
}
BENCHMARK(PeerSortUniqueAsLoaded)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(PeerSortUniqueShuffled)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code error;
    fs::remove_all(Scratch(), error);
    return 0;
}
