// The one-time backup of a document: a copy of the file's bytes under the backup name. The
// document's own name is never moved, so it stays a symbolic link when it is one, keeps its
// permissions, and holds the old text until the new text replaces it.
#include "editor/DocumentFile.h"

#include "core/initfile/BackupCopy.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ApiWrappers.h"
#include "winapi/kernel/FileHandles.h"
#include "winapi/kernel/TextFile.h"

#include <memory>
#include <new>

bool MakeDocumentBackup(LPCSTR path)
{
    if (!Settings.Preferences || !Settings.Preferences->BackupFiles || !path || !*path)
        return false;
    std::string backup = BackupName(path, CurrentBackupNaming());
    if (backup.empty())
        return false;
    LONG source = ApiLOpen(path, OF_READ);
    if (source <= 0)
        return false;
    std::unique_ptr<char[]> block(new (std::nothrow) char[ReadBlockSize]);
    TextFile copy;
    bool done = block && copy.CreateReplacing(backup.c_str(), TextFile::LineEnd::Lf);
    if (done) {
        copy.TakePermissionsOf(path);
        for (;;) {
            LONG n = ApiLRead(source, block.get(), ReadBlockSize);
            if (n < 0)
                done = false;
            if (n <= 0 || !done)
                break;
            done = copy.Write(std::string_view(block.get(), static_cast<std::size_t>(n)));
        }
        done = copy.Close() && done;
    }
    ApiLClose(source);
    return done;
}
