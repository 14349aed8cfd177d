// The shipped default initialization file: it reads without a fault, holds the values chosen
// for a TeX author on Linux, and writing it back gives the same bytes.
#include "tests/core/initfile/FramedSections.h"
#include "tests/core/SettingsTestSupport.h"

#include "core/initfile/InitFile.h"
#include "core/settings/SettingsRecords.h"
#include "platform/PlatformFlags.h"

#include <optional>
#include <set>
#include <string>

namespace {
using DefaultInitFileTest = SettingsTest;

// The tests only read this file. The one that saves writes to a path of its own, so the two copies
// can be compared.
const std::string ShippedFile = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";
}

TEST_F(DefaultInitFileTest, ReadsFaultlesslyAndWritesBackByteForByte)
{
    // The header check has to come before the load: it sets InitFileFormat and the instance title,
    // and the sections are then read by the rules of that format.
    ASSERT_TRUE(CheckInitFileHeader(ShippedFile, {}));
    EXPECT_EQ(InitFileFormatWritten, InitFileFormat);
    EXPECT_EQ("Tarnel", Settings.ProjectSettings->InstanceTitle);
    ASSERT_TRUE(LoadInitFile(ShippedFile));
    EXPECT_TRUE(BoxTexts().empty());

    std::string written = PathOf("tarnel.ini");
    ASSERT_TRUE(SaveInitFile(written, false));
    // This covers the writers as well as the readers: a value that is read but written in another
    // form, or a section that is left out on writing, makes the two files differ.
    EXPECT_EQ(ScratchFolder::Read(ShippedFile), ScratchFolder::Read(written));
}

TEST_F(DefaultInitFileTest, HoldsEverySectionOfTheOptionRecordsAndTheConversionTables)
{
    // A section missing from the shipped file would leave its record zero-filled at the
    // first start, and writing back would still give the same bytes.
    std::optional<std::string> bytes = ReadWholeFile(ShippedFile);
    // An assertion and not an expectation, because the next lines dereference the optional, which
    // is empty when the file cannot be read.
    ASSERT_TRUE(bytes);
    std::set<int> present;
    // A set is enough, since only presence matters: order and repeated sections are not looked at,
    // and a head with an unreadable number goes in as -1, which matches nothing below.
    for (const FramedSection& section : ParseFramedSections(*bytes))
        present.insert(section.Number);
    for (int number : {11, 12, 13, 17, 19, 21, 23, 26, 27, 28, 29, 30, 34, 35, 36, 37, 38, 39, 40, 41, 99})
        EXPECT_TRUE(present.count(number)) << "section " << number;
}

TEST_F(DefaultInitFileTest, LineEndsForLinux)
{
    ASSERT_TRUE(CheckInitFileHeader(ShippedFile, {}));
    ASSERT_TRUE(LoadInitFile(ShippedFile));
    const ConversionTableSet& set = *Settings.ConversionTableSet;
    EXPECT_EQ(LineEndLf, set.DefaultLineEnd);
    EXPECT_EQ(1, set.KeepOriginalEoln);
    EXPECT_EQ(0, set.StrictEolnMatching);
    for (const ConversionTable& table : set.Tables)
        EXPECT_EQ(0, table.Active);
}

TEST_F(DefaultInitFileTest, ChosenForATeXAuthorOnLinux)
{
    ASSERT_TRUE(CheckInitFileHeader(ShippedFile, {}));
    ASSERT_TRUE(LoadInitFile(ShippedFile));

    const Preferences& p = *Settings.Preferences;
    EXPECT_EQ("Tarnel", p.WindowTitle);
    EXPECT_EQ(1, p.BackupFiles);
    EXPECT_EQ(".log", p.ErrorLogFile);
    EXPECT_NE(std::string::npos, p.ErrorSrcFiles.find(".tex"));
    // The flags stand for one choice, so their sum must be 1. A sum of 0 means that nothing is
    // chosen, a sum of 2 that two choices are set at once. The caret flags and the tab flags below
    // are tested in the same way.
    EXPECT_EQ(1, p.UseDefaultDimensions + p.UseCustomDimensions + p.UseDeviceDimensions);
    EXPECT_EQ(1, p.CaretIBar + p.CaretUnderline + p.CaretBlock + p.CaretCustom);
    const MainConfiguration& m = *Settings.MainConfiguration;
    EXPECT_TRUE(IsUsableNameCharacter(m.BackupChar));
    EXPECT_TRUE(IsUsableNameCharacter(m.AutoSaveChar));
    // With the same character for both, a backup and an automatic save of one document could end
    // up with the same name.
    EXPECT_NE(m.BackupChar, m.AutoSaveChar);
    EXPECT_EQ(BuildDefaultAlphabet(false), m.Alphabet);

    const TabSettings& t = *Settings.TabSettings;
    EXPECT_EQ(1, t.AlignTabs + t.ExpandTabs + t.DisplayTabs + t.IgnoreTabs);

    // Backups and the settings survive: the file is rewritten at exit with a backup.
    const ConfigurationSettings& c = *Settings.ConfigurationSettings;
    EXPECT_EQ(1, c.OneInstanceOnly);
    EXPECT_EQ(1, c.BackupSettings);
    EXPECT_EQ(1, c.SaveSettingsOnExit);
    EXPECT_TRUE(Platform().NamesCaseSensitive);
    EXPECT_TRUE(Platform().LongFileNames);

    EXPECT_STREQ("DejaVu Sans Mono", Settings.LayoutSettings->PrintFont.LogFont.lfFaceName);
    EXPECT_STREQ("DejaVu Sans Mono", Settings.PageHeaderSettings->HeaderFont.LogFont.lfFaceName);
    EXPECT_EQ(1, Settings.PageHeaderSettings->SectionRead);

    // Every colour entry is listed; the text of mode 0 is the default.
    EXPECT_EQ(DefaultColor, Settings.TextModeColorTable->Modes[0].TextColor);

    const FileTypeFilterSet& filters = *Settings.FileTypeFilterSet;
    EXPECT_NE(std::string::npos, filters.CustomFilter.find("*.tex"));
    EXPECT_NE(std::string::npos, filters.CustomFilter.find("*.bib"));
    // A filter needs both its name and its types. The two lists are walked with one index, so an
    // entry filled on one side alone is reported with its position.
    for (std::size_t i = 0; i < filters.CustomNames.size(); ++i)
        EXPECT_EQ(filters.CustomNames[i].empty(), filters.CustomTypes[i].empty()) << i;

    const LaTeXErrorSettings& e = *Settings.LaTeXErrorSettings;
    for (int type = 1; type <= 4; ++type)
        EXPECT_TRUE(ErrorTypeEnabled(e, type)) << type;
    for (const ErrorPattern& pattern : e.ErrorPatterns) {
        // For example, with the pattern "l." the TeX log line "l.42 \foo" has its number from
        // index 2 on, directly behind the pattern. A longer or shorter text would shift the place
        // where the number is expected.
        if (pattern.Type == 1) {
            EXPECT_EQ(2u, pattern.Text.size());  // the line number follows at the third character
        }
    }
}

TEST_F(DefaultInitFileTest, TheToolBarShowsIconsOfTheBitmap)
{
    ASSERT_TRUE(CheckInitFileHeader(ShippedFile, {}));
    ASSERT_TRUE(LoadInitFile(ShippedFile));
    std::set<int> icons;
    const std::string iconList = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel-icons.txt";
    // Empty lines and lines that begin with "#" are skipped. std::stoi reads the leading number
    // and ignores what follows it, so a description may stand behind the number; a line without a
    // leading number throws and so fails the test.
    for (const std::string& line : SplitTextLines(ScratchFolder::Read(iconList))) {
        if (!line.empty() && line[0] != '#')
            icons.insert(std::stoi(line));
    }
    const ToolBarSettings& t = *Settings.ToolBarSettings;
    EXPECT_GE(t.Rows, 1);
    int buttons = 0;
    std::set<int> seen;
    // The layout is read up to its end marker, and entries behind the marker do not count.
    for (std::int16_t item : t.Layout) {
        if (IsToolBarLayoutEnd(item))
            break;
        // Negative items other than the end marker are no icons, so they are neither looked up nor
        // counted and may occur more than once.
        if (item >= 0) {
            EXPECT_TRUE(icons.count(item)) << item;
            // insert() gives false in second when the number is already in the set, which is how
            // an icon placed twice is found.
            EXPECT_TRUE(seen.insert(item).second) << "icon " << item << " twice";
            ++buttons;
        }
    }
    EXPECT_GE(buttons, 20);
}
