/*
 * Moves the Insert String text and its two place switches between their record and the
 * initialization file. Both functions use the order text, insert, append, and do nothing without a
 * record. The switches are stored separately, and their exclusiveness is not checked here.
 */
#include "core/settings/InsertStringSettings.h"

#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/settings/SettingsRecords.h"

std::unique_ptr<InsertStringSettings> NewInsertStringSettings() { return std::make_unique<InsertStringSettings>(); }

void ReadInsertStringSection(InitFileReader& reader)
{
    if (!Settings.InsertStringSettings)
        return;
    InsertStringSettings& s = *Settings.InsertStringSettings;
    reader.String(s.Text);
    reader.Boolean(s.Insert);
    reader.Boolean(s.Append);
}

void WriteInsertStringSection(InitFileWriter& writer)
{
    if (!Settings.InsertStringSettings)
        return;
    const InsertStringSettings& s = *Settings.InsertStringSettings;
    writer.String(s.Text);
    writer.Boolean(s.Insert);
    writer.Boolean(s.Append);
}
