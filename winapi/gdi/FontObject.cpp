// Realizing a LOGFONT: family, pixel size, glyphs, advances and Win16 metrics.
#include "winapi/gdi/FontObject.h"

#include "winapi/gdi/FontCodePages.h"
#include "winapi/gdi/FontFaces.h"
#include "winapi/host/QtApplication.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr int kMaxPixelSize = 2048;  // beyond this a glyph cache alone could exhaust memory
// Cell height used when lfHeight is 0, that is, when the caller leaves the size open.
constexpr int kDefaultCellHeight = 16;
constexpr int kScreenDpi = 96;

int RequestedWeight(const LOGFONT& log)
{
    // Zero or less means "don't care" and becomes normal weight. The cap at 1000 keeps the value
    // within the range of QFont::Weight, which uses the same scale, so BaseFont can cast it
    // directly.
    return log.lfWeight <= 0 ? FW_NORMAL : std::min<int>(log.lfWeight, 1000);
}

QFont BaseFont(const QString& family, const LOGFONT& log)
{
    QFont font(family);
    // Without merging, Qt does not borrow glyphs from other families, so glyph indexes and metrics
    // all belong to the one family chosen.
    int strategy = QFont::NoFontMerging;
    if (log.lfQuality == NONANTIALIASED_QUALITY)
        strategy |= QFont::NoAntialias;
    font.setStyleStrategy(QFont::StyleStrategy(strategy));
    // Hinted glyphs have whole-pixel advances, as GDI's have.
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setWeight(QFont::Weight(RequestedWeight(log)));
    font.setItalic(log.lfItalic != 0);
    font.setKerning(false);
    return font;
}

// The font is taken by value, so trying out sizes leaves the caller's font unchanged.
int CellHeight(QFont font, int pixelSize)
{
    font.setPixelSize(pixelSize);
    QFontMetrics metrics(font);
    return metrics.ascent() + metrics.descent();
}

// The largest pixel size whose cell (ascent + descent) is at most `cell`.
int PixelSizeForCell(const QFont& font, int cell)
{
    // Measures the cell at 100 pixels and scales it: for a cell of 16 and a reference of 116, 1600
    // / 116 = 13.79 gives a first guess of 14. The minimum of 1 avoids a division by zero.
    int reference = std::max(1, CellHeight(font, 100));
    int size = std::clamp(static_cast<int>(std::lround(cell * 100.0 / reference)), 1, kMaxPixelSize);
    // Ascent and descent are rounded at each size, so the guess can be a little off. Step down
    // until the cell fits, then up while the next size still fits. Size 1 is accepted even if its
    // cell is too tall.
    while (size > 1 && CellHeight(font, size) > cell)
        --size;
    while (size < kMaxPixelSize && CellHeight(font, size + 1) <= cell)
        ++size;
    return size;
}

BYTE FamilyBits(FaceClass c)
{
    switch (c) {
    case FaceClass::Sans: return FF_SWISS;
    case FaceClass::Serif: return FF_ROMAN;
    case FaceClass::Symbol: return FF_DECORATIVE;
    case FaceClass::Monospace: break;
    }
    return FF_MODERN;
}

void MeasureGlyphs(FontObject& font)
{
    QChar chars[256];
    // Glyphs and Advances are indexed by byte value, not by character, which is what Extent relies
    // on.
    for (int b = 0; b < 256; ++b)
        chars[b] = QChar(DecodeFontByte(font.CharSet, static_cast<BYTE>(b)));
    int glyphCount = 256;
    // The count passes in the room available and comes back as the glyphs written. Any count but
    // 256 would mean that glyphs no longer line up with bytes, so all fall back to glyph 0.
    if (!font.Raw.glyphIndexesForChars(chars, 256, font.Glyphs.data(), &glyphCount) || glyphCount != 256)
        font.Glyphs.fill(0);
    QPointF advances[256];
    font.Raw.advancesForGlyphIndexes(font.Glyphs.data(), advances, 256);
    // Each advance is rounded on its own, so text widths are sums of whole pixels: two advances of
    // 7.4 make 14, not 15. Negative advances become 0.
    for (int b = 0; b < 256; ++b)
        font.Advances[b] = std::max(0, static_cast<int>(std::lround(advances[b].x())));
    // Only the printable ASCII bytes 0x21 to 0x7E are compared with the space; wider glyphs above
    // them do not make the font proportional.
    font.FixedPitch = std::all_of(font.Advances.begin() + 0x21, font.Advances.begin() + 0x7F,
                                  [&](int a) { return a == font.Advances[' ']; });
}

// Needs MeasureGlyphs to have run first, since it reads Advances and FixedPitch.
void FillMetrics(FontObject& font, int pixelSize, FaceClass faceClass)
{
    const LOGFONT& log = font.Log;
    QFontMetrics metrics(font.Font);
    TEXTMETRIC& tm = font.Metrics;
    tm = TEXTMETRIC{};
    tm.tmAscent = static_cast<std::int16_t>(metrics.ascent());
    tm.tmDescent = static_cast<std::int16_t>(metrics.descent());
    tm.tmHeight = static_cast<std::int16_t>(tm.tmAscent + tm.tmDescent);
    // The part of the cell beyond the pixel size: ascent 15 and descent 4 at 16 pixels give a
    // height of 19 and a leading of 3.
    tm.tmInternalLeading = static_cast<std::int16_t>(std::max(0, tm.tmHeight - pixelSize));
    tm.tmExternalLeading = static_cast<std::int16_t>(std::max(0, metrics.leading()));
    int average = font.FixedPitch ? font.Advances['x'] : metrics.averageCharWidth();
    tm.tmAveCharWidth = static_cast<std::int16_t>(average > 0 ? average : font.Advances['x']);
    tm.tmMaxCharWidth = static_cast<std::int16_t>(*std::max_element(font.Advances.begin() + 0x20, font.Advances.end()));
    tm.tmWeight = static_cast<std::int16_t>(font.SyntheticBold ? RequestedWeight(log) : font.Raw.weight());
    tm.tmItalic = log.lfItalic ? 255 : 0;
    tm.tmUnderlined = log.lfUnderline ? 255 : 0;
    tm.tmStruckOut = log.lfStrikeOut ? 255 : 0;
    tm.tmFirstChar = 0x1E;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    // TMPF_FIXED_PITCH is inverted in Windows: the bit set means variable pitch, so it is left out
    // for a fixed font.
    tm.tmPitchAndFamily = static_cast<BYTE>((font.FixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                            FamilyBits(faceClass));
    tm.tmCharSet = font.CharSet;
    tm.tmOverhang = font.SyntheticBold ? 1 : 0;
    tm.tmDigitizedAspectX = kScreenDpi;
    tm.tmDigitizedAspectY = kScreenDpi;

    font.LineThickness = std::max(1, static_cast<int>(std::lround(font.Raw.lineThickness())));
    // Keeps the underline inside the descent: descent 4 and thickness 1 allow offsets 1 to 3. The
    // minimum of 1 also keeps the clamp's bounds in order, which std::clamp requires.
    int lowest = std::max(1, tm.tmDescent - font.LineThickness);
    font.UnderlineOffset = std::clamp(static_cast<int>(std::lround(font.Raw.underlinePosition())), 1, lowest);
    font.StrikeOffset = std::max(1, static_cast<int>(std::lround(font.Raw.xHeight() / 2)));
}

// Rebuilds everything that depends on size or stretch, so it can run again on the same object
// after Font changes.
bool Load(FontObject& font, int pixelSize, FaceClass faceClass)
{
    font.Font.setPixelSize(pixelSize);
    font.Raw = QRawFont::fromFont(font.Font);
    if (!font.Raw.isValid())
        return false;
    int weight = RequestedWeight(font.Log);
    // Bold was asked for but the loaded face is lighter. FillMetrics reads this flag, so it must
    // be set before the calls below.
    font.SyntheticBold = weight >= FW_SEMIBOLD && font.Raw.weight() < FW_SEMIBOLD;
    MeasureGlyphs(font);
    FillMetrics(font, pixelSize, faceClass);
    return true;
}
}

std::unique_ptr<FontObject> RealizeFont(const LOGFONT& log)
{
    // Must come before ChooseFamily, which queries Qt's font database.
    EnsureQtApplication();
    int faceLength = static_cast<int>(strnlen(log.lfFaceName, LF_FACESIZE));  // may lack its NUL
    FaceChoice choice = ChooseFamily(DecodeFontText(ANSI_CHARSET, log.lfFaceName, faceLength), log.lfPitchAndFamily);
    if (choice.Family.isEmpty())
        return nullptr;

    auto font = std::make_unique<FontObject>();
    font->Log = log;
    font->Family = choice.Family;
    // Cut to leave room for a terminating NUL in a buffer of LF_FACESIZE.
    font->Face = EncodeCp1252(choice.Family).substr(0, LF_FACESIZE - 1);
    font->CharSet = log.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : log.lfCharSet;
    font->Font = BaseFont(choice.Family, log);

    // A negative height is the glyph size itself: -13 gives 13 pixels. A positive one is the whole
    // cell, ascent plus descent, so 16 gives a smaller pixel size that fits into 16.
    int pixelSize = log.lfHeight < 0 ? -log.lfHeight
                                     : PixelSizeForCell(font->Font, log.lfHeight > 0 ? log.lfHeight : kDefaultCellHeight);
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (!Load(*font, pixelSize, choice.Class))
        return nullptr;

    int width = std::abs(static_cast<int>(log.lfWidth));
    if (width > 0 && font->Metrics.tmAveCharWidth > 0 && width != font->Metrics.tmAveCharWidth) {
        // Stretch is a percentage of the natural width: 10 wanted against an average of 8 gives
        // 125. The average must come from the unstretched font, hence the first Load; the second
        // measures the stretched glyphs.
        int stretch = static_cast<int>(std::lround(100.0 * width / font->Metrics.tmAveCharWidth));
        font->Font.setStretch(std::clamp(stretch, 1, 4000));
        if (!Load(*font, pixelSize, choice.Class))
            return nullptr;
    }
    return font;
}
