/*
 * Checks the buffered text file class: reading lines byte for byte, writing with a chosen line
 * end, sticky errors and safe replacement of an existing file. An error stays in IOResult and
 * makes later calls fail until the file is opened again, so callers may write without checking and
 * look only at the result of Close. CreateReplacing builds on this: the original changes only when
 * Close succeeds.
 */
#include "winapi/kernel/FileFaults.h"
#include "winapi/kernel/FileServices.h"
#include "winapi/kernel/TextFile.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace std::string_literals;

class TextFiles : public ::testing::Test {
protected:
    void TearDown() override { ClearFileFaults(); }

    // Reads until ReadLine gives false, then makes sure that the end of the file was the reason
    // and not an error, since both end the loop alike.
    std::vector<std::string> ReadAll(const std::string& path, std::size_t maxLength = TextFile::kDefaultMaxLine)
    {
        TextFile file;
        EXPECT_TRUE(file.OpenRead(path.c_str()));
        std::vector<std::string> lines;
        std::string line;
        while (file.ReadLine(line, maxLength))
            lines.push_back(line);
        EXPECT_TRUE(file.AtEnd());
        EXPECT_EQ(file.IOResult(), 0);
        EXPECT_TRUE(file.Close());
        return lines;
    }

    std::size_t FilesInFolder() const
    {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder.Path()),
                                                      std::filesystem::directory_iterator()));
    }

    ScratchFolder folder;
};

TEST_F(TextFiles, LinesAreReadByteForByte)
{
    // 31999 letters and the CR fill 32,000 bytes, so the LF is the first byte of the next block
    // and the reader has to remember the CR.
    std::string longLine(31999, 'x');  // its CR LF straddles the first 32,000-byte block
    struct Case {
        // Inputs with NUL bytes carry the s suffix; a plain literal would be taken as a C string
        // and end at the first NUL.
        std::string bytes;
        std::vector<std::string> lines;
        const char* what;
    } cases[] = {
        {"a\r\nb\nc", {"a", "b", "c"}, "CR LF and LF mixed, last line without a line end"},
        {"\0\r\n"s, {"\0"s}, "a line of one NUL byte"},
        {"x\0y\n\0\0\n"s, {"x\0y"s, "\0\0"s}, "NUL bytes inside lines"},
        {"\n\r\n", {"", ""}, "empty lines"},
        {"", {}, "an empty file has no line"},
        {"a\rb\n", {"a\rb"}, "a lone CR is part of the line"},
        {"a\r\r\n", {"a\r"}, "only the CR before the LF belongs to the line end"},
        {longLine + "\r\nz\r\n", {longLine, "z"}, "a line end across the block boundary"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(folder.Write("in", c.bytes)), c.lines) << c.what;
}

TEST_F(TextFiles, LongLinesAreCutAndTheRestSkipped)
{
    std::string path = folder.Write("in", "abcdef\r\nabc\r\nxy\n");
    TextFile file;
    ASSERT_TRUE(file.OpenRead(path.c_str()));
    std::string line;
    ASSERT_TRUE(file.ReadLine(line, 3));
    EXPECT_EQ(line, "abc");
    EXPECT_TRUE(file.LineWasCut());
    // The rest of the first line, "def", must have been dropped, or it would come back here in
    // place of the second line.
    ASSERT_TRUE(file.ReadLine(line, 3));
    EXPECT_EQ(line, "abc");
    EXPECT_FALSE(file.LineWasCut()) << "a line of exactly the limit is whole";
    ASSERT_TRUE(file.ReadLine(line, 3));
    EXPECT_EQ(line, "xy");
    EXPECT_FALSE(file.ReadLine(line, 3));
    EXPECT_EQ(file.IOResult(), 0) << "the end of the file is no error";
}

TEST_F(TextFiles, WritingUsesTheRequestedLineEnd)
{
    std::string path = folder / "out";
    // Both rounds write the same path. The second result has 8 bytes against 10 in the first, so
    // leftovers of the old contents would show.
    for (auto [lineEnd, expected] : {std::pair{TextFile::LineEnd::CrLf, "30\r\n\0\r\nend"s},
                                     std::pair{TextFile::LineEnd::Lf, "30\n\0\nend"s}}) {
        TextFile file;
        ASSERT_TRUE(file.Create(path.c_str(), lineEnd));
        file.WriteLine("30");
        file.WriteLine("\0"s);
        file.Write("end");
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(ScratchFolder::Read(path), expected);
    }
    EXPECT_EQ(ReadAll(path), (std::vector<std::string>{"30", "\0"s, "end"}));

    TextFile log;
    // The file ends in "end" without a line end, so the appended "!" joins that line, and the
    // earlier LF line ends stay as they are.
    ASSERT_TRUE(log.OpenAppend(path.c_str(), TextFile::LineEnd::CrLf));
    log.WriteLine("!");
    EXPECT_TRUE(log.Close());
    EXPECT_EQ(ScratchFolder::Read(path), "30\n\0\nend!\r\n"s);
}

TEST_F(TextFiles, ErrorsStickAndAreReported)
{
    TextFile file;
    EXPECT_FALSE(file.OpenRead((folder / "missing").c_str()));
    EXPECT_EQ(file.IOResult(), DOS_FILE_NOT_FOUND);
    EXPECT_FALSE(file.OpenAppend((folder / "missing").c_str()));
    EXPECT_EQ(file.IOResult(), DOS_FILE_NOT_FOUND) << "appending needs an existing file";

    std::string path = folder / "out";
    ASSERT_TRUE(file.Create(path.c_str()));
    std::string line;
    // Reading from a file opened for writing is refused, and that error sticks: the write and the
    // close after it fail because of it.
    EXPECT_FALSE(file.ReadLine(line));
    EXPECT_EQ(file.IOResult(), IO_NOT_OPEN_FOR_INPUT);
    EXPECT_FALSE(file.WriteLine("ignored after the error"));
    EXPECT_FALSE(file.Close());

    InjectWriteFailure(5, path);
    ASSERT_TRUE(file.Create(path.c_str()));
    EXPECT_EQ(file.IOResult(), 0) << "opening again clears the error";
    // The result is not checked here because the text may only reach the buffer; the failure has
    // to surface at Close.
    file.WriteLine("first line");
    EXPECT_FALSE(file.Close()) << "the buffered write fails at close";
    EXPECT_EQ(file.IOResult(), IO_WRITE_ERROR);

    // Cleared before the next fault is armed, so that each failure below has a single cause.
    ClearFileFaults();
    InjectCloseFailure(path);
    ASSERT_TRUE(file.Create(path.c_str()));
    file.WriteLine("x");
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(file.IOResult(), IO_WRITE_ERROR);

    ClearFileFaults();
    InjectCreateFailure(path);
    EXPECT_FALSE(file.Create(path.c_str()));
    EXPECT_NE(file.IOResult(), 0);
}

TEST_F(TextFiles, AReplacementTakesThePlaceOfTheOriginalOnlyWhenComplete)
{
    std::string path = folder.Write("tarnel.ini", "good\r\n");
    ::chmod(path.c_str(), 0640);

    // Gives false whether the replacement fails on creating or on closing. The result of WriteLine
    // can be ignored because a write error sticks until Close.
    auto attempt = [&](auto arm) {
        ClearFileFaults();
        arm();
        TextFile file;
        if (!file.CreateReplacing(path.c_str()))
            return false;
        file.WriteLine("new contents");
        return file.Close();
    };
    // The faults are armed with the final path, although the new contents go to a temporary file
    // first.
    EXPECT_FALSE(attempt([&] { InjectWriteFailure(3, path); })) << "a failed write";
    EXPECT_FALSE(attempt([&] { InjectCloseFailure(path); })) << "a failed close";
    EXPECT_FALSE(attempt([&] { InjectRenameFailure(path); })) << "a failed rename";
    EXPECT_FALSE(attempt([&] { InjectCreateFailure(path); })) << "a failed create";
    EXPECT_EQ(ScratchFolder::Read(path), "good\r\n") << "every failure keeps the original";
    EXPECT_EQ(FilesInFolder(), 1u) << "and leaves no temporary file behind";
    ClearFileFaults();
    {
        // Leaving the scope without Close must discard the new contents, so that a half-written
        // file never takes over.
        TextFile abandoned;
        ASSERT_TRUE(abandoned.CreateReplacing(path.c_str()));
        abandoned.WriteLine("never closed");
    }
    EXPECT_EQ(ScratchFolder::Read(path), "good\r\n");
    EXPECT_EQ(FilesInFolder(), 1u);

    std::string link = folder / "link.ini";
    std::filesystem::create_symlink(path, link);
    ClearFileFaults();
    TextFile file;
    // Replacing through a link has to write the file it points to. Renaming over the link itself
    // would turn it into a regular file and leave the target with its old contents.
    ASSERT_TRUE(file.CreateReplacing(link.c_str(), TextFile::LineEnd::Lf));
    file.WriteLine("new");
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(ScratchFolder::Read(path), "new\n");
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "a link stays a link";
    struct stat st {};
    ::stat(path.c_str(), &st);
    // The replacement is a new file, so the mode 0640 set at the start has to be carried over to
    // it.
    EXPECT_EQ(st.st_mode & 07777, 0640u) << "the permissions are kept";

    std::string fresh = folder / "fresh.ini";
    ASSERT_TRUE(file.CreateReplacing(fresh.c_str()));
    file.WriteLine("x");
    EXPECT_TRUE(file.Close()) << "a file that did not exist yet is created";
    EXPECT_EQ(ScratchFolder::Read(fresh), "x\r\n");
}

}
