// A dialog's working copy of a font record: the values copied and fonts of its own made
// from them, so that the dialog can show and change the font while the record keeps its
// own. Taken into the record on OK (the record's old fonts deleted); the copy's fonts are
// deleted when it is dropped unused.
#pragma once

#include "core/settings/FontRecord.h"
#include "winapi/base/Types.h"

class WorkingFont {
public:
    explicit WorkingFont(const FontRecord& record);
    ~WorkingFont();
    WorkingFont(const WorkingFont&) = delete;
    WorkingFont& operator=(const WorkingFont&) = delete;

    FontRecord Copy;

    // The font dialog on the copy's LOGFONT and colour, owned by the window, with the flags
    // given and sizes 5..99 points; on OK the copy takes the colour and its fonts are made
    // anew. False when cancelled.
    bool Choose(HWND owner, DWORD flags);
    // The copy becomes the record's: the record's fonts are deleted and the copy's fonts
    // pass to it; the copy holds none afterwards.
    void TakeInto(FontRecord& record);
};

// The font dialog's flags of the Parts: screen fonts, starting from the LOGFONT, effects,
// limited sizes, and for the editor font only fixed-pitch faces that exist.
constexpr DWORD TextFontDialogFlags = 0x16141;
constexpr DWORD StatusFontDialogFlags = 0x12141;
constexpr DWORD PrintFontDialogFlags = 0x2143;
