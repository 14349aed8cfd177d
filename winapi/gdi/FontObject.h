// Internal to winapi/ (includes Qt): a LOGFONT realized on an installed family, with its
// Win16 metrics and the glyph and integer advance of each of the 256 byte values.
// Drawing places glyphs at the summed advances, never by Qt's layout, so what is drawn
// matches GetTextExtent and fixed-pitch text stays on its grid (no kerning, no ligatures).
#pragma once

#include "winapi/gdi/Font.h"

#include <QFont>
#include <QRawFont>
#include <QString>

#include <array>
#include <memory>
#include <string>

struct FontObject {
    LOGFONT Log;          // as asked for
    QFont Font;
    QRawFont Raw;
    QString Family;       // the installed family drawn with
    std::string Face;     // the same in cp1252, for GetTextFace
    BYTE CharSet = ANSI_CHARSET;  // how bytes decode: ANSI, OEM or SYMBOL
    // No bold face installed: drawn twice, one pixel apart. (Qt slants a missing italic
    // face itself.)
    bool SyntheticBold = false;
    bool FixedPitch = false;
    TEXTMETRIC Metrics;
    int UnderlineOffset = 1;  // below the baseline
    int StrikeOffset = 3;     // above the baseline
    int LineThickness = 1;
    std::array<quint32, 256> Glyphs{};
    std::array<int, 256> Advances{};

    int Extent(const char* text, int count) const
    {
        int width = 0;
        for (int i = 0; i < count; ++i)
            width += Advances[static_cast<unsigned char>(text[i])];
        return width;
    }
};

// Null when no family can be found or the font cannot be loaded.
std::unique_ptr<FontObject> RealizeFont(const LOGFONT& log);
