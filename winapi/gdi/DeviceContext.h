// Internal to winapi/ (includes Qt): the device context record and the entry points by
// which the window layer binds a DC to a window's backing image. A DC draws into a
// QImage it does not own (a window's backing image, or the pixels of the bitmap selected
// into a memory DC); a screen DC has no image and only measures.
#pragma once

#include "winapi/gdi/GdiObjectTable.h"
#include "winapi/gdi/Gdi.h"

#include <QImage>

#include <memory>
#include <optional>
#include <vector>

struct PrinterJob;

// A printer DC draws through its job's painter, in printer pixels.
enum class DcType : BYTE { Screen, Memory, Image, Printer };

// What GetDeviceCaps reports. Screen, memory and image DCs all report the screen.
struct DeviceMetrics {
    int Width = 800;
    int Height = 600;
    int DpiX = 96;
    int DpiY = 96;
    int BitsPixel = 24;
    int Technology = DT_RASDISPLAY;
};

// The selectable state, as SaveDC keeps it.
struct DcState {
    HPEN Pen = 0;
    HBRUSH Brush = 0;
    HFONT Font = 0;
    HBITMAP Bitmap = 0;  // memory DCs only
    COLORREF TextColor = 0;
    COLORREF BkColor = 0xFFFFFF;
    int BkMode = OPAQUE;
    UINT TextAlign = TA_LEFT | TA_TOP;
    int Rop2 = R2_COPYPEN;
    POINT Origin;              // viewport origin, device pixels
    POINT Position;            // current position, logical
    std::optional<RECT> Clip;  // device pixels; none = the whole target
};

struct DeviceContext : GdiObject {
    static constexpr GdiKind kKind = GdiKind::DeviceContext;
    DeviceContext() : GdiObject(kKind) {}
    DcType Type = DcType::Screen;
    QImage* Target = nullptr;  // null: nothing to draw on
    bool Monochrome = false;   // the target is a monochrome bitmap
    HWND Window = 0;           // owner of an image DC, for ReleaseDC
    bool FromGetDC = false;    // ended by ReleaseDC rather than DeleteDC
    DeviceMetrics Metrics;
    DcState State;
    std::vector<DcState> Saved;
    RECT Dirty{};              // device pixels drawn since the last TakeDirtyRect
    std::shared_ptr<PrinterJob> Job;  // printer DCs only
};

DeviceContext* FindDC(HDC dc);
// A printer DC on the job (see winapi/print), with the stock pen, brush and font selected.
HDC NewPrinterDC(std::shared_ptr<PrinterJob> job, const DeviceMetrics& metrics);

// ---- For the window layer ----
// A DC drawing into `image` (Format_RGB32; converted if not), clipped to `clip` in device
// pixels when given (a paint DC's update rectangle). The image must outlive the DC or be
// detached. End it with ReleaseDC(window, dc) or DestroyImageDC.
HDC CreateImageDC(QImage* image, HWND window, const RECT* clip);
void DestroyImageDC(HDC dc);
// DCs drawing into `image` stop drawing (its window is going away).
void DetachImageDCs(const QImage* image);
// The device rectangle drawn since the last call (empty when nothing), then resets it;
// lets the window layer update only what changed on screen.
RECT TakeDirtyRect(HDC dc);
// GetDC(hwnd) asks `get` for the window's DC; ReleaseDC tells `released` before the DC
// ends, so the window can show what was drawn.
void SetWindowDCHooks(HDC (*get)(HWND), void (*released)(HWND, HDC));

// ---- For the drawing code ----
// The metrics of the screen, read from Qt once.
const DeviceMetrics& ScreenMetrics();
// The font selected into the DC (else the system font); null only when no font could be
// made at all.
FontObject* SelectedFont(DeviceContext& dc);
