#include "tests/dialogs/options/OptionDialogsFixture.h"

#include "core/services/PrivateMessages.h"
#include "core/settings/MainConfiguration.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/CharacterClasses.h"
#include "dialogs/options/PreferencesDialog.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/RecordingWindow.h"

#include <gmock/gmock.h>

namespace {
using ::testing::ElementsAre;

constexpr char NumericMessage[] = "Enter Numeric Values in the Specified Range or Cancel the Input!";

class PreferencesDialogTest : public OptionDialogsFixture {
protected:
    void SetUp() override
    {
        OptionDialogsFixture::SetUp();
        Preferences& p = Prefs();
        p.WindowTitle = "Tarnel";
        p.BackupFiles = 1;
        p.VerticalScrollBars = 1;
        p.UseDefaultDimensions = 1;
        p.MinimalMemory = 65536;
        p.UndoBufferSize = 1000000;
        p.ReadonlyUndoBuffer = 100000;
        p.LeftMargin = 4;
        p.CustomX = 10, p.CustomY = 20, p.CustomDX = 600, p.CustomDY = 400;
        p.CurrentX = 30, p.CurrentY = 40, p.CurrentDX = 800, p.CurrentDY = 500;
        p.BackupExtension = ".bak";
        p.ErrorSrcFiles = "*.tex;*.ltx";
        p.ErrorLogFile = "*.log";
    }
    void TearDown() override
    {
        BuildCharClasses(CharacterSettings{});
        OptionDialogsFixture::TearDown();
    }
    static Preferences& Prefs() { return *Settings.Preferences; }
    static std::vector<std::string> Texts(std::initializer_list<int> ids)
    {
        std::vector<std::string> texts;
        for (int id : ids)
            texts.push_back(ControlText(id));
        return texts;
    }
};

// Opening shows the record (and the frame's size as the current size); Cancel stores none of
// the edits; OK stores numbers, texts, options and the dimension choice.
TEST_F(PreferencesDialogTest, OkStoresTheRecordAndCancelDoesNot)
{
    std::vector<std::string> shown;
    std::vector<UINT> checks;
    RunStepsInModalLoop({
        [&] {
            shown = Texts({142, 143, 144, 129, 133, 135, 134, 136, 137, 139, 138, 140, 121, 123, 122, 141});
            for (int id : {111, 112, 127, 128, 130, 131, 132})
                checks.push_back(Checked(id));
            TypeInto(141, "Thesis");
            Click(112);
        },
        [] { InjectKey(VK_ESCAPE); },
    });
    EXPECT_FALSE(RunPreferencesDialog(0, Prefs()));
    EXPECT_THAT(shown, ElementsAre("65536", "1000000", "100000", "4", "10", "20", "600", "400", "30", "40", "800",
                                   "500", ".bak", "*.tex;*.ltx", "*.log", "Tarnel"));
    EXPECT_THAT(checks, ElementsAre(1u, 0u, 0u, 1u, 0u, 1u, 0u));
    EXPECT_EQ(Prefs().WindowTitle, "Tarnel");
    EXPECT_EQ(Prefs().UpdateFiles, 0);

    RunStepsInModalLoop({
        [] {
            TypeInto(141, "Thesis");
            TypeInto(142, "0");
            TypeInto(143, "1000000000");
            TypeInto(129, "999");
            TypeInto(133, "-5");
            TypeInto(136, "9999");
            TypeInto(121, ".~");
            Click(112);  // Update Files
            Click(119);  // Hide Cursor while typing
            Click(127);  // Horizontal Scroll Bars
            Click(132);  // Use Device Dimensions
        },
        [] { InjectKey(VK_RETURN); },
    });
    EXPECT_TRUE(RunPreferencesDialog(0, Prefs()));
    const Preferences& p = Prefs();
    EXPECT_EQ(p.WindowTitle, "Thesis");
    EXPECT_EQ(p.MinimalMemory, 0);
    EXPECT_EQ(p.UndoBufferSize, 1000000000);
    EXPECT_EQ(p.LeftMargin, 999);
    EXPECT_EQ(p.CustomX, -5);
    EXPECT_EQ(p.CustomDY, 9999);
    EXPECT_EQ(p.BackupExtension, ".~");
    EXPECT_EQ(p.UpdateFiles, 1);
    EXPECT_EQ(p.HideCursorWhileTyping, 1);
    EXPECT_EQ(p.HorizontalScrollBars, 1);
    EXPECT_THAT((std::vector<int>{p.UseCustomDimensions, p.UseDefaultDimensions, p.UseDeviceDimensions}),
                ElementsAre(0, 0, 1));
    EXPECT_EQ(p.BackupFiles, 1);
}

// A number out of its range is refused with the message, the dialog stays open and the
// record keeps its values; the boundaries themselves are accepted (the test above).
TEST_F(PreferencesDialogTest, ANumberOutOfRangeIsRefusedAndTheDialogStays)
{
    struct Row {
        int Id;
        const char* Text;
    };
    // The margin field takes 3 characters, the window fields 5.
    const Row rows[] = {{142, "1000000001"}, {143, "-1"}, {144, "1e3"}, {129, "-1"},
                        {133, "-1000"},      {135, "1000"}, {134, "0"}, {136, "10000"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.Id) + " = '" + row.Text + "'");
        BoxAnswers boxes;
        boxes.Answer(IDOK);
        int open = 0, focus = 0;
        RunStepsInModalLoop({
            [&] {
                TypeInto(141, "Changed");
                TypeInto(row.Id, row.Text);
            },
            [] { InjectKey(VK_RETURN); },
            [&] {
                open = OpenDialogCount();
                focus = FocusedControlId();
                InjectKey(VK_ESCAPE);
            },
        });
        EXPECT_FALSE(RunPreferencesDialog(0, Prefs()));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].Text, NumericMessage);
        EXPECT_EQ(boxes.Boxes()[0].Caption, "Tarnel ");
        EXPECT_EQ(open, 1);
        EXPECT_EQ(focus, row.Id);
        EXPECT_EQ(Prefs().WindowTitle, "Tarnel");
    }
}

// "Apply Custom Window Size" checks the four numbers and asks the owner to move and size the
// frame at once, showing them as the current size; "Apply Actual Window Size" copies the
// current size into the custom fields. A bad custom number sends nothing.
TEST_F(PreferencesDialogTest, TheWindowSizeButtonsPlaceTheOwnerAtOnce)
{
    RecordingWindows windows;
    HWND owner = windows.Create("owner");
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    std::vector<std::string> afterApply, afterActual;
    std::size_t placementsAfterRefusal = 99;
    RunStepsInModalLoop({
        [] {
            TypeInto(133, "-5");
            TypeInto(135, "7");
            TypeInto(134, "640");
            TypeInto(136, "480");
        },
        [] { Click(146); },
        [&] {
            afterApply = Texts({137, 139, 138, 140});
            TypeInto(134, "0");
        },
        [] { Click(146); },
        [&] {
            placementsAfterRefusal = windows.Messages({UM_MOVE_FRAME, UM_SIZE_FRAME}).size();
            TypeInto(134, "1");
            TypeInto(133, "3");
        },
        [] { Click(145); },
        [&] {
            afterActual = Texts({133, 135, 134, 136});
            InjectKey(VK_ESCAPE);
        },
    });
    EXPECT_FALSE(RunPreferencesDialog(owner, Prefs()));
    EXPECT_THAT(afterApply, ElementsAre("-5", "7", "640", "480"));
    EXPECT_THAT(afterActual, ElementsAre("-5", "7", "640", "480"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, NumericMessage);
    EXPECT_EQ(placementsAfterRefusal, 2u);
    std::vector<ReceivedMessage> placed;
    for (const ReceivedMessage& m : windows.Log())
        if (m.Msg == UM_MOVE_FRAME || m.Msg == UM_SIZE_FRAME)
            placed.push_back(m);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].Msg, UM_MOVE_FRAME);
    EXPECT_EQ(static_cast<short>(LOWORD(placed[0].WParam)), -5);
    EXPECT_EQ(static_cast<short>(LOWORD(placed[0].LParam)), 7);
    EXPECT_EQ(placed[1].Msg, UM_SIZE_FRAME);
    EXPECT_EQ(LOWORD(placed[1].WParam), 640);
    EXPECT_EQ(LOWORD(placed[1].LParam), 480);
    EXPECT_EQ(Prefs().CustomDX, 600) << "the record waits for OK";
}

// Advanced Options from its button: a "/" or empty backup or auto-save character is refused
// with the focus on it; OK stores the block and rebuilds the character classes, and that
// stands after Preferences is cancelled.
TEST_F(PreferencesDialogTest, AdvancedOptionsRefusesUnusableCharactersAndItsOkStands)
{
    MainConfiguration& c = *Settings.MainConfiguration;
    SetDefaultCharacterBlock(c);
    c.UseCustomAlphabet = 0;
    BoxAnswers boxes;
    boxes.Answer(IDOK).Answer(IDOK);
    std::vector<std::string> shown;
    std::vector<int> focus;
    std::vector<std::string> captions;
    RunDialogSteps({
        WorkStep([](HWND) { Click(147); }),
        WorkStep([&](HWND dlg) {
            char caption[64] = {};
            GetWindowText(dlg, caption, sizeof caption);
            captions.push_back(caption);
            shown = {ControlText(114), ControlText(115)};
            TypeInto(114, "/");
        }),
        WorkStep([](HWND) { InjectKey(VK_RETURN); }),
        WorkStep([&](HWND) {
            focus.push_back(FocusedControlId());
            TypeInto(114, "#");
            TypeInto(115, "");
        }),
        WorkStep([](HWND) { InjectKey(VK_RETURN); }),
        WorkStep([&](HWND) {
            focus.push_back(FocusedControlId());
            TypeInto(115, "%");
            Click(118);  // Use Custom Alphabet
            TypeInto(123, "AaBb");
        }),
        ClosingStep([](HWND) { InjectKey(VK_RETURN); }),
        ClosingStep([](HWND) { InjectKey(VK_ESCAPE); }),
    });
    EXPECT_FALSE(RunPreferencesDialog(0, Prefs()));
    EXPECT_THAT(captions, ElementsAre("Advanced Options"));
    EXPECT_THAT(shown, ElementsAre("~", "$"));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "The Backup and Auto-Save Characters cannot be \"/\" or empty!");
    EXPECT_THAT(focus, ElementsAre(114, 115));
    EXPECT_EQ(c.BackupChar, "#");
    EXPECT_EQ(c.AutoSaveChar, "%");
    EXPECT_EQ(c.Alphabet, "AaBb");
    EXPECT_TRUE(IsLetter('b'));
    EXPECT_FALSE(IsLetter('c')) << "the classes follow the stored alphabet";
}

// Reset Alphabet fills the field from the system's case tables for the 16-bit setting shown
// (only the pairs below 128 with it on) and stores nothing until OK.
TEST_F(PreferencesDialogTest, ResetAlphabetFillsTheFieldForTheShownSetting)
{
    MainConfiguration& c = *Settings.MainConfiguration;
    c.Alphabet = "AaBb";
    std::string korean, plain;
    RunStepsInModalLoop({
        [] { Click(116); },  // Korean 16-bit Characters Enabled
        [] { Click(124); },
        [&] {
            korean = ControlText(123);
            Click(116);
        },
        [] { Click(124); },
        [&] {
            plain = ControlText(123);
            InjectKey(VK_ESCAPE);
        },
    });
    EXPECT_FALSE(RunAdvancedOptionsDialog(0));
    std::string pairs;
    for (char ch = 'A'; ch <= 'Z'; ++ch)
        pairs += {ch, static_cast<char>(ch + 32)};
    EXPECT_EQ(korean, pairs);
    EXPECT_EQ(plain, BuildDefaultAlphabet(false));
    EXPECT_GT(plain.size(), pairs.size());
    EXPECT_EQ(c.Alphabet, "AaBb");
}
}  // namespace
