/*
 * Creates and frees the layout record, deleting the print font's objects before the record that
 * holds them.
 */
#include "core/LayoutSettings.h"

std::unique_ptr<LayoutSettings> NewLayoutSettings() { return std::make_unique<LayoutSettings>(); }

void FreeLayoutSettings(std::unique_ptr<LayoutSettings>& record)
{
    if (record)
        DeleteFontObjects(record->PrintFont);
    record.reset();
}
