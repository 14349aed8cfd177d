/*
 * Turns lines of the open file into typed values. Values go through NextValueLine, which records a
 * missing line in failed_, and the numeric ones then through ParseInitNumber. The list readers
 * call ReadLine directly, so the end of the file only ends a list. NextLineIsEmpty parks the line
 * it looked at in pending_, and ReadLine hands that line out before it touches the file again.
 */
#include "core/initfile/InitFileReader.h"

#include "core/settings/FontRecord.h"
#include "core/services/MessageBoxes.h"
#include "winapi/kernel/TextFile.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr const char* PathTooLongText =
    "A path in the initialization file is longer than 4095 characters and was left out.";

// The text up to its first NUL, at most maxLength characters.
std::string TextOfLine(const std::string& line, std::size_t maxLength)
{
    std::size_t end = std::min(line.size(), maxLength);
    const void* nul = std::memchr(line.data(), '\0', end);
    if (nul)
        end = static_cast<std::size_t>(static_cast<const char*>(nul) - line.data());
    return line.substr(0, end);
}
}

// Text after the digits is not an error: "12abc" gives 12 with `next` at 2. Without a digit,
// `next` and `value` stay as they were.
bool ParseInitNumber(const char* text, std::size_t length, std::size_t& next, long long& value)
{
    std::size_t i = 0;
    while (i < length && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    // The digits must follow the sign directly, so "- 5" is refused.
    if (i < length && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    std::size_t digits = i;
    unsigned long long magnitude = 0;
    constexpr unsigned long long limit = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    while (i < length && text[i] >= '0' && text[i] <= '9') {
        magnitude = magnitude * 10 + static_cast<unsigned>(text[i] - '0');
        if (magnitude > limit)
            magnitude = limit;
        ++i;
    }
    if (i == digits)
        return false;
    // `next` counts from the start of text, skipped blanks included, so Numbers can add it to its
    // position.
    next = i;
    value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return true;
}

InitFileReader::InitFileReader(TextFile& file, int format) : file_(file), format_(format) {}

bool InitFileReader::ReadLine(std::string& line, std::size_t maxLength)
{
    if (failed_)
        return false;
    if (havePending_) {
        havePending_ = false;
        // The parked line was read with the limit ValueLineLength, so the caller's own limit is
        // applied here. With 150 parked characters and a limit of 100, the line gets 100 and
        // lastCut_ becomes true.
        lastCut_ = pendingCut_ || pending_.size() > maxLength;
        line = pending_.substr(0, std::min(pending_.size(), maxLength));
        return true;
    }
    bool read = file_.ReadLine(line, maxLength);
    lastCut_ = read && file_.LineWasCut();
    return read;
}

bool InitFileReader::NextLineIsEmpty()
{
    // A missing line and a failed read both answer true, so a loop that runs until an empty line
    // ends on them too.
    if (failed_)
        return true;
    if (!havePending_) {
        // Only one line can be parked; asking again before a ReadLine looks at the same line.
        if (!file_.ReadLine(pending_, ValueLineLength))
            return true;
        pendingCut_ = file_.LineWasCut();
        havePending_ = true;
    }
    return pending_.empty();
}

bool InitFileReader::NextValueLine(std::string& line, std::size_t maxLength)
{
    if (failed_)
        return false;
    if (!ReadLine(line, maxLength)) {
        failed_ = true;  // a truncated file, or a read error
        return false;
    }
    return true;
}

bool InitFileReader::ReadNumberLine(long long& value)
{
    std::string line;
    if (!NextValueLine(line))
        return false;
    std::size_t next = 0;
    if (!ParseInitNumber(line.data(), line.size(), next, value)) {
        failed_ = true;
        return false;
    }
    return true;
}

bool InitFileReader::Boolean(Boolean16& field)
{
    long long value = 0;
    if (!ReadNumberLine(value))
        return false;
    // Zero and negative numbers are false: 7 is stored as 1, -1 as 0.
    field = value > 0 ? 1 : 0;
    return true;
}

bool InitFileReader::Boolean(Boolean8& field)
{
    Boolean16 word = 0;
    if (!Boolean(word))
        return false;
    field = static_cast<Boolean8>(word);
    return true;
}

bool InitFileReader::Boolean(bool& field)
{
    Boolean16 word = 0;
    if (!Boolean(word))
        return false;
    field = word != 0;
    return true;
}

void InitFileReader::Booleans(std::initializer_list<Boolean16*> fields)
{
    // The results can be dropped because a failure stays in failed_ and makes the remaining calls
    // return at once; callers ask Failed().
    for (Boolean16* field : fields)
        Boolean(*field);
}

bool InitFileReader::Numbers(std::vector<long long>& values, std::size_t count)
{
    std::string line;
    if (!NextValueLine(line))
        return false;
    // Numbers collect in a local list, so a line that ends too early leaves `values` untouched.
    std::vector<long long> read;
    std::size_t position = 0;
    for (std::size_t k = 0; k < count; ++k) {
        std::size_t next = 0;
        long long value = 0;
        // Each parse starts where the last one stopped. For "10 20 30" and a count of 3, position
        // goes 0, 2, 5, 8. Numbers beyond count are ignored.
        if (!ParseInitNumber(line.data() + position, line.size() - position, next, value)) {
            failed_ = true;
            return false;
        }
        read.push_back(value);
        position += next;
    }
    values = std::move(read);
    return true;
}

bool InitFileReader::Color(std::int32_t& field)
{
    long long value = 0;
    if (!ReadNumberLine(value))
        return false;
    // The mask drops the high byte: 0x04123456 is stored as 0x123456.
    field = value < 0 ? -1 : static_cast<std::int32_t>(value & 0xFFFFFF);
    return true;
}

bool InitFileReader::Style(std::int32_t& field)
{
    long long value = 0;
    if (!ReadNumberLine(value))
        return false;
    // Styles are written signed; an unsigned spelling of the same 32 bits reads the same.
    std::uint32_t bits = static_cast<std::uint32_t>(Clamp(value, std::numeric_limits<std::int32_t>::min(),
                                                          std::numeric_limits<std::uint32_t>::max()));
    // In these older formats a negative style loses its whole high byte, while another keeps its
    // bits and gains a flag: -1 becomes 0x06FFFFFF and 255 becomes 0x040000FF.
    if (format_ <= 9) {
        if (static_cast<std::int32_t>(bits) < 0)
            bits = (bits & 0xFFFFFFu) | 0x06000000u;  // default colour and default font
        else
            bits |= 0x04000000u;  // default font
    }
    field = static_cast<std::int32_t>(bits);
    return true;
}

bool InitFileReader::String(std::string& field, std::size_t maxLength)
{
    std::string line;
    if (!NextValueLine(line, maxLength))
        return false;
    field = TextOfLine(line, maxLength);
    return true;
}

bool InitFileReader::Path(std::string& field)
{
    std::string line;
    // The line is read with the larger limit instead of PathFieldLength, so that an overlong path
    // shows as such and does not arrive already cut.
    if (!NextValueLine(line, ValueLineLength))
        return false;
    if (lastCut_ || line.size() > PathFieldLength) {
        if (!pathWarned_)
            ShowWarning(PathTooLongText);
        pathWarned_ = true;
        field.clear();
        // A refused path still counts as read: its line is consumed and failed_ stays clear, so
        // the values after it are read normally.
        return true;
    }
    field = TextOfLine(line, PathFieldLength);
    return true;
}

bool InitFileReader::ListEntry(std::string& entry, std::size_t maxLength)
{
    std::string line;
    // Emptiness is tested on the raw line, before TextOfLine cuts at a NUL. A line with a single
    // NUL has size 1 and so passes as an empty entry instead of ending the list.
    if (!ReadLine(line, maxLength) || line.empty())
        return false;
    entry = TextOfLine(line, maxLength);
    return true;
}

void InitFileReader::StringOrNone(std::string& field, std::size_t maxLength)
{
    std::string line;
    field = ReadLine(line, maxLength) ? TextOfLine(line, maxLength) : std::string();
}

void InitFileReader::StringList(std::vector<std::string>& list, std::size_t maxLength)
{
    list.clear();
    std::string entry;
    while (ListEntry(entry, maxLength))
        list.push_back(entry);
}

bool InitFileReader::Font(FontRecord& font)
{
    // Everything is read into a copy, and the && chain stops at the first bad line, so a failure
    // leaves the caller's font and its objects as they were. The order of the chain is the line
    // order InitFileWriter::Font writes.
    FontRecord read = CopyFontValues(font);
    LOGFONT& f = read.LogFont;
    bool ok = Number(read.ExtraLineSpacing, -9, 99) && Color(read.Color) && Number(f.lfHeight)
        && Number(f.lfWidth) && Number(f.lfEscapement) && Number(f.lfOrientation) && Number(f.lfWeight, 0, 1000)
        && Number(f.lfItalic) && Number(f.lfUnderline) && Number(f.lfStrikeOut) && Number(f.lfCharSet)
        && Number(f.lfOutPrecision) && Number(f.lfClipPrecision) && Number(f.lfQuality)
        && Number(f.lfPitchAndFamily);
    std::string face;
    // The limit leaves room for the terminator, which the memset below supplies.
    if (!ok || !String(face, LF_FACESIZE - 1))
        return false;
    std::memset(f.lfFaceName, 0, sizeof f.lfFaceName);
    std::memcpy(f.lfFaceName, face.data(), face.size());
    // The old objects go before the assignment overwrites the record that refers to them; the new
    // ones are made from the values just stored.
    DeleteFontObjects(font);
    font = read;
    CreateFontRecord(font);
    return true;
}
