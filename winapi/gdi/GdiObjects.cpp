// The GDI object table, stock objects, pens, brushes, deletion and GetObject.
#include "winapi/gdi/DeviceContext.h"
#include "winapi/gdi/GdiObjectTable.h"

#include "winapi/gdi/Bitmap.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {
// Holds the GDI objects in one handle table and hands out pens, brushes, bitmaps and stock objects
// as handles into it. Program-created objects enter through AddGdiObject and leave through
// RemoveGdiObject, which keep the live counts in step with the table. Stock objects enter through
// AddStock instead, made on first request and left out of the counts. DeleteObject decides by
// kind, stock flag and selection count whether a handle may go. The first call of GdiObjects fills
// the reserved range before another object can get a handle.
struct Counters {
    UINT Objects = 0;
    UINT DeviceContexts = 0;
    UINT Faults = 0;
};

Counters& Counts()
{
    static Counters counters;
    return counters;
}

constexpr int kStockCount = DEFAULT_GUI_FONT + 1;
// Indexed directly by stock index, with 0 for one not made yet; a slot whose creation failed also
// stays 0, so the next GetStockObject tries again.
std::array<HGDIOBJ, kStockCount> stockObjects{};
HBITMAP defaultBitmap = 0;

HANDLE AddStock(std::unique_ptr<GdiObject> object)
{
    object->Stock = true;
    return GdiObjects().Add(std::move(object));
}

HANDLE StockBrush(COLORREF color, UINT style = BS_SOLID)
{
    auto brush = std::make_unique<GdiBrush>();
    brush->Style = style;
    brush->Color = color;
    return AddStock(std::move(brush));
}

HANDLE StockPen(COLORREF color, int style = PS_SOLID)
{
    auto pen = std::make_unique<GdiPen>();
    pen->Style = style;
    pen->Color = color;
    return AddStock(std::move(pen));
}

LOGFONT StockLogFont(int height, int weight, BYTE charSet, BYTE pitchAndFamily, const char* face)
{
    LOGFONT log;
    log.lfHeight = static_cast<std::int16_t>(height);
    log.lfWeight = static_cast<std::int16_t>(weight);
    log.lfCharSet = charSet;
    log.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
    return log;
}

HANDLE StockFont(int index)
{
    LOGFONT log;
    switch (index) {
    case OEM_FIXED_FONT: log = StockLogFont(12, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Terminal"); break;
    case ANSI_FIXED_FONT: log = StockLogFont(12, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier"); break;
    case ANSI_VAR_FONT: log = StockLogFont(12, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"); break;
    case SYSTEM_FIXED_FONT: log = StockLogFont(15, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys"); break;
    case DEFAULT_GUI_FONT: log = StockLogFont(-11, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"); break;
    default: log = StockLogFont(16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"); break;
    }
    std::unique_ptr<FontObject> font = RealizeFont(log);
    return font ? AddStock(std::make_unique<GdiFont>(std::move(font))) : 0;
}

HANDLE MakeStock(int index)
{
    switch (index) {
    case WHITE_BRUSH: return StockBrush(RGB(255, 255, 255));
    case LTGRAY_BRUSH: return StockBrush(RGB(192, 192, 192));
    case GRAY_BRUSH: return StockBrush(RGB(128, 128, 128));
    case DKGRAY_BRUSH: return StockBrush(RGB(64, 64, 64));
    case BLACK_BRUSH: return StockBrush(RGB(0, 0, 0));
    case NULL_BRUSH: return StockBrush(0, BS_NULL);
    case WHITE_PEN: return StockPen(RGB(255, 255, 255));
    case BLACK_PEN: return StockPen(RGB(0, 0, 0));
    case NULL_PEN: return StockPen(0, PS_NULL);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT: return StockFont(index);
    default: return 0;
    }
}
}

HandleTable<GdiObject>& GdiObjects()
{
    static HandleTable<GdiObject>* table = [] {
        auto* t = new HandleTable<GdiObject>;  // never destroyed: objects may outlive statics
        // The handles returned by Add are not looked at: the loop relies on an empty table handing
        // out 1 to 32 in order.
        for (HANDLE h = 1; h <= kLastReservedGdiHandle; ++h) {
            auto reserved = std::make_unique<GdiObject>(GdiKind::Reserved);
            reserved->Stock = true;
            t->Add(std::move(reserved));
        }
        return t;
    }();
    return *table;
}

HANDLE AddGdiObject(std::unique_ptr<GdiObject> object)
{
    // Read before the move, which leaves `object` null. A full table gives handle 0 and no count.
    bool isDC = object->Kind == GdiKind::DeviceContext;
    HANDLE h = GdiObjects().Add(std::move(object));
    if (h)
        ++(isDC ? Counts().DeviceContexts : Counts().Objects);
    return h;
}

// Take hands ownership to the local pointer, so the object is still there to tell which count to
// lower and dies at the end of the call. Stock handles must not come here: they were never counted
// in.
void RemoveGdiObject(HANDLE h)
{
    std::unique_ptr<GdiObject> object = GdiObjects().Take(h);
    if (object)
        --(object->Kind == GdiKind::DeviceContext ? Counts().DeviceContexts : Counts().Objects);
}

void CountGdiFault() { ++Counts().Faults; }

GdiCounts GetGdiCounts()
{
    const Counters& c = Counts();
    return GdiCounts{c.Objects, c.DeviceContexts, c.Faults};
}

HGDIOBJ GetStockObject(int index)
{
    if (index < 0 || index >= kStockCount)
        return 0;
    if (!stockObjects[index])
        stockObjects[index] = MakeStock(index);
    return stockObjects[index];
}

HBITMAP DefaultBitmap()
{
    if (!defaultBitmap) {
        auto bitmap = std::make_unique<GdiBitmap>();
        bitmap->Image = QImage(1, 1, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the fill is needed to keep the bitmap black and
        // white.
        bitmap->Image.fill(Qt::black);
        bitmap->Monochrome = true;
        defaultBitmap = AddStock(std::move(bitmap));
    }
    return defaultBitmap;
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return 0;
    auto pen = std::make_unique<GdiPen>();
    pen->Style = style;
    pen->Width = std::max(1, width);
    pen->Color = color;
    return AddGdiObject(std::move(pen));
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : 0;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto brush = std::make_unique<GdiBrush>();
    brush->Style = BS_SOLID;
    brush->Color = color;
    return AddGdiObject(std::move(brush));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush || (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL))
        return 0;
    // The shared stock brush serves here: nothing new is counted, and a later DeleteObject returns
    // TRUE and leaves it in place.
    if (brush->lbStyle == BS_NULL)
        return GetStockObject(NULL_BRUSH);
    return CreateSolidBrush(brush->lbColor);
}

BOOL DeleteObject(HGDIOBJ handle)
{
    GdiObject* object = GdiObjects().Find(handle);
    // Reserved entries also carry the Stock flag, so the kind test has to come first; otherwise
    // deleting handle 5 would report success.
    if (!object || object->Kind == GdiKind::DeviceContext || object->Kind == GdiKind::Reserved) {
        CountGdiFault();
        return FALSE;
    }
    // Reports success but keeps the object, so the handle cached for GetStockObject stays valid.
    if (object->Stock)
        return TRUE;
    // Windows 3.1 let a selected object go and left the DC pointing at freed memory.
    if (object->Selections > 0) {
        CountGdiFault();
        return FALSE;
    }
    RemoveGdiObject(handle);
    return TRUE;
}

bool BrushColor(HBRUSH brush, COLORREF* color)
{
    // Handle 5 names system colour 4. Reserved handles above kSystemColorCount are refused, and a
    // false return leaves *color as it was.
    if (brush >= 1 && brush <= kLastReservedGdiHandle) {
        if (brush > kSystemColorCount)
            return false;
        *color = GetSysColor(brush - 1);
        return true;
    }
    GdiBrush* b = FindGdiObject<GdiBrush>(brush);
    if (!b || b->Style == BS_NULL)
        return false;
    *color = b->Color;
    return true;
}

HBITMAP CreateBitmapFromImage(const QImage& image, bool monochrome)
{
    if (image.isNull())
        return 0;
    auto bitmap = std::make_unique<GdiBitmap>();
    bitmap->Image = image.convertToFormat(QImage::Format_RGB32);
    // Only sets the flag: the pixels are not thresholded here, so a caller passing true must bring
    // an image of black and white alone.
    bitmap->Monochrome = monochrome;
    return AddGdiObject(std::move(bitmap));
}

// The pointer leads into the object in the table and is good only until that bitmap is removed.
const QImage* BitmapImage(HBITMAP handle)
{
    GdiBitmap* bitmap = FindGdiObject<GdiBitmap>(handle);
    return bitmap ? &bitmap->Image : nullptr;
}

namespace {
// With no buffer the result is the size needed; otherwise at most `size` bytes are copied, so a
// short buffer gets a truncated structure and a negative size copies nothing.
template <typename T>
int CopyOut(const T& value, int size, void* buffer)
{
    if (!buffer)
        return static_cast<int>(sizeof(T));
    int n = std::clamp(size, 0, static_cast<int>(sizeof(T)));
    std::memcpy(buffer, &value, static_cast<std::size_t>(n));
    return n;
}
}

int GetObject(HGDIOBJ handle, int size, void* buffer)
{
    GdiObject* object = GdiObjects().Find(handle);
    if (!object)
        return 0;
    switch (object->Kind) {
    case GdiKind::Pen: {
        auto* pen = static_cast<GdiPen*>(object);
        LOGPEN log;
        log.lopnStyle = static_cast<UINT>(pen->Style);
        log.lopnWidth.x = pen->Width;
        log.lopnColor = pen->Color;
        return CopyOut(log, size, buffer);
    }
    case GdiKind::Brush: {
        auto* brush = static_cast<GdiBrush*>(object);
        LOGBRUSH log;
        log.lbStyle = brush->Style;
        log.lbColor = brush->Color;
        return CopyOut(log, size, buffer);
    }
    case GdiKind::Font: return CopyOut(static_cast<GdiFont*>(object)->Font->Log, size, buffer);
    case GdiKind::Bitmap: {
        auto* bitmap = static_cast<GdiBitmap*>(object);
        BITMAP bm;
        bm.bmWidth = bitmap->Image.width();
        bm.bmHeight = bitmap->Image.height();
        bm.bmBitsPixel = bitmap->Monochrome ? 1 : 24;
        // Rounds a row up to whole 16-bit words: monochrome width 17 gives (17 + 15) / 16 * 2 = 4
        // bytes, colour width 5 gives (120 + 15) / 16 * 2 = 16. This is the layout reported to the
        // program; Image itself stores 32 bits a pixel.
        bm.bmWidthBytes = (bm.bmWidth * bm.bmBitsPixel + 15) / 16 * 2;
        return CopyOut(bm, size, buffer);
    }
    case GdiKind::DeviceContext:
    case GdiKind::Reserved: break;
    }
    return 0;
}

DWORD GetObjectType(HGDIOBJ handle)
{
    GdiObject* object = GdiObjects().Find(handle);
    if (!object)
        return 0;
    switch (object->Kind) {
    case GdiKind::Pen: return OBJ_PEN;
    case GdiKind::Brush: return OBJ_BRUSH;
    case GdiKind::Font: return OBJ_FONT;
    case GdiKind::Bitmap: return OBJ_BITMAP;
    case GdiKind::DeviceContext:
        // The kind alone cannot tell the two apart; a DC of any type but Memory, a printer's
        // included, reports OBJ_DC.
        return static_cast<DeviceContext*>(object)->Type == DcType::Memory ? OBJ_MEMDC : OBJ_DC;
    case GdiKind::Reserved: break;
    }
    return 0;
}
