// Internal to winapi/ (includes Qt): how the bytes of a text decode for a font's character
// set: OEM_CHARSET as code page 437, SYMBOL_CHARSET as Latin-1, every other set as cp1252.
#pragma once

#include "winapi/base/Types.h"

#include <QString>

#include <string>

char16_t DecodeFontByte(BYTE charSet, BYTE byte);
QString DecodeFontText(BYTE charSet, const char* text, int count);
// The reverse for names coming from Qt (family names): cp1252, '?' where it has no byte.
std::string EncodeCp1252(const QString& text);
