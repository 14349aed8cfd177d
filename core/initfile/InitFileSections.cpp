/*
 * Ties each section number to the pair of functions that read and write its body. The table is
 * constant and built once, and others get it by reference through BuiltInInitFileSections. The
 * sections' own code lives in the headers included here.
 */
#include "core/initfile/InitFileSections.h"

#include "core/delimiters/ActiveStrings.h"
#include "core/delimiters/DelimiterTable.h"
#include "core/delimiters/LaTeXModeSettings.h"
#include "core/text/ConversionTables.h"
#include "core/initfile/FontSections.h"
#include "core/highlight/HighlightingSections.h"
#include "core/menus/MenuSection.h"
#include "core/settings/SettingsRecords.h"
#include "core/words/SpellingConfig.h"

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Being const, it cannot take a replacement; one has to be held elsewhere.
const std::vector<InitFileSection>& BuiltInInitFileSections()
{
    // Every row has both functions, so none of these sections relies on kept lines. The compiler
    // rejects a reader and writer that are swapped, since their parameter types differ, but not a
    // pair from two different sections. The menu row takes its number from MenuSectionNumber, so
    // that constant must not equal another row's number.
    static const std::vector<InitFileSection> sections = {
        {11, ReadConversionTablesSection, WriteConversionTablesSection},
        {12, ReadPreferencesSection, WritePreferencesSection},
        {13, ReadTabSection, WriteTabSection},
        {14, ReadLaTeXModeSection, WriteLaTeXModeSection},
        {15, ReadMathEnvironmentSection, WriteMathEnvironmentSection},
        {16, ReadOpenDirectiveSection, WriteOpenDirectiveSection},
        {17, ReadTextModeColorSection, WriteTextModeColorSection},
        {18, ReadDelimiterSection, WriteDelimiterSection},
        {19, ReadLaTeXErrorSection, WriteLaTeXErrorSection},
        {MenuSectionNumber, ReadMenuSection, WriteMenuSection},
        {21, ReadFileNameOptionsSection, WriteFileNameOptionsSection},
        {22, ReadDelimiterPairSection, WriteDelimiterPairSection},
        {23, ReadLayoutSection, WriteLayoutSection},
        {24, ReadEditorFontSection, WriteEditorFontSection},
        {25, ReadStatusBarFontSection, WriteStatusBarFontSection},
        {26, ReadToolBarSection, WriteToolBarSection},
        {27, ReadToolBarLayoutSection, WriteToolBarLayoutSection},
        {28, ReadProjectSection, WriteProjectSection},
        {29, ReadFindSection, WriteFindSection},
        {30, ReadConfigurationSection, WriteConfigurationSection},
        {31, ReadFilterSetSection, WriteFilterSetSection},
        {32, ReadLineSwitchSection, WriteLineSwitchSection},
        {33, ReadReservedWordSection, WriteReservedWordSection},
        {34, ReadFileHistorySection, WriteFileHistorySection},
        {35, ReadFileTypeFilterSection, WriteFileTypeFilterSection},
        {36, ReadCustomColorsSection, WriteCustomColorsSection},
        {37, ReadInsertStringSection, WriteInsertStringSection},
        {38, ReadStringParameterSection, WriteStringParameterSection},
        {39, ReadSpellingSection, WriteSpellingSection},
        {40, ReadEnumerateSection, WriteEnumerateSection},
        {41, ReadPageHeaderSection, WritePageHeaderSection},
        {42, ReadActiveStringSection, WriteActiveStringSection},
        {43, ReadParagraphBreakSection, WriteParagraphBreakSection},
    };
    return sections;
}
