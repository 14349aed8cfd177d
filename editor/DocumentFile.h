// The document file format as documents read and write it: the tab rules of reading and
// writing, the conversion tables in force, the text of one line on saving, and the names and
// copies a save makes besides the file itself.
#pragma once

#include "core/text/ConversionTableSet.h"
#include "winapi/base/Types.h"

#include <string>
#include <string_view>

class TextFile;

constexpr LPARAM InsertModeParam = 131313;  // UM_READ_FILE: insert before the caret line
constexpr LONG ReadBlockSize = 32000;       // files are read and written in blocks of this size

// Set by the frame while it auto-saves: a save then goes to the auto-save copy when the
// naming asks for one.
extern bool AutoSaveRunning;
// The macro commands' output file while it is open, else null; documents only append to it.
extern TextFile* MacroOutputFile;

enum class TabHandling { Align, Expand, Display, Ignore };

struct TabRules {
    TabHandling Handling = TabHandling::Align;
    int Length = 1;
    bool OptimizeLeading = false;
    bool OptimizeNonLeading = false;
    // Runs of blanks become TABs on saving.
    bool CompressOnSave() const
    {
        return (OptimizeLeading || OptimizeNonLeading) && Length > 1
            && (Handling == TabHandling::Align || Handling == TabHandling::Expand);
    }
};

// From the Tabs Setup settings; the defaults while they are not allocated.
TabRules CurrentTabRules();
// The Read or Write table when it is enabled and translations are on, else null.
const ConversionTable* ActiveConversionTable(int index, bool noTranslation);

// The bytes a line is saved as: blanks turned into TABs as the rules ask, then the table
// applied. `scratch` holds at least LineBufferSize bytes; the result may point into it.
std::string_view LineTextForSaving(const char* text, LONG length, const TabRules& rules,
                                   const ConversionTable* table, char* scratch);

// The auto-save copy of a document's name: its last character replaced by the "Alt
// Auto-Save Char:" character; empty when none can be formed.
std::string AutoSaveCopyName(std::string_view fileName);
// Whether an auto-save writes the copy instead of the file itself.
bool AutoSaveGoesToCopy();

// The one-time backup before a document's first save: the bytes of the file the name leads
// to (through a symbolic link) copied to its backup name, keeping its permissions. Neither
// the name nor the file is moved. True when a backup was made. Nothing happens while
// "Backup Files" is off.
bool MakeDocumentBackup(LPCSTR path);
