// The platform layer's process-wide flags: whether the 32-bit bridge is up and what it may
// be used for, and the file-name options. The settings code fills the file-name options
// and Use32BitDialogs from its initialization-file section and then calls
// ApplyFileNameOptions; the bridge's start and stop set the rest.
#pragma once

#include "winapi/base/Types.h"

struct PlatformFlags {
    bool BridgeLoaded = false;      // Load32BitApi ran and Unload32BitApi has not
    bool Win32ApiUsable = false;    // every 32-bit function was declared
    bool FileApiUsable = true;      // the 32-bit file and path functions may be used
    bool Use32BitDialogs = false;   // "Use 32-bit Common Dialogs"
    // File-name options. They are kept and shown, but never change a name used for I/O:
    // names are compared exactly and keep their case on the way to the file system.
    bool NameCaseDefault = true;
    bool NameCaseUpper = false;
    bool NameCaseLower = false;
    bool NamesCaseSensitive = false;
    bool LongFileNames = true;
    WORD CompanionReply = 0;        // reply of the common-dialog companion
    bool Win32FileFunctions = false;  // the 32-bit declarations all succeeded
};

PlatformFlags& Platform();
// The start values, as when the program starts.
void ResetPlatformFlags();
// After the file-name options were read: with long file names off the 32-bit file access
// is not used.
void ApplyFileNameOptions();
