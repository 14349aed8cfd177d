// The Character Conversion Tables dialog: the five conversion tables, their ANSI/OEM passes,
// character map, character strings and string pairs, and the end-of-line options, edited on
// a deep copy of the record. OK and "Apply" put the copy in the record's place (the old
// record is freed, so whoever uses the tables reads the pointer anew); Cancel leaves the
// record untouched. "Apply" is enabled when the record's DocumentOpen flag is set; on return
// the flag of the new record says whether "Apply" was pressed.
#pragma once

#include "core/text/ConversionTableSet.h"
#include "winapi/base/Types.h"

#include <memory>
#include <string>
#include <vector>

constexpr int ConversionTablesDialogId = 2019;

bool RunConversionTablesDialog(HWND parent, std::unique_ptr<ConversionTableSet>& record);

// The string pairs as the dialog's box shows them: from, CR LF, to, CR LF, CR LF for each.
std::string FormatConversionPairs(const std::vector<ConversionPair>& pairs);
// The box's text read back: empty lines before a "from" line are skipped, the next line is
// its "to" line (possibly empty); lines longer than 255 characters are cut.
std::vector<ConversionPair> ParseConversionPairs(const std::string& text);
