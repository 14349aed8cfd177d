// The frame's Syntax Highlighting and Dictionary Manager commands: the dialogs open on the
// program's settings, and what OK changes reaches the documents' painting.
#include "tests/shell/ShellFixture.h"

#include "core/services/CommandIds.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"
#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Queue.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr COLORREF Green = 0x0000B400;
constexpr int SwatchOfGreen = 5, FirstSwatch = 146, List = 133;

class SpellingAndHighlightingCommandsTest : public ShellFixture {
protected:
    // The document's client area as painted.
    std::vector<COLORREF> Picture(HWND hwnd)
    {
        RECT r{};
        GetClientRect(hwnd, &r);
        std::vector<COLORREF> pixels;
        HDC dc = GetDC(hwnd);
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x)
                pixels.push_back(GetPixel(dc, x, y));
        ReleaseDC(hwnd, dc);
        return pixels;
    }
    // Picks the braces filter set, gives it the green swatch and closes the dialog with the
    // key given (Return: OK, Escape: Cancel); then the documents are told to repaint.
    void RecolourBraces(WORD closingKey)
    {
        std::int16_t braces = FindFilterSetByName(*Settings.HighlightingSet, "Braces");
        ASSERT_GE(braces, 0);
        RunDialogSteps({
            WorkStep([](HWND dlg) {
                EXPECT_EQ("Syntax Highlighting", [&] {
                    char t[80] = {};
                    GetWindowText(dlg, t, sizeof t);
                    return std::string(t);
                }());
                InjectKey('F', kAlt);
            }),
            WorkStep([braces](HWND dlg) {
                SetFocus(GetDlgItem(dlg, List));
                InjectKey(VK_HOME);
                for (int i = 0; i < braces; ++i)
                    InjectKey(VK_DOWN);
            }),
            WorkStep([](HWND dlg) { ClickDialogButton(dlg, FirstSwatch + SwatchOfGreen); }),
            ClosingStep([closingKey](HWND dlg) {
                if (closingKey == VK_RETURN)
                    ClickDialogButton(dlg, IDOK);
                else
                    InjectKey(closingKey);
            }),
        });
        PostMessage(frame->Handle, WM_COMMAND, CM_SYNTAX_HIGHLIGHTING, 0);
        RunUntilIdle();
        for (DocumentWindow* doc : Documents())
            SendMessage(doc->Handle, UM_REPAINT, 0, 0);
        RunUntilIdle();
    }
};

// Cancel changes nothing a document paints; OK with the braces in a new colour paints them so.
TEST_F(SpellingAndHighlightingCommandsTest, ASyntaxHighlightingEditChangesHowDocumentsPaintOnlyOnOk)
{
    std::string paper = WriteTexFile("paper.tex", "\\section{Braces} {a} {b} {c}\n");
    StartFrame({paper});
    ASSERT_TRUE(Active());
    HWND doc = Active()->Handle;
    Settings.MainConfiguration->CustomColors[SwatchOfGreen] = Green;
    UpdateWindow(doc);
    const std::vector<COLORREF> before = Picture(doc);
    ASSERT_EQ(0, std::count(before.begin(), before.end(), Green));

    RecolourBraces(VK_ESCAPE);
    EXPECT_TRUE(before == Picture(doc)) << "Cancel changes nothing";

    RecolourBraces(VK_RETURN);
    std::vector<COLORREF> after = Picture(doc);
    EXPECT_GT(std::count(after.begin(), after.end(), Green), 20) << "the braces are painted green";
    std::int16_t braces = FindFilterSetByName(*Settings.HighlightingSet, "Braces");
    EXPECT_EQ(static_cast<HighlightStyle>(Green), Settings.HighlightingSet->FilterSets[braces]->Style & 0xFFFFFF);
    EXPECT_EQ(Settings.EditorFont->Font, Settings.HighlightingSet->SampleFont) << "the sample in the editor font";
}

// The Dictionary Manager opens from the menu on the program's spelling settings.
TEST_F(SpellingAndHighlightingCommandsTest, TheDictionaryManagerOpensOnTheSpellingSettings)
{
    StartFrame();
    int lines = -1;
    std::string caption;
    RunDialogSteps({ClosingStep([&](HWND dlg) {
        char t[80] = {};
        GetWindowText(dlg, t, sizeof t);
        caption = t;
        lines = static_cast<int>(SendDlgItemMessage(dlg, 131, LB_GETCOUNT, 0, 0));
        ClickDialogButton(dlg, IDOK);
    })});
    Choose(MenuIdOfCommand(CM_DICTIONARY_MANAGER));
    EXPECT_EQ("Dictionary Manager", caption);
    EXPECT_EQ(static_cast<int>(Settings.SpellingConfig->Dictionaries.size()), lines);
    EXPECT_EQ(0, OpenDialogCount());
}

}  // namespace
