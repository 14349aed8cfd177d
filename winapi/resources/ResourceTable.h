// The program's resources: menus, accelerator tables, dialog templates, bitmaps, icons and
// cursors, written as files under resources/ and compiled into the program at build time.
// Each file is one resource: its folder gives the kind, its name without extension the
// resource name ("TARNEL_Menu_Bar") or, when it is all digits, the resource number (2001).
// The loaders of each kind (LoadMenu, LoadAccelerators, the dialog loader ...) parse the
// bytes found here.
#pragma once

#include "winapi/base/Types.h"

#include <optional>
#include <string_view>

enum class ResourceKind { Menu, Accelerators, Dialog, Bitmap, Icon, Cursor };

// The bytes of a resource of this kind, or nothing. `name` is a string (compared without
// regard to case, as Win16 does) or a MAKEINTRESOURCE number; "#2001" names number 2001.
// The instance is accepted for the Win16 signature: the program has one set of resources.
std::optional<std::string_view> FindResourceBytes(HINSTANCE instance, ResourceKind kind, LPCSTR name);

// Adds or replaces a resource for the rest of the run (tests register their own templates).
// The bytes are copied.
void RegisterResource(ResourceKind kind, std::string_view name, std::string_view bytes);

// One compiled-in resource; the build writes the table of them.
struct CompiledResource {
    ResourceKind kind;
    const char* name;
    const unsigned char* bytes;
    unsigned long size;
};
