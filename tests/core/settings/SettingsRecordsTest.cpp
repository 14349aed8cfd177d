#include "core/settings/SettingsRecords.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {
class SettingsRecordsTest : public ::testing::Test {
protected:
    void TearDown() override { FreeSettingsRecords(); }
};
}

TEST_F(SettingsRecordsTest, AllocationGivesEveryRecordItsDefaultsAndFreeingClearsThem)
{
    AllocateFirstSettingsRecords();
    AllocateRemainingSettingsRecords();

    ASSERT_TRUE(Settings.FindSettings && Settings.EnumerateSettings && Settings.ToolBarSettings);
    const FindSettings& find = *Settings.FindSettings;
    EXPECT_EQ(1, find.Forward);
    EXPECT_EQ(1, find.PromptOnReplace);
    EXPECT_EQ(1, find.RespectCapitalization);
    EXPECT_EQ(0, find.Backward + find.AllDocuments + find.CaseSensitive + find.ReplaceAll);

    const EnumerateSettings& enumerate = *Settings.EnumerateSettings;
    EXPECT_EQ(" ", enumerate.After);
    EXPECT_EQ(1, enumerate.FirstLine);
    EXPECT_EQ(1, enumerate.Increment);
    EXPECT_EQ(0, enumerate.Length);

    // The layout is never without its end, even before section 27 is read.
    EXPECT_TRUE(IsToolBarLayoutEnd(Settings.ToolBarSettings->Layout[0]));
    EXPECT_EQ(1, Settings.ToolBarSettings->Enabled);

    // Numbers whose range excludes 0 never start at 0.
    EXPECT_GE(Settings.TabSettings->TabLength, 1);
    EXPECT_GE(Settings.LayoutSettings->RightMargin, 1);
    EXPECT_GE(Settings.LayoutSettings->PrintLineSpacing, 500);

    for (const TextModeColor& mode : Settings.TextModeColorTable->Modes) {
        EXPECT_EQ(DefaultColor, mode.TextColor);
        EXPECT_EQ(DefaultColor, mode.Background);
        EXPECT_EQ(0, mode.Brush);
    }
    for (const ConversionTable& table : Settings.ConversionTableSet->Tables) {
        EXPECT_EQ(0, table.Active);
        for (int c = 0; c < 256; ++c)
            ASSERT_EQ(c, table.CharMap[static_cast<std::size_t>(c)]);
    }
    EXPECT_EQ("~", Settings.MainConfiguration->BackupChar);

    FreeSettingsRecords();
    EXPECT_FALSE(Settings.MainConfiguration || Settings.Preferences || Settings.ConversionTableSet
                 || Settings.ToolBarSettings || Settings.EditorFont);
}

TEST_F(SettingsRecordsTest, TextModeBrushesFollowTheBackground)
{
    auto table = NewTextModeColorTable();
    SetTextModeColor(*table, 1, true, RGB(0, 0, 0), RGB(255, 255, 0));
    EXPECT_NE(0, table->Modes[1].Brush);
    EXPECT_EQ(1, table->Modes[1].Invert);
    SetTextModeColor(*table, 1, false, DefaultColor, DefaultColor);
    EXPECT_EQ(0, table->Modes[1].Brush);
    SetTextModeColor(*table, 16, false, 0, 0);  // out of range: ignored
    SetTextModeColor(*table, 2, false, 0, 0);
    FreeTextModeColorTable(table);
    EXPECT_FALSE(table);
}

TEST_F(SettingsRecordsTest, DefaultAlphabetPairsTheUpperCaseCharacters)
{
    std::string alphabet = BuildDefaultAlphabet(false);
    EXPECT_EQ("AaBbCc", alphabet.substr(0, 6));
    EXPECT_NE(std::string::npos, alphabet.find("\xC4\xE4"));  // A umlaut
    EXPECT_EQ("\xDF\xDF", alphabet.substr(alphabet.size() - 2));
    EXPECT_EQ(0u, alphabet.size() % 2);

    std::string ascii = BuildDefaultAlphabet(true);
    EXPECT_EQ(52u, ascii.size());
    EXPECT_EQ("Zz", ascii.substr(50));
}

TEST_F(SettingsRecordsTest, DefaultCharacterBlock)
{
    MainConfiguration configuration;
    SetDefaultCharacterBlock(configuration);
    EXPECT_EQ(1, configuration.ApostropheInWords);
    EXPECT_EQ(1, configuration.UseCustomAlphabet);
    EXPECT_EQ(32u, configuration.LeftSeparators.size());
    EXPECT_EQ("`~()[]{}<>\\|\"/+-*=&^%$#@_;,.?!:'", configuration.RightSeparators);
    EXPECT_EQ("\\", configuration.LeftSeparatorsExtra);
    EXPECT_EQ(" ", configuration.RightSeparatorsExtra);
    EXPECT_EQ("$", configuration.AutoSaveChar);
}

TEST_F(SettingsRecordsTest, UsableBackupCharacters)
{
    EXPECT_TRUE(IsUsableNameCharacter("~"));
    EXPECT_FALSE(IsUsableNameCharacter("/"));
    EXPECT_FALSE(IsUsableNameCharacter("\0"s));
    EXPECT_FALSE(IsUsableNameCharacter(""));
    EXPECT_FALSE(IsUsableNameCharacter("~~"));
}

TEST_F(SettingsRecordsTest, OpenFileFiltersAlwaysEndWithADoubleNul)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> custom;
        std::string expected;
    };
    const std::string longName(111, 'n'), longTypes(111, 't');
    const Case cases[] = {
        {"no custom filter", {}, "\0\0"s},
        {"two filters", {{"TeX", "*.tex"}, {"Log", "*.log"}}, "TeX\0*.tex\0Log\0*.log\0\0"s},
        {"stops at the first empty name", {{"TeX", "*.tex"}, {"", "*.x"}, {"Log", "*.log"}}, "TeX\0*.tex\0\0"s},
        {"skips a filter without types", {{"TeX", ""}, {"Log", "*.log"}}, "Log\0*.log\0\0"s},
    };
    for (const Case& c : cases) {
        FileTypeFilterSet set;
        set.DefaultName = "All Files";
        set.DefaultTypes = "*";
        for (std::size_t i = 0; i < c.custom.size(); ++i) {
            set.CustomNames[i] = c.custom[i].first;
            set.CustomTypes[i] = c.custom[i].second;
        }
        BuildOpenFileFilter(set);
        EXPECT_EQ(c.expected, set.CustomFilter) << c.name;
        EXPECT_EQ("All Files\0*\0\0"s, set.DefaultFilter) << c.name;
    }

    // Ten filters of the longest names and types fit: the text grows as needed.
    FileTypeFilterSet full;
    full.DefaultName = longName;
    full.DefaultTypes = longTypes;
    for (int i = 0; i < CustomFilterCount; ++i) {
        full.CustomNames[static_cast<std::size_t>(i)] = longName;
        full.CustomTypes[static_cast<std::size_t>(i)] = longTypes;
    }
    BuildOpenFileFilter(full);
    EXPECT_EQ(10u * 224u + 1u, full.CustomFilter.size());
    EXPECT_EQ("\0\0"s, full.CustomFilter.substr(full.CustomFilter.size() - 2));
    EXPECT_EQ(225u, full.DefaultFilter.size());
}

TEST_F(SettingsRecordsTest, CopyFileHistoryEntry)
{
    FileHistoryRef source = std::make_unique<FileHistoryEntry>();
    source->Path = "/home/u/paper.tex";
    source->CaretA = 12;
    source->Height = 300;

    FileHistoryRef missing;
    CopyFileHistoryEntry(missing, source);
    ASSERT_TRUE(missing);
    EXPECT_EQ("/home/u/paper.tex", missing->Path);
    EXPECT_EQ(12, missing->CaretA);
    EXPECT_EQ(300, missing->Height);

    FileHistoryRef none;
    CopyFileHistoryEntry(missing, none);  // an existing target is cleared
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->Path.empty());
    EXPECT_EQ(0, missing->CaretA);

    FileHistoryRef stillMissing;
    CopyFileHistoryEntry(stillMissing, none);
    EXPECT_FALSE(stillMissing);
}

TEST_F(SettingsRecordsTest, FindFileHistoryEntryComparesPathsExactly)
{
    ConfigurationSettings settings;
    for (const char* path : {"/a/Paper.tex", "/a/paper.tex"}) {
        auto entry = std::make_unique<FileHistoryEntry>();
        entry->Path = path;
        settings.FileHistory[static_cast<std::size_t>(settings.FileHistoryCount++)] = std::move(entry);
    }
    EXPECT_EQ(1, FindFileHistoryEntry(settings, "/a/paper.tex"));
    EXPECT_EQ(0, FindFileHistoryEntry(settings, "/a/Paper.tex"));
    EXPECT_EQ(-1, FindFileHistoryEntry(settings, "/a/PAPER.tex"));
    EXPECT_EQ(-1, FindFileHistoryEntry(settings, ""));
}

TEST_F(SettingsRecordsTest, ConversionTablesAreReplacedWhole)
{
    AllocateRemainingSettingsRecords();
    auto edited = std::make_unique<ConversionTableSet>(*Settings.ConversionTableSet);
    edited->DefaultLineEnd = LineEndLf;
    ConversionTableSet* editedAddress = edited.get();
    ReplaceConversionTables(std::move(edited));
    EXPECT_EQ(editedAddress, Settings.ConversionTableSet.get());
    EXPECT_EQ(LineEndLf, Settings.ConversionTableSet->DefaultLineEnd);
}

TEST_F(SettingsRecordsTest, CommandLineWordsStopAtTheBufferSize)
{
    CommandLineBuffer buffer;
    EXPECT_TRUE(AppendCommandLineWord(buffer, "-G100"));
    EXPECT_TRUE(AppendCommandLineWord(buffer, "paper.tex"));
    EXPECT_EQ("-G100 paper.tex ", buffer.Text);
    std::string big(CommandLineBuffer::Capacity, 'x');
    EXPECT_FALSE(AppendCommandLineWord(buffer, big));
    EXPECT_EQ("-G100 paper.tex ", buffer.Text);
}
