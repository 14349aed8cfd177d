/*
 * Creates, frees and resets the page header record, giving up the header font's objects before the
 * values that hold them are lost.
 */
#include "core/PageHeaderSettings.h"

std::unique_ptr<PageHeaderSettings> NewPageHeaderSettings() { return std::make_unique<PageHeaderSettings>(); }

void FreePageHeaderSettings(std::unique_ptr<PageHeaderSettings>& record)
{
    if (record)
        DeleteFontObjects(record->HeaderFont);
    record.reset();
}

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
    settings.NumberColor = -1;
    settings.HeaderBackground = -1;
    settings.TopMargin = 3;
    settings.LinesAfterHeader = 2;
    if (editorFont) {
        // The old objects are deleted first because the assignment overwrites their record;
        // CreateFontRecord then works on the copied values. Without an editor font the present
        // header font stays.
        DeleteFontObjects(settings.HeaderFont);
        settings.HeaderFont = CopyFontValues(*editorFont);
        CreateFontRecord(settings.HeaderFont);
    }
}
