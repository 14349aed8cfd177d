/*
 * Runs the file, font and colour dialogs for real and checks what they write back into the
 * caller's structures. The dialog calls are modal, so a test prepares its input beforehand: steps
 * run inside the modal loop, a dialog hook that fills controls and returns the button id, or a
 * posted message and a timer. Message boxes raised on the way get their answers from BoxAnswers,
 * which also keeps their text for checking. Tests that work with files use a scratch folder, and
 * those concerned with the current folder save and restore it.
 */
#include "tests/support/BoxAnswers.h"
#include "tests/support/Input.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WindowsTest.h"
#include "tests/winapi/dialog/DialogTestSupport.h"
#include "winapi/comdlg/CommonDialogs.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/gdi/Font.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/host/HostInput.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Timer.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

#include <gmock/gmock.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
// Keeps and restores the process's current folder around a test.
class CurrentFolder {
public:
    CurrentFolder() : saved_(Get()) {}
    // Declared after the ScratchFolder in a test, this object is destroyed first, so the process
    // leaves the scratch folder before it is removed.
    ~CurrentFolder() { (void)chdir(saved_.c_str()); }
    static std::string Get()
    {
        char buffer[4096] = {};
        return getcwd(buffer, sizeof buffer) ? buffer : "";
    }

private:
    std::string saved_;
};

class CommonDialogsTest : public WindowsTest {
protected:
    void TearDown() override
    {
        // Hooks here may capture a test's local variables by reference, so none may stay set once
        // the test body has ended.
        SetDialogHook(nullptr);
        WindowsTest::TearDown();
    }
    // Reads the texts of a list box or combo box in list order. The messages take no buffer size,
    // so an item must fit in 255 bytes plus the NUL.
    static std::vector<std::string> Items(HWND dlg, int id, bool combo)
    {
        std::vector<std::string> items;
        HWND w = GetDlgItem(dlg, id);
        auto n = SendMessage(w, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            char text[256] = {};
            SendMessage(w, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }
};

// Pairs of description and pattern, each string ended by NUL. The NUL the compiler adds after the
// last one written here forms the empty string that ends the list.
const char kFilters[] = "TeX Files (*.tex)\0*.tex\0All Files (*.*)\0*.*\0";

TEST_F(CommonDialogsTest, OpenReturnsTheListedNameByteForByteAndChangesTheFolder)
{
    ScratchFolder folder;
    const std::string name = "my r\xE9sum\xE9.tex";  // a blank and a byte that is no UTF-8
    folder.Write(name, "x");
    folder.Write("other.log", "x");
    CurrentFolder keep;
    char file[300] = {};
    char title[64] = {};
    OPENFILENAME ofn;
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = kFilters;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ofn.lpstrInitialDir = folder.Path().c_str();
    ofn.lpstrTitle = "Locating a Document";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_LONGNAMES;
    std::vector<std::string> listed;
    // The steps must be set up before GetOpenFileName, which does not return until the dialog
    // closes.
    RunStepsInModalLoop({[&] {
        HWND dlg = OpenDialog(0);
        listed = Items(dlg, kFileList, false);
        HWND list = GetDlgItem(dlg, kFileList);
        RECT r;
        SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
        // The click goes to the vertical middle of row 0, which is the one file the first filter
        // lets through.
        ClickHost(list, r.left + 5, (r.top + r.bottom) / 2, kHostLeftButton, 0, true);  // a double click opens
    }});
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_THAT(listed, ::testing::ElementsAre(name)) << "only the *.tex filter's files, as their bytes";
    const std::string expected = folder / name;
    EXPECT_EQ(std::string(file), expected);
    // The name starts after the folder and one slash: for a folder path of 20 characters the
    // offset is 21.
    EXPECT_EQ(ofn.nFileOffset, folder.Path().size() + 1);
    EXPECT_EQ(std::string(file + ofn.nFileOffset), name);
    EXPECT_EQ(std::string(file + ofn.nFileExtension), "tex");
    EXPECT_EQ(std::string(title), name);
    EXPECT_EQ(CurrentFolder::Get(), folder.Path()) << "without OFN_NOCHANGEDIR the folder becomes current";
}

TEST_F(CommonDialogsTest, SaveTakesTypedBytesAddsTheExtensionAndKeepsTheFolderWithNoChangeDir)
{
    ScratchFolder folder;
    folder.Write("old.tex", "x");
    CurrentFolder keep;
    const std::string before = CurrentFolder::Get();
    char file[300] = {};
    OPENFILENAME ofn;
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = kFilters;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = folder.Path().c_str();
    ofn.lpstrDefExt = "tex";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN;
    BoxAnswers boxes;
    // Answers the overwrite question for "old.tex"; without an answer ready the box would hold up
    // the remaining steps.
    boxes.Answer(IDNO);
    RunStepsInModalLoop({
        [] { InjectText("old"); },
        [] { InjectKey(VK_RETURN); },  // "old.tex" exists: the box is answered No, the dialog stays
        [] {
            // Selects the whole edit text, start 0 and end 0xFFFF packed in lParam, so that the
            // typing replaces "old" instead of adding to it.
            SendDlgItemMessage(OpenDialog(0), kFileNameEdit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
            InjectText("new ");
            // The accented letter is injected as a single byte, which must reach the returned path
            // unchanged.
            InjectChar(0xE9);
        },
        [] { InjectKey(VK_RETURN); },
    });
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_EQ(std::string(file), folder / "new \xE9.tex");
    EXPECT_EQ(std::string(file + ofn.nFileExtension), "tex");
    EXPECT_EQ(file[ofn.nFileOffset - 1], '/');
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_THAT(boxes.Boxes()[0].Text, ::testing::HasSubstr("already exists"));
    EXPECT_EQ(CurrentFolder::Get(), before) << "OFN_NOCHANGEDIR leaves the current folder";
}

TEST_F(CommonDialogsTest, AShortBufferIsReportedNotOverrun)
{
    ScratchFolder folder;
    folder.Write("a-rather-long-name.tex", "x");
    // Eight bytes cannot hold the folder and the name, yet they are enough for the WORD that
    // reports the needed size.
    char file[8] = {};
    OPENFILENAME ofn;
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = folder.Path().c_str();
    ofn.Flags = OFN_NOCHANGEDIR;
    SetDialogHook([](HWND dlg) {
        SetDlgItemText(dlg, kFileNameEdit, "a-rather-long-name.tex");
        return IDOK;
    });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    WORD need = 0;
    // On this error the start of the buffer holds a size, not text. It counts the full path and
    // its NUL; memcpy reads it without assuming that the char array is aligned for a WORD.
    std::memcpy(&need, file, sizeof need);
    EXPECT_EQ(need, (folder / "a-rather-long-name.tex").size() + 1);
}

TEST_F(CommonDialogsTest, PostedMessagesAndTimersGoOnWhileAFileDialogIsOpen)
{
    RecordingWindows windows;
    HWND frame = windows.Create("frame");
    int pingsInside = 0, ticksInside = 0;
    windows.On(WM_USER + 3, [&](HWND, WPARAM, LPARAM) {
        // Adds the number of open dialogs rather than 1, so a ping handled outside the dialog adds
        // 0 and the check for 1 below fails.
        pingsInside += OpenDialogCount();
        return 0;
    });
    windows.On(WM_TIMER, [&](HWND h, WPARAM id, LPARAM) {
        // Stopping the timer first keeps it to one tick, so that `ticksInside` can be compared
        // with exactly 1.
        KillTimer(h, id);
        ticksInside += OpenDialogCount();
        // Cancels the dialog from inside its own loop; nothing else in this test closes it.
        PostMessage(OpenDialog(0), WM_COMMAND, IDCANCEL, 0);
        return 0;
    });
    char file[64] = {};
    OPENFILENAME ofn;
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = frame;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.Flags = OFN_NOCHANGEDIR;
    // The ping and the timer are both set up before the dialog opens, so it falls to the dialog's
    // loop to dispatch them.
    PostMessage(frame, WM_USER + 3, 0, 0);
    SetTimer(frame, 1, 50, nullptr);
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "cancelled, not failed";
    EXPECT_EQ(pingsInside, 1);
    EXPECT_EQ(ticksInside, 1);
    // The owner is disabled while a modal dialog is open and must be usable again afterwards.
    EXPECT_TRUE(IsWindowEnabled(frame));
}

// Judges a face by measurement, not by its name or flags: four narrow and four wide letters take
// the same width only if the pitch is fixed.
bool IsFixedPitchFace(const std::string& face)
{
    LOGFONT lf;
    lf.lfHeight = -13;
    // Copying at most LF_FACESIZE - 1 characters keeps the last byte of the field out of reach of
    // a long name.
    std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    HFONT font = CreateFontIndirect(&lf);
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, font);
    int narrow = static_cast<int>(LOWORD(GetTextExtent(dc, "iiii", 4)));
    int wide = static_cast<int>(LOWORD(GetTextExtent(dc, "MMMM", 4)));
    // The old font goes back into the device context first, because a font should not be deleted
    // while it is selected.
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    DeleteObject(font);
    return narrow == wide;
}

TEST_F(CommonDialogsTest, TheFontDialogWithFixedPitchOnlyListsNoProportionalFace)
{
    std::vector<std::string> all, fixed;
    SetDialogHook([&](HWND dlg) {
        all = Items(dlg, kFaceCombo, true);
        return IDCANCEL;
    });
    LOGFONT lf;
    CHOOSEFONT cf;
    cf.lStructSize = sizeof cf;
    cf.lpLogFont = &lf;
    cf.Flags = 0x12141;
    cf.nSizeMin = 5;
    cf.nSizeMax = 99;
    EXPECT_FALSE(ChooseFont(&cf));
    SetDialogHook([&](HWND dlg) {
        fixed = Items(dlg, kFaceCombo, true);
        return IDCANCEL;
    });
    // Differs from the first run's flags in the bit 0x4000 alone, so any change in the face list
    // comes from that bit.
    cf.Flags = 0x16141;
    EXPECT_FALSE(ChooseFont(&cf));
    // An empty list would pass the loop below without checking a single face.
    ASSERT_FALSE(fixed.empty());
    EXPECT_LT(fixed.size(), all.size());
    EXPECT_THAT(all, ::testing::Contains("DejaVu Sans"));
    EXPECT_THAT(fixed, ::testing::Not(::testing::Contains("DejaVu Sans")));
    EXPECT_THAT(fixed, ::testing::Contains("DejaVu Sans Mono"));
    for (const std::string& face : fixed)
        EXPECT_TRUE(IsFixedPitchFace(face)) << face;
}

TEST_F(CommonDialogsTest, TheFontDialogKeepsToItsSizeLimitsAndFillsTheLogFont)
{
    LOGFONT lf;
    std::strcpy(lf.lfFaceName, "DejaVu Sans Mono");
    lf.lfHeight = -16;
    CHOOSEFONT cf;
    cf.lStructSize = sizeof cf;
    cf.lpLogFont = &lf;
    cf.Flags = 0x16141;
    cf.nSizeMin = 5;
    cf.nSizeMax = 99;
    cf.rgbColors = 0x0000FF;
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    int round = 0;
    std::string shownFace;
    SetDialogHook([&](HWND dlg) {
        // The first answer, 120, is above the limit of 99, so a box appears and the dialog stays
        // open. The hook is then asked again and gives 14, which is accepted.
        if (round++ == 0) {
            char face[64] = {};
            GetDlgItemText(dlg, kFaceCombo, face, sizeof face);
            shownFace = face;
            SetDlgItemText(dlg, kSizeCombo, "120");
        } else {
            SetDlgItemText(dlg, kSizeCombo, "14");
            SendDlgItemMessage(dlg, kStyleCombo, CB_SETCURSEL, 2, 0);
        }
        return IDOK;
    });
    ASSERT_TRUE(ChooseFont(&cf));
    EXPECT_EQ(shownFace, "DejaVu Sans Mono") << "CF_INITTOLOGFONTSTRUCT starts from the caller's face";
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Size must be between 5 and 99 points.");
    // The size comes back in tenths of a point, so 14 points give 140.
    EXPECT_EQ(cf.iPointSize, 140);
    EXPECT_STREQ(lf.lfFaceName, "DejaVu Sans Mono");
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    // A negative height asks for character height rather than cell height, as the caller's -16
    // did.
    EXPECT_LT(lf.lfHeight, 0);
    EXPECT_EQ(cf.rgbColors, 0x0000FFu) << "the colour comes back with CF_EFFECTS";
    EXPECT_TRUE(cf.nFontType & BOLD_FONTTYPE);
}

TEST_F(CommonDialogsTest, CustomColoursChangeEvenWhenTheColourDialogIsCancelled)
{
    COLORREF custom[16] = {};
    CHOOSECOLOR cc;
    cc.lStructSize = sizeof cc;
    cc.lpCustColors = custom;
    cc.rgbResult = 0x123456;
    cc.Flags = CC_RGBINIT;
    SetDialogHook([](HWND dlg) {
        // Sends what a click on the button would send: the id in wParam, the control and the
        // notification code packed in lParam.
        SendMessage(dlg, WM_COMMAND, kAddCustomButton, MAKELPARAM(GetDlgItem(dlg, kAddCustomButton), BN_CLICKED));
        return IDCANCEL;
    });
    EXPECT_FALSE(ChooseColor(&cc));
    // The starting colour was added to the first custom slot, and cancelling does not take it
    // back.
    EXPECT_EQ(custom[0], 0x123456u);
    SetDialogHook([](HWND dlg) {
        SetDlgItemText(dlg, kRedEdit, "255");
        return IDOK;
    });
    EXPECT_TRUE(ChooseColor(&cc));
    // Red is the low byte of a COLORREF, so setting it to 255 turns the starting 0x123456 into
    // 0x1234FF, with green and blue kept.
    EXPECT_EQ(cc.rgbResult, 0x1234FFu);
}

// The font dialog as the user sees it; the picture is kept for review.
TEST_F(CommonDialogsTest, TheFontDialogPicture)
{
    LOGFONT lf;
    std::strcpy(lf.lfFaceName, "DejaVu Sans Mono");
    lf.lfHeight = -13;
    CHOOSEFONT cf;
    cf.lStructSize = sizeof cf;
    cf.lpLogFont = &lf;
    cf.Flags = 0x16141;
    cf.nSizeMin = 5;
    cf.nSizeMax = 99;
    SetDialogHook([](HWND dlg) {
        // Lets the dialog handle its pending messages, paints among them, before the picture is
        // taken.
        RunDialogUntilIdle(dlg);
        EXPECT_FALSE(SaveScreenshot(dlg, "font-dialog", true).empty());
        return IDCANCEL;
    });
    EXPECT_FALSE(ChooseFont(&cf));
}
}
