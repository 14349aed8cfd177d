/*
 * Cuts a text into lines and gathers the framed sections from them, so that tests can look at a
 * file without the program's own reader. ParseFramedSections works on the output of SplitTextLines
 * and takes each head's number from ReadSectionNumber. ReadWholeFile supplies the bytes unchanged,
 * line ends included.
 */
#include "tests/core/initfile/FramedSections.h"

#include <cctype>
#include <fstream>
#include <iterator>

std::vector<std::string> SplitTextLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view line = text.substr(start, (end == std::string_view::npos ? text.size() : end) - start);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = next;
    }
    return lines;
}

namespace {

// Skips leading spaces and ignores text behind the digits. Digits stop being taken once the number
// reaches 100000, so it cannot overflow: "1234567" gives 123456.
int ReadSectionNumber(const std::string& line)
{
    std::size_t i = 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    if (i == line.size() || !std::isdigit(static_cast<unsigned char>(line[i])))
        return -1;
    int number = 0;
    for (; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) && number < 100000; ++i)
        number = number * 10 + (line[i] - '0');
    return number;
}

}  // namespace

std::vector<FramedSection> ParseFramedSections(std::string_view text)
{
    std::vector<std::string> lines = SplitTextLines(text);
    std::vector<FramedSection> sections;
    std::size_t i = 0;
    for (;;) {
        while (i < lines.size() && (lines[i].empty() || lines[i][0] != '*'))
            ++i;
        if (i + 1 >= lines.size())
            break;
        FramedSection section;
        section.Number = ReadSectionNumber(lines[i + 1]);
        // An empty line ends the section here even where the real section goes on, as between
        // conversion tables; the rest is passed over while looking for the next "*".
        for (i += 2; i < lines.size() && !lines[i].empty(); ++i)
            section.Lines.push_back(lines[i]);
        sections.push_back(std::move(section));
    }
    return sections;
}

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
