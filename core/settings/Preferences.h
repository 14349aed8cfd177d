// The user's general preferences (the Preferences dialog, its caret part in the Font
// Selection dialog): window title, backups, editing and window behaviour, caret shape,
// memory budgets, and the file types of backups and of LaTeX error navigation.
// One process-wide record, reached through Settings.Preferences.
#pragma once

#include "core/settings/SettingsFields.h"

#include <cstdint>
#include <memory>
#include <string>

class InitFileReader;
class InitFileWriter;

struct Preferences {
    std::string WindowTitle;  // the configured instance title; header line 3 and section 28
    Boolean16 BackupFiles = 0;
    Boolean16 UpdateFiles = 0;  // documents notice changes made by other programs
    Boolean16 Highlighting = 0;
    Boolean16 ResetFolderOnOpen = 0;
    Boolean16 OverwriteSelection = 0;
    Boolean16 MoveAfterPaste = 0;
    Boolean16 DragAndDrop = 0;
    Boolean16 FullWidthSelection = 0;
    Boolean16 CaretToEoln = 0;
    Boolean16 HideCursorWhileTyping = 0;
    Boolean16 MaximizeMainWindow = 0;
    Boolean16 MaximizeEditWindows = 0;
    Boolean16 EnlargeEditWindows = 0;
    Boolean16 HorizontalScrollBars = 0;
    Boolean16 VerticalScrollBars = 0;
    // One of three: the size of new document windows.
    Boolean16 UseCustomDimensions = 0;
    Boolean16 UseDefaultDimensions = 0;
    Boolean16 UseDeviceDimensions = 0;
    // Custom caret: take the font's height, the font's width.
    Boolean16 CaretFontHeight = 0;
    Boolean16 CaretFontWidth = 0;
    // One of four: the caret shape.
    Boolean16 CaretIBar = 0;
    Boolean16 CaretUnderline = 0;
    Boolean16 CaretBlock = 0;
    Boolean16 CaretCustom = 0;
    std::int32_t MinimalMemory = 0;  // bytes; 0 or less: no low-memory warning
    // Undo limits in bytes of a writable and of a read-only document. Without an
    // initialization file they are the shipped values: a limit of 0 keeps only the newest
    // change, so a grouped edit after typing would drop the typed characters' undo.
    std::int32_t UndoBufferSize = 1000000;
    std::int32_t ReadonlyUndoBuffer = 100000;
    std::int16_t LeftMargin = 0;          // pixels before the text area
    std::int16_t CustomX = 0, CustomY = 0, CustomDX = 1, CustomDY = 1;
    std::int16_t CurrentX = 0, CurrentY = 0, CurrentDX = 0, CurrentDY = 0;  // shown, not stored
    std::int16_t CaretHeightCustom = 0, CaretWidthCustom = 0;
    std::string BackupExtension;  // with its dot; at most ShortStringLength
    std::string ErrorSrcFiles;    // file types of LaTeX sources
    std::string ErrorLogFile;     // file type of LaTeX logs
};

// The largest memory budget the dialog takes, bytes.
constexpr std::int32_t MaxMemoryBudget = 1000000000;

// Zero-filled, except that numbers whose range excludes 0 start at their lowest value.
std::unique_ptr<Preferences> NewPreferences();

// The undo budget of a document with the given status bits (2: read-only).
std::int32_t GetUndoMemoryLimit(const Preferences& preferences, DWORD documentStatus);

// Section 12: the preferences and the character block of MainConfiguration; the character
// classes are rebuilt after it.
void ReadPreferencesSection(InitFileReader& reader);
void WritePreferencesSection(InitFileWriter& writer);
