// The tool-bar icon strip: up to 64 icons of 21 x 16 pixels in rows of eight, read at
// start-up from a bitmap file beside the initialization file or the program, and how an
// icon is cut out of it. The strip is process-wide and owned here; buttons without an icon
// use the default button bitmap of the main configuration, which this module only observes.
#pragma once

#include "winapi/base/Types.h"

#include <string>

constexpr int ToolBarIconCount = 64;
constexpr int ToolBarIconWidth = 21;
constexpr int ToolBarIconHeight = 16;
constexpr int ToolBarIconsPerRow = 8;
// Icon n lies at ((n mod 8) x 22, (n div 8) x 17): one pixel of spacing after each.
constexpr int ToolBarIconPitchX = ToolBarIconWidth + 1;
constexpr int ToolBarIconPitchY = ToolBarIconHeight + 1;

constexpr const char* ToolBarIconsErrorText = "Error reading ToolBar Icons in \"Tarnel.bmp\".";

// The strip (0 when none) and its size in pixels.
extern HBITMAP ToolBarIconStrip;
extern int ToolBarIconStripWidth;
extern int ToolBarIconStripHeight;

// The strip for icons 0..63, else the default button bitmap; without a strip every button
// gets the default bitmap.
HBITMAP GetToolBarBitmap(int n);

// Copies at most 21 x 16 pixels of the bitmap to (x, y) of the DC: from icon n's cell,
// offset by (sourceX, sourceY), when the bitmap is the strip, else from (sourceX, sourceY).
// Nothing happens for bitmap 0.
void DrawToolBarIcon(HDC dc, HBITMAP bitmap, int x, int y, int width, int height, int sourceX, int sourceY,
                     int n);

// Reads the strip from "<init file>.bmp", else from the program's "<program>.bmp" (beside
// it or in ../share/tarnel/); when neither can be read, warns and leaves the strip as it
// was. The paths default to those of the configuration and program-files records.
void LoadToolBarIcons(const std::string& initFilePath, const std::string& programPath);
void LoadToolBarIcons();

// Reads a bitmap file; a bitmap made replaces the strip. The bitmap, or 0.
HBITMAP LoadToolBarBitmapFile(const std::string& path);

// Deletes the strip (at the end of the program).
void FreeToolBarIcons();
