/*
 * Checks the editing dialogs for their Help buttons, the controls in their templates, their
 * pictures and their tab order. The help and picture tests describe each dialog by a table row
 * whose function opens it, and pass that function to a shared check that works the dialog while it
 * is open. The template test opens nothing; it loads each template and looks for the expected ids
 * and classes. The fixture fills the global help keywords before each test, because the dialogs
 * find their topics there.
 */
#include "tests/dialogs/DialogsTestSupport.h"

#include "core/settings/SettingsRecords.h"
#include "core/startup/DataFile.h"
#include "dialogs/editing/FindReplaceDialogs.h"
#include "dialogs/editing/LineDialogs.h"
#include "dialogs/prompts/InputDialogs.h"
#include "tests/support/Input.h"
#include "tests/support/Screenshot.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/dialog/DialogTemplate.h"
#include "winapi/user/Focus.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

#include <gmock/gmock.h>

#include <functional>

namespace {
using ::testing::ElementsAreArray;

class DialogHelpAndLayoutTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        Settings.DataFileTables = std::make_unique<DataFileTables>();
        // Distinct words, such as "topic-42" for topic 42, tie a shown topic to one number.
        for (int topic = 0; topic < 50; ++topic)
            Settings.DataFileTables->HelpKeywords[static_cast<std::size_t>(topic)] = "topic-" + std::to_string(topic);
    }
};

struct Opened {
    const char* Name;
    int Topic;
    std::function<void()> Run;
};

std::vector<Opened> EveryDialog()
{
    // Static, so that they outlive this function: the lambdas run after the table has been
    // returned.
    static FindSettings find;
    static InsertStringSettings insert;
    static EnumerateSettings enumerate;
    static auto lines = WordList::Init();
    // The prompts and Insert Character make their buffer or value as a local, so each opening
    // starts from the same one. Find and Replace share one record but must show different topics,
    // 8 and 9.
    return {
        {"text prompt", 6, [] { char b[20] = {}; RunInputDialog(0, sizeof b, "Tarnel ", "Input:", b, 2001); }},
        {"number prompt", 7, [] { LONG r = 0; RunNumberInputDialog(0, 1, 9, 1, 7, "Tarnel ", "Line ", r); }},
        {"Find Text", 8, [] { RunFindDialog(0, find); }},
        {"Replace Text", 9, [] { RunReplaceDialog(0, find); }},
        {"replace prompt", 42, [] { BYTE flag = 1; AskReplace(0, flag, "a", "b", "Replace"); }},
        {"Sort Lines", 44, [] { RunSortLinesDialog(0, *lines); }},
        {"Insert String", 5, [] { RunInsertStringDialog(0, insert); }},
        {"Enumerate Lines", 39, [] { RunEnumerateLinesDialog(0, enumerate); }},
        {"Insert Character", 24, [] { WORD code = 65; RunInsertCharacterDialog(0, code); }},
    };
}

// Every Help button (Alt+H) asks for its dialog's topic and leaves the dialog open.
TEST_F(DialogHelpAndLayoutTest, EachHelpButtonShowsItsDialogsTopic)
{
    for (const Opened& dialog : EveryDialog()) {
        SCOPED_TRACE(dialog.Name);
        ExpectHelpShowsTopic(dialog.Run, dialog.Topic);
    }
}

// The ids and kinds the dialogs attach to exist in their templates.
TEST_F(DialogHelpAndLayoutTest, TheTemplatesHoldTheControlsTheDialogsUse)
{
    struct Need {
        const char* Template;
        std::vector<std::pair<int, const char*>> Controls;
    };
    std::vector<std::pair<int, const char*>> findControls = {
        {110, "ComboBox"}, {119, "Button"}, {120, "Button"}, {121, "Button"}, {112, "Button"}, {113, "Button"},
        {114, "Button"},   {115, "Button"}, {111, "Button"}, {122, "Button"}, {1, "Button"},   {2, "Button"},
        {998, "Button"}};
    // Replace has all the controls of Find and four more, so the list is copied and extended; a
    // control added to findControls is then demanded of both.
    std::vector<std::pair<int, const char*>> replaceControls = findControls;
    replaceControls.insert(replaceControls.end(), {{116, "ComboBox"}, {118, "Button"}, {117, "Button"}, {123, "Button"}});
    const Need needs[] = {
        {"#2003", findControls},
        {"#2004", replaceControls},
        {"#2042", {{101, "Static"}, {102, "Static"}, {103, "Button"}, {104, "Button"}, {105, "Button"}, {2, "Button"}, {998, "Button"}}},
        {"#2044", {{101, "Edit"}, {102, "Edit"}, {103, "Button"}, {104, "Button"}, {1, "Button"}, {2, "Button"}, {998, "Button"}}},
        {"#2027", {{111, "Edit"}, {112, "Button"}, {113, "Button"}, {1, "Button"}, {2, "Button"}, {998, "Button"}}},
        {"#2039", {{111, "Edit"}, {112, "Edit"}, {113, "Edit"}, {114, "Edit"}, {115, "Edit"}, {116, "Button"},
                   {117, "Button"}, {1, "Button"}, {2, "Button"}, {998, "Button"}}},
        {"#2032", {{111, "ComboBox"}, {1, "Button"}, {2, "Button"}, {998, "Button"}}},
    };
    for (const Need& need : needs) {
        SCOPED_TRACE(need.Template);
        std::string error;
        auto dlg = LoadDialogTemplate(0, need.Template, &error);
        // The assertion ends the whole test, since dlg is read right below; the templates after it
        // are then not looked at.
        ASSERT_TRUE(dlg) << error;
        for (const auto& [id, kind] : need.Controls) {
            auto it = std::find_if(dlg->Items.begin(), dlg->Items.end(), [id](const DialogItem& i) { return i.Id == id; });
            // Checked before the class because a missing id leaves the end iterator, which must
            // not be dereferenced.
            ASSERT_NE(it, dlg->Items.end()) << "control " << id;
            EXPECT_EQ(it->Class, kind) << "control " << id;
        }
    }
}

// The pictures for review, and the tab order a user meets.
TEST_F(DialogHelpAndLayoutTest, FindReplaceAndInsertCharacterPicturesAndTabOrder)
{
    struct Shot {
        const char* Name;
        std::vector<int> TabOrder;
        std::function<void()> Run;
    };
    // These are the fixture's settings, not the statics above. The histories are filled before the
    // shots run, so that the dialogs open with entries to show.
    FindSettings& find = *Settings.FindSettings;
    find.FindHistory = {"\\begin{itemize}", "\\section"};
    find.ReplacementHistory = {"\\begin{enumerate}"};
    // Each order ends at the id it starts from. Ids that Tab passes over are left out, such as
    // 120, which the template must hold all the same.
    const Shot shots[] = {
        {"dialog-2003-find-text", {110, 119, 112, 113, 114, 115, 111, 122, 121, 1, 2, 998, 110},
         [&] { RunFindDialog(0, find); }},
        {"dialog-2004-replace-text", {110, 116, 119, 112, 113, 114, 115, 111, 122, 121, 118, 117, 123, 1, 2, 998, 110},
         [&] { RunReplaceDialog(0, find); }},
        {"dialog-2032-insert-character", {111, 1, 2, 998, 111}, [] { WORD code = 233; RunInsertCharacterDialog(0, code); }},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.Name);
        ExpectPictureAndTabOrder(shot.Run, shot.Name, shot.TabOrder);
    }
}
}  // namespace
