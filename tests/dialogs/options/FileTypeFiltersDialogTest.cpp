/*
 * Drives the file type filter dialog through its modal loop and checks both what it shows and what
 * reaches the record. Each test queues its steps first and then calls RunFileTypeFiltersDialog,
 * which returns true after OK and false after Cancel. The steps copy what they see into locals,
 * because the controls are gone when the expectations run. SetUp gives each test a default filter
 * and two custom ones, and the dialog works on that same record, so its content after the call is
 * the result.
 */
#include "tests/dialogs/options/OptionDialogsFixture.h"

#include "core/settings/SettingsRecords.h"
#include "dialogs/options/FileTypeFiltersDialog.h"
#include "tests/support/BoxAnswers.h"

#include <gmock/gmock.h>

namespace {
using ::testing::ElementsAre;

// One message serves an empty name and empty types alike, for the default filter as well as the
// custom ones.
constexpr char EnterFilter[] = "Enter Filter Name and Filter File Types!";

class FileTypeFiltersDialogTest : public OptionDialogsFixture {
protected:
    void SetUp() override
    {
        OptionDialogsFixture::SetUp();
        set.DefaultName = "All Files";
        set.DefaultTypes = "*.*";
        set.CustomNames[0] = "TeX";
        set.CustomTypes[0] = "*.tex;*.sty";
        set.CustomNames[1] = "Logs";
        set.CustomTypes[1] = "*.log";
        // Builds the joined filter texts from the names and types just set, so the record starts
        // out consistent.
        BuildOpenFileFilter(set);
    }
    static std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        HWND list = OpenControl(119);
        int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // LB_GETTEXT takes no buffer size, so a row's text has to fit in 127 characters plus
            // the terminator.
            char text[128] = {};
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            rows.push_back(text);
        }
        return rows;
    }
    // LB_GETCURSEL gives -1 when no row is selected.
    static int Selected() { return static_cast<int>(SendMessage(OpenControl(119), LB_GETCURSEL, 0, 0)); }
    // The custom filter edits as shown.
    static std::pair<std::string, std::string> Shown() { return {ControlText(117), ControlText(118)}; }
    // Reads the record, while Rows reads the open list. Empty slots are skipped, so unused places
    // after the last filter do not count.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const std::string& n : set.CustomNames)
            if (!n.empty())
                names.push_back(n);
        return names;
    }
    FileTypeFilterSet set;
};

// Opening shows the filters; Cancel leaves the record as it was after edits and a row change;
// OK stores the edited filters and rebuilds the dialog filter texts from them.
TEST_F(FileTypeFiltersDialogTest, OkStoresTheEditedFiltersAndCancelStoresNothing)
{
    std::vector<std::string> rows;
    std::vector<std::string> edits;
    int selected = -1;
    RunStepsInModalLoop({
        [&] {
            rows = Rows();
            selected = Selected();
            edits = {ControlText(115), ControlText(116), ControlText(117), ControlText(118)};
            // An edit made before the row change below, so Cancel has to discard text the dialog
            // may already have taken over.
            TypeInto(115, "Everything");
        },
        [] {
            // The key goes to the focused control, so the list needs the focus before the arrow
            // can change the row.
            FocusOn(119);
            InjectKey(VK_DOWN);
        },
        [] { InjectKey(VK_ESCAPE); },
    });
    EXPECT_FALSE(RunFileTypeFiltersDialog(0, set));
    EXPECT_THAT(rows, ElementsAre("TeX", "Logs"));
    EXPECT_EQ(selected, 0);
    EXPECT_THAT(edits, ElementsAre("All Files", "*.*", "TeX", "*.tex;*.sty"));
    EXPECT_EQ(set.DefaultName, "All Files");
    EXPECT_THAT(Names(), ElementsAre("TeX", "Logs"));

    // The first run was cancelled, so this one starts from the same record as SetUp left it.
    std::pair<std::string, std::string> second;
    RunStepsInModalLoop({
        [] { TypeInto(115, "Everything"); },
        [] {
            FocusOn(119);
            InjectKey(VK_END);  // the last row: Logs
        },
        [&] {
            second = Shown();
            rows = Rows();
            // Update is not clicked, so OK itself has to store the edit still pending in the
            // fields.
            TypeInto(117, "LaTeX Logs");
        },
        [] { InjectKey(VK_RETURN); },
    });
    EXPECT_TRUE(RunFileTypeFiltersDialog(0, set));
    EXPECT_EQ(second, std::make_pair(std::string("Logs"), std::string("*.log")));
    EXPECT_EQ(set.DefaultName, "Everything");
    EXPECT_THAT(Names(), ElementsAre("TeX", "LaTeX Logs"));
    // The length is given because a plain literal would end at its first null. Each name and each
    // type list ends with a null and one more closes the text: 10 + 1 + 3 + 1 + 1 = 16.
    EXPECT_EQ(set.DefaultFilter, std::string("Everything\0*.*\0\0", 16));
    // Counted the same way: 4 + 12 for TeX, 11 + 6 for LaTeX Logs and 1 for the closing null make
    // 34.
    EXPECT_EQ(set.CustomFilter, std::string("TeX\0*.tex;*.sty\0LaTeX Logs\0*.log\0\0", 34));
}

// An empty text refuses the store: OK and a row change keep the dialog open on the current
// filter, and the record keeps its filters.
TEST_F(FileTypeFiltersDialogTest, AnEmptyNameOrTypesIsRefusedAndTheDialogStays)
{
    BoxAnswers boxes;
    // Three refusals are expected: the row change, OK with the custom types empty, and OK with the
    // default types empty.
    boxes.Answer(IDOK).Answer(IDOK).Answer(IDOK);
    int selectedAfterRefusal = -1;
    std::pair<std::string, std::string> shownAfterRefusal;
    int openAfterOk = 0;
    RunStepsInModalLoop({
        [] { TypeInto(118, ""); },
        [] {
            FocusOn(119);
            InjectKey(VK_DOWN);
        },
        [&] {
            selectedAfterRefusal = Selected();
            shownAfterRefusal = Shown();
            // The types are still empty, so OK has to be refused for the same reason as the row
            // change.
            InjectKey(VK_RETURN);
        },
        [&] {
            openAfterOk = OpenDialogCount();
            // Repairs the custom filter and empties the default types instead, so the third box
            // can come from the default filter alone.
            TypeInto(118, "*.tex");
            TypeInto(116, "");
        },
        [] { InjectKey(VK_RETURN); },
        [] { InjectKey(VK_ESCAPE); },
    });
    EXPECT_FALSE(RunFileTypeFiltersDialog(0, set));
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    for (const RecordedBox& box : boxes.Boxes()) {
        EXPECT_EQ(box.Text, EnterFilter);
        EXPECT_EQ(box.Caption, "Tarnel ");
        EXPECT_EQ(box.Style, UINT(MB_OK | MB_ICONEXCLAMATION));
    }
    EXPECT_EQ(selectedAfterRefusal, 0) << "the selection stays on the filter that could not be stored";
    EXPECT_EQ(shownAfterRefusal, std::make_pair(std::string("TeX"), std::string()));
    EXPECT_EQ(openAfterOk, 1);
    // The valid "*.tex" typed later is gone as well, because the dialog ended with Cancel.
    EXPECT_EQ(set.CustomTypes[0], "*.tex;*.sty");
    EXPECT_EQ(set.DefaultTypes, "*.*");
}

// Without custom filters only the default is edited: its new name is stored by OK, an empty
// one refused; the buttons that need a filter are disabled.
TEST_F(FileTypeFiltersDialogTest, WithoutCustomFiltersTheDefaultAloneIsEdited)
{
    // Drops the two custom filters from SetUp and starts from an empty record.
    set = FileTypeFilterSet{};
    set.DefaultName = "All Files";
    set.DefaultTypes = "*.*";
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    std::vector<bool> enabled;
    RunStepsInModalLoop({
        [&] {
            // The list, Update, Delete, Copy, Insert, Paste and the two custom edits, in that
            // order; Insert (111) is the one that needs no existing filter.
            for (int id : {119, 110, 112, 113, 111, 114, 117, 118})
                enabled.push_back(Enabled(id));
            TypeInto(115, "");
        },
        [] { InjectKey(VK_RETURN); },
        [] { TypeInto(115, "Any File"); },
        [] { InjectKey(VK_RETURN); },
    });
    EXPECT_TRUE(RunFileTypeFiltersDialog(0, set));
    EXPECT_THAT(enabled, ElementsAre(false, false, false, false, true, false, false, false));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, EnterFilter);
    EXPECT_EQ(set.DefaultName, "Any File");
    EXPECT_THAT(Names(), ElementsAre());
}

// Copy, Paste after the current filter, Insert of an empty one and Delete, with the rows,
// the selection and the shown filter following; the order survives OK.
TEST_F(FileTypeFiltersDialogTest, CopyPasteInsertAndDeleteKeepRowsAndFiltersTogether)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::pair<std::string, std::string>> shown;
    std::vector<int> selected;
    // Takes the rows, the fields and the selection in one step, so the entries at one index
    // describe the same moment.
    auto look = [&] {
        rows.push_back(Rows());
        shown.push_back(Shown());
        selected.push_back(Selected());
    };
    bool pasteBeforeCopy = true;
    RunStepsInModalLoop({
        [&] {
            // Read before the first Copy, while there is nothing to paste.
            pasteBeforeCopy = Enabled(114);
            Click(113);  // Copy: TeX
        },
        [] {
            FocusOn(119);
            InjectKey(VK_DOWN);  // Logs
        },
        [] { Click(114); },  // Paste after Logs
        [&] {
            // Each look comes before the step's own click and so records the result of the step
            // before.
            look();
            Click(111);  // Insert after the pasted one
        },
        [&] {
            look();
            TypeInto(117, "BibTeX");
            TypeInto(118, "*.bib");
        },
        [] { Click(110); },  // Update
        [&] {
            look();
            FocusOn(119);
            InjectKey(VK_HOME);
        },
        [] { Click(112); },  // Delete TeX
        [&] {
            look();
            Click(IDOK);
        },
    });
    EXPECT_TRUE(RunFileTypeFiltersDialog(0, set));
    EXPECT_FALSE(pasteBeforeCopy);
    using P = std::pair<std::string, std::string>;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_THAT(rows[0], ElementsAre("TeX", "Logs", "TeX"));
    EXPECT_EQ(shown[0], P("TeX", "*.tex;*.sty"));
    EXPECT_EQ(selected[0], 2);
    EXPECT_THAT(rows[1], ElementsAre("TeX", "Logs", "TeX", ""));
    EXPECT_EQ(shown[1], P("", ""));
    EXPECT_EQ(selected[1], 3);
    EXPECT_THAT(rows[2], ElementsAre("TeX", "Logs", "TeX", "BibTeX"));
    EXPECT_EQ(selected[2], 3);
    // Deleting index 0 moves the rest up by one: Logs from 1 to 0, the pasted TeX from 2 to 1,
    // BibTeX from 3 to 2.
    EXPECT_THAT(rows[3], ElementsAre("Logs", "TeX", "BibTeX"));
    EXPECT_EQ(shown[3], P("Logs", "*.log")) << "the filter now at the deleted one's index";
    EXPECT_EQ(selected[3], 0);
    EXPECT_THAT(Names(), ElementsAre("Logs", "TeX", "BibTeX"));
    // The types moved up together with the name, from index 3 to index 2.
    EXPECT_EQ(set.CustomTypes[2], "*.bib");
}

// Inserting the tenth filter fills the list: Insert and Paste are disabled, the others stay
// usable, and deleting the new empty filter makes room again.
TEST_F(FileTypeFiltersDialogTest, TheTenthFilterDisablesInsertAndPaste)
{
    // Overwrites the two filters from SetUp and fills nine places, one short of the limit.
    for (std::size_t i = 0; i < 9; ++i) {
        set.CustomNames[i] = "F" + std::to_string(i);
        set.CustomTypes[i] = "*.f" + std::to_string(i);
    }
    std::vector<bool> atNine, atTen, afterDelete;
    std::vector<std::string> rowsAtTen;
    int focusAtTen = 0;
    // In the order Insert, Paste, Update, Delete, Copy; the two that add a filter come first.
    auto states = [] {
        std::vector<bool> s;
        for (int id : {111, 114, 110, 112, 113})
            s.push_back(Enabled(id));
        return s;
    };
    // Copy comes first, since Paste would otherwise be disabled for lack of a copied filter and
    // prove nothing about the limit.
    RunStepsInModalLoop({
        [] { Click(113); },  // the clipboard is full
        [&] {
            atNine = states();
            Click(111);
        },
        [&] {
            atTen = states();
            rowsAtTen = Rows();
            focusAtTen = FocusedControlId();
            // The new filter is still empty; deleting it makes room and also lets OK through,
            // which refuses empty texts.
            Click(112);
        },
        [&] {
            afterDelete = states();
            Click(IDOK);
        },
    });
    EXPECT_TRUE(RunFileTypeFiltersDialog(0, set));
    EXPECT_THAT(atNine, ElementsAre(true, true, true, true, true));
    EXPECT_THAT(atTen, ElementsAre(false, false, true, true, true));
    // Stops the test here if rows are missing, because the next checks index into the vector.
    ASSERT_EQ(rowsAtTen.size(), 10u);
    // The first filter, F0, was current, so the new one takes index 1 and F1 moves to 2.
    EXPECT_EQ(rowsAtTen[1], "") << "the empty filter goes in after the current one";
    EXPECT_EQ(rowsAtTen[2], "F1");
    EXPECT_EQ(focusAtTen, 117) << "the disabled Insert button hands the focus to the new filter's name";
    EXPECT_THAT(afterDelete, ElementsAre(true, true, true, true, true));
    EXPECT_EQ(Names().size(), 9u);
}
}  // namespace
