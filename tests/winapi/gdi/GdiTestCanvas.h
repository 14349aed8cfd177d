// A white image with a DC drawing into it, bound the way a window's backing image is, and
// helpers that read what was drawn into an image.
#pragma once

#include "winapi/gdi/DeviceContext.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/host/QtApplication.h"
#include "winapi/host/QtValues.h"

#include <QImage>
#include <QRect>

#include <cstdlib>

// The bounding box of pixels within `area` that differ from `background` by more than
// anti-aliasing fringes do; empty when there is no ink.
inline QRect InkIn(const QImage& image, QRect area, COLORREF background = RGB(255, 255, 255), int threshold = 96)
{
    QRect box;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            COLORREF c = RgbToColor(image.pixel(x, y));
            int d = std::abs(GetRValue(c) - GetRValue(background)) + std::abs(GetGValue(c) - GetGValue(background)) +
                    std::abs(GetBValue(c) - GetBValue(background));
            if (d > threshold)
                box = box.united(QRect(x, y, 1, 1));
        }
    return box;
}

struct Canvas {
    explicit Canvas(int width = 200, int height = 100, QRgb fill = 0xFFFFFFFF)
    {
        EnsureQtApplication();
        Image = QImage(width, height, QImage::Format_RGB32);
        Image.fill(fill);
        Dc = CreateImageDC(&Image, 0, nullptr);
    }
    ~Canvas() { DestroyImageDC(Dc); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The pixel as a COLORREF, for comparing with RGB(...).
    COLORREF At(int x, int y) const { return RgbToColor(Image.pixel(x, y)); }

    QRect Ink(QRect area, COLORREF background = RGB(255, 255, 255), int threshold = 96) const
    {
        return InkIn(Image, area, background, threshold);
    }
    QRect Ink() const { return Ink(Image.rect()); }

    QImage Image;
    HDC Dc = 0;
};
