// Costs of the settings code on its hot paths: the Screen conversion table runs for every
// painted line, and the initialization file is read at every start.
#include "core/text/ConversionTables.h"
#include "core/initfile/InitFile.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
// Builds the table by hand, so the painting benchmark needs no settings file: one character
// replaced by another, one by a string, and six multi-character pairs.
ConversionTable LatexScreenTable()
{
    ConversionTable table;
    // Starts from the identity map, so a character without an entry of its own maps to itself; the
    // '~' entry must come after this loop or it would be overwritten.
    for (int c = 0; c < 256; ++c)
        table.CharMap[static_cast<std::size_t>(c)] = static_cast<BYTE>(c);
    table.CharMapOn = 1;
    table.CharMap['~'] = ' ';
    table.CharStringOn = 1;
    table.CharStrings['\t'] = "    ";
    table.StringPairsOn = 1;
    table.Pairs = {{"\\alpha", "\xE1"}, {"\\beta", "\xDF"}, {"\\ldots", "\x85"}, {"--", "\x96"}, {"``", "\x93"},
                   {"''", "\x94"}};
    // Comes last, once every entry and pair is in place.
    IndexConversionTable(table);
    return table;
}

void BM_ScreenTableOnA100CharacterLine(benchmark::State& state)
{
    ConversionTable table = LatexScreenTable();
    // Holds the tab, '~' and all six pairs, so each kind of replacement has work to do.
    const std::string line =
        "\tWe show that $\\alpha + \\beta$ holds~\\cite{knuth} -- see ``Section~2'' and \\ldots for the rest.";
    // Keep this size equal to the limit passed below: a tab alone grows from one character to
    // four.
    std::vector<char> buffer(11367);
    for (auto _ : state) {
        // The conversion works in the buffer itself, so each pass needs a fresh copy, with its
        // terminating null; the copying is timed too.
        std::memcpy(buffer.data(), line.c_str(), line.size() + 1);
        benchmark::DoNotOptimize(
            ApplyConversionTable(buffer.data(), static_cast<int>(line.size()), 11367, table));
    }
}
BENCHMARK(BM_ScreenTableOnA100CharacterLine);

void BM_LoadShippedInitFile(benchmark::State& state)
{
    const std::string path = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";
    SetStandardBoxSink([](const char*, const char*, unsigned, int, int) {});
    for (auto _ : state) {
        // Inside the timed loop, so the figure covers allocating the records and checking the
        // header as well as loading.
        AllocateFirstSettingsRecords();
        AllocateRemainingSettingsRecords();
        CheckInitFileHeader(path, {});
        benchmark::DoNotOptimize(LoadInitFile(path));
    }
    FreeSettingsRecords();
}
BENCHMARK(BM_LoadShippedInitFile);
}

BENCHMARK_MAIN();
