/*
 * Calls kernel32 functions by name through the thunk bridge and checks that files, searches,
 * paths, copies, times and processes on the host behave as Win32 callers expect. The fixture loads
 * the library for each test, and Call() does the lookup, builds the pointer mask and makes the
 * call. Success shows in the return value and the reason for a failure in Win32LastError(), which
 * has to be read before another call can change it. Injected file faults stand for failing disks
 * and are cleared before the next test.
 */
#include "winapi/kernel/FileFaults.h"
#include "winapi/win32/GenericThunks.h"
#include "winapi/win32/Win32Libraries.h"
#include "winapi/win32/Win32Types.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>

namespace {

// Calls a kernel32 function the way the bridge does: the signature marks each pointer
// argument with "p", first argument first.
class Kernel32 : public ::testing::Test {
protected:
    void SetUp() override { module = LoadLibraryEx32W("kernel32", 0, 0); }
    void TearDown() override
    {
        FreeLibrary32W(module);
        // Faults are set outside the fixture object, so without this they could reach the next
        // test.
        ClearFileFaults();
    }

    DWORD Call(const char* name, const char* signature, std::initializer_list<Arg32> arguments)
    {
        DWORD proc = GetProcAddress32W(module, name);
        EXPECT_NE(proc, 0u) << name;
        DWORD mask = 0;
        // Each character shifts the mask left, so the first argument ends in the highest bit used:
        // "piipiii" gives binary 1001000, or 0x48. The signature needs one character per argument,
        // because the count passed on comes from the list, not from the string.
        for (const char* s = signature; *s; ++s)
            mask = (mask << 1) | (*s == 'p');
        // The list's array belongs to the caller's expression and lives until this call has
        // returned, so passing its address is enough.
        return CallProc32W(proc, mask, static_cast<DWORD>(arguments.size()), arguments.begin());
    }
    template <typename T>
    static Arg32 P(T* p)
    {
        return reinterpret_cast<Arg32>(p);
    }

    HANDLE32 Open(const std::string& path, DWORD access, DWORD disposition)
    {
        return Call("CreateFileA", "piipiii", {P(path.c_str()), access, 0, 0, disposition, 0, 0});
    }

    DWORD module = 0;
    ScratchFolder folder;
};

TEST_F(Kernel32, FilesByHandle)
{
    // The file must exist before the loop: each expected result below is the one for a name
    // already in use.
    std::string path = folder.Write("f.tex", "old");
    struct Case {
        DWORD disposition;
        bool opens;
        DWORD error;
    } cases[] = {
        {CREATE_NEW, false, ERROR_FILE_EXISTS},
        {OPEN_EXISTING, true, ERROR_SUCCESS},
        {OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS},
        {CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS},
    };
    for (const Case& c : cases) {
        // A stale value no case expects. OPEN_EXISTING must therefore set ERROR_SUCCESS itself;
        // leaving the last error alone would fail the check.
        SetWin32LastError(1234);
        HANDLE32 h = Open(path, GENERIC_READ, c.disposition);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE32, c.opens) << c.disposition;
        EXPECT_EQ(Win32LastError(), c.error) << c.disposition;
        if (h != INVALID_HANDLE_VALUE32) {
            EXPECT_TRUE(Call("CloseHandle", "i", {h}));
        }
    }
    EXPECT_EQ(Open(folder / "missing", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE32);
    EXPECT_EQ(Win32LastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Open(folder.Path(), GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE32) << "a folder is no file";

    HANDLE32 h = Open(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    DWORD done = 0;
    EXPECT_TRUE(Call("WriteFile", "ipipp", {h, P("0123456789"), 10, P(&done), 0}));
    EXPECT_EQ(done, 10u);
    DWORD high = 0;
    EXPECT_EQ(Call("GetFileSize", "ip", {h, P(&high)}), 10u);
    // From offset 6 of the 10 bytes written, 4 remain. Asking for 8 is still a success, with done
    // set to 4, which is why the text is built from done.
    EXPECT_EQ(Call("SetFilePointer", "iipi", {h, 6, 0, FILE_BEGIN}), 6u);
    char buffer[8] = {};
    EXPECT_TRUE(Call("ReadFile", "ipipp", {h, P(buffer), 8, P(&done), 0}));
    EXPECT_EQ(std::string(buffer, done), "6789");
    EXPECT_TRUE(Call("CloseHandle", "i", {h}));
    EXPECT_FALSE(Call("CloseHandle", "i", {h})) << "a closed handle is dead";
    EXPECT_EQ(Win32LastError(), ERROR_INVALID_HANDLE);
}

TEST_F(Kernel32, SearchesMatchWindowsWildcards)
{
    // The host allows an asterisk in a file name, so a pattern may also be the literal name of a
    // file.
    for (const char* name : {"a.tex", "b.tex", "ab.sty", "README", "x*y"})
        folder.Write(name, "x");
    auto find = [&](const std::string& pattern) {
        std::set<std::string> names;
        WIN32_FIND_DATA data;
        HANDLE32 h = Call("FindFirstFileA", "pp", {P(pattern.c_str()), P(&data)});
        // Returns without another call, so the caller can still read the last error left by the
        // failed search.
        if (h == INVALID_HANDLE_VALUE32)
            return names;
        // FindFirstFileA has already filled data with the first match, so it is stored before
        // FindNextFileA overwrites it.
        do
            names.insert(data.cFileName);
        while (Call("FindNextFileA", "ip", {h, P(&data)}));
        EXPECT_EQ(Win32LastError(), ERROR_NO_MORE_FILES);
        EXPECT_TRUE(Call("FindClose", "i", {h}));
        return names;
    };
    using Names = std::set<std::string>;
    EXPECT_EQ(find(folder / "*.tex"), (Names{"a.tex", "b.tex"}));
    EXPECT_EQ(find(folder / "?.tex"), (Names{"a.tex", "b.tex"}));
    EXPECT_EQ(find(folder / "a*"), (Names{"a.tex", "ab.sty"}));
    // Five files and the two folder entries make 7. README has no dot, yet "*.*" matches it as on
    // Windows.
    EXPECT_EQ(find(folder / "*.*").size(), 7u) << "every name, with . and ..";
    EXPECT_EQ(find(folder / "x*y"), (Names{"x*y"})) << "an existing name is found as itself";
    EXPECT_EQ(find(folder / "README"), (Names{"README"}));
    EXPECT_EQ(find(folder / "*.bib"), Names{});
    EXPECT_EQ(Win32LastError(), ERROR_FILE_NOT_FOUND);

    WIN32_FIND_DATA data;
    HANDLE32 h = Call("FindFirstFileA", "pp", {P((folder / "a.tex").c_str()), P(&data)});
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(data.nFileSizeLow, 1u);
    Call("FindClose", "i", {h});
}

TEST_F(Kernel32, PathNamesAndTheirBuffers)
{
    char buffer[8];
    LPSTR filePart = nullptr;
    std::string path = "/usr/./lib/../share/x.tex";
    // The path resolves to "/usr/share/x.tex", 16 characters. A buffer that is too small gets 17,
    // counting the NUL, while success returns 16 without it, so a result larger than the buffer
    // means try again.
    EXPECT_EQ(Call("GetFullPathNameA", "pipp", {P(path.c_str()), sizeof buffer, P(buffer), P(&filePart)}), 17u)
        << "too small: the size needed, with the NUL";
    char big[64];
    EXPECT_EQ(Call("GetFullPathNameA", "pipp", {P(path.c_str()), sizeof big, P(big), P(&filePart)}), 16u);
    EXPECT_STREQ(big, "/usr/share/x.tex");
    // filePart points into big, at the last component, and is valid as long as that buffer is.
    EXPECT_STREQ(filePart, "x.tex");
    EXPECT_EQ(Call("GetShortPathNameA", "ppi", {P("/a b/long name.tex"), P(big), sizeof big}), 18u);
    EXPECT_STREQ(big, "/a b/long name.tex") << "the short form is the name itself";
    // The single root "/" and its NUL make 2; the extra NUL that closes the list is not counted.
    EXPECT_EQ(Call("GetLogicalDriveStringsA", "ip", {sizeof big, P(big)}), 2u);
    EXPECT_STREQ(big, "/");
    EXPECT_EQ(Call("GetFileAttributesA", "p", {P((folder / "missing").c_str())}), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Call("GetFileAttributesA", "p", {P(folder.Path().c_str())}), FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(Kernel32, CopyAndMoveNeverLoseTheTarget)
{
    std::string source = folder.Write("new.tex", "new contents");
    std::string target = folder.Write("old.tex", "old");
    // TRUE as the last argument forbids overwriting, so the existing target makes the copy fail.
    EXPECT_FALSE(Call("CopyFileA", "ppi", {P(source.c_str()), P(target.c_str()), TRUE}));
    EXPECT_EQ(Win32LastError(), ERROR_FILE_EXISTS);
    InjectWriteFailure(3, target);
    EXPECT_FALSE(Call("CopyFileA", "ppi", {P(source.c_str()), P(target.c_str()), FALSE}));
    // The old text must survive a write that fails, which rules out emptying the target before the
    // new contents are complete.
    EXPECT_EQ(ScratchFolder::Read(target), "old") << "a failed copy keeps the target";
    ClearFileFaults();
    EXPECT_TRUE(Call("CopyFileA", "ppi", {P(source.c_str()), P(target.c_str()), FALSE}));
    EXPECT_EQ(ScratchFolder::Read(target), "new contents");

    // The copy above left "new contents" in the target. Writing "old" again makes a failed move
    // distinguishable from a successful one.
    folder.Write("old.tex", "old");
    InjectRenameFailure(target);
    EXPECT_FALSE(Call("MoveFileA", "pp", {P(source.c_str()), P(target.c_str())}));
    EXPECT_EQ(ScratchFolder::Read(target), "old");
    ClearFileFaults();
    EXPECT_TRUE(Call("MoveFileA", "pp", {P(source.c_str()), P(target.c_str())})) << "replaces the target";
    EXPECT_EQ(ScratchFolder::Read(target), "new contents");
    // One entry left means that the source name is gone and that no temporary file remains from
    // the failed attempts.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(Kernel32, FileTimes)
{
    struct Case {
        SYSTEMTIME system;
        // Counts of 100 ns since the start of 1601, so the first row is 0. In the last row the 890
        // ms appear as the final 8900000 ticks, and its date is a leap day.
        std::uint64_t ticks;
    } cases[] = {
        {{1601, 1, 1, 1, 0, 0, 0, 0}, 0},
        {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000ULL},
        {{2024, 2, 4, 29, 13, 45, 7, 890}, 133536879078900000ULL},
    };
    for (const Case& c : cases) {
        FILETIME f;
        EXPECT_TRUE(Call("SystemTimeToFileTime", "pp", {P(&c.system), P(&f)}));
        // The value comes in two 32-bit halves; the high one is widened before the shift, which
        // would otherwise lose it.
        EXPECT_EQ((std::uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime, c.ticks) << c.system.wYear;
        SYSTEMTIME back;
        EXPECT_TRUE(Call("FileTimeToSystemTime", "pp", {P(&f), P(&back)}));
        EXPECT_EQ(back.wYear, c.system.wYear);
        EXPECT_EQ(back.wDay, c.system.wDay);
        EXPECT_EQ(back.wDayOfWeek, c.system.wDayOfWeek);
        EXPECT_EQ(back.wMilliseconds, c.system.wMilliseconds);
    }
    // Month 13 and day 1 with a plausible rest: the call must refuse the date, not carry it into
    // the next year.
    SYSTEMTIME bad{2024, 13, 0, 1, 0, 0, 0, 0};
    FILETIME f;
    EXPECT_FALSE(Call("SystemTimeToFileTime", "pp", {P(&bad), P(&f)}));
}

TEST_F(Kernel32, ProcessesAreStartedWaitedForAndAskedForTheirExitCode)
{
    // The quotes keep "exit 3" together as the single argument that the shell takes after -c.
    std::string line = "/bin/sh -c \"exit 3\"";
    STARTUPINFO startup;
    PROCESS_INFORMATION info;
    // The first argument is 0, so the program is taken from the command line. A failure ends the
    // test here, since info would hold no process to wait for.
    ASSERT_TRUE(Call("CreateProcessA", "ppppiipppp",
                     {0, P(line.c_str()), 0, 0, 0, 0, 0, P(folder.Path().c_str()), P(&startup), P(&info)}));
    EXPECT_GT(info.dwProcessId, 0u);
    // The exit code is final once the process has ended, so the wait has to come before the query.
    EXPECT_EQ(Call("WaitForSingleObject", "ii", {info.hProcess, INFINITE}), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(Call("GetExitCodeProcess", "ip", {info.hProcess, P(&code)}));
    EXPECT_EQ(code, 3u);
    EXPECT_TRUE(Call("CloseHandle", "i", {info.hProcess}));

    std::string missing = "tarnel-no-such-program";
    // A program that cannot be found must fail in this call itself, not show up later as the exit
    // code of a started child.
    EXPECT_FALSE(Call("CreateProcessA", "ppppiipppp", {0, P(missing.c_str()), 0, 0, 0, 0, 0, 0, P(&startup), P(&info)}));
    EXPECT_EQ(Win32LastError(), ERROR_FILE_NOT_FOUND);
}

}
