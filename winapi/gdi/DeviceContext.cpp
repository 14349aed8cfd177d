// Device contexts: creation and ending, selection, saved states, attributes, the viewport
// origin, clipping and device capabilities.
#include "winapi/gdi/DeviceContext.h"

#include "winapi/gdi/GdiRaster.h"
#include "winapi/host/QtApplication.h"
#include "winapi/base/Rect.h"

#include <QGuiApplication>
#include <QScreen>

#include <cctype>

namespace {
// Set through SetWindowDCHooks; while windowGetDC is null, GetDC fails for every nonzero window.
HDC (*windowGetDC)(HWND) = nullptr;
void (*windowReleased)(HWND, HDC) = nullptr;

// Win16 form of a point, x in the low word and y in the high word, each cut to 16 bits: (-1, 2)
// becomes 0x0002FFFF.
DWORD PackPoint(POINT p)
{
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

// Drops one selection from the object's count. A handle that no longer resolves is ignored, and
// the count does not go below 0.
void Deselect(HANDLE h)
{
    if (GdiObject* object = GdiObjects().Find(h))
        object->Selections = std::max(0, object->Selections - 1);
}

// Moves the DC's drawing target to the bitmap. The old bitmap is let go first, so that selecting
// the same one again leaves it marked as held by this DC. Stock bitmaps are never marked, since
// many DCs may hold them at once.
void TakeBitmap(DeviceContext& dc, HDC self, GdiBitmap& bitmap)
{
    if (GdiBitmap* old = FindGdiObject<GdiBitmap>(dc.State.Bitmap))
        if (old->SelectedInto == self)
            old->SelectedInto = 0;
    bitmap.SelectedInto = bitmap.Stock ? 0 : self;
    dc.Target = &bitmap.Image;
    dc.Monochrome = bitmap.Monochrome;
}

// Selects `h` into the DC; the previous object of its kind, 0 when refused.
HGDIOBJ SelectInto(DeviceContext& dc, HDC self, HGDIOBJ h)
{
    GdiObject* object = GdiObjects().Find(h);
    if (!object)
        return 0;
    HANDLE* slot = nullptr;
    switch (object->Kind) {
    case GdiKind::Pen: slot = &dc.State.Pen; break;
    case GdiKind::Brush: slot = &dc.State.Brush; break;
    case GdiKind::Font: slot = &dc.State.Font; break;
    case GdiKind::Bitmap: {
        auto& bitmap = static_cast<GdiBitmap&>(*object);
        // Bitmaps go into memory DCs only, and into one DC at a time; a bitmap held by another DC
        // is refused.
        if (dc.Type != DcType::Memory || (bitmap.SelectedInto && bitmap.SelectedInto != self))
            return 0;
        TakeBitmap(dc, self, bitmap);
        slot = &dc.State.Bitmap;
        break;
    }
    case GdiKind::DeviceContext:
    case GdiKind::Reserved: return 0;
    }
    HANDLE old = *slot;
    // Selecting the current object again must not touch the counts, or they would drift from the
    // number of DCs holding it.
    if (old == h)
        return old;
    Deselect(old);
    ++object->Selections;
    *slot = h;
    return old;
}

// Every new DC starts with stock objects in its slots, so a later SelectObject has a previous
// object to return and its 0 can mean refusal. target is borrowed, not owned.
HDC NewDC(DcType type, QImage* target, const DeviceMetrics& metrics)
{
    EnsureQtApplication();
    auto owned = std::make_unique<DeviceContext>();
    DeviceContext* dc = owned.get();
    dc->Type = type;
    dc->Target = target;
    dc->Metrics = metrics;
    // Registered before the selections because SelectInto needs the handle; dc stays valid, as the
    // move passes on the pointer and not the object.
    HDC h = AddGdiObject(std::move(owned));
    if (!h)
        return 0;
    SelectInto(*dc, h, GetStockObject(BLACK_PEN));
    SelectInto(*dc, h, GetStockObject(WHITE_BRUSH));
    SelectInto(*dc, h, GetStockObject(SYSTEM_FONT));
    // This also sets Target, which the callers leave null for memory DCs.
    if (type == DcType::Memory)
        SelectInto(*dc, h, DefaultBitmap());
    return h;
}

// Releases the selections before the DC goes, since the counts and SelectedInto live in the
// objects and would otherwise keep naming a dead DC. RemoveGdiObject comes last because dc is
// still read up to there.
void EndDC(HDC h)
{
    DeviceContext* dc = FindDC(h);
    if (!dc)
        return;
    Deselect(dc->State.Pen);
    Deselect(dc->State.Brush);
    Deselect(dc->State.Font);
    if (GdiBitmap* bitmap = FindGdiObject<GdiBitmap>(dc->State.Bitmap)) {
        Deselect(dc->State.Bitmap);
        if (bitmap->SelectedInto == h)
            bitmap->SelectedInto = 0;
    }
    RemoveGdiObject(h);
}

bool IsDisplay(LPCSTR driver)
{
    static const char kDisplay[] = "DISPLAY";
    if (!driver)
        return false;
    // A shorter name fails at its own terminator, so the loop never reads past the end, and
    // driver[7] below is reached only after seven matching letters.
    for (int i = 0; kDisplay[i]; ++i)
        if (std::toupper(static_cast<unsigned char>(driver[i])) != kDisplay[i])
            return false;
    return driver[7] == '\0';
}

// The DC's clip box in device pixels: its clip within its surface.
RECT DeviceClipBox(const DeviceContext& dc)
{
    RECT surface{0, 0, dc.Metrics.Width, dc.Metrics.Height};
    if (dc.Target)
        surface = RECT{0, 0, dc.Target->width(), dc.Target->height()};
    RECT box = surface;
    if (dc.State.Clip)
        IntersectRect(&box, &surface, &*dc.State.Clip);
    return box;
}
}

DeviceContext* FindDC(HDC dc) { return FindGdiObject<DeviceContext>(dc); }

// The DC shares ownership of the job. If no DC could be made, the job is simply released with the
// parameter.
HDC NewPrinterDC(std::shared_ptr<PrinterJob> job, const DeviceMetrics& metrics)
{
    HDC h = NewDC(DcType::Printer, nullptr, metrics);
    if (DeviceContext* dc = FindDC(h))
        dc->Job = std::move(job);
    return h;
}

// Falls back to the system font when the selected one no longer resolves. The result is null if
// that is missing too, and the DC does not give up ownership of it.
FontObject* SelectedFont(DeviceContext& dc)
{
    GdiFont* font = FindGdiObject<GdiFont>(dc.State.Font);
    if (!font)
        font = FindGdiObject<GdiFont>(GetStockObject(SYSTEM_FONT));
    return font ? font->Font.get() : nullptr;
}

// Measured once, on first use; a later change of screen size is not noticed. Without a primary
// screen the default metrics stay.
const DeviceMetrics& ScreenMetrics()
{
    static const DeviceMetrics metrics = [] {
        EnsureQtApplication();
        DeviceMetrics m;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            m.Width = screen->geometry().width();
            m.Height = screen->geometry().height();
        }
        return m;
    }();
    return metrics;
}

// Window DCs come from the hook; window 0 gives a DC for the whole screen, which ReleaseDC must
// end because DeleteDC refuses it.
HDC GetDC(HWND window)
{
    if (window)
        return windowGetDC ? windowGetDC(window) : 0;
    HDC h = NewDC(DcType::Screen, nullptr, ScreenMetrics());
    if (DeviceContext* dc = FindDC(h))
        dc->FromGetDC = true;
    return h;
}

int ReleaseDC(HWND window, HDC h)
{
    DeviceContext* dc = FindDC(h);
    // The DC must have been handed out by GetDC or CreateImageDC, and for this very window.
    if (!dc || !dc->FromGetDC || dc->Window != window)
        return 0;
    // The hook runs before EndDC, while the handle still resolves and its dirty rectangle can be
    // taken.
    if (dc->Type == DcType::Image && windowReleased)
        windowReleased(window, h);
    EndDC(h);
    return 1;
}

HDC CreateDC(LPCSTR driver, LPCSTR, LPCSTR, const void*)
{
    return IsDisplay(driver) ? NewDC(DcType::Screen, nullptr, ScreenMetrics()) : 0;
}

HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData)
{
    return CreateDC(driver, device, output, initData);
}

HDC CreateCompatibleDC(HDC h)
{
    // Handle 0 means compatible with the screen, but a nonzero handle that does not resolve is an
    // error and gets no such fallback.
    DeviceContext* source = h ? FindDC(h) : nullptr;
    if (h && !source)
        return 0;
    return NewDC(DcType::Memory, nullptr, source ? source->Metrics : ScreenMetrics());
}

BOOL DeleteDC(HDC h)
{
    DeviceContext* dc = FindDC(h);
    // A DC marked FromGetDC belongs to ReleaseDC or DestroyImageDC; deleting it here is refused
    // and counted as a fault.
    if (!dc || dc->FromGetDC) {
        CountGdiFault();
        return FALSE;
    }
    EndDC(h);
    return TRUE;
}

// Draws straight into the caller's image, which must outlive the DC or be cut off with
// DetachImageDCs first. clip is in device pixels.
HDC CreateImageDC(QImage* image, HWND window, const RECT* clip)
{
    if (!image)
        return 0;
    QImage::Format format = image->format();
    // Other formats are converted in place, so the caller's own image may change format. The three
    // accepted ones all hold 32 bits per pixel.
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        *image = image->convertToFormat(QImage::Format_RGB32);
    // A failed NewDC leaves h at 0, which is then returned unchanged.
    HDC h = NewDC(DcType::Image, image, ScreenMetrics());
    if (DeviceContext* dc = FindDC(h)) {
        dc->Window = window;
        dc->FromGetDC = true;
        if (clip)
            dc->State.Clip = *clip;
    }
    return h;
}

void DestroyImageDC(HDC h)
{
    DeviceContext* dc = FindDC(h);
    if (dc && dc->Type == DcType::Image)
        EndDC(h);
}

// For use before an image goes away: DCs drawing into it stay alive, but lose their target, so a
// blit that reads from them fails instead of touching freed pixels.
void DetachImageDCs(const QImage* image)
{
    GdiObjects().ForEach([image](HANDLE, GdiObject& object) {
        if (object.Kind != GdiKind::DeviceContext)
            return;
        auto& dc = static_cast<DeviceContext&>(object);
        if (dc.Type == DcType::Image && dc.Target == image)
            dc.Target = nullptr;
    });
}

// Reading also resets the rectangle, so each call reports only what was drawn since the last one.
RECT TakeDirtyRect(HDC h)
{
    DeviceContext* dc = FindDC(h);
    if (!dc)
        return RECT{};
    RECT dirty = dc->Dirty;
    dc->Dirty = RECT{};
    return dirty;
}

void SetWindowDCHooks(HDC (*get)(HWND), void (*released)(HWND, HDC))
{
    windowGetDC = get;
    windowReleased = released;
}

// 0 means the DC or object is unknown or the selection was refused, and each such case counts as a
// fault.
HGDIOBJ SelectObject(HDC h, HGDIOBJ object)
{
    DeviceContext* dc = FindDC(h);
    HGDIOBJ old = dc ? SelectInto(*dc, h, object) : 0;
    if (!old)
        CountGdiFault();
    return old;
}

// Returns the level to pass to RestoreDC, 1 for the first save. Saved states do not raise
// selection counts, so an object held only by a saved state counts as unselected.
int SaveDC(HDC h)
{
    DeviceContext* dc = FindDC(h);
    if (!dc)
        return 0;
    dc->Saved.push_back(dc->State);
    return static_cast<int>(dc->Saved.size());
}

BOOL RestoreDC(HDC h, int saved)
{
    DeviceContext* dc = FindDC(h);
    if (!dc)
        return FALSE;
    int depth = static_cast<int>(dc->Saved.size());
    // Negative values count back from the latest save: with 3 saves, -1 gives level 3 and -3 gives
    // level 1. 0 is out of range.
    int level = saved < 0 ? depth + 1 + saved : saved;
    if (level < 1 || level > depth)
        return FALSE;
    // Copied before resize destroys the entry. Restoring level 2 of 3 drops levels 2 and 3 and
    // keeps level 1.
    DcState state = dc->Saved[level - 1];
    dc->Saved.resize(level - 1);
    // Objects deleted since the save give way to the defaults.
    auto reselect = [&](HANDLE wanted, HANDLE fallback) {
        if (!SelectInto(*dc, h, wanted))
            SelectInto(*dc, h, fallback);
    };
    // The objects go through SelectInto and are not just copied back, so that counts, bitmap
    // ownership and Target follow the change.
    reselect(state.Pen, GetStockObject(BLACK_PEN));
    reselect(state.Brush, GetStockObject(WHITE_BRUSH));
    reselect(state.Font, GetStockObject(SYSTEM_FONT));
    if (dc->Type == DcType::Memory)
        reselect(state.Bitmap, DefaultBitmap());
    // The handles really selected replace the saved ones, or the assignment below would bring back
    // those that were refused.
    state.Pen = dc->State.Pen;
    state.Brush = dc->State.Brush;
    state.Font = dc->State.Font;
    state.Bitmap = dc->State.Bitmap;
    dc->State = state;
    return TRUE;
}

COLORREF SetTextColor(HDC h, COLORREF color)
{
    DeviceContext* dc = FindDC(h);
    if (!dc)
        return CLR_INVALID;
    COLORREF old = dc->State.TextColor;
    dc->State.TextColor = color;
    return old;
}

// 0 for an unknown handle is also the value of black, so it cannot serve as an error check.
COLORREF GetTextColor(HDC h)
{
    DeviceContext* dc = FindDC(h);
    return dc ? dc->State.TextColor : 0;
}

COLORREF SetBkColor(HDC h, COLORREF color)
{
    DeviceContext* dc = FindDC(h);
    if (!dc)
        return CLR_INVALID;
    COLORREF old = dc->State.BkColor;
    dc->State.BkColor = color;
    return old;
}

COLORREF GetBkColor(HDC h)
{
    DeviceContext* dc = FindDC(h);
    return dc ? dc->State.BkColor : 0;
}

int SetBkMode(HDC h, int mode)
{
    DeviceContext* dc = FindDC(h);
    // Unknown modes are refused and leave the state alone; 0 tells the caller so.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    int old = dc->State.BkMode;
    dc->State.BkMode = mode;
    return old;
}

int GetBkMode(HDC h)
{
    DeviceContext* dc = FindDC(h);
    return dc ? dc->State.BkMode : 0;
}

UINT SetTextAlign(HDC h, UINT align)
{
    DeviceContext* dc = FindDC(h);
    if (!dc)
        return 0;
    UINT old = dc->State.TextAlign;
    dc->State.TextAlign = align;
    return old;
}

UINT GetTextAlign(HDC h)
{
    DeviceContext* dc = FindDC(h);
    return dc ? dc->State.TextAlign : 0;
}

int SetROP2(HDC h, int mode)
{
    DeviceContext* dc = FindDC(h);
    if (!dc || mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    int old = dc->State.Rop2;
    dc->State.Rop2 = mode;
    return old;
}

int GetROP2(HDC h)
{
    DeviceContext* dc = FindDC(h);
    return dc ? dc->State.Rop2 : 0;
}

// The returned old origin is cut to 16 bits per coordinate; SetViewportOrgEx hands it back in
// full.
DWORD SetViewportOrg(HDC h, int x, int y)
{
    DeviceContext* dc = FindDC(h);
    if (!dc)
        return 0;
    POINT old = dc->State.Origin;
    dc->State.Origin = POINT{x, y};
    return PackPoint(old);
}

DWORD OffsetViewportOrg(HDC h, int dx, int dy)
{
    DeviceContext* dc = FindDC(h);
    if (!dc)
        return 0;
    POINT old = dc->State.Origin;
    dc->State.Origin = POINT{old.x + dx, old.y + dy};
    return PackPoint(old);
}

DWORD GetViewportOrg(HDC h)
{
    DeviceContext* dc = FindDC(h);
    return dc ? PackPoint(dc->State.Origin) : 0;
}

BOOL SetViewportOrgEx(HDC h, int x, int y, POINT* old)
{
    DeviceContext* dc = FindDC(h);
    if (!dc)
        return FALSE;
    if (old)
        *old = dc->State.Origin;
    dc->State.Origin = POINT{x, y};
    return TRUE;
}

// The clip can only shrink here, as the new rectangle is cut with the current box. It arrives in
// logical coordinates and is kept in device pixels: with the origin at (10, 20), 0,0,50,50 becomes
// 10,20,60,70. Later origin changes do not move it.
int IntersectClipRect(HDC h, int left, int top, int right, int bottom)
{
    DeviceContext* dc = FindDC(h);
    if (!dc)
        return ERROR;
    RECT wanted{left, top, right, bottom};
    OffsetRect(&wanted, dc->State.Origin.x, dc->State.Origin.y);
    RECT current = DeviceClipBox(*dc);
    RECT clip;
    IntersectRect(&clip, &current, &wanted);
    dc->State.Clip = clip;
    return IsRectEmpty(&clip) ? NULLREGION : SIMPLEREGION;
}

int GetClipBox(HDC h, RECT* rect)
{
    DeviceContext* dc = FindDC(h);
    if (!dc || !rect)
        return ERROR;
    *rect = DeviceClipBox(*dc);
    // Back to logical coordinates by the origin of now, which may differ from the one in force
    // when the clip was set.
    OffsetRect(rect, -dc->State.Origin.x, -dc->State.Origin.y);
    return IsRectEmpty(rect) ? NULLREGION : SIMPLEREGION;
}

int GetDeviceCaps(HDC h, int index)
{
    DeviceContext* dc = FindDC(h);
    if (!dc)
        return 0;
    const DeviceMetrics& m = dc->Metrics;
    switch (index) {
    case DRIVERVERSION: return 0x030A;
    case TECHNOLOGY: return m.Technology;
    // Millimetres at 25.4 to the inch, scaled by 10 to stay in integers: 640 pixels at 96 per inch
    // give 640 * 254 / 960 = 169.
    case HORZSIZE: return m.Width * 254 / (m.DpiX * 10);
    case VERTSIZE: return m.Height * 254 / (m.DpiY * 10);
    case HORZRES: return m.Width;
    case VERTRES: return m.Height;
    case BITSPIXEL: return m.BitsPixel;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;  // more colours than a table could list
    case CLIPCAPS: return 1;    // rectangles
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT |
               RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY: return 36;
    // The diagonal of a 36 by 36 pixel, about 50.9, rounded up.
    case ASPECTXY: return 51;
    case LOGPIXELSX: return m.DpiX;
    case LOGPIXELSY: return m.DpiY;
    case NUMRESERVED: return 20;
    case COLORRES: return m.BitsPixel;
    default: return 0;
    }
}
