/*
 * Moves the six lasting Find and Replace options between their record and the initialization file;
 * the direction, the texts and the histories are not stored here. Values are matched by position,
 * so both functions must keep the same order.
 */
#include "core/settings/FindSettings.h"

#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/settings/SettingsRecords.h"

std::unique_ptr<FindSettings> NewFindSettings() { return std::make_unique<FindSettings>(); }

void ReadFindSection(InitFileReader& reader)
{
    if (!Settings.FindSettings)
        return;
    FindSettings& f = *Settings.FindSettings;
    reader.Booleans({&f.CaseSensitive, &f.PromptOnReplace, &f.WholeDocument, &f.ReplaceAll});
    // Older files end the section after four lines.
    if (!reader.NextLineIsEmpty())
        reader.Boolean(f.AllDocuments);
    // When the section ends early, the option keeps the value it had before the read.
    if (!reader.NextLineIsEmpty())
        reader.Boolean(f.RespectCapitalization);
}

void WriteFindSection(InitFileWriter& writer)
{
    if (!Settings.FindSettings)
        return;
    const FindSettings& f = *Settings.FindSettings;
    for (Boolean16 value : {f.CaseSensitive, f.PromptOnReplace, f.WholeDocument, f.ReplaceAll, f.AllDocuments,
                            f.RespectCapitalization})
        writer.Boolean(value);
}
