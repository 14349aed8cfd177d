/*
 * Runs the common dialogs through the companion program and checks what comes back in the caller's
 * records. The fixture loads the bridge, sets the frame that receives UM_DLG32_DONE and names the
 * program to start. Each exchange is scripted by TARNEL_DLG32_ANSWER, which has to be set before
 * the dialog call. The tests cover good answers, a cancel, a damaged reply, a companion that dies
 * and one that cannot start, and the dialog run in this process. The current folder belongs to the
 * whole process, so the fixture saves and restores it.
 */
#include "platform/ApiWrappers.h"
#include "platform/CommonDialogApi.h"
#include "platform/PlatformFlags.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/EnvironmentVariable.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowsTest.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/transport/LocalTransport.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Window.h"

#include <gmock/gmock.h>

#include <unistd.h>

#include <cstring>
#include <string>

namespace {
// Returns an empty string when getcwd fails, for instance because the path does not fit the
// buffer.
std::string CurrentFolder()
{
    char buffer[4096] = {};
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

// The exchange with the real companion; the test's frame does what the program's frame does
// with UM_DLG32_DONE.
class CompanionExchangeTest : public WindowsTest {
protected:
    // The bridge is loaded first and the dialog option set after it. The frame must exist before
    // it is handed to SetCompanionFrame.
    void SetUp() override
    {
        WindowsTest::SetUp();
        ResetPlatformFlags();
        ASSERT_EQ(Load32BitApi(), 85);
        Platform().Use32BitDialogs = true;
        frame = windows.Create("frame");
        windows.On(UM_DLG32_DONE, [](HWND, WPARAM wParam, LPARAM) {
            // Stores 1 for success and 0xFFFF otherwise. Both differ from 0, so a refusal can be
            // told from no reply at all.
            Platform().CompanionReply = wParam ? 1 : static_cast<WORD>(-1);
            return 0;
        });
        SetCompanionFrame(frame);
        SetCompanionProgram(TARNEL_DLG32_TOOL);
        savedFolder = CurrentFolder();
    }
    // The folder goes back first, because a dialog may have left the process in the scratch folder
    // of its test. The frame and the program are then forgotten before the bridge and the
    // transport close.
    void TearDown() override
    {
        (void)chdir(savedFolder.c_str());
        SetCompanionFrame(0);
        SetCompanionProgram("");
        Unload32BitApi();
        ResetPlatformFlags();
        CloseTransport();
        WindowsTest::TearDown();
    }

    // The record points at the buffers of the fixture and copies nothing, so a test can fill file
    // before the call and read the answer from it afterwards. The sizes passed along are those of
    // the real arrays.
    OPENFILENAME FileRecord(const ScratchFolder& folder, DWORD flags)
    {
        OPENFILENAME ofn;
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = frame;
        // The filter list ends with an empty string: the written NUL closes the pattern and the
        // literal's own NUL closes the list.
        ofn.lpstrFilter = "TeX Files\0*.tex\0";
        ofn.lpstrCustomFilter = custom;
        ofn.nMaxCustFilter = sizeof custom;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
        ofn.lpstrInitialDir = folder.Path().c_str();
        ofn.lpstrTitle = "Locating a Document";
        ofn.lpstrDefExt = "tex";
        ofn.Flags = flags;
        return ofn;
    }

    RecordingWindows windows;
    HWND frame = 0;
    std::string savedFolder;
    char file[288] = {};
    char title[64] = {};
    char custom[64] = {};
};

// Both offsets count from the start of the full path. In a folder /tmp/s the name would begin at 7
// and its extension at 19, just after the dot.
TEST_F(CompanionExchangeTest, AnOpenRoundTripsTheNameItsOffsetsAndTheCompanionsFolder)
{
    ScratchFolder folder;
    // The space and the byte above 127 show that the name crosses to the other process and back
    // byte for byte.
    const std::string name = "two words \xE9.tex";
    folder.Write(name, "x");
    EnvironmentVariable answer("TARNEL_DLG32_ANSWER", "ok:" + name);
    OPENFILENAME ofn = FileRecord(folder, OFN_FILEMUSTEXIST);
    ASSERT_TRUE(ApiGetOpenFileName(&ofn));
    EXPECT_EQ(std::string(file), folder / name);
    EXPECT_EQ(std::string(file + ofn.nFileOffset), name);
    EXPECT_EQ(std::string(file + ofn.nFileExtension), "tex");
    EXPECT_EQ(std::string(title), name);
    EXPECT_TRUE(ofn.Flags & OFN_EXPLORER);
    EXPECT_TRUE(ofn.Flags & OFN_LONGNAMES);
    EXPECT_EQ(CurrentFolder(), folder.Path()) << "the companion's folder becomes current";
    EXPECT_TRUE(IsWindowEnabled(frame));
    // The frame only ever stores 1 or 0xFFFF, so 0 here means that no old reply is left to be
    // taken for the answer to the next dialog.
    EXPECT_EQ(Platform().CompanionReply, 0);
}

// The answer has no extension, so lpstrDefExt completes fresh to fresh.tex. OFN_NOCHANGEDIR keeps
// the current folder, unlike the open above.
TEST_F(CompanionExchangeTest, ASaveWithNoChangeDirLeavesTheFolderAndGetsNoLongNamesWhenTheyAreOff)
{
    ScratchFolder folder;
    EnvironmentVariable answer("TARNEL_DLG32_ANSWER", "ok:fresh");
    Platform().LongFileNames = false;
    OPENFILENAME ofn = FileRecord(folder, OFN_NOCHANGEDIR | OFN_HIDEREADONLY);
    ofn.lpstrCustomFilter = nullptr;  // no custom-filter block is sent
    ofn.nMaxCustFilter = 0;
    ASSERT_TRUE(ApiGetSaveFileName(&ofn));
    EXPECT_EQ(std::string(file), folder / "fresh.tex");
    EXPECT_TRUE(ofn.Flags & OFN_NOLONGNAMES);
    EXPECT_FALSE(ofn.Flags & OFN_LONGNAMES);
    EXPECT_EQ(CurrentFolder(), savedFolder);
}

TEST_F(CompanionExchangeTest, TheColourAndTheFontComeBack)
{
    {
        EnvironmentVariable answer("TARNEL_DLG32_ANSWER", "add-ok");
        // All custom colours start at 0, so the value in the first one can only have come from the
        // reply.
        COLORREF colors[16] = {};
        CHOOSECOLOR cc;
        cc.lStructSize = sizeof cc;
        cc.hwndOwner = frame;
        cc.rgbResult = 0x00336699;
        cc.lpCustColors = colors;
        cc.Flags = CC_RGBINIT;
        ASSERT_TRUE(ApiChooseColor(&cc));
        EXPECT_EQ(cc.rgbResult, 0x00336699u);
        EXPECT_EQ(colors[0], 0x00336699u) << "the custom colours block came back";
    }
    {
        EnvironmentVariable answer("TARNEL_DLG32_ANSWER", "ok");
        LOGFONT lf;
        lf.lfHeight = -16;
        std::strcpy(lf.lfFaceName, "DejaVu Sans Mono");
        char style[32] = "Bold Italic";
        CHOOSEFONT cf;
        cf.lStructSize = sizeof cf;
        cf.hwndOwner = frame;
        cf.lpLogFont = &lf;
        cf.lpszStyle = style;
        cf.Flags = 0x16141 | CF_USESTYLE;
        cf.nSizeMin = 5;
        cf.nSizeMax = 99;
        ASSERT_TRUE(ApiChooseFont(&cf));
        EXPECT_STREQ(lf.lfFaceName, "DejaVu Sans Mono");
        // The size is in tenths of a point: 16 pixels at 96 dots an inch are 16 * 72 / 96 = 12
        // points, so 120.
        EXPECT_EQ(cf.iPointSize, 120);
        EXPECT_STREQ(style, "Regular") << "the style comes back within the length it went with";
        EXPECT_LT(lf.lfHeight, 0);
    }
}

// The flags do not ask to keep the current folder, so its staying the same is due to the cancel
// alone.
TEST_F(CompanionExchangeTest, ACancelledDialogLeavesTheBuffers)
{
    ScratchFolder folder;
    EnvironmentVariable answer("TARNEL_DLG32_ANSWER", "cancel");
    std::strcpy(file, "proposed.tex");
    OPENFILENAME ofn = FileRecord(folder, 0);
    EXPECT_FALSE(ApiGetOpenFileName(&ofn));
    EXPECT_STREQ(file, "proposed.tex");
    EXPECT_EQ(CurrentFolder(), savedFolder);
}

// A reply is taken whole or not at all: the offsets are checked against the buffer before anything
// reaches the caller, and the user sees one message.
TEST_F(CompanionExchangeTest, AReplyWithAnOffsetOutsideItsBufferIsRefused)
{
    ScratchFolder folder;
    folder.Write("a.tex", "x");
    EnvironmentVariable answer("TARNEL_DLG32_ANSWER", "bad-offset");
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    OPENFILENAME ofn = FileRecord(folder, 0);
    ofn.lpstrFile = file;
    std::strcpy(file, "a.tex");
    EXPECT_FALSE(ApiGetOpenFileName(&ofn));
    EXPECT_STREQ(file, "a.tex") << "nothing of the damaged reply was taken";
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_THAT(boxes.Boxes()[0].Text, ::testing::HasSubstr("damaged"));
}

// The wait has to notice the end of the process as well as a reply, or the program would hang
// here. The frame must be enabled again on this path too, since the user could not work with it
// otherwise.
TEST_F(CompanionExchangeTest, TheWaitEndsWhenTheCompanionDiesWithoutAnswering)
{
    ScratchFolder folder;
    EnvironmentVariable answer("TARNEL_DLG32_ANSWER", "exit");
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    OPENFILENAME ofn = FileRecord(folder, 0);
    EXPECT_FALSE(ApiGetOpenFileName(&ofn));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_THAT(boxes.Boxes()[0].Text, ::testing::HasSubstr("ended without an answer"));
    EXPECT_TRUE(IsWindowEnabled(frame));
}

TEST_F(CompanionExchangeTest, AMissingCompanionIsReportedAndTheDialogRunsDirectly)
{
    SetCompanionProgram("/nonexistent/tarnel-dlg32");
    ScratchFolder folder;
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    int direct = 0;
    // Counts the dialogs run in this process and cancels them, which is why the call returns false
    // although the fallback worked.
    SetDialogHook([&](HWND) {
        ++direct;
        return IDCANCEL;
    });
    OPENFILENAME ofn = FileRecord(folder, 0);
    EXPECT_FALSE(ApiGetOpenFileName(&ofn));
    // The hook refers to the local variable direct, so it must be gone before this test returns.
    SetDialogHook(nullptr);
    EXPECT_EQ(direct, 1) << "the dialog ran in this process";
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_THAT(boxes.Boxes()[0].Text, ::testing::HasSubstr("could not be started"));
}

// No answer is queued because no message box is expected; the call fails before a dialog is run.
TEST_F(CompanionExchangeTest, AnUnknownKindOnlyBeeps)
{
    BoxAnswers boxes;
    OPENFILENAME32 r{};
    EXPECT_FALSE(RunDlg32(5, &r, sizeof r, nullptr));
    EXPECT_EQ(boxes.Beeps(), 1);
}

TEST_F(CompanionExchangeTest, WithoutTheCompanionOptionTheBridgeRunsTheDialogInProcess)
{
    Platform().Use32BitDialogs = false;
    ScratchFolder folder;
    folder.Write("b.tex", "x");
    // Plays the user: types a name and presses OK. The name has no folder, so the full path in the
    // result comes from lpstrInitialDir.
    SetDialogHook([](HWND dlg) {
        SetDlgItemText(dlg, kFileNameEdit, "b.tex");
        return IDOK;
    });
    OPENFILENAME ofn = FileRecord(folder, OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR);
    EXPECT_TRUE(ApiGetOpenFileName(&ofn));
    SetDialogHook(nullptr);
    EXPECT_EQ(std::string(file), folder / "b.tex");
    EXPECT_EQ(std::string(file + ofn.nFileOffset), "b.tex");
}
}
