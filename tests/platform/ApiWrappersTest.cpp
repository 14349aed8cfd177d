#include "platform/ApiWrappers.h"
#include "platform/PlatformFlags.h"

#include "winapi/FileHandles.h"
#include "winapi/GlobalMemory.h"
#include "winapi/FileServices.h"
#include "winapi/Modules.h"

#include "BridgeModes.h"
#include "../winapi/ScratchFolder.h"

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
    const std::string bytes = "\\begin{document}\r\n\0x\n"s;
    LONG file = ApiLCreat(path.c_str(), 0);
    ASSERT_GT(file, 0);
    EXPECT_EQ(ApiLWrite(file, bytes.data(), static_cast<LONG>(bytes.size())), static_cast<LONG>(bytes.size()));
    EXPECT_EQ(ApiLClose(file), 0);

    file = ApiLOpen(path.c_str(), OF_READ);
    ASSERT_GT(file, 0);
    char buffer[64];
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
    EXPECT_EQ(ApiLOpen(folder.Path().c_str(), OF_READ), HFILE_ERROR);
    char byte = 0;
    EXPECT_EQ(ApiLRead(12345, &byte, 1), HFILE_ERROR);

    std::string path = folder / "out.tex";
    InjectWriteFailure(3, path);
    LONG file = ApiLCreat(path.c_str(), 0);
    EXPECT_EQ(ApiLWrite(file, "0123456789", 10), HFILE_ERROR) << "a short write is a failure";
    ClearFileFaults();
    InjectCloseFailure(path);
    EXPECT_EQ(ApiLClose(file), HFILE_ERROR);
    ClearFileFaults();
    InjectCreateFailure(path);
    EXPECT_EQ(ApiLCreat(path.c_str(), 0), HFILE_ERROR);
    EXPECT_EQ(ScratchFolder::Read(path), "012");
    ExpectPathTaken();
}

TEST_P(Wrappers, ProgramsStartWithoutAShell)
{
    EXPECT_GE(ApiWinExec("/bin/true", 1), 32u);
    EXPECT_EQ(ApiWinExec("tarnel-no-such-program", 1), 2u);
    std::string marker = folder / "marker";
    std::string line = "/bin/true;touch " + marker;
    EXPECT_EQ(ApiWinExec(line.c_str(), 1), 2u) << "\";\" is part of the program's name";
    EXPECT_FALSE(DosFileExists(marker.c_str()));
    ExpectPathTaken();
}

TEST_P(Wrappers, MemoryAndDrawingFallBackAlike)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 10);
    EXPECT_EQ(ApiGlobalFree(block), 0u);
    EXPECT_EQ(GlobalSize(block), 0u);

    // The drawing functions behind both paths are not there yet: both fail alike.
    TEXTMETRIC32 metrics;
    std::memset(&metrics, 0xAB, sizeof metrics);
    EXPECT_FALSE(ApiGetTextMetrics(1, &metrics));
    EXPECT_EQ(metrics.tmHeight, 0) << "the record is cleared";
    LOGFONT32 font{};
    EXPECT_EQ(ApiCreateFontIndirect(&font), 0u);
    EXPECT_EQ(ApiGetTextExtent(1, "abc", 3), 0u);
    EXPECT_FALSE(ApiWinHelp(1, "tarnel.hlp", 1, 0));
    ExpectPathTaken();
}

INSTANTIATE_TEST_SUITE_P(, Wrappers, ::testing::Values(BridgeMode::Up, BridgeMode::Off), BridgeModeName);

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
    const PlatformFlags& f = Platform();
    EXPECT_TRUE(f.BridgeLoaded && f.Win32ApiUsable && f.FileApiUsable && f.LongFileNames && f.Use32BitDialogs);
    EXPECT_EQ(Load32BitApi(), 85) << "a second start declares nothing more";
    EXPECT_EQ(Unload32BitApi(), 85);
    EXPECT_FALSE(f.BridgeLoaded);
    EXPECT_EQ(Unload32BitApi(), 0) << "nothing was loaded";
}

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
