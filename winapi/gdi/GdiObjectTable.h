// Internal to winapi/ (includes Qt): the one table of GDI objects and DCs, with their kinds.
// The table owns every object; a handle only names one. Handles 1..32 are reserved, so
// that a brush handle of COLOR_x + 1 names a system colour as in Windows.
#pragma once

#include "winapi/gdi/Font.h"
#include "winapi/gdi/FontObject.h"
#include "winapi/base/HandleTable.h"
#include "winapi/base/Types.h"

#include <QImage>

#include <memory>

enum class GdiKind : BYTE { Reserved, Pen, Brush, Font, Bitmap, DeviceContext };

struct GdiObject {
    explicit GdiObject(GdiKind kind) : Kind(kind) {}
    virtual ~GdiObject() = default;
    const GdiKind Kind;
    bool Stock = false;
    int Selections = 0;  // DCs that have it selected now
};

struct GdiPen : GdiObject {
    static constexpr GdiKind kKind = GdiKind::Pen;
    GdiPen() : GdiObject(kKind) {}
    int Style = 0;
    int Width = 1;
    COLORREF Color = 0;
};

struct GdiBrush : GdiObject {
    static constexpr GdiKind kKind = GdiKind::Brush;
    GdiBrush() : GdiObject(kKind) {}
    UINT Style = 0;
    COLORREF Color = 0;
};

struct GdiFont : GdiObject {
    static constexpr GdiKind kKind = GdiKind::Font;
    explicit GdiFont(std::unique_ptr<FontObject> font) : GdiObject(kKind), Font(std::move(font)) {}
    std::unique_ptr<FontObject> Font;
};

// Pixels in QImage::Format_RGB32; a monochrome bitmap holds only black and white.
struct GdiBitmap : GdiObject {
    static constexpr GdiKind kKind = GdiKind::Bitmap;
    GdiBitmap() : GdiObject(kKind) {}
    QImage Image;
    bool Monochrome = false;
    HDC SelectedInto = 0;
};

constexpr HANDLE kLastReservedGdiHandle = 32;

HandleTable<GdiObject>& GdiObjects();
// Adds a program-created object (counted as live); 0 when the table is full.
HANDLE AddGdiObject(std::unique_ptr<GdiObject> object);
// Destroys an object added by AddGdiObject.
void RemoveGdiObject(HANDLE h);
void CountGdiFault();

template <typename T>
T* FindGdiObject(HANDLE h)
{
    GdiObject* object = GdiObjects().Find(h);
    return object && object->Kind == T::kKind ? static_cast<T*>(object) : nullptr;
}

// The colour of a solid brush, or of a system colour named as COLOR_x + 1; false for a
// null brush or a bad handle. The window layer uses it for class backgrounds.
bool BrushColor(HBRUSH brush, COLORREF* color);

// A colour bitmap holding a copy of `image` (for resources and icons); 0 on failure.
HBITMAP CreateBitmapFromImage(const QImage& image, bool monochrome = false);
// The pixels of a bitmap, null for a bad handle.
const QImage* BitmapImage(HBITMAP bitmap);

// The memory DC's default bitmap (stock, 1 x 1 monochrome).
HBITMAP DefaultBitmap();
