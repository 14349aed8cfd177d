/*
 * Creates, fills and frees the page header record and moves it to and from its section of the
 * initialization file. The record gets its values either from the section or from the built-in
 * defaults. Reader and writer list the same values in the same order with no format tests, so a
 * change to one needs the same change in the other. Both return at once when the record is null.
 */
#include "core/settings/PageHeaderSettings.h"

#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/settings/SettingsRecords.h"

std::unique_ptr<PageHeaderSettings> NewPageHeaderSettings() { return std::make_unique<PageHeaderSettings>(); }

void FreePageHeaderSettings(std::unique_ptr<PageHeaderSettings>& record)
{
    // The font's objects are deleted while the record that holds them still exists.
    if (record)
        DeleteFontObjects(record->HeaderFont);
    record.reset();
}

// Overwrites every stored setting except the font, which changes only when an editor font is
// given. SectionRead is left as it is.
void SetDefaultPageHeader(PageHeaderSettings& settings, const FontRecord* editorFont)
{
    settings.LeadingZeros = 1;
    settings.NumberDefaultColor = 1;
    settings.NumberDefaultFont = 1;
    settings.NumberUnderlined = 0;
    settings.NumberItalic = 0;
    settings.NumberBold = 0;
    settings.HeaderFileName = 1;
    settings.HeaderDateTime = 1;
    settings.HeaderPageNumbers = 1;
    settings.HeaderCustomFont = 0;
    settings.PageLabel = "Page ";
    // -1 is no colour but a mark: the default colour for numbers, and no background for the
    // header.
    settings.NumberColor = -1;
    settings.HeaderBackground = -1;
    settings.TopMargin = 3;
    settings.LinesAfterHeader = 2;
    if (editorFont) {
        // The old objects are deleted before the assignment replaces the record that holds them;
        // the new ones are then created from the copied values.
        DeleteFontObjects(settings.HeaderFont);
        settings.HeaderFont = CopyFontValues(*editorFont);
        CreateFontRecord(settings.HeaderFont);
    }
}

void ReadPageHeaderSection(InitFileReader& reader)
{
    if (!Settings.PageHeaderSettings)
        return;
    PageHeaderSettings& h = *Settings.PageHeaderSettings;
    // Set before the first value is read, so it says that the section was met, even if a later
    // read fails.
    h.SectionRead = 1;
    reader.Booleans({&h.LeadingZeros, &h.NumberDefaultColor, &h.NumberDefaultFont, &h.NumberUnderlined,
                     &h.NumberItalic, &h.NumberBold, &h.HeaderFileName, &h.HeaderDateTime,
                     &h.HeaderPageNumbers, &h.HeaderCustomFont});
    // The limit of 31 characters applies on reading; the writer passes the label on at whatever
    // length it has.
    reader.String(h.PageLabel, PageLabelLength);
    reader.Color(h.NumberColor);
    reader.Color(h.HeaderBackground);
    reader.Number(h.TopMargin, 0, 9);
    reader.Number(h.LinesAfterHeader, 0, 9);
    reader.Font(h.HeaderFont);
}

void WritePageHeaderSection(InitFileWriter& writer)
{
    if (!Settings.PageHeaderSettings)
        return;
    const PageHeaderSettings& h = *Settings.PageHeaderSettings;
    for (Boolean16 value : {h.LeadingZeros, h.NumberDefaultColor, h.NumberDefaultFont, h.NumberUnderlined,
                            h.NumberItalic, h.NumberBold, h.HeaderFileName, h.HeaderDateTime, h.HeaderPageNumbers,
                            h.HeaderCustomFont})
        writer.Boolean(value);
    writer.String(h.PageLabel);
    // Colours are written as plain numbers, so the mark -1 goes into the file like any other
    // value.
    writer.Number(h.NumberColor);
    writer.Number(h.HeaderBackground);
    writer.Number(h.TopMargin);
    writer.Number(h.LinesAfterHeader);
    writer.Font(h.HeaderFont);
}
