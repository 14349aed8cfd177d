/*
 * Creates and replaces the process-wide record of conversion tables and derives the lookup data of
 * a single table. Whoever changes a table's options or pairs must call IndexConversionTable before
 * the table is applied.
 */
#include "core/text/ConversionTableSet.h"

#include "core/settings/SettingsRecords.h"

std::unique_ptr<ConversionTableSet> NewConversionTableSet()
{
    auto set = std::make_unique<ConversionTableSet>();
    for (ConversionTable& table : set->Tables)
        for (int c = 0; c < 256; ++c)
            table.CharMap[static_cast<std::size_t>(c)] = static_cast<BYTE>(c);
    return set;
}

void FreeConversionTables(std::unique_ptr<ConversionTableSet>& record) { record.reset(); }

void ReplaceConversionTables(std::unique_ptr<ConversionTableSet> edited)
{
    FreeConversionTables(Settings.ConversionTableSet);
    Settings.ConversionTableSet = std::move(edited);
}

void IndexConversionTable(ConversionTable& table)
{
    table.Active = (table.AnsiToOemBefore || table.OemToAnsiBefore || table.AnsiToOemAfter
                    || table.OemToAnsiAfter || table.CharMapOn || table.CharStringOn || table.StringPairsOn)
        ? 1
        : 0;
    // The index holds positions in Pairs, so old entries must go first. For the sources "ab", "b",
    // "ac" the chain of 'a' becomes 0, 2, and this list order lets the earlier pair win.
    for (auto& chain : table.PairIndex)
        chain.clear();
    for (std::size_t i = 0; i < table.Pairs.size(); ++i) {
        const std::string& source = table.Pairs[i].Source;
        if (!source.empty())
            table.PairIndex[static_cast<unsigned char>(source[0])].push_back(static_cast<std::uint32_t>(i));
    }
}
