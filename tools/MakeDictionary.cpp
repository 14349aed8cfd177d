// tarnel-make-dictionary: turns a UTF-8 word list, one word a line (Debian's
// /usr/share/dict files), into a dictionary file of the program: cp1252, one word a line
// ended by LF, in dictionary order (words by length, then by byte value), no duplicates.
// Words that cp1252 cannot hold, and texts the program cannot take as words (empty, longer
// than 254 bytes, beginning with "%"), are left out. The output is written beside its name
// and renamed into place, so an interrupted build never leaves half a dictionary.
//
//   tarnel-make-dictionary <word list> <dictionary>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {
constexpr std::size_t LongestWord = 254;

// The characters of cp1252's 0x80..0x9F; 0 where the code page defines none.
constexpr std::uint32_t HighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

std::optional<char> ToCp1252(std::uint32_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    for (unsigned k = 0; k < 32; ++k)
        if (HighControls[k] == code)
            return static_cast<char>(0x80 + k);
    return std::nullopt;
}

// The next code point of a UTF-8 text; nothing for a malformed sequence.
std::optional<std::uint32_t> NextCodePoint(const std::string& text, std::size_t& pos)
{
    unsigned char lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4)
        return std::nullopt;
    std::uint32_t code = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80)
            return std::nullopt;
        code = (code << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    return code;
}

std::optional<std::string> Converted(const std::string& utf8)
{
    std::string out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        std::optional<std::uint32_t> code = NextCodePoint(utf8, pos);
        std::optional<char> c = code ? ToCp1252(*code) : std::nullopt;
        if (!c)
            return std::nullopt;
        out.push_back(*c);
    }
    return out;
}

std::string Trimmed(const std::string& line)
{
    std::size_t first = 0, last = line.size();
    while (first < last && static_cast<unsigned char>(line[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(line[last - 1]) <= ' ')
        --last;
    return line.substr(first, last - first);
}

bool DictionaryBefore(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;  // char_traits<char> compares as unsigned bytes
}
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: tarnel-make-dictionary <word list> <dictionary>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "tarnel-make-dictionary: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<std::string> words;
    std::size_t dropped = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::string word = Trimmed(line);
        if (word.empty())
            continue;
        std::optional<std::string> cp = Converted(word);
        if (!cp || cp->size() > LongestWord || (*cp)[0] == '%') {
            ++dropped;
            continue;
        }
        words.push_back(std::move(*cp));
    }
    std::sort(words.begin(), words.end(), DictionaryBefore);
    words.erase(std::unique(words.begin(), words.end()), words.end());

    std::string temporary = std::string(argv[2]) + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const std::string& word : words)
            out << word << '\n';
        out.flush();
        if (!out) {
            std::cerr << "tarnel-make-dictionary: cannot write " << temporary << "\n";
            std::remove(temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[2]) != 0) {
        std::cerr << "tarnel-make-dictionary: cannot rename " << temporary << " to " << argv[2] << "\n";
        std::remove(temporary.c_str());
        return 1;
    }
    std::cout << "tarnel-make-dictionary: " << words.size() << " words, " << dropped << " left out\n";
    return 0;
}
