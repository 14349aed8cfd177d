#include "tests/dialogs/options/OptionDialogsFixture.h"

#include "core/settings/SettingsRecords.h"
#include "dialogs/options/ConfigurationDialog.h"
#include "platform/PlatformFlags.h"
#include "tests/support/BoxAnswers.h"

#include <gmock/gmock.h>

namespace {
using ::testing::ElementsAre;

class ConfigurationDialogTest : public OptionDialogsFixture {
protected:
    void SetUp() override
    {
        OptionDialogsFixture::SetUp();
        ResetPlatformFlags();
        ConfigurationSettings& c = Config();
        c.InitFilePath = "/home/author/.config/tarnel/tarnel.ini";
        c.BackupSettings = 1;
        c.FileListLengthOn = 1;
        c.AutoSaveOn = 1;
        c.FileMenuLength = 4;
        c.FileListLength = 30;
        c.AutoSaveMinutes = 10;
        c.IdleSaveMinutes = 3;
        c.ExtraYieldLevel = 7;
    }
    void TearDown() override
    {
        ResetPlatformFlags();
        OptionDialogsFixture::TearDown();
    }
    static ConfigurationSettings& Config() { return *Settings.ConfigurationSettings; }
    static void Remember(int count)
    {
        ClearFileHistory(Config());
        for (int i = 0; i < count; ++i) {
            auto& slot = Config().FileHistory[static_cast<std::size_t>(i)];
            slot = std::make_unique<FileHistoryEntry>();
            slot->Path = "/papers/p" + std::to_string(i) + ".tex";
            slot->CaretA = i;
        }
        Config().FileHistoryCount = static_cast<std::int16_t>(count);
    }
};

// Opening shows the record and the platform's file-name flags; Cancel changes neither; OK
// stores the switches, the numbers and the flags.
TEST_F(ConfigurationDialogTest, OkStoresSwitchesNumbersAndFlagsAndCancelNothing)
{
    Platform().NamesCaseSensitive = true;
    std::vector<std::string> texts;
    std::vector<UINT> checks;
    RunStepsInModalLoop({
        [&] {
            for (int id : {111, 116, 118, 125, 127, 129})
                texts.push_back(ControlText(id));
            for (int id : {112, 113, 114, 115, 117, 124, 126, 128, 130, 131, 119, 120, 121, 122, 123})
                checks.push_back(Checked(id));
            Click(112);
            TypeInto(125, "15");
        },
        [] { InjectKey(VK_ESCAPE); },
    });
    EXPECT_FALSE(RunConfigurationDialog(0, Config()));
    EXPECT_THAT(texts, ElementsAre("/home/author/.config/tarnel/tarnel.ini", "4", "30", "10", "3", "7"));
    EXPECT_THAT(checks, ElementsAre(0u, 1u, 0u, 0u, 1u, 1u, 0u, 0u, 0u, 0u, 1u, 0u, 0u, 1u, 1u));
    EXPECT_EQ(Config().OneInstanceOnly, 0);
    EXPECT_EQ(Config().AutoSaveMinutes, 10);

    RunStepsInModalLoop({
        [] {
            Click(112);   // One Instance Only
            Click(113);   // Backup Settings off
            Click(126);   // Idle Save on
            Click(131);   // Load 32-bit API
            Click(120);   // Upper Case
            Click(123);   // Long Filenames off
            TypeInto(116, "9");
            TypeInto(118, "999");
            TypeInto(125, "1");
            TypeInto(127, "999");
            TypeInto(129, "0");
        },
        [] { InjectKey(VK_RETURN); },
    });
    EXPECT_TRUE(RunConfigurationDialog(0, Config()));
    const ConfigurationSettings& c = Config();
    EXPECT_EQ(c.InitFilePath, "/home/author/.config/tarnel/tarnel.ini");
    EXPECT_EQ(c.OneInstanceOnly, 1);
    EXPECT_EQ(c.BackupSettings, 0);
    EXPECT_EQ(c.IdleSaveOn, 1);
    EXPECT_EQ(c.Load32BitApi, 1);
    EXPECT_EQ(c.FileListLengthOn, 1);
    EXPECT_THAT((std::vector<int>{c.FileMenuLength, c.FileListLength, c.AutoSaveMinutes, c.IdleSaveMinutes,
                                  c.ExtraYieldLevel}),
                ElementsAre(9, 999, 1, 999, 0));
    EXPECT_FALSE(Platform().NameCaseDefault);
    EXPECT_TRUE(Platform().NameCaseUpper);
    EXPECT_TRUE(Platform().NamesCaseSensitive);
    EXPECT_FALSE(Platform().LongFileNames);
}

// Each number out of its range is refused with the message and the focus in its field; the
// first bad one in the form's order is the one reported, and nothing is stored.
TEST_F(ConfigurationDialogTest, ANumberOutOfRangeIsRefusedWithTheFocusOnIt)
{
    struct Row {
        int Id;
        const char* Text;
    };
    // The fields take 1, 3, 3, 3 and 2 characters, so a value too large cannot be typed.
    const Row rows[] = {{116, "x"}, {118, "-1"}, {118, ""}, {125, "0"}, {127, "-9"}, {129, "-1"}, {129, "7a"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.Id) + " = '" + row.Text + "'");
        BoxAnswers boxes;
        boxes.Answer(IDOK);
        int focus = 0, open = 0;
        RunStepsInModalLoop({
            [&] {
                TypeInto(row.Id, row.Text);
                if (row.Id != 129)
                    TypeInto(129, "-5");  // a later bad field is not the one reported
            },
            [] { InjectKey(VK_RETURN); },
            [&] {
                focus = FocusedControlId();
                open = OpenDialogCount();
                InjectKey(VK_ESCAPE);
            },
        });
        EXPECT_FALSE(RunConfigurationDialog(0, Config()));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].Text, "Enter Numeric Values in the Specified Range or Cancel the Input!");
        EXPECT_EQ(boxes.Boxes()[0].Caption, "Tarnel ");
        EXPECT_EQ(boxes.Boxes()[0].Style, UINT(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_EQ(focus, row.Id);
        EXPECT_EQ(open, 1);
        EXPECT_EQ(Config().FileListLength, 30);
        EXPECT_EQ(Config().ExtraYieldLevel, 7);
    }
}

// A shorter list length frees the remembered files beyond it, and the count follows, so that
// walking `count` entries meets only present ones; the entries kept are untouched.
TEST_F(ConfigurationDialogTest, AShorterFileListLengthLeavesAConsistentList)
{
    Remember(30);
    RunStepsInModalLoop({[] { TypeInto(118, "20"); }, [] { InjectKey(VK_RETURN); }});
    EXPECT_TRUE(RunConfigurationDialog(0, Config()));
    EXPECT_EQ(Config().FileListLength, 20);
    ASSERT_EQ(Config().FileHistoryCount, 20);
    for (int i = 0; i < FileHistorySlots; ++i) {
        const auto& slot = Config().FileHistory[static_cast<std::size_t>(i)];
        if (i < 20) {
            ASSERT_TRUE(slot) << i;
            EXPECT_EQ(slot->Path, "/papers/p" + std::to_string(i) + ".tex");
            EXPECT_EQ(slot->CaretA, i);
        } else {
            ASSERT_FALSE(slot) << i;
        }
    }

    RunStepsInModalLoop({[] { TypeInto(118, "0"); }, [] { InjectKey(VK_RETURN); }});
    EXPECT_TRUE(RunConfigurationDialog(0, Config()));
    EXPECT_EQ(Config().FileHistoryCount, 0);
    EXPECT_FALSE(Config().FileHistory[0]);
}

// The remembered files are the record's own while the dialog runs: a document opened or
// closed meanwhile changes them, and OK keeps that change instead of an older copy.
TEST_F(ConfigurationDialogTest, OkKeepsRememberedFilesChangedWhileTheDialogRan)
{
    Remember(3);
    RunStepsInModalLoop({
        [] {
            ConfigurationSettings& c = Config();
            FreeFileHistoryEntry(c.FileHistory[2]);
            c.FileHistory[2] = std::move(c.FileHistory[1]);
            c.FileHistory[1] = std::move(c.FileHistory[0]);
            c.FileHistory[0] = std::make_unique<FileHistoryEntry>();
            c.FileHistory[0]->Path = "/papers/new.tex";
            TypeInto(116, "2");
        },
        [] { InjectKey(VK_RETURN); },
    });
    EXPECT_TRUE(RunConfigurationDialog(0, Config()));
    EXPECT_EQ(Config().FileMenuLength, 2);
    ASSERT_EQ(Config().FileHistoryCount, 3);
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i)
        paths.push_back(Config().FileHistory[static_cast<std::size_t>(i)]->Path);
    EXPECT_THAT(paths, ElementsAre("/papers/new.tex", "/papers/p0.tex", "/papers/p1.tex"));
}
}  // namespace
