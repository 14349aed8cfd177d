// The templates of the document option dialogs and of Selected Text Colors: each Help button
// shows its topic, the controls the dialogs attach to are in their templates, and the
// pictures and tab order a user meets.
#include "tests/dialogs/DialogsTestSupport.h"

#include "core/settings/SettingsRecords.h"
#include "core/startup/DataFile.h"
#include "dialogs/colors/TextColorsDialog.h"
#include "dialogs/document/DocumentDialogs.h"
#include "tests/support/Input.h"
#include "tests/support/Screenshot.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/dialog/DialogTemplate.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>

namespace {
using ::testing::ElementsAreArray;

class DocumentDialogsLayoutTest : public DialogsTest {
protected:
    // The base fixture is set up first, then the help keywords go into the global Settings, where
    // the dialogs opened later in a test find them.
    void SetUp() override
    {
        DialogsTest::SetUp();
        Settings.DataFileTables = std::make_unique<DataFileTables>();
        // Topic n gets the keyword "topic-n", so topic 11 reads "topic-11". With a different word
        // for each number, a Help button that asks for the wrong topic cannot match by chance.
        for (int topic = 0; topic < 50; ++topic)
            Settings.DataFileTables->HelpKeywords[static_cast<std::size_t>(topic)] = "topic-" + std::to_string(topic);
    }
};

// One row of the table: Name labels failures and is handed to the picture check, Topic is what the
// Help button must show, and Run opens the dialog and returns when it closes.
struct Opened {
    const char* Name;
    int Topic;
    std::vector<int> TabOrder;  // from the control that has the focus when it opens, round to it
    std::function<void()> Run;
};

std::vector<Opened> EveryDialog()
{
    // The records are static because the lambdas below refer to them after this function has
    // returned, and a static can be used without capturing it. Each call assigns the sample values
    // again.
    static TabSettings tabs;
    static ProgramFiles files{"/usr/local/bin/tarnel", "/usr/local/share/tarnel/tarnel.hlp"};
    static DocumentStatistics statistics;
    static DocumentStatusData status;
    std::strcpy(statistics.FileName, "/home/ann/thesis/chapter1.tex");
    statistics.Lines = 412, statistics.BlankLines = 61, statistics.Paragraphs = 58, statistics.TextShare = 74;
    statistics.Words = 2950, statistics.WordShare = 63, statistics.TextEquations = 41, statistics.TextEquationShare = 4;
    statistics.DisplayedMath = 6, statistics.DisplayedMathShare = 3, statistics.DisplayedMathErrors = 1;
    std::strcpy(status.FileName, "/home/ann/thesis/chapter1.tex");
    status.Flags[StatusFlagModified] = 1;
    status.Flags[StatusFlagKeepLineEnds] = 1;
    status.Flags[StatusFlagCrLf + 3] = 1;
    // The ninth value is not zero, so the picture includes the mark that the status dialog puts
    // after the size once undo information was discarded.
    status.Values = {0, 14, 2, 20311, 0, 17, 5120, 12, 1};
    tabs.TabLength = 8;
    tabs.ExpandTabs = 1;
    // The lambdas look up Settings when they run, not when the table is built, so they work on the
    // records of the running test. A tab order ends with the id it began with: {1, 998, 1} says
    // that Tab goes from 1 to 998 and back to 1.
    return {
        {"dialog-2011-tabs-setup", 11, {111, 112, 116, 117, 1, 2, 998, 111}, [] { RunTabsSetupDialog(0, tabs); }},
        {"dialog-2005-about", 12, {1, 998, 1}, [] { RunAboutDialog(0, files); }},
        {"dialog-2006-word-count", 13, {1, 998, 1}, [] { RunWordCountDialog(0, statistics); }},
        {"dialog-2007-document-status", 14, {120, 121, 122, 123, 124, 125, 127, 126, 128, 1, 2, 998, 120},
         [] { RunDocumentStatusDialog(0, status); }},
        {"dialog-2012-screen-layout", 15,
         {111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 127, 122, 123, 124, 125, 128, 1, 2, 998, 111},
         [] { RunScreenLayoutDialog(0, *Settings.LayoutSettings); }},
        {"dialog-2009-project-setup", 17,
         {111, 112, 113, 114, 115, 121, 122, 117, 118, 119, 120, 123, 1, 2, 998, 111},
         [] { RunProjectSetupDialog(0, *Settings.ProjectSettings); }},
        {"dialog-2014-selected-text-colors", 19, {140, 112, 113, 111, 1, 2, 998, 140},
         [] { RunTextColorsDialog(0, *Settings.TextModeColorTable); }},
    };
}

// Every Help button (Alt+H) asks for its dialog's topic and leaves the dialog open.
TEST_F(DocumentDialogsLayoutTest, EachHelpButtonShowsItsDialogsTopic)
{
    for (const Opened& dialog : EveryDialog()) {
        SCOPED_TRACE(dialog.Name);
        ExpectHelpShowsTopic(dialog.Run, dialog.Topic);
    }
}

// The ids and kinds the dialogs attach to exist in their templates, every control lies inside
// its dialog and no two controls overlap (group boxes aside).
TEST_F(DocumentDialogsLayoutTest, TheTemplatesHoldTheControlsTheDialogsUseWithoutOverlaps)
{
    // Both ends count: range(112, 117, "Button") gives six pairs, 112 to 117.
    auto range = [](int from, int to, const char* kind) {
        std::vector<std::pair<int, const char*>> v;
        for (int id = from; id <= to; ++id)
            v.emplace_back(id, kind);
        return v;
    };
    // Flattens the parts into one list, so a row of the table can mix ranges with single controls.
    auto join = [](std::vector<std::vector<std::pair<int, const char*>>> parts) {
        std::vector<std::pair<int, const char*>> all;
        for (auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    struct Need {
        const char* Template;
        std::vector<std::pair<int, const char*>> Controls;
    };
    const Need needs[] = {
        {"#2011", join({{{111, "Edit"}}, range(112, 117, "Button"), {{1, "Button"}, {2, "Button"}, {998, "Button"}}})},
        {"#2005", {{110, "Edit"}, {111, "Edit"}, {102, "Static"}, {1, "Button"}, {998, "Button"}}},
        {"#2006", join({{{111, "Static"}}, range(112, 122, "Edit"), range(132, 142, "Edit"), {{1, "Button"}, {998, "Button"}}})},
        {"#2007", join({range(120, 131, "Button"), {{132, "Static"}}, range(133, 140, "Edit"),
                        {{1, "Button"}, {2, "Button"}, {998, "Button"}}})},
        {"#2012", join({{{126, "Static"}, {111, "Edit"}}, range(112, 125, "Button"), {{127, "Button"}, {128, "Button"}},
                        {{1, "Button"}, {2, "Button"}, {998, "Button"}}})},
        {"#2009", join({range(111, 113, "Button"), range(114, 116, "Edit"), range(117, 123, "Button"),
                        {{1, "Button"}, {2, "Button"}, {998, "Button"}}})},
        {"#2014", join({range(111, 114, "Button"), range(120, 135, "Edit"), range(140, 155, "Button"), range(160, 175, "Button"),
                        range(180, 195, "Button"), {{1, "Button"}, {2, "Button"}, {998, "Button"}}})},
    };
    for (const Need& need : needs) {
        SCOPED_TRACE(need.Template);
        std::string error;
        auto dlg = LoadDialogTemplate(0, need.Template, &error);
        // Stops the test when a template fails to load, because everything below reads through
        // dlg.
        ASSERT_TRUE(dlg) << error;
        for (const auto& [id, kind] : need.Controls) {
            auto it = std::find_if(dlg->Items.begin(), dlg->Items.end(), [id](const DialogItem& i) { return i.Id == id; });
            // Has to stop here when the id is missing, since the next check dereferences the
            // iterator.
            ASSERT_NE(it, dlg->Items.end()) << "control " << id;
            EXPECT_EQ(it->Class, kind) << "control " << id;
        }
        for (std::size_t i = 0; i < dlg->Items.size(); ++i) {
            const DialogItem& a = dlg->Items[i];
            // An item may end exactly on the dialog's edge: X 10 with Cx 90 passes in a dialog 100
            // wide. Group boxes are held to this too, because they are skipped after these two
            // checks.
            EXPECT_LE(a.X + a.Cx, dlg->Cx) << a.Id;
            EXPECT_LE(a.Y + a.Cy, dlg->Cy) << a.Id;
            // The low four bits of a button's style are its type, and 7 is BS_GROUPBOX.
            if (a.Class == "Button" && (a.Style & 0xF) == 7)  // a group box holds others
                continue;
            // Starts behind a, so each pair is compared once and no item with itself.
            for (std::size_t j = i + 1; j < dlg->Items.size(); ++j) {
                const DialogItem& b = dlg->Items[j];
                if (b.Class == "Button" && (b.Style & 0xF) == 7)
                    continue;
                // Two rectangles are apart when one ends at or before the start of the other in
                // either direction. Touching is allowed: with a at 10 and 20 wide, b may start at
                // 30, while b at 29 passes only if the two are apart vertically.
                bool apart = a.X + a.Cx <= b.X || b.X + b.Cx <= a.X || a.Y + a.Cy <= b.Y || b.Y + b.Cy <= a.Y;
                EXPECT_TRUE(apart) << a.Id << " overlaps " << b.Id;
            }
        }
    }
}

// The pictures for review, and the tab order a user meets.
TEST_F(DocumentDialogsLayoutTest, PicturesAndTabOrder)
{
    for (const Opened& dialog : EveryDialog()) {
        SCOPED_TRACE(dialog.Name);
        ExpectPictureAndTabOrder(dialog.Run, dialog.Name, dialog.TabOrder);
    }
}
}  // namespace
