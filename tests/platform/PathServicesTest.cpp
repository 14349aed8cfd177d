/*
 * Runs the path, move and file-name services on real files and compares their answers with what
 * stat and realpath say, so the kernel is the judge of what a path means. SetUp builds one tree of
 * ordinary and awkward names, and the parameterised tests go through it once with the bridge up
 * and once with it off. The working folder and the platform flags belong to the whole process, so
 * a test that changes them saves or resets them and puts them back before it ends. The two tests
 * of names alone use no files and set the flags by hand.
 */
#include "platform/PathServices.h"

#include "winapi/kernel/FileServices.h"

#include "tests/platform/BridgeModes.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// GoogleTest makes a new object for each test and parameter, so the tree is built again each time
// and a test may move or overwrite its files.
class PathServices : public BothPaths {
protected:
    void SetUp() override
    {
        BothPaths::SetUp();
        folder.Write("plain.tex", "x");
        folder.Write(".tarnelrc", "x");
        ::mkdir((folder / "dot.d").c_str(), 0755);
        folder.Write("dot.d/README", "x");
        ::mkdir((folder / "a b").c_str(), 0755);
        folder.Write("a b/c d.tex", "x");
        ::mkdir((folder / "rodir").c_str(), 0555);
        ::mkfifo((folder / "fifo").c_str(), 0600);
        // proj/link leads to other/sub; proj holds a decoy of each name that a textual
        // ".." after the link would give.
        for (const char* name : {"proj", "proj/sub", "other", "other/sub"})
            ::mkdir((folder / name).c_str(), 0755);
        ::symlink("../other/sub", (folder / "proj/link").c_str());
        folder.Write("proj/paper.tex", "decoy");
        // For proj/link/../paper.tex the kernel follows the link to other/sub, and .. then gives
        // other, so this file is the right answer. Cutting "link/.." out of the text would give
        // proj/paper.tex, the decoy.
        folder.Write("other/paper.tex", "x");
        // 4,000 characters stay below the 4,096 of Linux's PATH_MAX, so the kernel still takes the
        // path in one call.
        longPath = MakeLongPath(4000);
    }

    // A file whose path is exactly `length` characters long, in folders of 250 characters.
    std::string MakeLongPath(std::size_t length)
    {
        std::string path = folder.Path();
        // A further folder is added while it still leaves room for itself (1 + 250) and for a
        // slash and a file name of more than 10 characters. From a 20-character scratch path to a
        // length of 4,000, fifteen folders are made and the path reaches 20 + 15 * 251 = 3,785.
        while (path.size() + 1 + 250 + 1 + 10 < length) {
            path += '/';
            path.append(250, 'd');
            ::mkdir(path.c_str(), 0755);
        }
        // The file name takes up the exact rest, less the slash and the four characters of ".tex":
        // 4,000 - 3,785 - 1 - 4 = 210.
        const std::size_t stem = length - path.size() - 1 - 4;
        path += '/';
        path.append(stem, 'f');
        path += ".tex";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the path is returned.
        std::ofstream(path) << "x";
        return path;
    }

    bool Up() const { return GetParam() == BridgeMode::Up; }

    ScratchFolder folder;
    std::string longPath;
};

// Both paths exist and are one file or folder.
bool SameFileAs(const std::string& a, const std::string& b)
{
    // Device and inode together identify a file whatever its spelling, and stat follows links. A
    // path that can't be opened gives false, so callers can compare the result directly with
    // whether the file should exist.
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The expected answers for one path. The flag plain serves both IsPlainFile and IsExistingFile,
// and what names the case in a failure message.
struct PathCase {
    std::string path;
    bool exists, directory, plain;
    std::string extension, fileName;
    const char* what;
};

TEST_P(PathServices, EveryServiceOnPosixPaths)
{
    // The last two cases rest on this length, so the test stops here if it is wrong.
    ASSERT_EQ(longPath.size(), 4000u);
    const std::string longFolder = longPath.substr(0, longPath.rfind('/'));
    std::string saved;
    ASSERT_TRUE(GetCurrentFolder(saved));
    const PathCase cases[] = {
        {"/", true, true, false, "", "", "the root"},
        {folder.Path() + "/", true, true, false, "", "", "a folder with a trailing /"},
        {folder / "plain.tex", true, false, true, ".tex", "plain.tex", "a plain file"},
        {folder / ".tarnelrc", true, false, true, "", ".tarnelrc", "a dot file has no extension"},
        {folder / "dot.d/README", true, false, true, "", "README", "a dot in the folder name is no extension"},
        {folder / "dot.d", true, true, false, ".d", "dot.d", "a folder with a dot"},
        {folder / "a b/c d.tex", true, false, true, ".tex", "c d.tex", "names with blanks"},
        {folder / "rodir", true, true, false, "", "rodir", "a read-only folder is still a folder"},
        {folder / "fifo", true, false, false, "", "fifo", "a pipe is no plain file"},
        {folder / "plain.tex/", false, false, false, "", "", "a file is no folder"},
        {folder / "missing.tex", false, false, false, ".tex", "missing.tex", "a missing file"},
        {folder / "proj/link/../paper.tex", true, false, true, ".tex", "paper.tex", "a linked folder, then .. and a file"},
        {folder / "proj/link/../sub", true, true, false, "", "sub", "a linked folder, then .. and a folder"},
        {folder / "proj/missing/../paper.tex", false, false, false, ".tex", "paper.tex", "a missing folder, then .."},
        {folder / "proj/paper.tex/../sub", false, false, false, "", "sub", "a file, then .."},
        {longPath, true, false, true, ".tex", std::string(PathFileName(longPath)), "a 4,000-character path"},
        {longFolder, true, true, false, "", std::string(250, 'd'), "the folder of the 4,000-character path"},
    };
    // One byte more than the limit passed with it, which leaves a place for the terminating zero.
    std::vector<char> out(kMaxPathLength + 1);
    for (const PathCase& c : cases) {
        const char* p = c.path.c_str();
        EXPECT_EQ(PathExists(p), c.exists) << c.what;
        EXPECT_EQ(IsDirectory(p), c.directory) << c.what;
        EXPECT_EQ(IsPlainFile(p), c.plain) << c.what;
        EXPECT_EQ(IsExistingFile(p), c.plain) << c.what;
        EXPECT_EQ(PathExtension(c.path), c.extension) << c.what;
        EXPECT_EQ(PathFileName(c.path), c.fileName) << c.what;
        EXPECT_EQ(ToShortPathName(c.path), c.path) << "the short form is the name itself: " << c.what;
        EXPECT_EQ(ToShortPathNameZ(p, out.data(), kMaxPathLength), static_cast<int>(c.path.size())) << c.what;
        EXPECT_EQ(std::string(out.data()), c.path) << c.what;
        std::string full = DosFullPathName(c.path);
        EXPECT_EQ(Win32GetFullPathName(p, out.data(), kMaxPathLength), static_cast<int>(full.size())) << c.what;
        EXPECT_EQ(std::string(out.data()), full) << c.what;
        // The long form is the path as given, unless the bridge is up and the path exists. Then it
        // is the full name without a trailing slash, except for the root, whose single "/" must
        // stay.
        std::string longForm = c.path;
        if (Up() && c.exists)
            longForm = full.size() > 1 && full.back() == '/' ? full.substr(0, full.size() - 1) : full;
        EXPECT_EQ(ToLongPathName(c.path), longForm) << c.what;
        // Both forms name the file the kernel opens for the path, or nothing when it opens none.
        EXPECT_EQ(SameFileAs(full, c.path), c.exists) << full << ": " << c.what;
        EXPECT_EQ(SameFileAs(longForm, c.path), c.exists) << longForm << ": " << c.what;
        // A missing path must not turn into an existing one by being made full:
        // proj/missing/../paper.tex may not become the decoy proj/paper.tex.
        if (!c.exists) {
            EXPECT_FALSE(PathExists(full.c_str())) << full << ": " << c.what;
        }
        EXPECT_EQ(ToLongPathNameZ(p, out.data(), kMaxPathLength), static_cast<int>(longForm.size())) << c.what;
        if (c.directory) {
            EXPECT_EQ(ChangeFolder(p), 0) << c.what;
            std::string current;
            EXPECT_TRUE(GetCurrentFolder(current)) << c.what;
            // realpath writes up to PATH_MAX bytes without being told the size, so the buffer
            // can't be smaller.
            char resolved[PATH_MAX];
            EXPECT_EQ(current, ::realpath(p, resolved)) << "no trailing / but in the root: " << c.what;
            EXPECT_EQ(ChangeFolder(saved.c_str()), 0);
        } else {
            EXPECT_NE(ChangeFolder(p), 0) << c.what;
        }
    }
    std::string current;
    EXPECT_TRUE(GetCurrentFolder(current));
    EXPECT_EQ(current, saved) << "a failed change leaves the current folder";
    ExpectPathTaken();
}

TEST_P(PathServices, PathsThatDoNotFitAreRefusedNeverCut)
{
    // The limit of 255 is far below the 4,000 characters of the path. The result must be 0 with an
    // empty string, as a cut path could name some other file.
    char small[256];
    EXPECT_EQ(ToLongPathNameZ(longPath.c_str(), small, 255), 0);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(ToShortPathNameZ(longPath.c_str(), small, 255), 0);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(Win32GetFullPathName(longPath.c_str(), small, 255), 0);

    // The folder and the slash come on top of kMaxPathLength characters, so the path is over the
    // limit wherever the scratch folder lies.
    std::string tooLong = folder.Path() + "/" + std::string(kMaxPathLength, 'x');
    EXPECT_FALSE(PathExists(tooLong.c_str()));
    std::vector<char> out(kMaxPathLength + 1);
    EXPECT_EQ(Win32GetFullPathName(tooLong.c_str(), out.data(), kMaxPathLength), 0);
    // The source has to survive a move whose target name is refused.
    EXPECT_FALSE(MoveFileLong((folder / "plain.tex").c_str(), tooLong.c_str()));
    EXPECT_TRUE(PathExists((folder / "plain.tex").c_str()));
}

TEST_P(PathServices, CurrentFolderAndRelativePaths)
{
    std::string saved;
    ASSERT_TRUE(GetCurrentFolder(saved));
    ASSERT_EQ(ChangeFolder((folder / "a b").c_str()), 0);
    std::string current;
    ASSERT_TRUE(GetCurrentFolder(current));
    char resolved[4096];
    EXPECT_EQ(current, ::realpath((folder / "a b").c_str(), resolved));
    EXPECT_TRUE(IsPlainFile("c d.tex"));
    char out[4096];
    // Starting in "a b", the .. goes up to the scratch folder, "a b" comes back down and the .
    // drops out, which leaves the current folder and the file name.
    EXPECT_GT(Win32GetFullPathName("../a b/./c d.tex", out, 4095), 0);
    EXPECT_EQ(std::string(out), current + "/c d.tex");
    // With the bridge off a relative name comes back as it was given; with it up the current
    // folder is put in front.
    EXPECT_EQ(ToLongPathName("c d.tex"), Up() ? current + "/c d.tex" : "c d.tex");
    EXPECT_EQ(ChangeFolder("/"), 0);
    ASSERT_TRUE(GetCurrentFolder(current));
    EXPECT_EQ(current, "/");
    EXPECT_EQ(ChangeFolder((folder / "missing").c_str()), DOS_PATH_NOT_FOUND);
    // Later tests run in the same process and would otherwise start in the root.
    EXPECT_EQ(ChangeFolder(saved.c_str()), 0);
    ExpectPathTaken();
}

TEST_P(PathServices, MovingOverAFileReplacesItOrLeavesBoth)
{
    std::string source = folder.Write("a b/new.tex", "new");
    std::string target = folder.Write("a b/old.bak", "old");
    // The failure stays in force until ClearFileFaults, which must come before the second move or
    // that would fail as well.
    InjectRenameFailure(target);
    EXPECT_FALSE(MoveFileLong(source.c_str(), target.c_str()));
    EXPECT_EQ(ScratchFolder::Read(source), "new");
    EXPECT_EQ(ScratchFolder::Read(target), "old") << "a failed move never deletes the target";
    ClearFileFaults();

    EXPECT_TRUE(MoveFileLong(source.c_str(), target.c_str()));
    EXPECT_EQ(ScratchFolder::Read(target), "new");
    EXPECT_FALSE(PathExists(source.c_str()));
    EXPECT_FALSE(MoveFileLong(source.c_str(), target.c_str())) << "the source is gone";
    EXPECT_EQ(ScratchFolder::Read(target), "new");
    EXPECT_FALSE(MoveFileLong(target.c_str(), (folder / "rodir").c_str())) << "a folder is not replaced";
    EXPECT_EQ(ScratchFolder::Read(target), "new");
    ExpectPathTaken();
}

// The empty first argument leaves the suite name without a prefix, and BridgeModeName supplies the
// ending that tells the two runs apart.
INSTANTIATE_TEST_SUITE_P(, PathServices, ::testing::Values(BridgeMode::Up, BridgeMode::Off), BridgeModeName);

TEST(FileNames, TypesMatchAsListed)
{
    ResetPlatformFlags();
    // The two results are those with NamesCaseSensitive off and on. An entry must match the whole
    // type, so ".te" does not match ".tex". A null or empty list matches everything, but the empty
    // entry that ends ".tex;" does not let ".c" through.
    struct Case {
        const char* list;
        const char* type;
        bool insensitive, sensitive;
    } cases[] = {
        {".tex;.sty", ".tex", true, true},
        {".tex;.sty", ".TEX", true, false},
        {".te", ".tex", false, false},
        {"*", ".x", true, true},
        {".*", ".x", true, true},
        {"*.*", ".x", true, true},
        {".tex;;.bib", ".bib", true, true},
        {".tex;", ".c", false, false},
        {nullptr, ".tex", true, true},
        {"", ".tex", true, true},
        {".tex", nullptr, true, true},
        {".tex", "", true, true},  // a name without extension matches every list
    };
    for (const Case& c : cases) {
        Platform().NamesCaseSensitive = false;
        EXPECT_EQ(MatchFileTypes(c.list, c.type), c.insensitive) << (c.list ? c.list : "null") << " " << (c.type ? c.type : "null");
        Platform().NamesCaseSensitive = true;
        EXPECT_EQ(MatchFileTypes(c.list, c.type), c.sensitive) << (c.list ? c.list : "null") << " " << (c.type ? c.type : "null");
    }
    ResetPlatformFlags();
}

TEST(FileNames, NamesAreComparedExactlyAndKeepTheirCase)
{
    ResetPlatformFlags();
    // The flag that decides how MatchFileTypes compares has no effect here: names that differ in
    // case are different files under both settings. Null counts as an empty name.
    for (bool sensitive : {false, true}) {
        Platform().NamesCaseSensitive = sensitive;
        EXPECT_FALSE(SameFileName("/home/u/Foo.tex", "/home/u/foo.tex"));
        EXPECT_FALSE(SameFileName("A.tex", "a.tex")) << "no drive-letter exception";
        EXPECT_TRUE(SameFileName("/home/u/Foo.tex", "/home/u/Foo.tex"));
        EXPECT_TRUE(SameFileName(nullptr, ""));
    }
    Platform().NameCaseDefault = false;
    Platform().NameCaseLower = true;
    std::string name = "/Home/Paper.TEX";
    EXPECT_FALSE(ApplyFileNameCase(name));
    EXPECT_EQ(name, "/Home/Paper.TEX") << "a name used for I/O keeps its case";
    EXPECT_EQ(FileNameForDisplay(name), "/home/paper.tex");
    // Lower is switched off before upper is switched on, so that one rule at a time is in force.
    Platform().NameCaseLower = false;
    Platform().NameCaseUpper = true;
    EXPECT_EQ(FileNameForDisplay(name), "/HOME/PAPER.TEX");
    EXPECT_FALSE(IsUncPath("//host/share/x.tex"));
    ResetPlatformFlags();
}

}
