/*
 * Keeps the GDI fonts of a private font record in step with its LOGFONT and colour, and hands them
 * over or deletes them, so that one owner frees each font.
 */
#include "dialogs/layout/WorkingFont.h"

#include "platform/CommonDialogApi.h"

WorkingFont::WorkingFont(const FontRecord& record) : Copy(CopyFontValues(record)) { CreateFontRecord(Copy); }

WorkingFont::~WorkingFont() { DeleteFontObjects(Copy); }

bool WorkingFont::Choose(HWND owner, DWORD flags)
{
    LOGFONT chosen = Copy.LogFont;
    CHOOSEFONT cf;
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = owner;
    cf.lpLogFont = &chosen;
    cf.Flags = flags;
    cf.rgbColors = static_cast<COLORREF>(Copy.Color) & 0xFFFFFF;
    cf.nSizeMin = 5;
    cf.nSizeMax = 99;
    if (!ApiChooseFont(&cf))
        return false;
    Copy.LogFont = chosen;
    Copy.Color = static_cast<std::int32_t>(cf.rgbColors & 0xFFFFFF);
    DeleteFontObjects(Copy);
    CreateFontRecord(Copy);
    return true;
}

void WorkingFont::TakeInto(FontRecord& record)
{
    // Deleted before the assignment, which overwrites the only handles the record has to them.
    DeleteFontObjects(record);
    record = Copy;
    // The fonts belong to the record now.
    Copy.Font = 0;
    Copy.Variants.fill(0);
}
