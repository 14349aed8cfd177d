// Reads the values of initialization-file sections, one value a line, in the encodings every
// section shares: Booleans, numbers, styles, colours, strings, paths, string lists and font
// lines. A reader observes the open file of one read (it does not own it) and knows the
// format number of that file. The first value that cannot be read marks the whole read as
// failed; from then on nothing is stored, so every field keeps what it had.
// Numbers are clamped to the range each field gives, so no value from a damaged or
// hand-edited file reaches the program out of range; values inside the range are unchanged.
#pragma once

#include "core/settings/SettingsFields.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

class TextFile;
struct FontRecord;

class InitFileReader {
public:
    InitFileReader(TextFile& file, int format);

    int Format() const { return format_; }
    bool Failed() const { return failed_; }
    void Fail() { failed_ = true; }

    // The next raw line (at most maxLength bytes, the rest skipped); false at the end of the
    // file, on a read error or after a failure. Does not mark the read as failed.
    bool ReadLine(std::string& line, std::size_t maxLength = ValueLineLength);
    // Whether the next line is empty or missing; the line stays unread.
    bool NextLineIsEmpty();

    // Each returns true when the value was read and stored. A line that cannot be read as
    // the value marks the read as failed and leaves the field untouched.
    bool Boolean(Boolean16& field);
    bool Boolean(Boolean8& field);
    bool Boolean(bool& field);
    // Each field in turn, one a line.
    void Booleans(std::initializer_list<Boolean16*> fields);
    template <class T>
    bool Number(T& field, long long low = std::numeric_limits<T>::min(),
                long long high = std::numeric_limits<T>::max())
    {
        long long value = 0;
        if (!ReadNumberLine(value))
            return false;
        field = static_cast<T>(Clamp(value, low, high));
        return true;
    }
    // Several numbers on one line, separated by blanks; all or none are stored.
    bool Numbers(std::vector<long long>& values, std::size_t count);
    // A colour: negative means the default (-1); otherwise the low 24 bits are the RGB value.
    bool Color(std::int32_t& field);
    // A highlighting style; files of format 9 or less are converted to the present flags.
    bool Style(std::int32_t& field);
    // A string of at most maxLength characters: the rest of the line is ignored, and so is
    // everything from a NUL byte on. An empty line gives the null (empty) string.
    bool String(std::string& field, std::size_t maxLength = StringFieldLength);
    // A path: as String, but a path longer than PathFieldLength is refused (the field
    // becomes empty, with one warning per read), never cut into another name.
    bool Path(std::string& field);
    // The next entry of a list: false, with the line consumed, at an empty line or the end
    // of the file. A line holding one NUL byte is a null (empty) entry.
    bool ListEntry(std::string& entry, std::size_t maxLength = ListEntryLength);
    // As String, but the end of the file gives the null string instead of a failure.
    void StringOrNone(std::string& field, std::size_t maxLength = StringFieldLength);
    // Entries up to an empty line or the end of the file; a line holding one NUL byte is a
    // null (empty) entry. Never fails.
    void StringList(std::vector<std::string>& list, std::size_t maxLength = ListEntryLength);
    // The sixteen font lines; the font objects are made after they were read.
    bool Font(FontRecord& font);

    static constexpr std::size_t ValueLineLength = 4096;

private:
    static long long Clamp(long long value, long long low, long long high)
    {
        return value < low ? low : value > high ? high : value;
    }
    bool NextValueLine(std::string& line, std::size_t maxLength = ValueLineLength);
    bool ReadNumberLine(long long& value);

    TextFile& file_;
    int format_;
    bool failed_ = false;
    bool havePending_ = false;
    bool pendingCut_ = false;
    bool lastCut_ = false;  // the line last read was longer than asked for
    std::string pending_;
    bool pathWarned_ = false;
};

// Parses a signed decimal number at the start of text (leading blanks and tabs skipped);
// `next` is where it ended. False when no digit follows. Values past 64 bits saturate.
bool ParseInitNumber(const char* text, std::size_t length, std::size_t& next, long long& value);
