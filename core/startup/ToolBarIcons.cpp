/*
 * Keeps one icon strip for the whole process and copies single icons out of it. Loading tries the
 * bitmap beside the initialization file first and the program's second, and the strip changes
 * hands only once a new one has been read. Drawing recognises the strip by its handle, and any
 * other bitmap is copied without looking up a cell. A reload or FreeToolBarIcons deletes the
 * strip, so a handle fetched earlier from GetToolBarBitmap must not be used afterwards.
 */
#include "core/startup/ToolBarIcons.h"

#include "core/startup/DibFile.h"
#include "core/services/MessageBoxes.h"
#include "core/text/PathUtils.h"
#include "core/startup/ProgramFilePaths.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/gdi/Bitmap.h"
#include "winapi/gdi/Gdi.h"

#include <algorithm>

HBITMAP ToolBarIconStrip = 0;
int ToolBarIconStripWidth = 0;
int ToolBarIconStripHeight = 0;

HBITMAP GetToolBarBitmap(int n)
{
    if (n >= 0 && n < ToolBarIconCount && ToolBarIconStrip != 0)
        return ToolBarIconStrip;
    return Settings.MainConfiguration ? Settings.MainConfiguration->DefaultButtonBitmap : 0;
}

void DrawToolBarIcon(HDC dc, HBITMAP bitmap, int x, int y, int width, int height, int sourceX, int sourceY, int n)
{
    if (bitmap == 0)
        return;
    if (bitmap == ToolBarIconStrip) {
        if (n < 0 || n >= ToolBarIconCount)
            return;
        // Icon 10 is in column 2 of row 1, so its cell starts at (44, 17), and the caller's offset
        // is added to that.
        sourceX += n % ToolBarIconsPerRow * ToolBarIconPitchX;
        sourceY += n / ToolBarIconsPerRow * ToolBarIconPitchY;
    }
    width = std::min(width, ToolBarIconWidth);
    height = std::min(height, ToolBarIconHeight);
    if (width <= 0 || height <= 0)
        return;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(dc, x, y, width, height, memory, sourceX, sourceY, SRCCOPY);
    // The bitmap must leave the memory DC again, because DeleteObject fails on a bitmap that is
    // still selected into a DC.
    SelectObject(memory, previous);
    DeleteDC(memory);
}

HBITMAP LoadToolBarBitmapFile(const std::string& path)
{
    HBITMAP bitmap = LoadDibFileBitmap(path.c_str());
    if (bitmap == 0)
        return 0;
    BITMAP size;
    GetObject(bitmap, sizeof size, &size);
    // The old strip goes only now that the new one exists, so a failed read leaves the icons
    // usable.
    if (ToolBarIconStrip != 0)
        DeleteObject(ToolBarIconStrip);
    ToolBarIconStrip = bitmap;
    ToolBarIconStripWidth = size.bmWidth;
    ToolBarIconStripHeight = size.bmHeight;
    return bitmap;
}

void LoadToolBarIcons(const std::string& initFilePath, const std::string& programPath)
{
    if (!initFilePath.empty() && LoadToolBarBitmapFile(ReplaceExtension(initFilePath, ".bmp")) != 0)
        return;
    if (!programPath.empty() && LoadToolBarBitmapFile(ShippedFilePath(programPath, ".bmp")) != 0)
        return;
    ShowWarning(ToolBarIconsErrorText);
}

void LoadToolBarIcons()
{
    std::string initFilePath = Settings.ConfigurationSettings ? Settings.ConfigurationSettings->InitFilePath : "";
    std::string programPath = Settings.ProgramFiles ? Settings.ProgramFiles->ProgramPath : "";
    LoadToolBarIcons(initFilePath, programPath);
}

void FreeToolBarIcons()
{
    if (ToolBarIconStrip != 0)
        DeleteObject(ToolBarIconStrip);
    // With the handle at 0 a second call does nothing and GetToolBarBitmap falls back to the
    // default bitmap.
    ToolBarIconStrip = 0;
    ToolBarIconStripWidth = ToolBarIconStripHeight = 0;
}
