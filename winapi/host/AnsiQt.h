// cp1252 text at the Qt boundary: every caption, box text and control text crosses here.
// The code page table is the font layer's (FontCodePages.h). Internal to winapi/
// (includes Qt).
#pragma once

#include <QString>

#include <string>

// length -1: up to the terminating NUL.
QString AnsiToQString(const char* text, int length = -1);
// Characters without a cp1252 byte become '?'.
std::string QStringToAnsi(const QString& text);
