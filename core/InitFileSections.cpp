/*
 * Supplies one table, built on first call, that pairs a section number with its read and write
 * functions.
 */
#include "core/InitFileSections.h"

#include "core/ConversionTables.h"

const std::vector<InitFileSection>& BuiltInInitFileSections()
{
    static const std::vector<InitFileSection> sections = {
        {11, ReadConversionTablesSection, WriteConversionTablesSection},
    };
    return sections;
}
