/*
 * Writes values as lines that InitFileReader can take back. Text passes through Line, Bytes or
 * RawLine, which differ in the bytes they let through, and each of them records a failed write in
 * failed_ and then writes nothing more.
 */
#include "core/initfile/InitFileWriter.h"

#include "core/settings/FontRecord.h"
#include "winapi/kernel/TextFile.h"

#include <cstring>

InitFileWriter::InitFileWriter(TextFile& file) : file_(file) {}

bool InitFileWriter::SectionHead(int number)
{
    if (failed_)
        return false;
    // Section 12 starts with an empty line, "*" and "12".
    Line();
    Line("*");
    Number(number);
    return !failed_;
}

std::string_view InitFileWriter::LineText(std::string_view text)
{
    // The explicit length 3 is needed to have the NUL in the search set; without it the literal
    // would end after "\r\n".
    std::size_t end = text.find_first_of(std::string_view("\r\n\0", 3));
    return end == std::string_view::npos ? text : text.substr(0, end);
}

void InitFileWriter::Line(std::string_view text)
{
    if (failed_)
        return;
    if (!file_.WriteLine(LineText(text)))
        failed_ = true;
}

void InitFileWriter::Bytes(std::string_view text)
{
    if (failed_)
        return;
    std::size_t end = text.find_first_of("\r\n");
    if (end != std::string_view::npos)
        text = text.substr(0, end);
    if (!file_.WriteLine(text))
        failed_ = true;
}

void InitFileWriter::RawLine(std::string_view text)
{
    if (failed_)
        return;
    // Without an LF, find gives npos and substr keeps the whole text.
    if (!file_.WriteLine(text.substr(0, text.find('\n'))))
        failed_ = true;
}

void InitFileWriter::Number(long long value) { Line(std::to_string(value)); }

void InitFileWriter::Numbers(std::initializer_list<long long> values)
{
    std::string line;
    for (long long value : values) {
        if (!line.empty())
            line += ' ';
        line += std::to_string(value);
    }
    Line(line);
}

void InitFileWriter::StringList(const std::vector<std::string>& list)
{
    for (const std::string& entry : list) {
        if (failed_)
            return;
        // The test is on what Line would write, not on the entry, so an entry that starts with a
        // NUL becomes a null entry too.
        if (LineText(entry).empty()) {
            Bytes(std::string_view("\0", 1));
        } else {
            Line(entry);
        }
    }
}

// The order must stay that of InitFileReader::Font, which takes the lines by position.
void InitFileWriter::Font(const FontRecord& font)
{
    const LOGFONT& f = font.LogFont;
    Number(font.ExtraLineSpacing);
    Number(font.Color);
    for (long long value : {static_cast<long long>(f.lfHeight), static_cast<long long>(f.lfWidth),
                            static_cast<long long>(f.lfEscapement), static_cast<long long>(f.lfOrientation),
                            static_cast<long long>(f.lfWeight), static_cast<long long>(f.lfItalic),
                            static_cast<long long>(f.lfUnderline), static_cast<long long>(f.lfStrikeOut),
                            static_cast<long long>(f.lfCharSet), static_cast<long long>(f.lfOutPrecision),
                            static_cast<long long>(f.lfClipPrecision), static_cast<long long>(f.lfQuality),
                            static_cast<long long>(f.lfPitchAndFamily)})
        Number(value);
    // strnlen stops at the end of the array when the face name has no terminator.
    Line(std::string_view(f.lfFaceName, strnlen(f.lfFaceName, sizeof f.lfFaceName)));
}
