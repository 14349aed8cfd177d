// What the program spends at every start before the frame appears: the data file, and the
// whole start-up of the settings with the shipped files (switches, header, every record, the
// initialization file, the data file) followed by freeing it all.
#include "core/startup/DataFile.h"
#include "core/initfile/InitFile.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/StartUp.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
// The shipped files lie in data/ beside a program that would be called data/tarnel.
const std::string kProgram = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel";

void BM_LoadShippedDataFile(benchmark::State& state)
{
    SetStandardBoxSink([](const char*, const char*, unsigned, int, int) {});
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadDataFile(kProgram + ".dat"));
    FreeDataFileTables();
}
BENCHMARK(BM_LoadShippedDataFile);

void BM_StartUpAndFreeWithTheShippedFiles(benchmark::State& state)
{
    std::string config = (std::filesystem::temp_directory_path() / "tarnel-bench-config").string();
    std::filesystem::create_directories(config);
    std::filesystem::permissions(config, std::filesystem::perms::owner_all);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", config.c_str(), 1);
    SetStandardBoxSink([](const char*, const char*, unsigned, int, int) {});
    for (auto _ : state) {
        if (StartUpSettings({kProgram, {kProgram}}) != StartUpResult::Continue || !LoadInitFile())
            state.SkipWithError("start-up failed");
        FreeAllSettings();
    }
    std::filesystem::remove_all(config);
}
BENCHMARK(BM_StartUpAndFreeWithTheShippedFiles)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
