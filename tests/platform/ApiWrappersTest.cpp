/*
 * Calls the Api wrappers with the 32-bit bridge up and again with it off, and expects the same
 * results from both paths, apart from the 32-bit font records. The Wrappers tests get the bridge
 * state from the BothPaths fixture, which notes the count of 32-bit calls before the body; each
 * body ends with ExpectPathTaken, which compares that count to tell which path ran. The
 * BridgeSwitch tests load and unload the bridge themselves and check how the platform flags steer
 * the wrappers. Flags, hidden exports and injected faults outlive a test, so the fixtures put them
 * back.
 */
#include "platform/ApiWrappers.h"
#include "platform/PlatformFlags.h"

#include "winapi/gdi/Bitmap.h"
#include "winapi/kernel/FileHandles.h"
#include "winapi/gdi/Font.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/help/HelpViewer.h"
#include "winapi/help/WinHelp.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/kernel/FileServices.h"
#include "winapi/kernel/Modules.h"

#include "tests/platform/BridgeModes.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace std::string_literals;

class Wrappers : public BothPaths {
protected:
    ScratchFolder folder;
};

TEST_P(Wrappers, FilesReadAndWriteTheSame)
{
    std::string path = folder / "doc 1.tex";
    // The s suffix makes a std::string that keeps the NUL, 21 bytes in all; built from a plain
    // literal it would end after 18. The CR LF and the lone LF show that neither path translates
    // line ends.
    const std::string bytes = "\\begin{document}\r\n\0x\n"s;
    LONG file = ApiLCreat(path.c_str(), 0);
    ASSERT_GT(file, 0);
    EXPECT_EQ(ApiLWrite(file, bytes.data(), static_cast<LONG>(bytes.size())), static_cast<LONG>(bytes.size()));
    EXPECT_EQ(ApiLClose(file), 0);

    file = ApiLOpen(path.c_str(), OF_READ);
    ASSERT_GT(file, 0);
    char buffer[64];
    // The buffer has room for 64 bytes, so the first read returns the 21 there are and the second
    // returns 0, which means end of file and not an error.
    EXPECT_EQ(ApiLRead(file, buffer, sizeof buffer), static_cast<LONG>(bytes.size()));
    EXPECT_EQ(std::string(buffer, bytes.size()), bytes);
    EXPECT_EQ(ApiLRead(file, buffer, sizeof buffer), 0);
    EXPECT_EQ(ApiLClose(file), 0);
    EXPECT_EQ(ApiLClose(file), HFILE_ERROR);
    ExpectPathTaken();
}

TEST_P(Wrappers, FileFailuresAreReportedTheSame)
{
    EXPECT_EQ(ApiLOpen((folder / "missing").c_str(), OF_READ), HFILE_ERROR);
    // A folder exists but is no file, so opening it has to fail just like a missing name.
    EXPECT_EQ(ApiLOpen(folder.Path().c_str(), OF_READ), HFILE_ERROR);
    char byte = 0;
    EXPECT_EQ(ApiLRead(12345, &byte, 1), HFILE_ERROR);

    std::string path = folder / "out.tex";
    // The fault lets 3 of the 10 bytes through. Each fault is cleared before the next one is set,
    // so that each failure below has a single cause.
    InjectWriteFailure(3, path);
    LONG file = ApiLCreat(path.c_str(), 0);
    EXPECT_EQ(ApiLWrite(file, "0123456789", 10), HFILE_ERROR) << "a short write is a failure";
    ClearFileFaults();
    InjectCloseFailure(path);
    EXPECT_EQ(ApiLClose(file), HFILE_ERROR);
    ClearFileFaults();
    InjectCreateFailure(path);
    EXPECT_EQ(ApiLCreat(path.c_str(), 0), HFILE_ERROR);
    // The 3 bytes are still there, so the failed create did not empty the existing file.
    EXPECT_EQ(ScratchFolder::Read(path), "012");
    ExpectPathTaken();
}

TEST_P(Wrappers, HelpReachesTheViewerOnBothPaths)
{
    std::string file = folder.Write("tarnel.hlp", "Tarnel help file\n@page contents Contents\n@page find Find Text\n@keys Find Text\n");
    // HELP_KEY takes the address of its keyword in the data argument, hence the cast. The help
    // file spells it "Find Text", so the lookup has to ignore case to reach the page.
    ASSERT_TRUE(ApiWinHelp(0, file.c_str(), HELP_KEY, reinterpret_cast<Arg32>("find text")));
    EXPECT_EQ(GetHelpViewerState().Page, "find");
    ASSERT_TRUE(ApiWinHelp(0, file.c_str(), HELP_CONTENTS, 0));
    EXPECT_EQ(GetHelpViewerState().Page, "contents");
    EXPECT_TRUE(ApiWinHelp(0, file.c_str(), HELP_QUIT, 0));
    EXPECT_FALSE(GetHelpViewerState().Open);
    EXPECT_FALSE(ApiWinHelp(0, (folder / "missing.hlp").c_str(), HELP_CONTENTS, 0));
    ExpectPathTaken();
}

TEST_P(Wrappers, ProgramsStartWithoutAShell)
{
    // WinExec reports a started program with a value above 31; lower values are error codes, 2
    // being file not found.
    EXPECT_GE(ApiWinExec("/bin/true", 1), 32u);
    EXPECT_EQ(ApiWinExec("tarnel-no-such-program", 1), 2u);
    std::string marker = folder / "marker";
    // A shell would split this line at the semicolon and create the marker, so the missing marker
    // shows that the second half never ran.
    std::string line = "/bin/true;touch " + marker;
    EXPECT_EQ(ApiWinExec(line.c_str(), 1), 2u) << "\";\" is part of the program's name";
    EXPECT_FALSE(DosFileExists(marker.c_str()));
    ExpectPathTaken();
}

TEST_P(Wrappers, MemoryAndDrawingGiveTheSameResults)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 10);
    // Has the low word of the block with bit 16 set: a block 0x0012 would give 0x10012. A wrapper
    // that just cut its argument to 16 bits would free the real block. GlobalFree returns the
    // handle itself on failure and 0 on success.
    const DWORD wide = 0x10000u | block;
    EXPECT_EQ(ApiGlobalFree(wide), wide) << "a value beyond 16 bits names no block";
    EXPECT_GT(GlobalSize(block), 0u) << "and does not free the block of its low word";
    EXPECT_EQ(ApiGlobalFree(block), 0u);
    EXPECT_EQ(GlobalSize(block), 0u);

    GdiCounts before = GetGdiCounts();
    HDC memory = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 20, 10);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    DWORD dc = memory;
    // A new device context starts with an opaque background and black text, and both setters
    // return the value they replace.
    EXPECT_EQ(ApiSetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(ApiSetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_GT(ApiGetDeviceCaps(dc, LOGPIXELSY), 0);
    DWORD brush = ApiCreateSolidBrush(RGB(255, 0, 0));
    ASSERT_NE(brush, 0u);
    DWORD oldBrush = ApiSelectObject(dc, brush);
    EXPECT_NE(oldBrush, 0u);
    EXPECT_TRUE(ApiPatBlt(dc, 0, 0, 20, 10, PATCOPY));
    // Putting the old brush back returns the red one and leaves it unselected, so that it can be
    // deleted.
    EXPECT_EQ(ApiSelectObject(dc, oldBrush), brush);
    EXPECT_TRUE(ApiDeleteObject(brush));
    EXPECT_FALSE(ApiDeleteObject(brush)) << "a dead handle is refused";
    EXPECT_TRUE(ApiTextOut(dc, 0, 0, "Tx", 2));
    SIZE size;
    GetTextExtentPoint(memory, "abc", 3, &size);
    // A text 21 wide and 13 high would give 0x000D0015.
    EXPECT_EQ(ApiGetTextExtent(dc, "abc", 3), static_cast<DWORD>(MAKELONG(size.cx, size.cy)))
        << "width in the low word, height in the high word";
    EXPECT_EQ(ApiSelectObject(0x12345, brush), 0u) << "a value beyond 16 bits names no object";

    // The 32-bit records exist only on the 32-bit path; without it they are cleared.
    TEXTMETRIC32 metrics;
    // The fill pattern makes sure that a height of 0 further down was written by the wrapper and
    // was not there by chance.
    std::memset(&metrics, 0xAB, sizeof metrics);
    LOGFONT32 font{};
    font.lfHeight = -13;
    std::strcpy(font.lfFaceName, "Courier New");
    DWORD created = ApiCreateFontIndirect(&font);
    if (GetParam() == BridgeMode::Up) {
        EXPECT_TRUE(ApiGetTextMetrics(dc, &metrics));
        // The height on the right came from a direct GetTextExtentPoint call, so both sides must
        // measure the same selected font.
        EXPECT_EQ(metrics.tmHeight, size.cy);
        EXPECT_NE(created, 0u);
        EXPECT_TRUE(ApiDeleteObject(created));
    } else {
        EXPECT_FALSE(ApiGetTextMetrics(dc, &metrics));
        EXPECT_EQ(metrics.tmHeight, 0);
        EXPECT_EQ(created, 0u);
        // The caller's own record is cleared as well, so it has to be filled again before it is
        // used after this failure.
        EXPECT_EQ(font.lfHeight, 0);
    }
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    EXPECT_TRUE(ApiDeleteDC(dc));
    EXPECT_EQ(GetGdiCounts().Objects, before.Objects) << "nothing leaked";
    EXPECT_EQ(GetGdiCounts().DeviceContexts, before.DeviceContexts);
    EXPECT_FALSE(ApiWinHelp(1, "tarnel.hlp", 1, 0)) << "help is not there yet";
    ExpectPathTaken();
}

INSTANTIATE_TEST_SUITE_P(, Wrappers, ::testing::Values(BridgeMode::Up, BridgeMode::Off), BridgeModeName);

// Starts each test from reset flags with the bridge not loaded. TearDown also shows PatBlt again
// and brings the thunks back, since a test that stops early at a failure could not do so itself.
class BridgeSwitch : public ::testing::Test {
protected:
    void SetUp() override { ResetPlatformFlags(); }
    void TearDown() override
    {
        Unload32BitApi();
        ResetPlatformFlags();
        SetWin32ExportHidden("gdi32", "PatBlt", false);
        SetGenericThunksPresent(true);
    }
    ScratchFolder folder;
};

TEST_F(BridgeSwitch, LoadAndUnloadCountTheDeclarations)
{
    Platform().Use32BitDialogs = true;
    EXPECT_EQ(Load32BitApi(), 85);
    // A reference, not a copy: the checks after Unload32BitApi read the changed flags through it.
    const PlatformFlags& f = Platform();
    EXPECT_TRUE(f.BridgeLoaded && f.Win32ApiUsable && f.FileApiUsable && f.LongFileNames && f.Use32BitDialogs);
    EXPECT_EQ(Load32BitApi(), 85) << "a second start declares nothing more";
    EXPECT_EQ(Unload32BitApi(), 85);
    EXPECT_FALSE(f.BridgeLoaded);
    EXPECT_EQ(Unload32BitApi(), 0) << "nothing was loaded";
}

// Two flags steer the wrappers: the file wrappers follow FileApiUsable, the others Win32ApiUsable.
// Turning long names off lowers only the first, so the call count stands still for the file calls
// and rises for ApiWinExec.
TEST_F(BridgeSwitch, LongFileNamesOffKeepsFilesOnTheSixteenBitFunctions)
{
    Load32BitApi();
    Platform().LongFileNames = false;
    ApplyFileNameOptions();
    EXPECT_FALSE(Platform().FileApiUsable);
    unsigned long before = Win32CallCount();
    LONG file = ApiLCreat((folder / "x").c_str(), 0);
    EXPECT_GT(file, 0);
    EXPECT_EQ(ApiLClose(file), 0);
    EXPECT_EQ(Win32CallCount(), before) << "the file wrappers used _lcreat and _lclose";
    EXPECT_GE(ApiWinExec("/bin/true", 1), 32u);
    EXPECT_GT(Win32CallCount(), before) << "the other wrappers still use the bridge";
}

// One hidden export leaves 84 of 85 declarations. The bridge still counts as loaded, but the
// wrappers do not mix paths: the usable flags all drop, and the dialog option set beforehand is
// taken back.
TEST_F(BridgeSwitch, OneMissingFunctionTurnsEveryWrapperToSixteenBit)
{
    SetWin32ExportHidden("gdi32", "PatBlt", true);
    Platform().Use32BitDialogs = true;
    EXPECT_EQ(Load32BitApi(), 84);
    const PlatformFlags& f = Platform();
    EXPECT_TRUE(f.BridgeLoaded);
    EXPECT_FALSE(f.Win32ApiUsable);
    EXPECT_FALSE(f.FileApiUsable);
    EXPECT_FALSE(f.LongFileNames);
    EXPECT_FALSE(f.Use32BitDialogs);
    EXPECT_FALSE(f.Win32FileFunctions);
    unsigned long before = Win32CallCount();
    LONG file = ApiLCreat((folder / "x").c_str(), 0);
    EXPECT_EQ(ApiLClose(file), 0);
    EXPECT_GE(ApiWinExec("/bin/true", 1), 32u);
    EXPECT_EQ(Win32CallCount(), before);
}

// Without thunks no declaration succeeds, yet BridgeLoaded is set; it tells that loading was
// tried, not that the 32-bit functions can be called. Unloading then has nothing to count.
TEST_F(BridgeSwitch, WithoutGenericThunksTheSixteenBitPathsRun)
{
    SetGenericThunksPresent(false);
    EXPECT_EQ(Load32BitApi(), 0);
    EXPECT_TRUE(Platform().BridgeLoaded);
    EXPECT_FALSE(Platform().Win32ApiUsable);
    EXPECT_FALSE(Platform().LongFileNames);
    LONG file = ApiLCreat((folder / "x").c_str(), 0);
    EXPECT_GT(file, 0);
    EXPECT_EQ(ApiLClose(file), 0);
    EXPECT_EQ(Unload32BitApi(), 0);
}

}
