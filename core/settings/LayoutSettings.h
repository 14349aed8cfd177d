// The screen layout of documents (Screen Layout dialog: modes of new documents, editor
// options, paragraphs, status line) and the printed page (Printed Page Layout dialog),
// section 23. The record owns its printing font's objects.
// One process-wide record, reached through Settings.LayoutSettings.
#pragma once

#include "core/settings/FontRecord.h"
#include "core/settings/SettingsFields.h"

#include <cstdint>
#include <memory>

class InitFileReader;
class InitFileWriter;

struct LayoutSettings {
    // Default values of new documents.
    Boolean16 InsertMode = 0;
    Boolean16 WrapMode = 0;
    // Editor options.
    Boolean16 AutoIndent = 0;
    Boolean16 KeepAllSpaces = 0;
    Boolean16 TrimLines = 0;
    Boolean16 TrimFiles = 0;
    // Paragraphs.
    Boolean16 IndentedParagraphs = 0;
    Boolean16 TexCsParagraphs = 0;
    Boolean16 FormatIndentedLines = 0;
    Boolean16 LineWrappingEnabled = 0;
    // Status line.
    Boolean16 StatusUseColors = 0;
    Boolean16 StatusRespondToClicks = 0;
    Boolean16 StatusNoToggleOnClicks = 0;  // the inverse of "Toggle on Mouse Clicks"
    Boolean16 StatusMainFile = 0;
    Boolean16 StatusTime = 0;
    Boolean16 StatusDate = 0;
    std::int16_t RightMargin = 1;       // wrap margin, 1..999
    std::int16_t FormatLeftMargin = 0;  // left margin of paragraph formatting
    std::int16_t LineColumnLimit = 0;   // indent width of the block indent commands
    std::int16_t ParagraphIndent = 0;   // indentation of indented paragraphs
    // Printed page margins: characters, lines, lines (0..99).
    std::int16_t PrintLeft = 0;
    std::int16_t PrintTop = 0;
    std::int16_t PrintBottom = 0;
    std::int16_t PrintLineSpacing = 500;  // custom spacing in thousandths, 500..5000
    Boolean16 UseDefaultPrinter = 0;
    // One of three.
    Boolean16 SpacingSingle = 0;
    Boolean16 SpacingDouble = 0;
    Boolean16 SpacingCustom = 0;
    Boolean16 PrintUseCustomFont = 0;
    Boolean16 PrintHighlighting = 0;
    Boolean16 PrintInColors = 0;
    Boolean16 PrintPageHeaders = 0;
    Boolean16 PrintLineNumbers = 0;
    Boolean16 PrintWrapLongLines = 0;
    FontRecord PrintFont;
    std::int16_t WindowColumns = 0;  // the active window's size, shown, not stored
    std::int16_t WindowLines = 0;
};

std::unique_ptr<LayoutSettings> NewLayoutSettings();
void FreeLayoutSettings(std::unique_ptr<LayoutSettings>& record);

// Section 23.
void ReadLayoutSection(InitFileReader& reader);
void WriteLayoutSection(InitFileWriter& writer);
