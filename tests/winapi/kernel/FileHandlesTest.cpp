/*
 * Checks the _lopen family on real files in a scratch folder: handle values, access modes,
 * seeking, error returns and injected faults. Failures come back as HFILE_ERROR, while successful
 * reads and writes return the byte count. Faults are registered before the file is created and hit
 * a named path or, without a name, every file. Handles are closed before the stored contents are
 * read back through ScratchFolder.
 */
#include "winapi/kernel/FileFaults.h"
#include "winapi/kernel/FileHandles.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileHandles : public ::testing::Test {
protected:
    // Injected faults are not tied to a fixture object. Clearing them here works even when an
    // ASSERT ends a test early; otherwise they would hit the next test.
    void TearDown() override { ClearFileFaults(); }
    ScratchFolder folder;
};

TEST_F(FileHandles, HandlesAreNeverZeroEvenWhenDescriptorZeroIsReused)
{
    std::string path = folder.Write("in.txt", "hello");
    // POSIX open returns the lowest free descriptor, so closing 0 makes _lopen get it. The results
    // are gathered first and checked only after stdin is restored.
    int savedStdin = ::dup(0);
    ::close(0);
    HFILE h = _lopen(path.c_str(), OF_READ);
    int descriptor = FileDescriptorOf(h);
    char buffer[8] = {};
    LONG read = _lread(h, buffer, sizeof buffer);
    HFILE closed = _lclose(h);
    ::dup2(savedStdin, 0);
    ::close(savedStdin);
    EXPECT_GT(h, 0);
    EXPECT_EQ(descriptor, 0) << "the file did get descriptor 0";
    EXPECT_EQ(read, 5);
    EXPECT_EQ(std::string(buffer), "hello");
    EXPECT_EQ(closed, 0);
}

TEST_F(FileHandles, AccessModes)
{
    struct Case {
        int mode;
        bool canRead, canWrite;
    } cases[] = {
        {OF_READ, true, false},
        {OF_WRITE, false, true},
        {OF_READWRITE, true, true},
        {OF_READ | OF_SHARE_DENY_WRITE, true, false},
        {OF_READWRITE | OF_SHARE_EXCLUSIVE, true, true},
    };
    std::string path = folder.Write("f.txt", "abc");
    for (const Case& c : cases) {
        HFILE h = _lopen(path.c_str(), c.mode);
        ASSERT_GT(h, 0) << c.mode;
        char byte;
        EXPECT_EQ(_lread(h, &byte, 1) == 1, c.canRead) << c.mode;
        // A successful read has moved the position to 1; seeking back must work in each mode,
        // write-only included.
        EXPECT_EQ(_llseek(h, 0, FILE_BEGIN_POS), 0);
        EXPECT_EQ(_lwrite(h, "x", 1) == 1, c.canWrite) << c.mode;
        EXPECT_EQ(_lclose(h), 0);
    }
}

TEST_F(FileHandles, FailuresAreReportedAsHfileError)
{
    EXPECT_EQ(_lopen((folder / "missing").c_str(), OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen(folder.Path().c_str(), OF_READ), HFILE_ERROR) << "a directory is not a file";
    EXPECT_EQ(_lopen(nullptr, OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lcreat((folder / "no/such/dir").c_str(), 0), HFILE_ERROR);
    char byte;
    // Zero, a negative value, a handle that is not open and one wider than 16 bits: each must give
    // an error and not reach some other descriptor.
    for (HFILE bad : {0, -1, 0xBFFF, 0x12345}) {
        EXPECT_EQ(_lread(bad, &byte, 1), HFILE_ERROR) << bad;
        EXPECT_EQ(_lwrite(bad, &byte, 1), HFILE_ERROR) << bad;
        EXPECT_EQ(_llseek(bad, 0, 0), HFILE_ERROR) << bad;
        EXPECT_EQ(_lclose(bad), HFILE_ERROR) << bad;
    }
    HFILE h = _lcreat((folder / "x").c_str(), 0);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(_lclose(h), HFILE_ERROR) << "a closed handle is dead";
}

TEST_F(FileHandles, CreateTruncatesAndSeekPositions)
{
    std::string path = folder.Write("f.txt", "old contents");
    HFILE h = _lcreat(path.c_str(), ATTR_NORMAL);
    ASSERT_GT(h, 0);
    EXPECT_EQ(_lwrite(h, "0123456789", 10), 10);
    EXPECT_EQ(_llseek(h, 0, FILE_END_POS), 10);
    // From 10 back by 4 gives 6, so a read of 8 finds only the 4 bytes "6789"; the zeroed buffer
    // supplies the terminator.
    EXPECT_EQ(_llseek(h, -4, FILE_CURRENT_POS), 6);
    char buffer[8] = {};
    EXPECT_EQ(_lread(h, buffer, 8), 4);
    EXPECT_EQ(std::string(buffer), "6789");
    EXPECT_EQ(_lread(h, buffer, 8), 0) << "0 at the end of the file";
    EXPECT_EQ(_llseek(h, -1, FILE_BEGIN_POS), HFILE_ERROR);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(ScratchFolder::Read(path), "0123456789");

    h = _lcreat((folder / "ro").c_str(), ATTR_READONLY);
    EXPECT_EQ(_lwrite(h, "x", 1), 1) << "a read-only file is still created open for writing";
    _lclose(h);
    struct stat st {};
    ::stat((folder / "ro").c_str(), &st);
    // 0222 covers the write bits of owner, group and others; none may be set.
    EXPECT_EQ(st.st_mode & 0222, 0u);
}

TEST_F(FileHandles, AWriteThatCannotStoreEverythingFailsAsAWhole)
{
    std::string path = folder / "out";
    std::string other = folder / "other";
    // The limit counts bytes across calls: 4 of the 10 are stored, and after that not even one
    // more byte fits.
    InjectWriteFailure(4, path);
    HFILE h = _lcreat(path.c_str(), 0);
    HFILE o = _lcreat(other.c_str(), 0);
    EXPECT_EQ(_lwrite(h, "0123456789", 10), HFILE_ERROR) << "a short write is a failure";
    EXPECT_EQ(_lwrite(h, "a", 1), HFILE_ERROR) << "the disk stays full";
    EXPECT_EQ(_lwrite(o, "0123456789", 10), 10) << "only the named file fails";
    _lclose(h);
    _lclose(o);
    EXPECT_EQ(ScratchFolder::Read(path), "0123") << "what fitted was stored";

    // The named fault is dropped first, so the failure on the other file can only come from the
    // unnamed one.
    ClearFileFaults();
    InjectWriteFailure(0);
    h = _lcreat(other.c_str(), 0);
    EXPECT_EQ(_lwrite(h, "a", 1), HFILE_ERROR) << "a fault without a name hits every file";
    _lclose(h);
}

TEST_F(FileHandles, CreateAndCloseFaults)
{
    std::string path = folder / "out";
    InjectCreateFailure(path);
    EXPECT_EQ(_lcreat(path.c_str(), 0), HFILE_ERROR);
    HFILE fine = _lcreat((folder / "fine").c_str(), 0);
    EXPECT_GT(fine, 0);
    _lclose(fine);

    ClearFileFaults();
    InjectCloseFailure(path);
    HFILE h = _lcreat(path.c_str(), 0);
    ASSERT_GT(h, 0);
    EXPECT_EQ(_lwrite(h, "x", 1), 1);
    EXPECT_EQ(_lclose(h), HFILE_ERROR);
    EXPECT_EQ(FileDescriptorOf(h), -1) << "the file is closed all the same";
}

}
