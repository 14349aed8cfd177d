// The data file: any bytes are read or give "DATA File is Corrupted!"; what is read stays
// within its tables, and a keyword's argument bounds are in order.
#include "tests/fuzz/FuzzSupport.h"

#include "core/settings/SettingsRecords.h"
#include "core/startup/DataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Prepare();
    fuzz::FreshSettings();
    std::string path = fuzz::WriteScratch("tarnel.dat", fuzz::Bytes(data, size));
    int boxes = fuzz::BoxesShown();
    bool complete = LoadDataFile(path);
    if (!complete && fuzz::BoxesShown() == boxes)
        fuzz::Fail("an incomplete data file is reported");
    const DataFileTables* tables = Settings.DataFileTables.get();
    if (!tables)
        return 0;
    if (tables->Commands.size() > static_cast<std::size_t>(DataFileTableSize))
        fuzz::Fail("the command table keeps its size");
    for (const auto& chain : tables->KeywordChains)
        for (const MacroKeyword& keyword : chain)
            if (keyword.LastArgument >= MaxMacroArguments || keyword.Code > tables->LastKeywordCode)
                fuzz::Fail("a keyword's arguments are within bounds");
    return 0;
}
