// The shared drawing resources made before the initialization file is read, and their
// release at the end.
#include "core/startup/StartUp.h"

#include "core/settings/SettingsRecords.h"
#include "core/startup/ToolBarIcons.h"
#include "platform/PlatformFlags.h"
#include "winapi/gdi/Bitmap.h"
#include "winapi/user/Cursor.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/base/ResourceId.h"

#include <vector>

namespace {
// The program's own icons, cursors and bitmaps. The resources are not compiled in yet: the
// system layer gives placeholders for the icons and cursors, and the default button bitmap
// is drawn here.
constexpr HINSTANCE ProgramResources = 1;
constexpr int ButtonBitmapWidth = 21;
constexpr int ButtonBitmapHeight = 16;

// A plain grey button face with a darker square in the middle: the icon of a tool-bar
// button that has none of its own.
HBITMAP CreateDefaultButtonBitmap()
{
    constexpr int rowBytes = (ButtonBitmapWidth * 3 + 1) & ~1;
    std::vector<BYTE> bits(static_cast<std::size_t>(rowBytes * ButtonBitmapHeight), 0xC0);
    for (int y = 4; y < ButtonBitmapHeight - 4; ++y)
        for (int x = 6; x < ButtonBitmapWidth - 6; ++x)
            for (int c = 0; c < 3; ++c)
                bits[static_cast<std::size_t>(y * rowBytes + x * 3 + c)] = 0x80;
    return CreateBitmap(ButtonBitmapWidth, ButtonBitmapHeight, 1, 24, bits.data());
}

void SetStartFileNameOptions()
{
    PlatformFlags& flags = Platform();
    flags.NameCaseDefault = true;
    flags.NameCaseUpper = false;
    flags.NameCaseLower = false;
    flags.NamesCaseSensitive = false;
    flags.LongFileNames = true;
    ApplyFileNameOptions();
}

void CreateDrawingObjects(MainConfiguration& configuration)
{
    configuration.LightGrayBrush = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    configuration.BlackPen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    if (!configuration.ShadowPen)
        configuration.ShadowPen = CreatePen(PS_SOLID, 1, RGB(96, 96, 96));
    if (!configuration.LightPen)
        configuration.LightPen = CreatePen(PS_SOLID, 1, RGB(224, 224, 224));
}

void LoadProgramResources(MainConfiguration& configuration)
{
    configuration.ProgramIcon = LoadIcon(ProgramResources, "TRN_Icon");
    configuration.DocumentIcon = LoadIcon(ProgramResources, "TRN_IconDoc");
    configuration.TeXIcon = LoadIcon(ProgramResources, "TRN_IconTeX");
    if (!configuration.DefaultButtonBitmap)
        configuration.DefaultButtonBitmap = CreateDefaultButtonBitmap();
    for (std::size_t i = 0; i < configuration.Cursors.size(); ++i)
        configuration.Cursors[i] = LoadCursor(ProgramResources, MAKEINTRESOURCE(static_cast<WORD>(2 + i)));
}
}

void CreateSharedResources()
{
    SetStartFileNameOptions();
    // The common-dialog records are made with the common dialogs, which do not exist yet.
    if (!Settings.MainConfiguration)
        return;
    CreateDrawingObjects(*Settings.MainConfiguration);
    LoadProgramResources(*Settings.MainConfiguration);
    LoadToolBarIcons();
}

// The icons and cursors are shared handles of the system layer; the pens and the button
// bitmap go with the main configuration.
void FreeSharedResources()
{
    if (!Settings.MainConfiguration)
        return;
    MainConfiguration& configuration = *Settings.MainConfiguration;
    for (HICON* icon : {&configuration.ProgramIcon, &configuration.DocumentIcon, &configuration.TeXIcon}) {
        if (*icon)
            DestroyIcon(*icon);
        *icon = 0;
    }
    for (HCURSOR& cursor : configuration.Cursors) {
        if (cursor)
            DestroyCursor(cursor);
        cursor = 0;
    }
}
