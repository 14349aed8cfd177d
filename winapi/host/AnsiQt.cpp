/*
 * Converts text between cp1252 bytes and QString through the font layer's functions.
 */
#include "winapi/host/AnsiQt.h"

#include "winapi/gdi/Font.h"
#include "winapi/gdi/FontCodePages.h"

#include <cstring>

QString AnsiToQString(const char* text, int length)
{
    // Null gives a null QString, whatever the length.
    if (!text)
        return QString();
    if (length < 0)
        length = static_cast<int>(std::strlen(text));
    return DecodeFontText(ANSI_CHARSET, text, length);
}

std::string QStringToAnsi(const QString& text) { return EncodeCp1252(text); }
