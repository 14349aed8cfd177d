// The five character and string conversion tables (Custom, Read, Write, Keyboard, Screen),
// each combining the ANSI/OEM conversions, a character map, character strings and string
// pairs, with three file options and the default line end; section 11.
// One process-wide record, reached through Settings.ConversionTableSet. The conversion
// dialog replaces it whole on OK (ReplaceConversionTables), so nothing may keep its address
// or the address of anything in it.
#pragma once

#include "core/settings/SettingsFields.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum ConversionTableIndex : int {
    CustomTable = 0,
    ReadTable = 1,
    WriteTable = 2,
    KeyboardTable = 3,
    ScreenTable = 4,
    ConversionTableCount = 5,
};

// LineEndMode values of DefaultLineEnd.
enum LineEndMode : std::int16_t { LineEndCrLf = 0, LineEndLfCr = 1, LineEndCr = 2, LineEndLf = 3 };

struct ConversionPair {
    std::string Source;  // never empty
    std::string Target;  // empty: the source is deleted
};

struct ConversionTable {
    Boolean8 Active = 0;  // derived: any of the seven options is on
    Boolean16 AnsiToOemBefore = 0;
    Boolean16 OemToAnsiBefore = 0;
    Boolean16 AnsiToOemAfter = 0;
    Boolean16 OemToAnsiAfter = 0;
    Boolean16 CharMapOn = 0;
    Boolean16 CharStringOn = 0;
    Boolean16 StringPairsOn = 0;
    std::array<BYTE, 256> CharMap{};  // target of each character
    std::array<std::string, 256> CharStrings;  // replacement of each character; empty: none
    // Derived: for each first character, the indices into Pairs of the pairs whose source
    // begins with it, in list order.
    std::array<std::vector<std::uint32_t>, 256> PairIndex;
    std::vector<ConversionPair> Pairs;  // in the user's order
};

struct ConversionTableSet {
    WORD DocumentOpen = 0;  // set by the frame before the dialog opens; not stored
    Boolean16 StrictEolnMatching = 0;
    Boolean16 KeepOriginalEoln = 0;   // a document keeps the line end found in its file
    Boolean16 TypedControlChars = 0;  // typed characters below 32 are inserted
    std::int16_t DefaultLineEnd = LineEndCrLf;
    std::int16_t ChosenTable = CustomTable;  // the table of the translation command
    std::array<ConversionTable, ConversionTableCount> Tables;
};

// Every table the identity map, everything off.
std::unique_ptr<ConversionTableSet> NewConversionTableSet();
void FreeConversionTables(std::unique_ptr<ConversionTableSet>& record);

// Puts the edited set in place of the one in force and frees the old one.
void ReplaceConversionTables(std::unique_ptr<ConversionTableSet> edited);

// Recomputes Active and rebuilds PairIndex from Pairs. A pair with an empty source is
// never indexed.
void IndexConversionTable(ConversionTable& table);
