/*
 * Passes the editor and status-bar fonts between their settings records and the initialization
 * file, skipping a record that does not exist. After a successful read, the values that depend on
 * the font are brought up to date.
 */
#include "core/initfile/FontSections.h"

#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/settings/SettingsRecords.h"

void ReadEditorFontSection(InitFileReader& reader)
{
    if (!Settings.EditorFont || !reader.Font(*Settings.EditorFont))
        return;
    if (reader.Format() <= LastFormatWithoutPrintFont && Settings.LayoutSettings) {
        FontRecord& printFont = Settings.LayoutSettings->PrintFont;
        // Must come before the assignment, which overwrites the record holding the old font
        // objects.
        DeleteFontObjects(printFont);
        printFont = CopyFontValues(*Settings.EditorFont);
        CreateFontRecord(printFont);
    }
}

void WriteEditorFontSection(InitFileWriter& writer)
{
    if (Settings.EditorFont)
        writer.Font(*Settings.EditorFont);
}

void ReadStatusBarFontSection(InitFileReader& reader)
{
    if (Settings.StatusBarFont && reader.Font(Settings.StatusBarFont->Font))
        UpdateBarLayout(*Settings.StatusBarFont);
}

void WriteStatusBarFontSection(InitFileWriter& writer)
{
    if (Settings.StatusBarFont)
        writer.Font(Settings.StatusBarFont->Font);
}
