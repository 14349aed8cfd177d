/*
 * Loads cursors and icons into one handle table and tracks the current cursor, the show count and
 * the pointer position. LoadShared serves both kinds: it looks for an earlier load under a text
 * key, and otherwise makes a record with a system shape or a program picture. Changes to the
 * current cursor or the count go through RefreshHostCursor, which passes both to the on-screen
 * part. The host reports pointer moves back through NoteHostPointer.
 */
#include "winapi/user/Cursor.h"

#include "winapi/base/HandleTable.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/CursorImage.h"
#include "winapi/user/WindowScreenInternal.h"

#include <map>
#include <string>

namespace {
struct CursorRecord {
    CursorShape Shape = CursorShape::None;
    bool Icon = false;
    IconPicture Picture;  // a program icon's, from its resource
};

HandleTable<CursorRecord> cursors;
// Entries are never removed, which is what keeps the handle for a name the same for the life of
// the process.
std::map<std::string, HANDLE> loaded;  // by kind, instance and name
HCURSOR currentCursor = 0;
bool currentSet = false;
int showCount = 0;
POINT cursorPos;

// 32641 has no shape of its own and shows the arrow; None tells LoadShared to refuse the number.
CursorShape SystemCursorShape(WORD id)
{
    switch (id) {
    case 32512: return CursorShape::Arrow;
    case 32513: return CursorShape::IBeam;
    case 32514: return CursorShape::Wait;
    case 32515: return CursorShape::Cross;
    case 32516: return CursorShape::UpArrow;
    case 32640: return CursorShape::Size;
    case 32641: return CursorShape::Arrow;
    case 32642: return CursorShape::SizeNWSE;
    case 32643: return CursorShape::SizeNESW;
    case 32644: return CursorShape::SizeWE;
    case 32645: return CursorShape::SizeNS;
    default: return CursorShape::None;
    }
}

std::string Key(bool icon, HINSTANCE instance, LPCSTR name)
{
    // The leading letter keeps the kinds apart: number 32512 with instance 0 is both the arrow
    // cursor and the application icon.
    std::string key(1, icon ? 'I' : 'C');
    key += std::to_string(instance);
    key += ':';
    key += ResourceNameText(name);
    return key;
}

// Loads once and shares. System icons are all the application icon until real ones exist.
HANDLE LoadShared(bool icon, HINSTANCE instance, LPCSTR name)
{
    if (!name)
        return 0;
    std::string key = Key(icon, instance, name);
    if (auto it = loaded.find(key); it != loaded.end())
        return it->second;
    CursorShape shape = CursorShape::Program;
    if (instance == 0) {
        // System resources go by number only. A text name becomes 0, which both tests below
        // refuse.
        WORD id = IS_INTRESOURCE(name) ? ResourceNumber(name) : 0;
        if (icon && (id < 32512 || id > 32516))
            return 0;
        // The assignment inside the condition is intended: it replaces Program with the system
        // shape, and None ends the load.
        if (!icon && (shape = SystemCursorShape(id)) == CursorShape::None)
            return 0;
    }
    auto record = std::make_unique<CursorRecord>();
    record->Shape = shape;
    record->Icon = icon;
    // A missing picture does not fail the load; the icon still gets a handle, and IconPictureOf
    // answers null for it.
    if (icon && instance != 0)
        LoadIconPicture(instance, name, &record->Picture);
    HANDLE h = cursors.Add(std::move(record));
    if (!h)
        return 0;
    loaded[key] = h;
    // SetCursorImage takes a handle, so the image can be attached only once the record is in the
    // table.
    CursorPicture picture;
    if (!icon && instance != 0 && LoadCursorPicture(instance, name, &picture))
        SetCursorImage(h, picture.Width, picture.Height, picture.HotX, picture.HotY, picture.AndMask.data(),
                       picture.XorMask.data());
    return h;
}

void EnsureInitialCursor()
{
    // A flag rather than a test for 0, because SetCursor(0) is a valid choice that must not turn
    // back into the arrow.
    if (!currentSet) {
        currentSet = true;
        currentCursor = LoadShared(false, 0, IDC_ARROW);
    }
}
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) { return LoadShared(false, instance, name); }

HCURSOR SetCursor(HCURSOR cursor)
{
    EnsureInitialCursor();
    HCURSOR old = currentCursor;
    // Stored before the refresh, which reads it back through GetCursor.
    currentCursor = cursor;
    if (cursor != old)
        RefreshHostCursor();
    return old;
}

HCURSOR GetCursor()
{
    EnsureInitialCursor();
    return currentCursor;
}

BOOL DestroyCursor(HCURSOR cursor) { return cursors.Find(cursor) != nullptr; }

// Starts at 0, so two hides give -2 and need two shows before the pointer returns.
int ShowCursor(BOOL show)
{
    showCount += show ? 1 : -1;
    RefreshHostCursor();
    return showCount;
}

void GetCursorPos(POINT* point)
{
    if (point)
        *point = cursorPos;
}

void SetCursorPos(int x, int y)
{
    cursorPos = POINT{x, y};
    MoveHostPointer(x, y);
}

// Only records the position. Unlike SetCursorPos it does not move the pointer, which is already
// there.
void NoteHostPointer(POINT screen) { cursorPos = screen; }

void RefreshHostCursor() { ApplyHostCursor(GetCursor(), showCount); }

HICON LoadIcon(HINSTANCE instance, LPCSTR name) { return LoadShared(true, instance, name); }

BOOL DestroyIcon(HICON icon) { return cursors.Find(icon) != nullptr; }

CursorShape GetCursorShape(HCURSOR cursor)
{
    CursorRecord* r = cursors.Find(cursor);
    // Icons share the table with cursors, so an icon's handle is known here but has no cursor
    // shape.
    return r && !r->Icon ? r->Shape : CursorShape::None;
}

const IconPicture* IconPictureOf(HICON icon)
{
    CursorRecord* r = cursors.Find(icon);
    return r && r->Icon && !r->Picture.Pixels.empty() ? &r->Picture : nullptr;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    const IconPicture* p = IconPictureOf(icon);
    if (!p)
        return FALSE;
    for (int row = 0; row < p->Height; ++row) {
        for (int col = 0; col < p->Width; ++col) {
            // Pixels lie row by row from the top: in a 32-wide picture, column 3 of row 2 is index
            // 67. Red is in bits 16 to 23, so 0xFF8000 is drawn as red 255, green 128, blue 0.
            // Transparent pixels leave the target as it was.
            DWORD rgb = p->Pixels[static_cast<std::size_t>(row * p->Width + col)];
            if (rgb != kTransparentPixel)
                SetPixel(dc, x + col, y + row, RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb)));
        }
    }
    return TRUE;
}
