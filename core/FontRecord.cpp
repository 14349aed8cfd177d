/*
 * Creates and releases a record's font handles, where 0 means none.
 */
#include "core/FontRecord.h"

#include "winapi/Gdi.h"

bool CreateFontRecord(FontRecord& record)
{
    // Old handles go first; the assignment below would lose the previous font.
    DeleteFontObjects(record);
    record.Font = CreateFontIndirect(&record.LogFont);
    return record.Font != 0;
}

void DeleteFontObjects(FontRecord& record)
{
    if (record.Font != 0)
        DeleteObject(record.Font);
    record.Font = 0;
    for (HFONT& variant : record.Variants) {
        if (variant != 0)
            DeleteObject(variant);
        variant = 0;
    }
}

FontRecord CopyFontValues(const FontRecord& source)
{
    FontRecord copy = source;
    // The copy above duplicated the handles; zeroing them leaves source sole owner.
    copy.Font = 0;
    copy.Variants.fill(0);
    return copy;
}
