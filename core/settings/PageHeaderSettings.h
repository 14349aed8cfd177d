// The page headers and line numbers of printed pages (Page Headers dialog), section 41.
// The record owns its header font's objects.
// One process-wide record, reached through Settings.PageHeaderSettings.
#pragma once

#include "core/settings/FontRecord.h"
#include "core/settings/SettingsFields.h"

#include <cstdint>
#include <memory>
#include <string>

class InitFileReader;
class InitFileWriter;

struct PageHeaderSettings {
    // Line numbers.
    Boolean16 LeadingZeros = 0;
    Boolean16 NumberDefaultColor = 0;
    Boolean16 NumberDefaultFont = 0;
    Boolean16 NumberUnderlined = 0;
    Boolean16 NumberItalic = 0;
    Boolean16 NumberBold = 0;
    // Header.
    Boolean16 HeaderFileName = 0;
    Boolean16 HeaderDateTime = 0;
    Boolean16 HeaderPageNumbers = 0;
    Boolean16 HeaderCustomFont = 0;
    std::string PageLabel;                 // text before the page number, at most 31 characters
    std::int32_t NumberColor = 0;          // -1: default
    std::int32_t HeaderBackground = 0;     // -1: none
    FontRecord HeaderFont;
    std::int16_t TopMargin = 0;            // lines, 0..9
    std::int16_t LinesAfterHeader = 0;     // empty lines after the header, 0..9
    Boolean8 SectionRead = 0;              // section 41 was read
};

constexpr std::size_t PageLabelLength = 31;

std::unique_ptr<PageHeaderSettings> NewPageHeaderSettings();
void FreePageHeaderSettings(std::unique_ptr<PageHeaderSettings>& record);

// The header of a file without section 41: file name, date and time, "Page " and the page
// number, three lines from the top and two empty lines after it, in a copy of the editor
// font (its font objects made anew). Without an editor font the header font stays as it is.
void SetDefaultPageHeader(PageHeaderSettings& settings, const FontRecord* editorFont);

// Section 41.
void ReadPageHeaderSection(InitFileReader& reader);
void WritePageHeaderSection(InitFileWriter& writer);
