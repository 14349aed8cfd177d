/*
 * Moves a file to a backup name and leaves an empty file under the old one. MakeBackupCopy takes
 * the naming rules from the settings through CurrentBackupNaming, lets BackupName apply them, and
 * touches the disk only once the name has been accepted.
 */
#include "core/initfile/BackupCopy.h"

#include "core/services/MessageBoxes.h"
#include "core/text/PathUtils.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ApiWrappers.h"
#include "platform/PathServices.h"
#include "platform/PlatformFlags.h"
#include "winapi/kernel/FileHandles.h"

#include <algorithm>

BackupNaming CurrentBackupNaming()
{
    BackupNaming naming;
    if (Settings.Preferences)
        naming.Extension = Settings.Preferences->BackupExtension;
    if (Settings.MainConfiguration) {
        const std::string& character = Settings.MainConfiguration->BackupChar;
        // An empty setting becomes 0, which BackupName refuses, so no backup is made when the last
        // character is to be replaced.
        naming.BackupChar = character.empty() ? 0 : character[0];
        naming.ReplaceLastChar = Settings.MainConfiguration->AltBackupChar != 0;
    }
    // Without an extension to put on, replacing the last character is the only way left to form a
    // name.
    naming.ReplaceLastChar = naming.ReplaceLastChar || naming.Extension.empty();
    return naming;
}

std::string BackupName(std::string_view source, const BackupNaming& naming)
{
    if (source.empty())
        return {};
    std::string name;
    if (naming.ReplaceLastChar) {
        if (naming.BackupChar == 0 || naming.BackupChar == '/')
            return {};
        name = source;
        // With "~", "notes.tex" becomes "notes.te~".
        name.back() = naming.BackupChar;
    } else {
        name = ReplaceExtension(source, naming.Extension);
    }
    if (name == source)
        return {};
    return name;
}

bool MakeBackupCopy(LPCSTR path)
{
    if (!Settings.Preferences || !Settings.Preferences->BackupFiles || !path || !*path)
        return false;
    std::string source = Platform().LongFileNames ? ToLongPathName(path) : ToShortPathName(path);
    std::string backup = BackupName(source, CurrentBackupNaming());
    // A name that does not fit is refused, never cut: a cut name can be another file.
    if (std::max(source.size(), backup.size()) > static_cast<std::size_t>(kMaxPathLength)) {
        ShowWarning("No backup copy was made: the file name is too long.");
        return false;
    }
    if (backup.empty() || !MoveFileLong(source.c_str(), backup.c_str()))
        return false;
    // The original name exists again, empty, for the caller to write.
    LONG file = ApiLOpen(source.c_str(), OF_READ);
    // Opening is tried first because creating would empty a file that already exists under this
    // name.
    if (file <= 0)
        file = ApiLCreat(source.c_str(), ATTR_NORMAL);
    if (file > 0)
        ApiLClose(file);
    // Reports the move alone: the backup exists even if the empty file could not be created.
    return true;
}
