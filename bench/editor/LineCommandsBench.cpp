// Speed of Sort Lines over 1,000,000 lines (the lines into a word list, sorted ascending,
// stored back as one undo step), side by side with sort(1) on the same lines in a file; and
// of double spacing 100,000 lines, side by side with sed.
#include "editor/LineCommands.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace {

constexpr int kLines = 1000000;

const std::string& Text()
{
    static std::string text = [] {
        std::mt19937 random(7);
        const char* words[] = {"\\item", "theorem", "proof", "$x_{i}$", "lemma", "section", "the", "of", "and", "\\cite{k}"};
        std::string t;
        for (int i = 0; i < kLines; ++i) {
            int n = 2 + static_cast<int>(random() % 6);
            for (int w = 0; w < n; ++w)
                t += std::string(words[random() % 10]) + (w + 1 < n ? " " : "");
            t += " " + std::to_string(random() % 100000) + "\n";
        }
        return t;
    }();
    return text;
}

std::unique_ptr<TextBuffer> Document()
{
    auto b = std::make_unique<TextBuffer>(0, DefaultMaxLineLength);
    b->TableOnly = true;
    LONG line = 0;
    std::string_view rest = Text();
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view piece = rest.substr(0, end);
        b->PutLineLen(line++, piece.data(), static_cast<LONG>(piece.size()));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    b->LineCount = line;
    b->TableOnly = false;
    b->LoadLine(0);
    return b;
}

void SortMillionLines(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto b = Document();
        state.ResumeTiming();
        SortLines(*b, [](WordList& list) {
            list.Mode = WordList::Ascending;
            return list.Sort(0, list.Count() - 1, true);
        });
        state.PauseTiming();
        b.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(SortMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// Double spacing of the first 100,000 of those lines and single spacing back, each one undo
// step; sed doing the same to a file is the peer.
void DoubleSpaceHundredThousandLines(benchmark::State& state)
{
    auto b = Document();
    b->PutLine(0, b->LineBuffer);
    b->TableOnly = true;
    for (LONG line = 100000; line < b->LineCount; ++line)
        b->PutLine(line, "");
    b->TableOnly = false;
    b->LineCount = 100000;
    b->LoadLine(0);
    for (auto _ : state) {
        ChangeLineSpacing(*b, SpacingCommand::DoubleSpace);
        ChangeLineSpacing(*b, SpacingCommand::SingleSpace);
    }
    state.SetLabel("double and single spacing");
}
BENCHMARK(DoubleSpaceHundredThousandLines)->Unit(benchmark::kMillisecond)->Iterations(5);

void SedDoubleSpace(benchmark::State& state)
{
    char name[] = "/tmp/tarnel-space-XXXXXX";
    int fd = mkstemp(name);
    std::size_t end = 0;
    for (int i = 0; i < 100000; ++i)
        end = Text().find('\n', end) + 1;
    if (fd < 0 || write(fd, Text().data(), end) != static_cast<ssize_t>(end)) {
        state.SkipWithError("cannot write the lines");
        return;
    }
    close(fd);
    std::string command = std::string("sed G ") + name + " | sed -n 'p;n' > /dev/null";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
    std::remove(name);
    state.SetLabel("sed G, then sed -n 'p;n'");
}
BENCHMARK(SedDoubleSpace)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// sort(1) with byte order over the same lines, including its start-up and output.
void CoreutilsSort(benchmark::State& state)
{
    char name[] = "/tmp/tarnel-sort-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0 || write(fd, Text().data(), Text().size()) != static_cast<ssize_t>(Text().size())) {
        state.SkipWithError("cannot write the lines");
        return;
    }
    close(fd);
    std::string command = std::string("LC_ALL=C sort ") + name + " > /dev/null";
    for (auto _ : state)
        benchmark::DoNotOptimize(std::system(command.c_str()));
    std::remove(name);
}
BENCHMARK(CoreutilsSort)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
