// Backup copies made before a file is rewritten (the initialization file, a document's first
// save): the file is moved to its backup name and its own name left as an empty file for the
// caller to write.
#pragma once

#include "winapi/base/Types.h"

#include <string>
#include <string_view>

// How backup names are formed: the name with its last character replaced, or with its
// extension replaced by Extension (which includes the dot).
struct BackupNaming {
    bool ReplaceLastChar = false;
    char BackupChar = '~';
    std::string Extension = ".bak";
};

// From the preference "Backup File" and the advanced options "Alt Backup Char".
BackupNaming CurrentBackupNaming();

// The backup name of source, or empty when none can be formed: an empty source, a
// replacement character that would change the folder or cut the name, or a name equal to
// the source (moving a file onto itself would remove it).
std::string BackupName(std::string_view source, const BackupNaming& naming);

// True when the backup was made. Nothing happens while "Backup Files" is off.
bool MakeBackupCopy(LPCSTR path);
