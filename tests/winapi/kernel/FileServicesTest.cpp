/*
 * Checks the DOS-style file calls against real files in a scratch folder: attributes, delete and
 * rename, packed dates, full paths and temporary names. The tests set up their files, partly with
 * plain POSIX calls, run the call under test and compare the DOS error code as well as what is
 * left on disk. A rename that fails although both files are in order is armed through the fault
 * functions, and the fixture clears the faults after each test so that none leaks into the next.
 * The path test changes the process's current folder and has to put it back.
 */
#include "winapi/kernel/FileFaults.h"
#include "winapi/kernel/FileHandles.h"
#include "winapi/kernel/FileServices.h"

#include "tests/support/EnvironmentVariable.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileServices : public ::testing::Test {
protected:
    void TearDown() override { ClearFileFaults(); }
    ScratchFolder folder;
};

// Expected times are built in the local zone because the packed DOS stamps are checked as local
// time. struct tm counts years from 1900 and months from 0, so February 2024 goes in as 124 and 1.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // -1 lets mktime work out whether daylight saving applies on that date; a fixed 0 would shift
    // summer times by the saving in zones that have one.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

TEST_F(FileServices, Attributes)
{
    std::string file = folder.Write("file.tex", "x");
    std::string readOnlyFile = folder.Write("ro.tex", "x");
    ::chmod(readOnlyFile.c_str(), 0444);
    std::string dir = folder / "dir.d";
    ::mkdir(dir.c_str(), 0755);
    std::string readOnlyDir = folder / "rodir";
    ::mkdir(readOnlyDir.c_str(), 0555);
    std::string fifo = folder / "fifo";
    ::mkfifo(fifo.c_str(), 0600);

    struct Case {
        std::string path;
        int error;
        WORD attributes;
    } cases[] = {
        {file, DOS_OK, FA_ARCHIVE},
        {readOnlyFile, DOS_OK, FA_ARCHIVE | FA_READONLY},
        {dir, DOS_OK, FA_DIRECTORY},
        {readOnlyDir, DOS_OK, FA_DIRECTORY | FA_READONLY},
        {fifo, DOS_OK, FA_DEVICE},
        {folder / "missing", DOS_FILE_NOT_FOUND, 0},
        {file + "/below-a-file", DOS_PATH_NOT_FOUND, 0},
    };
    for (const Case& c : cases) {
        // Reset for each row, so the two failing rows, which expect 0, also show that a refused
        // call hands back no attributes.
        WORD attributes = 0;
        EXPECT_EQ(DosGetFileAttributes(c.path.c_str(), attributes), c.error) << c.path;
        EXPECT_EQ(attributes, c.attributes) << c.path;
        EXPECT_EQ(DosFileExists(c.path.c_str()), c.error == DOS_OK) << c.path;
    }

    WORD attributes = 0;
    EXPECT_EQ(DosSetFileAttributes(file.c_str(), FA_READONLY | FA_ARCHIVE), DOS_OK);
    DosGetFileAttributes(file.c_str(), attributes);
    EXPECT_EQ(attributes, FA_ARCHIVE | FA_READONLY);
    // Setting replaces the whole set instead of adding to it: leaving out FA_READONLY makes the
    // file writable again.
    EXPECT_EQ(DosSetFileAttributes(file.c_str(), FA_ARCHIVE), DOS_OK);
    DosGetFileAttributes(file.c_str(), attributes);
    EXPECT_EQ(attributes, FA_ARCHIVE);
}

TEST_F(FileServices, DeleteAndRename)
{
    std::string from = folder.Write("new.tex", "new");
    std::string to = folder.Write("old.tex", "old");
    EXPECT_EQ(DosRenameFile(from.c_str(), to.c_str()), DOS_OK) << "an existing target is replaced";
    EXPECT_EQ(ScratchFolder::Read(to), "new");
    EXPECT_FALSE(DosFileExists(from.c_str()));

    // The first rename already took the source away, so the same call now fails on a missing
    // source, and the target must not be touched on the way.
    EXPECT_EQ(DosRenameFile(from.c_str(), to.c_str()), DOS_FILE_NOT_FOUND);
    EXPECT_EQ(ScratchFolder::Read(to), "new") << "a failed move leaves the target";

    folder.Write("new.tex", "newer");
    // The fault is armed with the path of the target, not of the source, and the source is written
    // anew first so that the fault is the only reason for the call to fail.
    InjectRenameFailure(to);
    EXPECT_EQ(DosRenameFile(from.c_str(), to.c_str()), DOS_ACCESS_DENIED);
    EXPECT_EQ(ScratchFolder::Read(from), "newer");
    EXPECT_EQ(ScratchFolder::Read(to), "new") << "both files stay as they were";

    EXPECT_EQ(DosDeleteFile(to.c_str()), DOS_OK);
    EXPECT_EQ(DosDeleteFile(to.c_str()), DOS_FILE_NOT_FOUND);
    EXPECT_EQ(DosDeleteFile(folder.Path().c_str()), DOS_ACCESS_DENIED) << "a folder is not deleted as a file";
}

TEST_F(FileServices, PackedDosDateAndTime)
{
    struct Case {
        std::time_t time;
        DWORD packed;
        const char* what;
    } cases[] = {
        {LocalTime(2024, 2, 29, 13, 45, 31), (((44u << 9) | (2 << 5) | 29) << 16) | (13 << 11) | (45 << 5) | 15,
         "seconds in 2-second steps, rounded down"},
        {LocalTime(1980, 1, 1, 0, 0, 0), 0x00210000, "the first DOS day"},
        {LocalTime(1970, 1, 2, 0, 0, 0), 0x00210000, "older files read as the first DOS day, not as 0"},
        {LocalTime(1979, 12, 31, 23, 59, 59), 0x00210000, "the last second before the floor"},
        {LocalTime(2108, 1, 1, 0, 0, 0), 0xFF9FBF7D, "beyond 2107 the last DOS second"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackDosDateTime(c.time), c.packed) << c.what;
    // Unpacking 15 two-second steps gives second 30, one less than the 31 that went in, so only an
    // odd second loses anything in the round trip.
    EXPECT_EQ(UnpackDosDateTime(cases[0].packed), cases[0].time - 1);

    std::string file = folder.Write("old.tex", "x");
    struct timespec times[2] = {{LocalTime(1975, 6, 1, 12, 0, 0), 0}, {LocalTime(1975, 6, 1, 12, 0, 0), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    DWORD packed = 0;
    EXPECT_EQ(DosGetFileTime(file.c_str(), packed), DOS_OK);
    EXPECT_EQ(packed, 0x00210000u) << "a file from 1975 does not look missing";
    HFILE h = _lopen(file.c_str(), OF_READ);
    // Cleared so that the check of the open handle cannot pass on the value left by the check by
    // name.
    packed = 0;
    EXPECT_EQ(DosGetOpenFileTime(h, packed), DOS_OK);
    EXPECT_EQ(packed, 0x00210000u);
    _lclose(h);
    EXPECT_EQ(DosGetOpenFileTime(h, packed), DOS_INVALID_HANDLE);
    EXPECT_EQ(DosGetFileTime((folder / "missing").c_str(), packed), DOS_FILE_NOT_FOUND);
}

TEST_F(FileServices, CurrentFolderAndFullPaths)
{
    std::string saved;
    // The current folder belongs to the whole process. It is kept here and set again at the end,
    // or later tests would run from inside this scratch folder.
    ASSERT_EQ(DosGetCurrentFolder(saved), DOS_OK);
    std::string sub = folder / "a b.d";
    ::mkdir(sub.c_str(), 0755);
    ASSERT_EQ(DosChangeFolder(sub.c_str()), DOS_OK);
    std::string current;
    DosGetCurrentFolder(current);
    char resolved[4096];
    // The system reports the current folder with links resolved, so the expected path goes through
    // realpath too.
    EXPECT_EQ(current, ::realpath(sub.c_str(), resolved));
    ::mkdir((folder / "t").c_str(), 0755);
    ::mkdir((folder / "t/u").c_str(), 0755);
    ::symlink("../t/u", (sub + "/link").c_str());
    const std::string linkParent = ::realpath((folder / "t").c_str(), resolved);

    // Dots and doubled slashes are folded and a final slash is kept, but ".." after a name depends
    // on what that name is. "link" points to t/u, so "link/../x.tex" is t/x.tex and not x.tex in
    // the current folder. "missing" cannot be resolved, so its ".." stays in the result.
    struct Case {
        std::string path, full;
    } cases[] = {
        {"x.tex", current + "/x.tex"},
        {"./x.tex", current + "/x.tex"},
        {"../x.tex", current.substr(0, current.rfind('/')) + "/x.tex"},
        {"sub/", current + "/sub/"},
        {"", current},
        {"/", "/"},
        {"/..", "/"},
        {"//usr///lib/", "/usr/lib/"},
        {"/usr/./lib/../share", "/usr/share"},
        {"/a/.hidden", "/a/.hidden"},
        {"link/x.tex", current + "/link/x.tex"},
        {"link/../x.tex", linkParent + "/x.tex"},
        {"link/../u/", linkParent + "/u/"},
        {"missing/../x.tex", current + "/missing/../x.tex"},
        {"missing/../../x.tex", current + "/missing/../../x.tex"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DosFullPathName(c.path), c.full) << c.path;

    EXPECT_EQ(DosChangeFolder((folder / "missing").c_str()), DOS_PATH_NOT_FOUND);
    EXPECT_EQ(DosChangeFolder(saved.c_str()), DOS_OK);
}

TEST_F(FileServices, TemporaryFilesArePrivate)
{
    EnvironmentVariable runtime("XDG_RUNTIME_DIR", folder.Path());

    char name[4096];
    UINT unique = GetTempFileName("dlgexchange", 0, name, sizeof name);
    EXPECT_NE(unique, 0u);
    std::string path = name;
    // rfind with position 0 tests for a prefix: the name must start with the runtime folder and
    // the letters "dlg".
    EXPECT_EQ(path.rfind(folder / "dlg", 0), 0u) << path;
    struct stat st {};
    ASSERT_EQ(::stat(name, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);

    char tiny[8];
    EXPECT_EQ(GetTempFileName("dlg", 0, tiny, sizeof tiny), 0u) << "a name that does not fit is refused";

    ::unsetenv("XDG_RUNTIME_DIR");
    // With the variable gone the answer must change, so the folder found by the earlier calls may
    // not be remembered.
    EXPECT_NE(TempFolder(), folder.Path());
    ::unlink(name);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 0)
        << "the refused name left nothing behind";
}

}
