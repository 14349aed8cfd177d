/*
 * Converts between the program's byte strings and Qt text, decoding through the font code-page
 * tables under ANSI_CHARSET and encoding as cp1252.
 */
#include "winapi/AnsiQt.h"

#include "winapi/Font.h"
#include "winapi/FontCodePages.h"

#include <cstring>

QString AnsiToQString(const char* text, int length)
{
    if (!text)
        return QString();
    // A negative length means the text ends at its NUL.
    if (length < 0)
        length = static_cast<int>(std::strlen(text));
    return DecodeFontText(ANSI_CHARSET, text, length);
}

std::string QStringToAnsi(const QString& text) { return EncodeCp1252(text); }
