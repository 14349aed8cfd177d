// What an Interface file describes: an icon dialog (with a bitmap) or a list dialog, its
// items with their texts and macros, its event macros and its placement. The file's reader
// builds it; the dialog that opens on it takes it over and frees it (and its bitmap) when it
// closes.
#pragma once

#include "winapi/base/Types.h"

#include <cstdint>
#include <string>
#include <vector>

// Items a file may define; a list dialog holds at most ListItemLimit in all, gathered ones
// included.
constexpr int DefinitionItemLimit = 2501;
constexpr int ListItemLimit = 2500;
// MoveX, MoveY, SizeX and SizeY when the file does not give them.
constexpr int NotGiven = 32767;

struct InterfaceItem {
    std::string Text;    // empty: no text
    std::string Macro;   // empty: no macro of its own
    std::int32_t Data = 0;  // a gathered item's line
};

enum class VerticalPlacement { None = 0, MoveUp = 1, MoveDown = 2 };
enum class SizeClass { Small = -1, Normal = 0, Large = 1 };

struct DialogDefinition {
    DialogDefinition() = default;
    ~DialogDefinition();
    DialogDefinition(const DialogDefinition&) = delete;
    DialogDefinition& operator=(const DialogDefinition&) = delete;

    HBITMAP Bitmap = 0;  // 0: a list dialog
    int BitmapWidth = 0;
    int BitmapHeight = 0;
    bool Group = false;
    bool Track = false;
    bool NoExit = false;
    bool Follow = false;
    bool Stay = false;
    VerticalPlacement Placement = VerticalPlacement::None;
    SizeClass Size = SizeClass::Normal;
    int GatherMode = 0;  // 0 none, 1 "Gather*" (delimited items), 2 "Gather" (whole lines)
    int MoveX = NotGiven;
    int MoveY = NotGiven;
    int SizeX = NotGiven;
    int SizeY = NotGiven;
    int Rows = 0;
    int Columns = 0;
    int Width = 0;
    int Height = 0;
    std::vector<InterfaceItem> Items;
    std::string Caption;
    std::string Gather;
    std::string Start;
    std::string Exit;
    std::string Cancel;
    std::string DblClick;
};
