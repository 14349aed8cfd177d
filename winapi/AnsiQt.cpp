#include "winapi/AnsiQt.h"

#include <cstring>

namespace {
// Unicode of cp1252 0x80..0x9F; the five unassigned bytes map to the C1 control of the same
// number, so every byte survives a round trip.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t Decode(unsigned char b) { return (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : b; }

char Encode(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}
}

QString AnsiToQString(const char* text, int length)
{
    if (!text)
        return QString();
    if (length < 0)
        length = static_cast<int>(std::strlen(text));
    QString result(length, QChar());
    for (int i = 0; i < length; ++i)
        result[i] = QChar(Decode(static_cast<unsigned char>(text[i])));
    return result;
}

std::string QStringToAnsi(const QString& text)
{
    std::string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text)
        result.push_back(Encode(c.unicode()));
    return result;
}
