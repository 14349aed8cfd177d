/*
 * Checks the dialog template parser and the dialogs built from its results. One test walks the
 * shipped template folder, loading and creating every dialog in it; others compare known templates
 * with their expected sizes, feed faulty text to ParseDialogTemplate for its error messages, and
 * convert dialog units to pixels. Template sizes are in dialog units, so they are compared with
 * window sizes only after MapDialogRect has supplied the scale.
 */
#include "tests/support/WindowsTest.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/dialog/DialogTemplate.h"
#include "winapi/resources/ResourceTable.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <set>

namespace {
namespace fs = std::filesystem;

class DialogTemplatesTest : public WindowsTest {};

// Every template shipped loads, and in each the ids are unique and the controls lie inside.
TEST_F(DialogTemplatesTest, EveryShippedTemplateLoadsWithUniqueIdsAndControlsInside)
{
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(TARNEL_SOURCE_DIR) / "resources" / "dialogs")) {
        std::string name = "#";
        // The file stem is the resource number: a stem of 2001 is loaded as "#2001".
        name += entry.path().stem().string();
        SCOPED_TRACE(name);
        std::string error;
        std::optional<DialogTemplate> dlg = LoadDialogTemplate(0, name.c_str(), &error);
        // Stops here on failure, because the checks below read through dlg.
        ASSERT_TRUE(dlg) << error;
        std::set<int> ids;
        for (const DialogItem& item : dlg->Items) {
            // insert reports false for an id already seen; -1 may repeat, as it marks items nobody
            // looks up.
            EXPECT_TRUE(ids.insert(item.Id).second || item.Id == -1) << "id " << item.Id << " twice";
            EXPECT_GE(item.X, 0);
            EXPECT_GE(item.Y, 0);
            // A control may touch the right or bottom edge but not cross it.
            EXPECT_LE(item.X + item.Cx, dlg->Cx) << "control " << item.Id;
            EXPECT_LE(item.Y + item.Cy, dlg->Cy) << "control " << item.Id;
        }
        HWND hwnd = CreateDialog(0, name.c_str(), 0, nullptr);
        EXPECT_TRUE(hwnd) << "every control class exists";
        DestroyWindow(hwnd);
        ++checked;
    }
    // Without this an empty folder would pass, as the loop would check nothing.
    EXPECT_GE(checked, 2);
}

TEST_F(DialogTemplatesTest, ThePromptTemplatesHaveTheirSizes)
{
    struct Case {
        const char* Name;
        int Cx, Cy, EditCx;
    };
    for (const Case& c : {Case{"#2001", 291, 62, 275}, Case{"#2002", 171, 61, 156}}) {
        std::optional<DialogTemplate> dlg = LoadDialogTemplate(0, c.Name, nullptr);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->Cx, c.Cx);
        EXPECT_EQ(dlg->Cy, c.Cy);
        EXPECT_EQ(dlg->Caption, "Enter Input");
        auto edit = std::find_if(dlg->Items.begin(), dlg->Items.end(), [](auto& i) { return i.Id == 101; });
        // The iterator is read next, so a missing edit has to end the test here.
        ASSERT_NE(edit, dlg->Items.end());
        EXPECT_EQ(edit->Cx, c.EditCx);
        for (int id : {100, 1, 2, 998})
            EXPECT_TRUE(std::any_of(dlg->Items.begin(), dlg->Items.end(), [id](auto& i) { return i.Id == id; }));
    }
}

TEST_F(DialogTemplatesTest, AFaultyTemplateIsRefusedWithItsLine)
{
    struct Case {
        const char* Text;
        const char* Error;
    };
    const Case cases[] = {
        {"CAPTION \"x\"\n", "line 1: no DIALOG statement"},
        {"DIALOG 0 0 10 10\nCONTROL 1 Button \"OK\" BS_NOSUCH 0 0 5 5\n", "line 2: unknown style BS_NOSUCH"},
        {"DIALOG 0 0 10 10\nCONTROL 1 Button \"OK\" BS_PUSHBUTTON 0 0 5\n", "line 2: CONTROL wants: id class \"text\" style x y cx cy"},
        {"DIALOG 0 0 10\n", "line 1: DIALOG wants: x y cx cy"},
        {"DIALOG 0 0 10 10\nMENU 3\n", "line 2: unknown statement MENU"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseDialogTemplate(c.Text, &error));
        EXPECT_EQ(error, c.Error);
    }
    std::string error;
    // The style list mixes names, a removal with ~ and a plain number. WS_CHILD is present
    // unasked, ~WS_VISIBLE keeps the visible bit out, and ES_MULTILINE (0x4) and 0x10 are added,
    // giving 0x40000014.
    std::optional<DialogTemplate> ok = ParseDialogTemplate(
        "DIALOG 1 2 30 40\nSTYLE WS_POPUP | WS_CAPTION\nCONTROL 7 Edit \"\" ES_MULTILINE|~WS_VISIBLE|0x10 1 1 9 9\n", &error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->Items[0].Style, static_cast<DWORD>(WS_CHILD | 0x4 | 0x10));
}

TEST_F(DialogTemplatesTest, DialogUnitsFollowTheTemplateFont)
{
    HWND hwnd = CreateDialog(0, "#2001", 0, nullptr);
    ASSERT_TRUE(hwnd);
    // One character cell, so after mapping it holds the pixel size that 4 by 8 units stand for.
    RECT unit{0, 0, 4, 8};
    MapDialogRect(hwnd, &unit);
    RECT client;
    GetClientRect(hwnd, &client);
    // With a cell 6 pixels wide this is 291 * 6 / 4 = 436, the fraction dropped.
    EXPECT_EQ(client.right, 291 * unit.right / 4);
    EXPECT_EQ(client.bottom, 62 * unit.bottom / 8);
    HWND edit = GetDlgItem(hwnd, 101);
    RECT r;
    GetWindowRect(edit, &r);
    EXPECT_EQ(r.right - r.left, 275 * unit.right / 4);
    EXPECT_EQ(SendMessage(edit, WM_GETFONT, 0, 0), SendMessage(hwnd, WM_GETFONT, 0, 0));
    // Rules out the check above passing because neither window has a font.
    EXPECT_NE(SendMessage(hwnd, WM_GETFONT, 0, 0), 0);
    EXPECT_GT(LOWORD(GetDialogBaseUnits()), 0);
    DestroyWindow(hwnd);
}
}
