/*
 * Moves the line-numbering options between their record and the initialization file. Both
 * directions use the same fixed order of seven values, so a change to one needs the same change to
 * the other. Without a record, nothing is read or written.
 */
#include "core/settings/EnumerateSettings.h"

#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/settings/SettingsRecords.h"

std::unique_ptr<EnumerateSettings> NewEnumerateSettings() { return std::make_unique<EnumerateSettings>(); }

void ReadEnumerateSection(InitFileReader& reader)
{
    if (!Settings.EnumerateSettings)
        return;
    EnumerateSettings& e = *Settings.EnumerateSettings;
    reader.Boolean(e.LeadingZeros);
    reader.Boolean(e.AutoLength);
    reader.String(e.Before);
    reader.String(e.After);
    // The bounds given here are the ranges that the record's fields are declared to keep.
    reader.Number(e.FirstLine, 1, 999999999);
    reader.Number(e.Increment, 1, 999999);
    reader.Number(e.Length, 0, 99);
}

void WriteEnumerateSection(InitFileWriter& writer)
{
    if (!Settings.EnumerateSettings)
        return;
    const EnumerateSettings& e = *Settings.EnumerateSettings;
    writer.Boolean(e.LeadingZeros);
    writer.Boolean(e.AutoLength);
    writer.String(e.Before);
    writer.String(e.After);
    writer.Number(e.FirstLine);
    writer.Number(e.Increment);
    writer.Number(e.Length);
}
