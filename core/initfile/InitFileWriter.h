// Writes the values of initialization-file sections in the encodings the reader takes: one
// value a line, a section head before each body. A writer observes the open file of one
// save (it does not own it). After the first write error nothing more is written, and the
// save reports the error.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class TextFile;
struct FontRecord;

class InitFileWriter {
public:
    explicit InitFileWriter(TextFile& file);

    bool Failed() const { return failed_; }

    // An empty line, "*" and the number, only while no write error has occurred; returns
    // whether the section's body should be written.
    bool SectionHead(int number);

    // The text up to its first line end or NUL: a value never spans lines.
    void Line(std::string_view text = {});
    // The text up to its first line end; NUL bytes are written as they are.
    void Bytes(std::string_view text);
    // A line as it was read from a file: every byte but an LF (which no read line holds),
    // CR and NUL bytes included, so the line reads back the same.
    void RawLine(std::string_view text);
    void Number(long long value);
    // Booleans are written as the word they are stored in.
    void Boolean(unsigned value) { Number(value); }
    // Numbers separated by single blanks on one line.
    void Numbers(std::initializer_list<long long> values);
    void String(const std::string& text) { Line(text); }
    // Each entry on its line, a null (empty) entry as one NUL byte; the caller ends the list.
    // An entry that would be written as an empty line (it begins with a line end) is
    // written as a null entry, so no entry ever ends the list early.
    void StringList(const std::vector<std::string>& list);

    // The part of text a line holds: up to its first line end or NUL.
    static std::string_view LineText(std::string_view text);
    void Font(const FontRecord& font);

private:
    TextFile& file_;
    bool failed_ = false;
};
