// The cursor on the desktop: the current Win16 cursor is the cursor of every top-level
// widget of the program (their children inherit it), so it shows over all its windows until
// the next SetCursor, as in Win16, while Qt's own windows (message boxes) keep theirs.
#include "winapi/user/Cursor.h"
#include "winapi/user/CursorImage.h"
#include "winapi/host/EventLoop.h"
#include "winapi/host/QtApplication.h"
#include "winapi/user/WindowRecord.h"
#include "winapi/user/WindowScreenInternal.h"
#include "winapi/host/WindowSurface.h"

#include <QBitmap>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>

#include <map>

namespace {
// On the heap and never destroyed: no Qt object may be destroyed during static destruction.
std::map<HCURSOR, QCursor>& programImages = *new std::map<HCURSOR, QCursor>;
// The shape shown and whether it is hidden; Qt's cursor objects are made only once Qt runs.
HCURSOR shownHandle = 0;
bool shownHidden = false;

Qt::CursorShape QtShape(CursorShape shape)
{
    switch (shape) {
    case CursorShape::IBeam: return Qt::IBeamCursor;
    case CursorShape::Wait: return Qt::WaitCursor;
    case CursorShape::Cross: return Qt::CrossCursor;
    case CursorShape::UpArrow: return Qt::UpArrowCursor;
    case CursorShape::Size: return Qt::SizeAllCursor;
    case CursorShape::SizeNWSE: return Qt::SizeFDiagCursor;
    case CursorShape::SizeNESW: return Qt::SizeBDiagCursor;
    case CursorShape::SizeWE: return Qt::SizeHorCursor;
    case CursorShape::SizeNS: return Qt::SizeVerCursor;
    case CursorShape::None: return Qt::BlankCursor;
    case CursorShape::Arrow:
    case CursorShape::Program: break;
    }
    return Qt::ArrowCursor;
}

QCursor CursorFor(HCURSOR cursor)
{
    if (auto it = programImages.find(cursor); it != programImages.end())
        return it->second;
    return QCursor(cursor ? QtShape(GetCursorShape(cursor)) : Qt::BlankCursor);
}

bool MaskBit(const BYTE* mask, int rowBytes, int x, int y) { return (mask[y * rowBytes + x / 8] >> (7 - x % 8)) & 1; }
}

void ApplyHostCursor(HCURSOR cursor, int showCount)
{
    if (!QtApplicationExists() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    shownHandle = cursor;
    shownHidden = showCount < 0;
    QCursor shown = HostCursor();
    for (HWND top : TopLevelWindows()) {
        const WindowRecord* w = FindWindowRecord(top);
        if (w && w->Surface && w->Surface->Frame)
            w->Surface->Frame->setCursor(shown);
    }
}

QCursor HostCursor() { return shownHidden ? QCursor(Qt::BlankCursor) : CursorFor(shownHandle ? shownHandle : GetCursor()); }

void MoveHostPointer(int x, int y)
{
    if (QtApplicationExists() && QGuiApplication::platformName() != QLatin1String("offscreen"))
        QCursor::setPos(x, y);
}

// Qt's bitmap cursor: bitmap 1 and mask 1 black, bitmap 0 and mask 1 white, both 0
// transparent, bitmap 1 and mask 0 inverted.
BOOL SetCursorImage(HCURSOR cursor, int width, int height, int hotX, int hotY, const BYTE* andMask,
                    const BYTE* xorMask)
{
    if (GetCursorShape(cursor) != CursorShape::Program || !andMask || !xorMask || width <= 0 || height <= 0)
        return FALSE;
    EnsureQtApplication();
    int rowBytes = (width + 15) / 16 * 2;
    QImage bits(width, height, QImage::Format_MonoLSB), mask(width, height, QImage::Format_MonoLSB);
    const QList<QRgb> colors{qRgb(255, 255, 255), qRgb(0, 0, 0)};  // index 1 is Qt's color1
    bits.setColorTable(colors);
    mask.setColorTable(colors);
    bits.fill(0);
    mask.fill(0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool a = MaskBit(andMask, rowBytes, x, y), b = MaskBit(xorMask, rowBytes, x, y);
            bits.setPixel(x, y, a == b ? 1 : 0);
            mask.setPixel(x, y, a ? 0 : 1);
        }
    }
    programImages[cursor] = QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), hotX, hotY);
    if (GetCursor() == cursor)
        RefreshHostCursor();
    return TRUE;
}

void ReleaseCursorImages() { programImages.clear(); }
