// The initialization file: its header, the reading driver that dispatches numbered sections
// to their readers, and the writing driver that writes every section in its fixed order.
// Only this module opens the file. The section readers and writers live with their records
// and are listed in the section table (InitFileSections.cpp); RegisterInitFileSection puts
// others in place. The file is read once at start-up and written at exit and on the
// save-settings command; nothing keeps it open in between.
#pragma once

#include "core/highlight/HighlightingSections.h"

#include <functional>
#include <string>

class InitFileReader;
class InitFileWriter;

// The format number the writer writes, and the version line.
constexpr int InitFileFormatWritten = 30;
constexpr const char* InitFileVersionLine = "Tarnel 1.41-e";
constexpr const char* InitFileVersionPrefix = "Tarnel 1.41";
constexpr int InitFileEndSection = 99;
constexpr int FirstInitFileSection = 11;
constexpr int LastInitFileSection = 43;

// The format number of the file being read, from its header line 1; 0 before any file was
// read. Section readers branch on it; writing does not change it.
extern int InitFileFormat;

using InitSectionReader = void (*)(InitFileReader&);
using InitSectionWriter = void (*)(InitFileWriter&);

struct InitFileSection {
    int Number = 0;
    InitSectionReader Read = nullptr;   // null: the section's lines are kept as read
    InitSectionWriter Write = nullptr;  // null: the lines kept of it, if any, are written
};

// Sets the reader and writer of a section 11..43; false for another number.
bool RegisterInitFileSection(int number, InitSectionReader read, InitSectionWriter write);
// The section in force for a number (a row with null functions when none).
InitFileSection InitFileSectionFor(int number);

// What the start-up switches say about the header.
struct InitFileHeaderSwitches {
    bool TitleGiven = false;     // -C=title or -c=title named the instance title
    int InstanceSearchMode = 0;  // 0 none, 1 (-c) never hand over, 2 (-C) always look
};

// Steps of other parts that the drivers run at their places. Each may be empty; the step
// after the sections were read is the highlighting's unless replaced.
struct InitFileHooks {
    std::function<void()> CreateSharedResources;       // before the file is read
    // After a faultless read: the older highlighting format converted, the tables built.
    std::function<void(int format)> AfterSectionsRead = FinishHighlightingRead;
    std::function<void()> LoadDataFile;                 // after a faultless read and close
    // After the file was written, whatever its result; reports its own failures and returns
    // false when one happened.
    std::function<bool()> WriteModifiedDictionaries;
};
InitFileHooks& InitFileHooksInForce();

// Reads the four header lines of the file at path: sets InitFileFormat, takes the instance
// title into ProjectSettings unless the switches gave one, and calls handOver when the
// single-instance rules ask for it. A missing or unreadable file shows "Error reading
// initialization file's header!", a foreign version line "This version of Tarnel does not
// recognize the format of your initialization file!"; both return false.
bool CheckInitFileHeader(const std::string& path, const InitFileHeaderSwitches& switches,
                         const std::function<void()>& handOver = {});

// Reads every section into the settings records; true when the file was complete (it has
// its end section 99) and faultless. Otherwise "Initialization File is Corrupted!" is shown
// and the records keep what was read. The lines of each section 11..43 without a reader
// replace Settings.KeptInitSections, whatever the result.
bool LoadInitFile(const std::string& path);
bool LoadInitFile();  // the path of ConfigurationSettings

// Writes the file from the records, and each section without a writer from the lines kept
// of it, in its numbered place: a new file beside it replaces it only when everything
// was written, so a failed save leaves the previous file as it was. With "Backup Settings"
// on, the previous file is copied to its backup name, once per save and only when it is a
// good initialization file; it stays in place until the new file replaces it. Then the modified dictionaries. True when nothing failed; a failure
// shows "Error Writing Initialization File!" unless quiet.
bool SaveInitFile(const std::string& path, bool quiet);
bool SaveInitFile(bool quiet);  // the path of ConfigurationSettings

// Reads one section of the file at path with the section's reader, leaving the other
// sections and the kept lines alone; true when the section was found and read faultlessly.
bool ReadInitFileSection(const std::string& path, int number);

// Whether the file at path has an accepted header and its end section.
bool IsGoodInitFile(const std::string& path);
