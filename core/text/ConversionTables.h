// Applying a conversion table to text, and the tables' section 11 of the initialization
// file. The tables themselves are the ConversionTableSet record.
#pragma once

#include "core/text/ConversionTableSet.h"

class InitFileReader;
class InitFileWriter;

// Converts in place the first `length` characters of the zero-terminated text in buffer
// with table t (0..4) of the set in force: ANSI/OEM before, the character map, the
// character strings, the string pairs, ANSI/OEM after. The text after the converted part
// moves with any growth or shrinkage; a replacement that would make the whole text longer
// than maxLength - 1 characters (the NUL needs the last byte) is skipped, and later ones are
// still tried. A length past the text's terminator is taken as the text's length. buffer
// must hold maxLength bytes. Returns the new length of the converted part. Text read from a file may
// grow past the line limit here; the caller breaks such a line as it breaks any over-long
// line.
int ApplyConversionTable(char* buffer, int length, int maxLength, int t);
int ApplyConversionTable(char* buffer, int length, int maxLength, const ConversionTable& table);

void ReadConversionTablesSection(InitFileReader& reader);
void WriteConversionTablesSection(InitFileWriter& writer);
