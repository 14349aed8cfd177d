/*
 * Checks a set of small services: backup copies, parameter expansion, the DDE status box, the
 * progress label, document window recognition, text fitting, pointer hiding, command requirements
 * and the caret's shape. Many of them read their options from the global settings or from global
 * window handles, so a test sets those first, calls the service and compares the outcome. The
 * backup tests work on real files in a scratch folder and check the contents of neighbouring files
 * too, since a wrong backup name would overwrite one of them.
 */
#include "core/initfile/BackupCopy.h"
#include "core/services/Busy.h"
#include "core/services/CaretGeometry.h"
#include "core/services/CommandRequirements.h"
#include "core/services/DdeStatus.h"
#include "core/services/FrameWindows.h"
#include "core/services/MousePointer.h"
#include "core/services/ParameterExpansion.h"
#include "core/services/PrivateMessages.h"
#include "core/services/ProgressCount.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/StringUtils.h"
#include "core/text/TextFitting.h"
#include "platform/PathServices.h"
#include "platform/ApiWrappers.h"
#include "platform/PlatformFlags.h"
#include "tests/core/FrameFixture.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/ScratchFolder.h"
#include "winapi/user/Cursor.h"
#include "winapi/gdi/Font.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

using UtilityServices = FrameFixture;

struct BackupCase {
    const char* Name;
    const char* Source;
    // Selects the second way to form a name: the last character gives way to '~', so paper.tex
    // becomes paper.te~.
    bool ReplaceLastChar;
    const char* Extension;
    const char* Backup;        // empty: no backup
};

TEST(BackupName, FromThePathsLastComponentAndNeverTheSourceItself)
{
    // A dot starts an extension only inside the last component and not as its first character. So
    // tex.dir/README gains ".bak" after README, and .tarnelrc becomes .tarnelrc.bak. A result
    // equal to the source gives an empty name.
    const BackupCase cases[] = {
        {"extension replaced", "/home/u/paper.tex", false, ".bak", "/home/u/paper.bak"},
        {"extension added", "/home/u/README", false, ".bak", "/home/u/README.bak"},
        {"dot in a folder name", "/home/u/tex.dir/README", false, ".bak", "/home/u/tex.dir/README.bak"},
        {"dot folder", "/home/u/.config/tarnelrc", false, ".bak", "/home/u/.config/tarnelrc.bak"},
        {"dot file", "/home/u/.tarnelrc", false, ".bak", "/home/u/.tarnelrc.bak"},
        {"last character replaced", "/home/u/paper.tex", true, "", "/home/u/paper.te~"},
        {"would back up onto itself by extension", "/home/u/paper.bak", false, ".bak", ""},
        {"would back up onto itself by character", "/home/u/paper.tex~", true, "", ""},
        {"empty source", "", false, ".bak", ""},
    };
    for (const BackupCase& c : cases) {
        BackupNaming naming{c.ReplaceLastChar, '~', c.Extension};
        EXPECT_EQ(BackupName(c.Source, naming), c.Backup) << c.Name;
    }
    // Put in place of the last character, '/' would give "/home/u/a.te/" and a zero would end the
    // string at "/home/u/a.te"; both are refused.
    EXPECT_EQ(BackupName("/home/u/a.tex", {true, '/', ""}), "") << "a character that names a folder";
    EXPECT_EQ(BackupName("/home/u/a.tex", {true, 0, ""}), "") << "a character that cuts the name";
}

// Starts each test with backups switched on and named by the extension ".bak"; tests that need the
// other way change the settings themselves.
class Backups : public UtilityServices {
protected:
    void SetUp() override
    {
        UtilityServices::SetUp();
        Settings.Preferences->BackupFiles = 1;
        Settings.Preferences->BackupExtension = ".bak";
    }
    ScratchFolder scratch;
};

TEST_F(Backups, MovesTheFileAsideAndLeavesItsNameEmpty)
{
    std::filesystem::create_directory(scratch / "tex.dir");
    std::string source = scratch.Write("tex.dir/README", "text");
    // This is the name that would result if the dot in the folder name tex.dir were taken for the
    // start of an extension. Its contents must survive.
    std::string unrelated = scratch.Write("tex.bak", "keep me");
    EXPECT_TRUE(MakeBackupCopy(source.c_str()));
    EXPECT_EQ(ScratchFolder::Read(scratch / "tex.dir/README.bak"), "text");
    // The old contents have moved to the backup, yet the source name exists again as an empty
    // file.
    EXPECT_TRUE(std::filesystem::exists(source));
    EXPECT_EQ(ScratchFolder::Read(source), "");
    EXPECT_EQ(ScratchFolder::Read(unrelated), "keep me");

    std::string second = scratch.Write("paper.tex", "new");
    scratch.Write("paper.bak", "old backup");
    EXPECT_TRUE(MakeBackupCopy(second.c_str()));
    EXPECT_EQ(ScratchFolder::Read(scratch / "paper.bak"), "new") << "an older backup is replaced";
}

// With proj/link leading to other/sub, "proj/link/../paper.tex" is other/paper.tex for the
// kernel; its backup must not be made from proj/paper.tex, an unrelated file of that name.
TEST_F(Backups, ThroughALinkedFolderTouchesOnlyTheDocumentsOwnBackup)
{
    // Undoes the loading in its destructor, so the platform flags are also reset when an ASSERT
    // leaves the test early.
    struct BridgeUp {
        BridgeUp() { Load32BitApi(); }
        ~BridgeUp() { Unload32BitApi(); ResetPlatformFlags(); }
    } bridge;
    ASSERT_TRUE(Platform().BridgeLoaded && Platform().FileApiUsable);
    for (const char* name : {"proj", "other", "other/sub"})
        std::filesystem::create_directory(scratch / name);
    // The target is relative to the folder that holds the link, so proj/link leads to other/sub
    // and its parent is other, not proj.
    std::filesystem::create_directory_symlink("../other/sub", scratch / "proj/link");
    scratch.Write("proj/paper.tex", "unrelated");
    scratch.Write("proj/paper.bak", "unrelated backup");
    scratch.Write("other/paper.tex", "document");
    scratch.Write("other/paper.bak", "older backup");

    EXPECT_TRUE(MakeBackupCopy((scratch / "proj/link/../paper.tex").c_str()));
    EXPECT_EQ(ScratchFolder::Read(scratch / "other/paper.bak"), "document");
    EXPECT_EQ(ScratchFolder::Read(scratch / "other/paper.tex"), "");
    EXPECT_EQ(ScratchFolder::Read(scratch / "proj/paper.tex"), "unrelated");
    EXPECT_EQ(ScratchFolder::Read(scratch / "proj/paper.bak"), "unrelated backup");

    // Shortening the text of this path would give proj/paper.tex, which exists. The lookup must
    // fail at the missing folder instead and leave that file alone.
    EXPECT_FALSE(MakeBackupCopy((scratch / "proj/missing/../paper.tex").c_str())) << "the kernel finds no such file";
    EXPECT_EQ(ScratchFolder::Read(scratch / "proj/paper.tex"), "unrelated");
    EXPECT_EQ(ScratchFolder::Read(scratch / "proj/paper.bak"), "unrelated backup");
}

TEST_F(Backups, RefusesWhatWouldLoseTheFile)
{
    // With the extension ".bak" the backup name would equal the source.
    std::string named = scratch.Write("notes.bak", "only copy");
    EXPECT_FALSE(MakeBackupCopy(named.c_str()));
    EXPECT_EQ(ScratchFolder::Read(named), "only copy");

    // Switches to replacing the last character, under which paper.tex~ would become its own
    // backup.
    Settings.MainConfiguration->AltBackupChar = 1;
    std::string tilde = scratch.Write("paper.tex~", "only copy");
    EXPECT_FALSE(MakeBackupCopy(tilde.c_str()));
    EXPECT_EQ(ScratchFolder::Read(tilde), "only copy");

    EXPECT_FALSE(MakeBackupCopy((scratch / "missing.tex").c_str()));
    EXPECT_FALSE(std::filesystem::exists(scratch / "missing.tex"));

    // A name too long for the system is refused with a warning, never cut: the source, or a
    // source that fits but whose backup name would not.
    BoxAnswers boxes;
    boxes.Answer(IDOK).Answer(IDOK);
    std::string tooLong = scratch.Path() + "/" + std::string(5000, 'x');
    EXPECT_FALSE(MakeBackupCopy(tooLong.c_str()));
    std::string folder = scratch.Path() + "/";
    // The folder, the run of 'y' and the two characters of ".t" add up to exactly kMaxPathLength.
    // Replacing ".t" with ".bak" makes the name two characters longer, so only the backup name is
    // over the limit.
    std::string atTheLimit = folder + std::string(kMaxPathLength - folder.size() - 2, 'y') + ".t";
    ASSERT_EQ(atTheLimit.size(), static_cast<std::size_t>(kMaxPathLength));
    // Back to the extension: replacing one character would keep the length, and the backup name
    // would fit.
    Settings.MainConfiguration->AltBackupChar = 0;
    EXPECT_FALSE(MakeBackupCopy(atTheLimit.c_str()));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].Text, "No backup copy was made: the file name is too long.");

    Settings.Preferences->BackupFiles = 0;
    std::string off = scratch.Write("off.tex", "x");
    EXPECT_FALSE(MakeBackupCopy(off.c_str()));
    EXPECT_FALSE(std::filesystem::exists(scratch / "off.te~"));
}

TEST_F(Backups, AnEmptyExtensionReplacesTheLastCharacter)
{
    // With no extension to append, the name is formed with the character even though AltBackupChar
    // isn't set here.
    Settings.Preferences->BackupExtension.clear();
    std::string source = scratch.Write("paper.tex", "text");
    EXPECT_TRUE(MakeBackupCopy(source.c_str()));
    EXPECT_EQ(ScratchFolder::Read(scratch / "paper.te~"), "text");
}

TEST_F(UtilityServices, ExpandParametersAsksTheFrameAndCopiesTheResult)
{
    // Collects the source of each request the frame gets. The final comparison thus shows that the
    // empty and the null text never reached it.
    std::vector<std::string> sources;
    BYTE answer = 1;
    // Plays the frame's part: the request arrives with Result 0 and the size of the destination,
    // and the handler fills in the text and sets Result to nonzero to accept it.
    windows.On(frame, UM_EXPAND_PARAMETERS, [&](HWND, WPARAM wParam, LPARAM lParam) {
        auto* request = reinterpret_cast<ParameterExpansionRequest*>(lParam);
        EXPECT_EQ(wParam, ExpandForServices);
        EXPECT_EQ(request->Result, 0);
        EXPECT_EQ(request->DestinationSize, 512u);
        sources.push_back(request->Source);
        std::strcpy(request->Destination, "/home/u/dict/english.dic");
        request->Result = answer;
        return LRESULT(0);
    });
    LPSTR expanded = ExpandParameters("%P/english.dic");
    ASSERT_NE(expanded, nullptr);
    EXPECT_STREQ(expanded, "/home/u/dict/english.dic");
    // The result belongs to the caller, who frees it with FreeStr.
    FreeStr(expanded);

    // The handler still writes a text, but Result stays 0, so that text must be ignored and null
    // returned.
    answer = 0;
    EXPECT_EQ(ExpandParameters("%P"), nullptr) << "a cancelled expansion";
    EXPECT_EQ(ExpandParameters(""), nullptr);
    EXPECT_EQ(ExpandParameters(nullptr), nullptr);
    EXPECT_EQ(sources, (std::vector<std::string>{"%P/english.dic", "%P"}));
}

TEST_F(UtilityServices, DdeStatusReportsTheConversationAndStopsTheMacro)
{
    // Item and Data are left unset, which the box shows as "<nil>" and "Not Available".
    DdeClientRequest request;
    char service[] = "TeXview", topic[] = "System";
    request.Service = service;
    request.Topic = topic;
    request.Operation = DdeOperationRequest;
    request.Wait = 1;
    BoxAnswers boxes;
    boxes.Answer(IDOK).Answer(IDOK);
    ShowDdeStatus("Time-out.", request);
    EXPECT_TRUE(CancelRequested);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text,
              "Time-out.\r\n  Service: TeXview\r\n  Topic: System\r\n  Item: <nil>\r\n  Data:    Not Available"
              "\r\n  Status: Data Request   Waiting...");

    request.Data = GlobalAlloc(GHND, 16);
    request.Operation = DdeOperationExecute;
    request.Wait = 0;
    std::string longText(5000, 'e');
    ShowDdeStatus(longText.c_str(), request);
    // The 5000 characters alone exceed what the box takes: the whole text is cut to 3999, and the
    // lines about the conversation fall off the end.
    EXPECT_EQ(boxes.Boxes()[1].Text.size(), 3999u);
    // Showing the status doesn't take over the memory; it is still the test's to free.
    GlobalFree(request.Data);
}

TEST_F(UtilityServices, ProgressCountGoesToTheRegisteredLabel)
{
    ShowProgressCount(5, "Words");  // none registered: nothing happens
    ProgressLabel = windows.Create("", frame, 7);
    ShowProgressCount(12000, "Words");
    char text[64];
    GetWindowText(ProgressLabel, text, sizeof text);
    EXPECT_STREQ(text, "12000 Words");
    // The handle is global, so it is cleared before a later test could write to this label.
    ProgressLabel = 0;
}

TEST_F(UtilityServices, DocumentWindowsAreKnownByTheInstanceClassName)
{
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "TarnelWnd-77";
    RegisterClass(&wc);
    HWND document = CreateWindow("TarnelWnd-77", "", WS_CHILD, 0, 0, 10, 10, frame, 0, 0, nullptr);
    EXPECT_FALSE(IsDocumentWindow(document)) << "no class name before the frame sets it";
    DocumentClassName = "TarnelWnd-77";
    EXPECT_TRUE(IsDocumentWindow(document));
    EXPECT_FALSE(IsDocumentWindow(statusBar));
    EXPECT_FALSE(IsDocumentWindow(0));
    // The window goes first, since a class can't be unregistered while a window of it exists.
    DestroyWindow(document);
    UnregisterClass("TarnelWnd-77", 0);
}

TEST_F(UtilityServices, FitTextToWidthGivesTheLongestPrefixNarrowerThanTheWidth)
{
    HDC dc = GetDC(0);
    // A proportional font, so the width of a prefix doesn't follow from its number of characters
    // alone.
    SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    const char* text = "C:/TeX/some rather long/path/name.tex";
    int length = static_cast<int>(std::strlen(text));
    int full = LOWORD(GetTextExtent(dc, text, length));
    // Runs past the full width because the comparison is strict: at width equal to full the whole
    // text doesn't fit yet, at full + 1 it does. At width 0 nothing fits.
    for (int width = 0; width <= full + 2; ++width) {
        int expected = 0;
        // The slow but plain way to the answer: try every prefix from the longest down and stop at
        // the first that is narrower.
        for (int n = length; n > 0; --n)
            if (static_cast<int>(LOWORD(GetTextExtent(dc, text, n))) < width) {
                expected = n;
                break;
            }
        ASSERT_EQ(FitTextToWidth(dc, text, width), expected) << "width " << width;
    }
    ReleaseDC(0, dc);
}

TEST_F(UtilityServices, HidingThePointerWhileTyping)
{
    MdiClientHandle = windows.Create("client");
    RECT client;
    GetWindowRect(MdiClientHandle, &client);
    // Reads the display count without changing it: one up and one down, where the second call
    // returns the value there was before, for example 0, 1, 0.
    auto count = [] {
        ShowCursor(TRUE);
        return ShowCursor(FALSE);
    };
    int shown = count();

    SetCursorPos(client.left + 5, client.top + 5);
    HideMouseWhileTyping(false);
    EXPECT_TRUE(MousePointerShown) << "the preference is off";

    Settings.Preferences->HideCursorWhileTyping = 1;
    SetCursorPos(client.right + 5, client.top + 5);
    HideMouseWhileTyping(false);
    EXPECT_TRUE(MousePointerShown) << "the pointer is outside the documents";
    SetCursorPos(client.left + 5, client.top);
    HideMouseWhileTyping(false);
    EXPECT_TRUE(MousePointerShown) << "the top edge is outside";

    // The left edge counts as inside, unlike the top edge tried just before.
    SetCursorPos(client.left, client.top + 5);
    HideMouseWhileTyping(false);
    HideMouseWhileTyping(false);
    EXPECT_FALSE(MousePointerShown);
    // Were each call to hide again, the count would be shown - 2 here, and a single show would not
    // bring the pointer back.
    EXPECT_EQ(count(), shown - 1) << "hiding twice counts once";
    HideMouseWhileTyping(true);
    HideMouseWhileTyping(true);
    EXPECT_TRUE(MousePointerShown);
    EXPECT_EQ(count(), shown);
}

TEST_F(UtilityServices, StateAllowsAModifiedRequirementOnlyUnderTheSaveOption)
{
    struct Case {
        DWORD Required, State;
        bool DisableSave;
        bool Allowed;
    };
    // The bit 0x200 may be missing as long as the save command isn't disabled: 0x201 is allowed in
    // state 0x001 without the option and refused with it. Other bits are never waived, so 0x280 in
    // state 0 fails for 0x080.
    const Case cases[] = {
        {0x001, 0x001, false, true},
        {0x003, 0x001, false, false},
        {0x201, 0x001, false, true},
        {0x201, 0x001, true, false},
        {0x201, 0x201, true, true},
        {0x200, 0x000, false, true},
        {0x280, 0x000, false, false},
        {0x000, 0x000, true, true},
    };
    for (const Case& c : cases) {
        Settings.MainConfiguration->DisableSaveCommand = c.DisableSave;
        EXPECT_EQ(StateAllows(c.Required, c.State), c.Allowed)
            << std::hex << c.Required << " in " << c.State << (c.DisableSave ? " with" : " without") << " the option";
    }
}

TEST_F(UtilityServices, CaretGeometryFollowsTheShapeAndTheFont)
{
    struct Case {
        const char* Shape;
        bool FontHeight, FontWidth;
        int Height, Width, Top;
    };
    // With a font 16 high and 8 wide, the top offset is the font height less the caret height: 16
    // - 2 = 14 for the underline, 16 - 5 = 11 for the custom size. The last row shows the two font
    // flags replacing the custom 5 by 3 with 16 by 8.
    const Case cases[] = {
        {"I Bar", false, false, 16, 2, 0},
        {"Underline", false, false, 2, 8, 14},
        {"Block", false, false, 16, 8, 0},
        {"Custom", false, false, 5, 3, 11},
        {"Custom", true, true, 16, 8, 0},
    };
    Settings.EditorFont->Metrics.tmHeight = 16;
    Settings.EditorFont->Metrics.tmAveCharWidth = 8;
    Settings.Preferences->CaretHeightCustom = 5;
    Settings.Preferences->CaretWidthCustom = 3;
    for (const Case& c : cases) {
        Preferences& p = *Settings.Preferences;
        // Comparing with one name sets exactly one of the four shape flags and clears the choice
        // of the previous row.
        std::string shape = c.Shape;
        p.CaretIBar = shape == "I Bar";
        p.CaretUnderline = shape == "Underline";
        p.CaretBlock = shape == "Block";
        p.CaretCustom = shape == "Custom";
        p.CaretFontHeight = c.FontHeight;
        p.CaretFontWidth = c.FontWidth;
        EXPECT_EQ(CaretHeight(), c.Height) << c.Shape;
        EXPECT_EQ(CaretWidth(), c.Width) << c.Shape;
        EXPECT_EQ(CaretTopOffset(), c.Top) << c.Shape;
    }
}

}  // namespace
