// Active strings (Active Strings dialog), section 42: patterns that run a macro when their
// last character is typed after the rest of them, or when the text at a double-click
// matches them. A pattern may hold one "?", whose text the macro reads as the %-parameter
// "?". One process-wide table, reached through Settings.ActiveStringTable; it owns its
// entries.
//
// A matched entry's macro is sent (not posted) to the frame as UM_RUN_ACTIVE_STRING with
// wParam 0 and lParam the macro text, which is valid until the frame's handler returns;
// CurrentItemText holds the wildcard's text meanwhile.
#pragma once

#include "core/settings/SettingsFields.h"
#include "core/text/CharacterSet.h"
#include "winapi/base/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class InitFileReader;
class InitFileWriter;

struct ActiveString {
    std::string Pattern;            // the text to match, with at most one "?" wildcard
    std::string Action;             // the macro run when the pattern is typed
    std::string DoubleClickAction;  // the macro run when it is double-clicked
    std::string FileTypes;          // ";"-separated file types
    Boolean8 OnTyping = 0;
    Boolean8 OnDoubleClick = 0;
    Boolean8 UseFileTypes = 0;      // only in documents whose type is in FileTypes
    // Derived by PrepareActiveStrings.
    Boolean8 HasWildcard = 0;
    std::uint16_t PrefixLength = 0;  // characters before the "?"; 0 without one
    std::uint16_t SuffixLength = 0;  // characters after it; the whole pattern without one
    std::uint16_t SuffixStart = 0;   // where the part after the "?" begins; 0 without one
};

constexpr std::size_t MaxActiveStrings = 997;

struct ActiveStringTable {
    CharacterSet TriggerChars;  // the last characters of the patterns
    std::vector<std::unique_ptr<ActiveString>> Entries;  // in the user's order; null entries are skipped
};

std::unique_ptr<ActiveStringTable> NewActiveStringTable();

enum class ActiveStringMode {
    Typed = 0,        // after a typed character
    DoubleClick = 1,  // on a double-click at the column
    Request = 2,      // the command that runs an active string at the caret: no typing switch or file types
};

// Recomputes the trigger characters and every entry's derived fields. An entry with an
// empty pattern has none and never runs.
void PrepareActiveStrings(ActiveStringTable& table);

// Tries the entries in order at the caret column of the line (before the caret for typing
// and requests, from it for a double-click) and sends the first match's macro to the frame.
// True when an entry matched and its macro was sent.
bool RunActiveString(const ActiveStringTable& table, LPCSTR fileName, std::string_view line, LONG caretColumn,
                     ActiveStringMode mode);
bool RunActiveString(LPCSTR fileName, std::string_view line, LONG caretColumn, ActiveStringMode mode);

void FreeActiveString(std::unique_ptr<ActiveString>& entry);
// The target becomes a deep copy of the source; nothing happens for a null source.
void CopyActiveString(const ActiveString* source, std::unique_ptr<ActiveString>& target);

// Section 42: seven lines per entry, at most MaxActiveStrings entries; then the derived
// fields are prepared.
void ReadActiveStringSection(InitFileReader& reader);
void WriteActiveStringSection(InitFileWriter& writer);
