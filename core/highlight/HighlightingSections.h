// The highlighting sections of the initialization file: 31 the filter sets, 32 the line
// switches, 33 the reserved-word lists of Settings.HighlightingSet. Each section is a sequence
// of records, one value a line, ending at an empty line where a record would begin; a section
// read replaces its list. The tables are built once every section is read.
#pragma once

class InitFileReader;
class InitFileWriter;
struct HighlightingSet;

// Files older than this hold the indices of the filter sets in place of their names.
constexpr int FirstFormatWithFilterSetNames = 23;
// Files of this format or older have no switch string and no case-sensitive line in section 32.
constexpr int LastFormatWithoutSwitchString = 23;

// Reading a definition that does not compile shows this warning and fails the whole read.
constexpr const char* SetDefinitionErrorText = "Unexpected Error in the Set definition!";

// Records past the 255 a list holds are read and dropped; null entries and entries without
// a name (which would end the section early) are not written.
void ReadFilterSetSection(InitFileReader& reader);
void WriteFilterSetSection(InitFileWriter& writer);
void ReadLineSwitchSection(InitFileReader& reader);
void WriteLineSwitchSection(InitFileWriter& writer);
void ReadReservedWordSection(InitFileReader& reader);
void WriteReservedWordSection(InitFileWriter& writer);

// Turns the filter-set indices read from a file of an older format into the names of the
// filter sets at those indices; an index that names no entry gives no name.
void ConvertOldHighlightingFormat(HighlightingSet& set);

// The driver's step after a faultless read: the older format converted, the tables built.
void FinishHighlightingRead(int format);
