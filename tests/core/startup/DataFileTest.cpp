// The data file reader: framing, the five tables and their limits, keyword signatures, the
// corrupted-file report, the lookups and help topics.
#include "tests/core/SettingsTestSupport.h"

#include "core/startup/DataFile.h"
#include "core/startup/HelpTopics.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"

#include <gtest/gtest.h>

namespace {

// Tests describe a file as lines: Section frames the entries, File joins the sections and Load
// writes the result to disk and runs the real reader on it. Keyword then searches the loaded
// tables.
class DataFileTest : public SettingsTest {
protected:
    bool Load(const std::vector<std::string>& lines)
    {
        return LoadDataFile(WriteFile("t.dat", Lines(lines)));
    }
    // Puts the star and the number on lines of their own before the entries and an empty line
    // after them. Section(4, {"Out of memory."}) becomes "*", "4", "Out of memory.", "".
    static std::vector<std::string> Section(int number, std::vector<std::string> entries)
    {
        entries.insert(entries.begin(), {"*", std::to_string(number)});
        entries.push_back("");
        return entries;
    }
    // Without the end mark the file stops after its last section, which the reader has to report
    // as corrupted.
    static std::vector<std::string> File(std::initializer_list<std::vector<std::string>> sections, bool endMark = true)
    {
        std::vector<std::string> lines = {"A comment before the first section."};
        for (const std::vector<std::string>& s : sections)
            lines.insert(lines.end(), s.begin(), s.end());
        if (endMark)
            lines.insert(lines.end(), {"*", "9"});
        return lines;
    }
    static const MacroKeyword* Keyword(const std::string& name)
    {
        // Unlike the interpreter's lookup this compares the full name exactly, so a test gets the
        // entry it named and not a shorter one. The pointer belongs to the loaded tables.
        const std::vector<MacroKeyword>* chain = FindKeywordChain(name[0]);
        if (chain)
            for (const MacroKeyword& k : *chain)
                if (k.Name == name)
                    return &k;
        return nullptr;
    }
};

TEST_F(DataFileTest, KeywordSignatures)
{
    struct Row {
        const char* Line;
        const char* Name;
        // The index of the last argument, -1 for none, and at most 7 because eight arguments are
        // kept: "Ten" has ten and still expects 7.
        int LastArgument;
        std::vector<bool> Numeric;
        // Runs parallel to Numeric, with 0 and 0 for a text argument. A number without digits also
        // gives 0, and one too large for an int is held at 2147483647, even if the minimum then
        // exceeds the maximum.
        std::vector<std::pair<int, int>> Ranges;  // of the arguments, numbers or not
    } rows[] = {
        {"Stop", "Stop", -1, {}, {}},
        {"Center;  a comment (with parentheses)", "Center", -1, {}, {}},
        {"Sel(#0..15);  selection mode", "Sel", 0, {true}, {{0, 15}}},
        {"Range(#1..9)", "Range", 0, {true}, {{1, 9}}},
        {"NoMinimum(#..5)", "NoMinimum", 0, {true}, {{0, 5}}},
        {"NoDigits(#)", "NoDigits", 0, {true}, {{0, 0}}},
        {"Mixed( text, #2..3,  name ,#0..1)", "Mixed", 3, {false, true, false, true}, {{0, 0}, {2, 3}, {0, 0}, {0, 1}}},
        {"Empty()", "Empty", -1, {}, {}},
        {"Unclosed(a,#4..6", "Unclosed", 1, {false, true}, {{0, 0}, {4, 6}}},
        {"Huge(#99999999999..1)", "Huge", 0, {true}, {{2147483647, 1}}},
        {"Ten(a,b,c,d,e,f,g,#1..2,#3..4,j)", "Ten", 7, {false, false, false, false, false, false, false, true},
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 2}}},
    };
    std::vector<std::string> lines;
    for (const Row& row : rows)
        lines.push_back(row.Line);
    // The rows go into one file, so the position of a row is also the code its keyword must get.
    ASSERT_TRUE(Load(File({Section(2, lines)})));
    // Eleven rows give 10. Lines with an unclosed or overlong list count like the others and do
    // not shift the codes.
    EXPECT_EQ(Settings.DataFileTables->LastKeywordCode, static_cast<int>(std::size(rows)) - 1);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.Line);
        const MacroKeyword* k = Keyword(row.Name);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->Code, static_cast<int>(i));
        EXPECT_EQ(k->LastArgument, row.LastArgument) << "arguments beyond the eighth are not counted";
        for (std::size_t a = 0; a < row.Numeric.size(); ++a) {
            EXPECT_EQ(k->Numeric[a], row.Numeric[a]) << "argument " << a;
            EXPECT_EQ(k->Minimum[a], row.Ranges[a].first) << "argument " << a;
            EXPECT_EQ(k->Maximum[a], row.Ranges[a].second) << "argument " << a;
        }
    }
}

TEST_F(DataFileTest, KeywordChainsKeepFileOrderByFirstCharacter)
{
    ASSERT_TRUE(Load(File({Section(2, {"Sel(#0..15)", "GOTOLine(#1..9)", "SelectLine(#0..15)", "sel", "Sync"})})));
    const std::vector<MacroKeyword>* chain = FindKeywordChain('S');
    ASSERT_NE(chain, nullptr);
    std::vector<std::string> names;
    for (const MacroKeyword& k : *chain)
        names.push_back(k.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Sel", "SelectLine", "Sync"}));
    ASSERT_EQ(FindKeywordChain('s')->size(), 1u) << "the first character's case counts";
    EXPECT_EQ(FindKeywordChain('s')->front().Code, 3);
    // With tables loaded, a character that starts no keyword has an empty chain. Null is kept for
    // the case without tables, as LookupsMissWithoutTables shows.
    EXPECT_TRUE(FindKeywordChain('x')->empty());
}

TEST_F(DataFileTest, CommandsMessagesHelpAndLaunchErrors)
{
    ASSERT_TRUE(Load(File({
        Section(0, {"1353 0 New", "1357 1 Save", "1402 17 Undo Last Change", "1500 3", "not a command", "1357 4 Again",
                    "70000 -1 Clamped"}),
        Section(1, {"Unused.", "Macro Error: ?"}),
        Section(7, {"an unknown section is skipped"}),
        Section(3, {"Menu Commands", "Getting Started"}),
        Section(4, {"Out of memory."}),
    })));
    const DataFileTables& t = *Settings.DataFileTables;
    // Seven lines go in and "not a command" is dropped. The second entry for 1357 stays in the
    // list, but FindCommandName returns the first.
    ASSERT_EQ(t.Commands.size(), 6u) << "a line without its numbers is left out";
    EXPECT_EQ(FindCommandName(1402)->Name, "Undo Last Change");
    EXPECT_EQ(FindCommandName(1402)->Requirements, 17);
    EXPECT_EQ(FindCommandName(1500)->Name, "") << "only the two numbers: a command without a name";
    EXPECT_EQ(FindCommandName(1357)->Name, "Save") << "the first entry of a number";
    // Both numbers are limited to their range: 70000 becomes 65535 and -1 becomes 0. The entry has
    // index 5 because the dropped line took no place.
    EXPECT_EQ(t.Commands[5].Command, 0xFFFF);
    EXPECT_EQ(t.Commands[5].Requirements, 0);
    EXPECT_EQ(FindCommandName(1999), nullptr);

    EXPECT_STREQ(FindMacroMessage(1), "Macro Error: ?");
    // Past the end of the list, below zero and past the table, the text lookups return null,
    // whereas HelpKeywordFor turns a miss into an empty string that can be used directly.
    EXPECT_EQ(FindMacroMessage(2), nullptr);
    EXPECT_EQ(FindMacroMessage(-1), nullptr);
    EXPECT_STREQ(FindLaunchErrorText(0), "Out of memory.");
    EXPECT_EQ(FindLaunchErrorText(256), nullptr);
    EXPECT_EQ(HelpKeywordFor(1), "Getting Started");
    EXPECT_EQ(HelpKeywordFor(2), "");
    EXPECT_EQ(HelpKeywordFor(256), "");
    EXPECT_EQ(t.LastKeywordCode, -1) << "no keyword read";
    // Unusable lines and an unknown section do not make a file corrupted, so no message may have
    // appeared.
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(DataFileTest, ListsEndAtAnEmptyLineAndHoldAtMost256Entries)
{
    std::vector<std::string> many;
    // 44 more than a table holds. Entries 256..299 must be dropped without disturbing the section
    // that follows.
    for (int i = 0; i < 300; ++i)
        many.push_back("message " + std::to_string(i));
    std::vector<std::string> lines = File({Section(1, many), Section(3, {"first", "", "after the gap"})});
    ASSERT_TRUE(Load(lines));
    EXPECT_STREQ(FindMacroMessage(255), "message 255");
    EXPECT_STREQ(FindHelpKeyword(0), "first");
    EXPECT_EQ(FindHelpKeyword(1), nullptr) << "an empty line ends the list";
}

TEST_F(DataFileTest, ACorruptedFileIsReportedOnceAndWhatWasReadIsUsed)
{
    // In the second row no empty line closes the list, so "*" and "9" are taken as two more
    // entries and the file ends without its end mark.
    struct Row {
        const char* Name;
        bool Present;
        std::vector<std::string> Lines;
        const char* Command0;  // the name of command 1353 afterwards, null for none
    } rows[] = {
        {"no end mark", true, File({Section(0, {"1353 0 New"})}, false), "New"},
        {"an end mark inside a list is an entry", true, {"*", "0", "1353 0 New", "*", "9"}, "New"},
        {"a missing file", false, {}, nullptr},
        {"an empty file", true, {}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // The report appears once per run, so this has to make it possible again as well as empty
        // the list. Otherwise the rows after the first would see no box.
        ClearBoxes();
        std::string path = row.Present ? WriteFile("c.dat", Lines(row.Lines)) : PathOf("none.dat");
        EXPECT_FALSE(LoadDataFile(path));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{DataFileCorruptedText});
        ASSERT_NE(Settings.DataFileTables, nullptr) << "the tables exist, with what was read";
        const CommandName* c = FindCommandName(1353);
        // "(none)" stands for a missing entry on both sides, which lets one comparison cover the
        // rows with and without a command.
        EXPECT_EQ(c ? c->Name : "(none)", row.Command0 ? row.Command0 : "(none)") << "the entries read are used";
    }
    ClearBoxes();
    ShowFatalError("An earlier fatal error.");  // does not hide this one
    EXPECT_FALSE(LoadDataFile(PathOf("none.dat")));
    // One box from the earlier error and one from the failed load. The second load fails too but
    // adds nothing, as ClearBoxes was not called in between.
    EXPECT_EQ(BoxTexts().size(), 2u);
    EXPECT_FALSE(LoadDataFile(PathOf("none.dat")));
    EXPECT_EQ(BoxTexts().size(), 2u) << "shown at most once per run";
}

TEST_F(DataFileTest, LookupsMissWithoutTables)
{
    // Puts the program in the state before any load. The lookups have to cope with the missing
    // tables themselves and answer as they do for an unknown entry.
    FreeDataFileTables();
    EXPECT_EQ(FindCommandName(1353), nullptr);
    EXPECT_EQ(FindKeywordChain('S'), nullptr);
    EXPECT_EQ(FindMacroMessage(1), nullptr);
    EXPECT_EQ(HelpKeywordFor(0), "");
}

TEST_F(DataFileTest, HelpTopicsNameTheirKeywordAndTheHelpFile)
{
    ASSERT_TRUE(Load(File({Section(3, {"Menu Commands", "Getting Started"})})));
    Settings.ProgramFiles->HelpPath = "/opt/tarnel/tarnel.hlp";
    // A help file that cannot be read is reported with the keyword.
    ShowHelpTopic(0, 1);
    // Topic 300 lies outside the table, so its keyword is empty. The help file is still tried, and
    // the report shows the empty keyword as a pair of quotes.
    ShowHelpTopic(0, 300);
    std::vector<std::string> texts = BoxTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("\"Getting Started\" of /opt/tarnel/tarnel.hlp"), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find("\"\" of /opt/tarnel/tarnel.hlp"), std::string::npos) << "an empty keyword: " << texts[1];
}

}  // namespace
