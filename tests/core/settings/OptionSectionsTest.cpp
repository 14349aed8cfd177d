// The option records' sections: files of older formats read with the thresholds of their
// format, and hostile values are clamped or dropped without overflow.
#include "tests/core/SettingsTestSupport.h"

#include "core/text/CharacterClasses.h"
#include "core/initfile/InitFile.h"
#include "core/settings/SettingsRecords.h"
#include "platform/PlatformFlags.h"

#include <functional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {
// Builds initialization files from literal section lines, loads them into the global Settings
// records and compares the fields with what each format should give. Most tests go through Read(),
// which allocates fresh records, writes the file, checks its header and loads it; the last two
// save the records first and load them back. The records, the platform flags, the character
// classes and the list of shown boxes outlive a single load, so tests that load repeatedly reset
// what the next check depends on.
class OptionSectionsTest : public SettingsTest {
protected:
    // Reads a file of the given format holding the sections; false with the boxes shown
    // when it did not read.
    bool Read(int format, const std::string& sections)
    {
        // Fresh records make a field whose line is absent show its allocation value and not one
        // left by an earlier read.
        AllocateFirstSettingsRecords();
        AllocateRemainingSettingsRecords();
        std::string path = WriteFile("options.ini", Header(format) + sections + EndSection());
        // The header check comes first, and a refused header keeps the file from being loaded at
        // all.
        return CheckInitFileHeader(path, {}) && LoadInitFile(path);
    }

    static std::string Section(int number, const std::vector<std::string>& lines)
    {
        // Only the head and the lines go in; EndSection() is added once by the caller, after the
        // last section of the file.
        return SectionHead(number) + Lines(lines);
    }

    static std::vector<std::string> Repeat(const std::string& line, int times)
    {
        return std::vector<std::string>(static_cast<std::size_t>(times), line);
    }

    static std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
    {
        // The parts keep their order, so a line that exists only in some formats can be put
        // between two fixed blocks.
        std::vector<std::string> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    // Section 12 as a file of format f holds it. The line read as "Maximize Main Window"
    // is 0 and every other Boolean 1, so a misread line shows.
    static std::vector<std::string> PreferenceLines(int f, const std::string& backupExtension)
    {
        // The lines are positional and carry no names, so one line too many or too few shifts
        // every later value into the wrong field.
        std::vector<std::string> lines = Repeat("1", 9);
        if (f > 16)
            lines.push_back("1");  // hide cursor while typing
        lines.push_back("0");      // maximize main window
        if (f > 25)
            lines.push_back("1");  // maximize edit windows
        // The third number, 300, is CustomDX, and the last of the six closing lines is the error
        // log file. Up to format 17 the section ends here.
        lines = Join({lines, Repeat("1", 6), {"10", "20", "300", "200", "5"}, Repeat("1", 6), {"12", "3"},
                      {"0", "5000", "600", ".tex", backupExtension, ".log"}});
        // From format 18 a character block follows. Its last twelve lines are the same in all
        // later formats, so tests can address them from the end: size() - 7 is the backup
        // character and size() - 5 the alphabet.
        if (f >= 18) {
            if (f >= 19)
                lines.push_back("0");  // disable save command
            lines = Join({lines, {"0", "0", "0", "1", "0", "#", "%", "AaBb", "()", "\\", "()", " "}});
        }
        return lines;
    }
};

using Check = std::function<void()>;
}

// Each case writes a file in the given format, loads it and then runs its check on the global
// records. The values around a missing line are chosen so that reading it anyway would shift a
// checked field.
TEST_F(OptionSectionsTest, OlderFormatsReadWithTheirThresholds)
{
    struct Case {
        const char* name;
        int format;
        std::string sections;
        Check check;
    };
    // These look the record up at each call, because the loop allocates new records for every case
    // and a reference taken here would belong to an earlier set.
    auto prefs = []() -> const Preferences& { return *Settings.Preferences; };
    auto main = []() -> const MainConfiguration& { return *Settings.MainConfiguration; };
    auto layout = []() -> const LayoutSettings& { return *Settings.LayoutSettings; };
    auto config = []() -> const ConfigurationSettings& { return *Settings.ConfigurationSettings; };
    // The line-wrapping line, where a format has it, goes between these nine lines and the status
    // lines; the main-file line goes right after the status lines.
    const std::vector<std::string> layoutHead = Repeat("1", 9);
    const std::vector<std::string> status = Repeat("1", 5);
    // The first number is the right margin and the last the print line spacing, so checking both
    // shows that the block starts and ends in the right place.
    const std::vector<std::string> numbers = {"72", "0", "2", "4", "5", "3", "3", "1250"};
    const std::vector<std::string> spacing = {"0", "0", "1", "1"};
    // The seventh line, 700, ends up in lfWeight and the last one in lfFaceName.
    const std::vector<std::string> font = {"0", "0", "-13", "0", "0", "0", "700", "0", "0", "0", "0", "0", "0",
                                           "0", "49", "DejaVu Sans Mono"};
    const Case cases[] = {
        {"12 at format 16: no hide-cursor line", 16, Section(12, PreferenceLines(16, ".bak")), [&] {
             // The tenth line, 0, has to go to MaximizeMainWindow. If a hide-cursor line were
             // expected, that 0 would be used up there, MaximizeMainWindow would read the next 1,
             // and CustomDX would become 200.
             EXPECT_EQ(0, prefs().HideCursorWhileTyping);
             EXPECT_EQ(0, prefs().MaximizeMainWindow);
             EXPECT_EQ(300, prefs().CustomDX);
             EXPECT_EQ(".log", prefs().ErrorLogFile);
         }},
        {"12 at format 17: the character block takes its defaults", 17, Section(12, PreferenceLines(17, "")), [&] {
             // The empty extension in the file is replaced by .bak, and since the section ends
             // before the character block, the fields of that block come from the defaults.
             EXPECT_EQ(".bak", prefs().BackupExtension);
             EXPECT_EQ(1, main().AltBackupChar);
             EXPECT_EQ(1, main().AltAutoSaveChar);
             EXPECT_EQ(0, main().DisableSaveCommand);
             EXPECT_EQ(1, main().UseCustomAlphabet);
             EXPECT_EQ("~", main().BackupChar);
             EXPECT_EQ(BuildDefaultAlphabet(false), main().Alphabet);
         }},
        {"12 at format 18: Disable Save on without a line", 18, Section(12, PreferenceLines(18, ".bk")), [&] {
             // Without its line the option is 1 here, but 0 at format 17, where the whole block is
             // missing. Reading a line for it would shift the block and make BackupChar "%".
             EXPECT_EQ(1, main().DisableSaveCommand);
             EXPECT_EQ("#", main().BackupChar);
             EXPECT_EQ("%", main().AutoSaveChar);
             EXPECT_EQ("AaBb", main().Alphabet);
             EXPECT_EQ(".bk", prefs().BackupExtension);
         }},
        {"12 at format 25: no maximize-edit-windows line", 25, Section(12, PreferenceLines(25, ".bak")), [&] {
             // The line after MaximizeMainWindow is a 1 that belongs to another option, so a 0
             // here shows it was not taken. The single blank in the last field shows that the
             // section stayed aligned to its end and that blanks are not trimmed.
             EXPECT_EQ(0, prefs().MaximizeEditWindows);
             EXPECT_EQ(1, prefs().HideCursorWhileTyping);
             EXPECT_EQ(0, main().DisableSaveCommand);
             EXPECT_EQ(" ", main().RightSeparatorsExtra);
         }},
        {"23 at format 2: no line-wrapping or main-file lines, no printing options", 2,
         Section(23, Join({layoutHead, status, numbers, spacing})), [&] {
             // The status lines follow the nine head lines directly. They are all 1, so a line
             // wrongly read for line wrapping would turn it on.
             EXPECT_EQ(0, layout().LineWrappingEnabled);
             EXPECT_EQ(0, layout().StatusMainFile);
             EXPECT_EQ(72, layout().RightMargin);
             EXPECT_EQ(1250, layout().PrintLineSpacing);
             EXPECT_EQ(1, layout().UseDefaultPrinter);
         }},
        {"23 at format 21: three printing options, then the font", 21,
         Section(23, Join({layoutHead, {"1"}, status, {"1"}, numbers, spacing, {"1", "1", "1"}, font})), [&] {
             // A fourth printing option would take the font's first line and shift the rest,
             // leaving the weight at 0 and not 700.
             EXPECT_EQ(1, layout().PrintInColors);
             EXPECT_EQ(0, layout().PrintPageHeaders);
             EXPECT_EQ(700, layout().PrintFont.LogFont.lfWeight);
             EXPECT_STREQ("DejaVu Sans Mono", layout().PrintFont.LogFont.lfFaceName);
         }},
        {"23 at format 5: no main-file line", 5, Section(23, Join({layoutHead, {"1"}, status, numbers, spacing})), [&] {
             // The 72 comes straight after the five status lines. A main-file line read here would
             // use it up and leave RightMargin with the next number, 0.
             EXPECT_EQ(1, layout().LineWrappingEnabled);
             EXPECT_EQ(0, layout().StatusMainFile);
             EXPECT_EQ(72, layout().RightMargin);
         }},
        {"23 at format 19: no printing options and no font", 19,
         Section(23, Join({layoutHead, {"1"}, status, {"1"}, numbers, spacing})), [&] {
             // The section stops after the spacing lines, so the printing fields keep their
             // allocation values.
             EXPECT_EQ(1, layout().StatusMainFile);
             EXPECT_EQ(0, layout().PrintHighlighting);
             EXPECT_EQ(1, layout().UseDefaultPrinter);
         }},
        {"28 at format 0: no main-file lines", 0, Section(28, {"Title", "1", "1"}), [&] {
             // One section fills two records: the title goes to the preferences, the switches to
             // the project settings.
             EXPECT_EQ("Title", prefs().WindowTitle);
             EXPECT_EQ(1, Settings.ProjectSettings->SaveAll);
             EXPECT_EQ(0, Settings.ProjectSettings->KeepMainFile);
         }},
        {"19 at format 27: no quick-mode line", 27, Section(19, {"\x1b 250", "1", "after:", "1", "l.", "-2", "Overfull"}),
         [&] {
             // The first line holds both the escape character and its delay. The patterns are
             // pairs of a type number and a text, and a negative number stores the type as
             // disabled: -2 with "Overfull" is kept as a pattern, but type 2 is off.
             const LaTeXErrorSettings& e = *Settings.LaTeXErrorSettings;
             EXPECT_EQ('\x1b', e.EscChar);
             EXPECT_EQ(250, e.EscDelay);
             EXPECT_EQ(1, e.CppStyle);
             EXPECT_EQ(0, e.QuickMode);
             EXPECT_EQ("after:", e.CppStyleAfter);
             ASSERT_EQ(2u, e.ErrorPatterns.size());
             EXPECT_TRUE(ErrorTypeEnabled(e, 1));
             EXPECT_FALSE(ErrorTypeEnabled(e, 2));
         }},
        {"21 at format 4: no 32-bit dialogs line", 4, Section(21, {"1", "0", "0", "1", "1"}), [&] {
             EXPECT_TRUE(Platform().NameCaseDefault);
             EXPECT_TRUE(Platform().LongFileNames);
         }},
        {"21 at format 6: no 32-bit API line", 6, Section(21, {"0", "0", "1", "1", "1", "1"}), [&] {
             // Every line from the third on is 1, so a 0 here means that no line was read for the
             // option.
             EXPECT_TRUE(Platform().NameCaseLower);
             EXPECT_TRUE(Platform().Use32BitDialogs);
             EXPECT_EQ(0, config().Load32BitApi);
         }},
        {"29 of an older version: four lines", 30, Section(29, {"1", "0", "1", "1"}), [&] {
             // The file has the newest format used in this table, yet the section is short: it
             // ends after four lines, and the field without a line is left alone.
             const FindSettings& f = *Settings.FindSettings;
             EXPECT_EQ(1, f.CaseSensitive);
             EXPECT_EQ(0, f.PromptOnReplace);
             EXPECT_EQ(0, f.AllDocuments);
             EXPECT_EQ(1, f.RespectCapitalization);  // its allocation value
         }},
        {"30 and 34 at format 12", 12,
         Section(30, {"1", "1", "1", "1", "1", "0", "0", "0", "1", "0", "1", "1", "7", "15", "4", "11111",
                      "params"})
             + Section(34, {"/home/u/a.tex", "0 1 2 3 4 5 6 7 8"}),
         [&] {
             // One stored number of minutes, 15, serves both auto save and idle save. The list
             // length has no line and becomes 99.
             const ConfigurationSettings& c = config();
             EXPECT_EQ(1, c.FileListLengthOn);   // as the file-menu switch
             EXPECT_EQ(1, c.SaveChildLayout);    // as save-caret-position
             EXPECT_EQ(0, c.IdleSaveOn);
             EXPECT_EQ(1, c.ExtraYieldOn);
             EXPECT_EQ(7, c.ExtraYieldLevel);
             EXPECT_EQ(15, c.AutoSaveMinutes);
             EXPECT_EQ(15, c.IdleSaveMinutes);
             EXPECT_EQ(5, c.FileMenuLength);     // the stored number + 1
             EXPECT_EQ(99, c.FileListLength);
             EXPECT_EQ("params", c.ApplicationParameters);
             EXPECT_EQ(0, c.FileHistoryCount);   // section 34 is not read
         }},
        {"30 and 34 at format 13: no child-layout line, remembered files read", 13,
         Section(30, {"1", "1", "1", "0", "1", "9", "9", "9", "1", "0", "1", "1", "1", "3", "20", "10", "4", "50",
                      "11111", "x"})
             + Section(34, {"/home/u/b.tex", "0 1 2 3 4 5 6 7 8"}),
         [&] {
             // Auto save and idle save now have a line each, 20 and 10, and the menu length is
             // taken as stored: 4 stays 4. The remembered file's Height is the last of its nine
             // numbers.
             const ConfigurationSettings& c = config();
             EXPECT_EQ(0, c.FileListLengthOn);  // as the file-menu switch
             EXPECT_EQ(1, c.SaveChildLayout);   // as save-caret-position
             EXPECT_EQ(1, c.IdleSaveOn);
             EXPECT_EQ(20, c.AutoSaveMinutes);
             EXPECT_EQ(10, c.IdleSaveMinutes);
             EXPECT_EQ(4, c.FileMenuLength);
             EXPECT_EQ(50, c.FileListLength);
             ASSERT_EQ(1, c.FileHistoryCount);
             EXPECT_EQ(8, c.FileHistory[0]->Height);
         }},
        {"30 at format 4: no extra-yield lines", 4,
         Section(30, {"1", "0", "0", "1", "1", "0", "0", "0", "1", "1", "1", "30", "2", "9999", ""}), [&] {
             // The stored menu length 2 becomes 3, as at format 12, and the 9999 for the line
             // length is replaced.
             const ConfigurationSettings& c = config();
             EXPECT_EQ(0, c.ExtraYieldOn);
             EXPECT_EQ(30, c.AutoSaveMinutes);
             EXPECT_EQ(3, c.FileMenuLength);
             EXPECT_EQ(StandardMaxLineLength, c.MaxLineLength);  // whatever is stored
         }},
        {"30 at format 15: three dropped lines", 15,
         Section(30, {"1", "1", "1", "1", "0", "1", "9", "9", "9", "1", "0", "1", "1", "1", "1", "0", "5", "6", "3",
                      "50", "11111", ""}),
         [&] {
             // The three lines with 9 are passed over without being stored, so the later values
             // stay in place: 5 and 6 minutes, then a list length of 50.
             const ConfigurationSettings& c = config();
             EXPECT_EQ(0, c.FileListLengthOn);
             EXPECT_EQ(1, c.SaveCaretPosition);
             EXPECT_EQ(0, c.RestoreOpenedDocuments);
             EXPECT_EQ(1, c.SaveChildLayout);
             EXPECT_EQ(0, c.ExtraYieldLevel);
             EXPECT_EQ(5, c.AutoSaveMinutes);
             EXPECT_EQ(6, c.IdleSaveMinutes);
             EXPECT_EQ(50, c.FileListLength);
         }},
        {"no section 41: default page headers in the editor font", 30, "", [&] {
             // The label and switches come from defaults, and the header font follows the face and
             // height of the editor font, whose face the loop sets before loading.
             const PageHeaderSettings& h = *Settings.PageHeaderSettings;
             EXPECT_EQ(0, h.SectionRead);
             EXPECT_EQ("Page ", h.PageLabel);
             EXPECT_EQ(1, h.LeadingZeros);
             EXPECT_EQ(0, h.NumberBold);
             EXPECT_STREQ("DejaVu Sans Mono", h.HeaderFont.LogFont.lfFaceName);
             EXPECT_EQ(Settings.EditorFont->LogFont.lfHeight, h.HeaderFont.LogFont.lfHeight);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes from an earlier case would otherwise fail the check that this load showed none.
        ClearBoxes();
        AllocateFirstSettingsRecords();
        AllocateRemainingSettingsRecords();
        // The face has to be set between allocating and loading. That is why the loop does not use
        // Read(), which allocates the records itself and would discard it.
        std::snprintf(Settings.EditorFont->LogFont.lfFaceName, LF_FACESIZE, "%s", "DejaVu Sans Mono");  // an installed face keeps its name when made
        std::string path = WriteFile("options.ini", Header(c.format) + c.sections + EndSection());
        ASSERT_TRUE(CheckInitFileHeader(path, {}));
        ASSERT_TRUE(LoadInitFile(path));
        EXPECT_TRUE(BoxTexts().empty());
        c.check();
    }
    // The cases for section 21 changed the platform flags, which allocating the settings records
    // does not restore.
    ResetPlatformFlags();
}

// One file holds bad values for many sections at once. It still has to load without showing a box,
// so clamping and dropping are silent here.
TEST_F(OptionSectionsTest, HostileValuesAreClampedOrDroppedWithoutOverflow)
{
    std::vector<std::string> layout;
    for (int i = 0; i < 600; ++i)
        layout.push_back(i == 3 ? "70" : std::to_string(i % 64));  // no end marker; 70 is no icon
    // 5000 remembered files, far more than the list can keep; each is a path line followed by a
    // line of nine numbers.
    std::vector<std::string> history;
    for (int i = 0; i < 5000; ++i)
        history.insert(history.end(), {"/home/u/f" + std::to_string(i) + ".tex", "0 1 2 3 4 5 6 7 8"});
    std::string sections = Section(13, {"0", "1", "0", "0", "0", "0", "-5"})
        + Section(26, {"1", "1", "-3", "999"}) + Section(27, layout)
        + Section(30, {"1", "1", "1", "1", "1", "1", "1", "1", "1", "0", "0", "1", "-9", "0", "5000", "-2", "5000",
                       "-1", ""})
        + Section(34, history)
        + Section(35, Join({{"All", "*"}, [] {
                                std::vector<std::string> pairs;
                                for (int i = 0; i < 14; ++i)
                                    pairs.insert(pairs.end(), {"Filter " + std::to_string(i), "*." + std::to_string(i)});
                                return pairs;
                            }()}))
        + Section(38, {"12", "dropped", "", "3", "first", "", "3", "second", "\0"s, "", "-1"})
        + Section(40, {"1", "1", "", " ", "0", "-7", "-1"})
        + Section(41, Join({Repeat("1", 10), {"Seite ", "-9", "16777216", "-1", "70"}, Repeat("0", 15), {"X"}}));
    ASSERT_TRUE(Read(30, sections));
    EXPECT_TRUE(BoxTexts().empty());

    // The stored tab length of -5 is raised to 1.
    EXPECT_EQ(1, Settings.TabSettings->TabLength);

    const ToolBarSettings& t = *Settings.ToolBarSettings;
    EXPECT_EQ(0, t.Rows);
    EXPECT_EQ(100, t.SeparatorWidth);
    EXPECT_EQ(4, t.BarHeight);
    // The 600 entries held no end marker, yet the last slot has to contain one, so that code
    // walking the layout stops inside the array.
    EXPECT_EQ(ToolBarLayoutEnd, t.Layout[ToolBarLayoutLength - 1]);
    // Entry 3 was dropped and the later ones moved up: the input 0, 1, 2, 70, 4 is stored as 0, 1,
    // 2, 4.
    EXPECT_EQ(2, t.Layout[2]);
    EXPECT_EQ(4, t.Layout[3]);  // the 70 was left out

    const ConfigurationSettings& c = *Settings.ConfigurationSettings;
    // Section 30 gives -9, 0, 5000, -2 and 5000 for these five fields, and each one is moved to
    // the nearest end of its range, for example 0 minutes to 1 and 5000 minutes to 999.
    EXPECT_EQ(0, c.ExtraYieldLevel);
    EXPECT_EQ(1, c.AutoSaveMinutes);
    EXPECT_EQ(999, c.IdleSaveMinutes);
    EXPECT_EQ(0, c.FileMenuLength);
    EXPECT_EQ(MaxFileListLength, c.FileListLength);
    EXPECT_EQ(MaxFileListLength, c.FileHistoryCount);
    // The first files of the section are kept and the rest dropped: f998 is the 999th and the
    // last, and the slot after it is empty.
    EXPECT_EQ("/home/u/f998.tex", c.FileHistory[998]->Path);
    EXPECT_FALSE(c.FileHistory[999]);

    const FileTypeFilterSet& filters = *Settings.FileTypeFilterSet;
    EXPECT_EQ("Filter 9", filters.CustomNames[9]);
    // The name and the pattern are each closed by a null, with one more at the end. The s suffix
    // is needed, since a plain literal would be cut at the first null when converted.
    EXPECT_EQ("All\0*\0\0"s, filters.DefaultFilter);

    const StringParameterLists& parameters = *Settings.StringParameterLists;
    // A list is its number, its strings and an empty line. The second list 3 replaces the first
    // one, and the line holding only a null character is read as an empty string and does not end
    // the list.
    EXPECT_EQ((std::vector<std::string>{"second", ""}), parameters.Lists[3]);
    // List 12 does not exist, so its string must not turn up in any other list either.
    for (int k : {0, 1, 2, 4, 5, 6, 7, 8, 9})
        EXPECT_TRUE(parameters.Lists[static_cast<std::size_t>(k)].empty()) << k;

    const EnumerateSettings& e = *Settings.EnumerateSettings;
    EXPECT_EQ(1, e.FirstLine);
    // The last three lines of section 40 are 0, -7 and -1; the increment still ends up at 1 and
    // the length at 0.
    EXPECT_EQ(1, e.Increment);
    EXPECT_EQ(0, e.Length);

    const PageHeaderSettings& h = *Settings.PageHeaderSettings;
    EXPECT_EQ(1, h.SectionRead);
    EXPECT_EQ("Seite ", h.PageLabel);
    EXPECT_EQ(-1, h.NumberColor);
    // 16777216 is 0x1000000, whose low 24 bits are all 0.
    EXPECT_EQ(0, h.HeaderBackground);  // only the RGB bits
    EXPECT_EQ(0, h.TopMargin);
    // The 70 in the file is lowered to 9.
    EXPECT_EQ(9, h.LinesAfterHeader);
}

TEST_F(OptionSectionsTest, NegativeListLengthKeepsNoRememberedFile)
{
    // The list length -20 stands in section 30, ahead of the remembered file in section 34. It
    // becomes 0, so the otherwise valid entry has no room.
    ASSERT_TRUE(Read(30, Section(30, {"1", "1", "1", "1", "1", "1", "1", "1", "1", "0", "0", "0", "0", "5", "5", "3",
                                      "-20", "11111", ""})
                             + Section(34, {"/home/u/a.tex", "0 1 2 3 4 5 6 7 8"})));
    EXPECT_EQ(0, Settings.ConfigurationSettings->FileListLength);
    EXPECT_EQ(0, Settings.ConfigurationSettings->FileHistoryCount);
}

TEST_F(OptionSectionsTest, ColourTableEntries)
{
    // An entry starts with its index and the invert flag and ends with the background. Index 0
    // sets the normal background, the others their own mode.
    ASSERT_TRUE(Read(30, Section(17, {"1 1 -1 255", "1 0 0 65280", "0 0 -1 16777215"})));
    const TextModeColorTable& table = *Settings.TextModeColorTable;
    EXPECT_EQ(0, table.Modes[1].Invert);     // the repeated entry replaced the first
    EXPECT_EQ(65280, table.Modes[1].Background);
    // A mode with a colour of its own gets a brush; one left at the default colour has none, as
    // the check of mode 5 shows.
    EXPECT_NE(0, table.Modes[1].Brush);
    EXPECT_EQ(16777215, table.NormalBackground);
    EXPECT_EQ(DefaultColor, table.Modes[5].Background);  // not listed: default, never black
    EXPECT_EQ(0, table.Modes[5].Brush);

    // Two indexes outside the table and one line that is not made of numbers. Each follows a valid
    // entry, and each makes the whole file fail.
    for (const char* line : {"16 0 -1 -1", "-1 0 -1 -1", "3 0 red"}) {
        ClearBoxes();
        EXPECT_FALSE(Read(30, Section(17, {"0 0 -1 -1", line}))) << line;
        // The specific message comes before the general one, and the line with "red" gives the
        // same pair as a bad index.
        EXPECT_EQ((std::vector<std::string>{"Selection Index is out of Bounds", "Initialization File is Corrupted!"}),
                  BoxTexts())
            << line;
    }
}

TEST_F(OptionSectionsTest, BackupCharactersThatNameAnotherFileAreRefused)
{
    struct Case {
        std::string backup, autoSave, expectedBackup, expectedAutoSave;
        bool warned;
    };
    // Each character is judged by itself: a slash, a null character or an empty string is replaced
    // by its default, ~ for backup and $ for auto save, while a usable partner stays.
    const Case cases[] = {
        {"#", "%", "#", "%", false},
        {"/", "%", "~", "%", true},
        {"#", "\0"s, "#", "$", true},
        {"", "/", "~", "$", true},
    };
    for (const Case& c : cases) {
        ClearBoxes();
        std::vector<std::string> lines = PreferenceLines(30, ".bak");
        // Counting from the end avoids depending on the optional lines earlier in the section.
        lines[lines.size() - 7] = c.backup;
        lines[lines.size() - 6] = c.autoSave;
        ASSERT_TRUE(Read(30, Section(12, lines)));
        EXPECT_EQ(c.expectedBackup, Settings.MainConfiguration->BackupChar);
        EXPECT_EQ(c.expectedAutoSave, Settings.MainConfiguration->AutoSaveChar);
        // A refused character only causes a warning; the file itself has loaded, as asserted
        // above.
        EXPECT_EQ(c.warned, !BoxTexts().empty());
    }
}

TEST_F(OptionSectionsTest, TheCharacterClassesFollowSectionTwelve)
{
    std::vector<std::string> lines = PreferenceLines(30, ".bak");
    lines[lines.size() - 8] = "1";            // use the custom alphabet
    lines[lines.size() - 5] = "Aa\xC6\xE6";  // the alphabet
    ASSERT_TRUE(Read(30, Section(12, lines)));
    // Loading rebuilds the class table by itself. The custom alphabet lists four characters, so B
    // is no letter while it is in use.
    EXPECT_TRUE(IsLetter('\xC6'));
    EXPECT_FALSE(IsLetter('B'));
    // This changes the record only; IsLetter follows after BuildCharClasses. The two calls also
    // put the shared class table back to the default for later tests.
    SetDefaultCharacterBlock(*Settings.MainConfiguration);
    BuildCharClasses();
    EXPECT_TRUE(IsLetter('B'));
}

TEST_F(OptionSectionsTest, MainFileIsWrittenOnlyWhenKept)
{
    // The switch to keep the main file is still off. The records are not allocated again before
    // loading, so the empty string below shows that the load itself cleared the path.
    Settings.ProjectSettings->MainFile = "/home/u/thesis.tex";
    std::string path = PathOf("p.ini");
    ASSERT_TRUE(SaveInitFile(path, false));
    ASSERT_TRUE(CheckInitFileHeader(path, {}));
    ASSERT_TRUE(LoadInitFile(path));
    EXPECT_EQ("", Settings.ProjectSettings->MainFile);

    Settings.ProjectSettings->KeepMainFile = 1;
    Settings.ProjectSettings->MainFile = "/home/u/thesis.tex";
    ASSERT_TRUE(SaveInitFile(path, false));
    // A new record has no main file, so the path checked below can only come from the saved file.
    AllocateRemainingSettingsRecords();
    ASSERT_TRUE(LoadInitFile(path));
    EXPECT_EQ("/home/u/thesis.tex", Settings.ProjectSettings->MainFile);
}

TEST_F(OptionSectionsTest, RemembersFilesWithNonEmptyPathsOnly)
{
    ConfigurationSettings& c = *Settings.ConfigurationSettings;
    c.FileListLength = 10;
    // The entry without a path stands in the middle, so the test also shows that the files after
    // it move up.
    for (const char* path : {"/a.tex", "", "/b.tex"}) {
        auto entry = std::make_unique<FileHistoryEntry>();
        entry->Path = path;
        entry->CaretA = 7;
        entry->Height = -2;
        // The record takes ownership of the entry, and the count serves as the next free index
        // before it is raised.
        c.FileHistory[static_cast<std::size_t>(c.FileHistoryCount++)] = std::move(entry);
    }
    std::string path = PathOf("h.ini");
    ASSERT_TRUE(SaveInitFile(path, false));
    ASSERT_TRUE(CheckInitFileHeader(path, {}));
    // This replaces the record that c refers to, so the checks below go through Settings.
    AllocateFirstSettingsRecords();
    ASSERT_TRUE(LoadInitFile(path));
    ASSERT_EQ(2, Settings.ConfigurationSettings->FileHistoryCount);
    // /b.tex was stored at index 2 and comes back at index 1, with its negative height unchanged.
    EXPECT_EQ("/b.tex", Settings.ConfigurationSettings->FileHistory[1]->Path);
    EXPECT_EQ(7, Settings.ConfigurationSettings->FileHistory[1]->CaretA);
    EXPECT_EQ(-2, Settings.ConfigurationSettings->FileHistory[1]->Height);
}
