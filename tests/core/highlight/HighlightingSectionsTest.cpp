// The highlighting sections 31, 32 and 33: the shipped file holds the shipped definitions,
// every field survives a write and a read, older formats read with their thresholds, a
// definition that does not compile damages the file, and a list never grows past 255.
#include "tests/core/SettingsTestSupport.h"

#include "core/highlight/DefaultHighlighting.h"
#include "core/highlight/HighlightingSections.h"
#include "core/initfile/InitFile.h"
#include "core/settings/SettingsRecords.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {
// The tests compose whole files from text, load them and look at two results: the records in
// Settings and the texts of the message boxes raised on the way. The builders here return one
// section each, without a closing mark, so a caller joins as many as it needs and appends
// EndSection() once.
class HighlightingSectionsTest : public SettingsTest {
protected:
    // One value goes on each line and a value is known only by its place, so a line left out
    // shifts every later field of the record.
    static std::string Section(int number, const std::vector<std::string>& lines)
    {
        return SectionHead(number) + Lines(lines);
    }

    // Section 31 as a file of format f holds it: names from format 23, else indices.
    static std::string FilterSetSection(int format, const char* firstStyle)
    {
        // Below that format a reference is the index of a filter set, with -1 for none; from it
        // on, a name, with an empty line for none.
        bool names = format >= FirstFormatWithFilterSetNames;
        // Two records of ten lines each, the last two being the before and after references.
        // Digits points back to Letters, which is index 0, and on to a set that does not exist:
        // index 7 in a list of two, or the name Missing.
        return Section(31, {"Letters", "Text", "0", "", "1", "1", "1", firstStyle, names ? "" : "-1",
                            names ? "" : "-1", "Digits", "[0..9]", "1", ".tex", "1", "0", "0", "255",
                            names ? "Letters" : "0", names ? "Missing" : "7"});
    }
};

// The path leads into the source tree, so the test reads the file as checked in.
const std::string ShippedFile = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";

// Compares the derived members, which are the compiled set and the resolved indices, along with
// the stored text, so a load that fails to rebuild them is noticed. The checks are EXPECTs, so one
// run reports all differing fields of an entry. A field added to the struct has to be added here
// too, or its loss in the file goes unseen.
void ExpectSame(const FilterSet& a, const FilterSet& b)
{
    SCOPED_TRACE("filter set " + a.Name);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Definition, b.Definition);
    EXPECT_EQ(a.FileFilter, b.FileFilter);
    EXPECT_TRUE(a.Set == b.Set);
    EXPECT_EQ(a.ApplyFileFilter, b.ApplyFileFilter);
    EXPECT_EQ(a.Enabled, b.Enabled);
    EXPECT_EQ(a.Style, b.Style);
    EXPECT_EQ(a.BeforeIndex, b.BeforeIndex);
    EXPECT_EQ(a.AfterIndex, b.AfterIndex);
    EXPECT_EQ(a.BeforeName, b.BeforeName);
    EXPECT_EQ(a.AfterName, b.AfterName);
    EXPECT_EQ(a.BeginningOfLine, b.BeginningOfLine);
    EXPECT_EQ(a.EndOfLine, b.EndOfLine);
}

void ExpectSame(const LineSwitch& a, const LineSwitch& b)
{
    SCOPED_TRACE("line switch " + a.Name);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.SwitchString, b.SwitchString);
    EXPECT_EQ(a.FileFilter, b.FileFilter);
    EXPECT_EQ(a.ApplyFileFilter, b.ApplyFileFilter);
    EXPECT_EQ(a.Enabled, b.Enabled);
    EXPECT_EQ(a.HighPriority, b.HighPriority);
    EXPECT_EQ(a.IncludeOff, b.IncludeOff);
    EXPECT_EQ(a.Style, b.Style);
    EXPECT_EQ(a.BeginIndex, b.BeginIndex);
    EXPECT_EQ(a.EndIndex, b.EndIndex);
    EXPECT_EQ(a.BeginName, b.BeginName);
    EXPECT_EQ(a.EndName, b.EndName);
    EXPECT_EQ(a.CaseSensitive, b.CaseSensitive);
}

void ExpectSame(const ReservedWordList& a, const ReservedWordList& b)
{
    SCOPED_TRACE("word list " + a.Name);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.FileFilter, b.FileFilter);
    EXPECT_EQ(a.ApplyFileFilter, b.ApplyFileFilter);
    EXPECT_EQ(a.Enabled, b.Enabled);
    EXPECT_EQ(a.Style, b.Style);
    EXPECT_EQ(a.BeforeIndex, b.BeforeIndex);
    EXPECT_EQ(a.AfterIndex, b.AfterIndex);
    EXPECT_EQ(a.BeforeName, b.BeforeName);
    EXPECT_EQ(a.AfterName, b.AfterName);
    EXPECT_EQ(a.BeginningOfLine, b.BeginningOfLine);
    EXPECT_EQ(a.EndOfLine, b.EndOfLine);
    EXPECT_EQ(a.CaseSensitive, b.CaseSensitive);
    EXPECT_EQ(a.Words, b.Words);
}

// The ExpectSame overloads have to stand above this template. They live in the unnamed namespace,
// where argument-dependent lookup on the entry types would not find one declared further down.
template <typename Entry>
void ExpectSameList(const std::vector<std::unique_ptr<Entry>>& a, const std::vector<std::unique_ptr<Entry>>& b)
{
    // A failed ASSERT leaves only this function, so the caller still compares the remaining lists.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Two null entries fail as well, since both are dereferenced next.
        ASSERT_TRUE(a[i] && b[i]) << i;
        ExpectSame(*a[i], *b[i]);
    }
}

// The two tables by character are derived from the lists, so comparing them shows whether the load
// rebuilt them from what it read.
void ExpectSameSet(const HighlightingSet& a, const HighlightingSet& b)
{
    ExpectSameList(a.FilterSets, b.FilterSets);
    ExpectSameList(a.LineSwitches, b.LineSwitches);
    ExpectSameList(a.ReservedWordLists, b.ReservedWordLists);
    EXPECT_EQ(a.FilterSetByChar, b.FilterSetByChar);
    EXPECT_EQ(a.LineSwitchByChar, b.LineSwitchByChar);
}

// A set that uses every field with values other than the defaults and the shipped ones.
HighlightingSet UnusualSet()
{
    HighlightingSet set;
    auto letters = std::make_unique<FilterSet>();
    letters->Name = "*";  // a value line that begins like a section head
    // Operators of equal rank work from left to right: the letters lose q, then gain the codes 200
    // to 210. The test below checks q and 205 for this.
    letters->Definition = "Text - [q] + [#{200}..#{210}]";
    letters->FileFilter = ".tex;.bib";
    letters->ApplyFileFilter = true;
    letters->Enabled = false;
    // Colour bits are present although the default-colour flag is set too, so the value must come
    // back whole and not reduced to the flag.
    letters->Style = StyleBold | StyleDefaultColor | 0x123456;
    // This names a set that comes later in the list, so it can be resolved only once the later
    // record is known. Digits names this one in turn, which makes the references a circle.
    letters->AfterName = "Digits";
    letters->EndOfLine = true;
    auto digits = std::make_unique<FilterSet>();
    digits->Name = "Digits";
    digits->Definition = "[0..9]";
    digits->BeforeName = "*";
    digits->BeginningOfLine = true;
    set.FilterSets.push_back(std::move(letters));
    set.FilterSets.push_back(nullptr);  // neither written nor read back
    set.FilterSets.push_back(std::move(digits));

    auto verb = std::make_unique<LineSwitch>();
    verb->Name = "Verb";
    verb->SwitchString = "\\verb";
    verb->CaseSensitive = true;
    verb->HighPriority = true;
    verb->IncludeOff = true;
    verb->Style = StyleItalic | 0x00FF00;
    verb->BeginName = "Digits";
    verb->EndName = "Digits";
    set.LineSwitches.push_back(std::move(verb));
    auto unnamed = std::make_unique<LineSwitch>();  // would end the section where it stood
    set.LineSwitches.push_back(std::move(unnamed));

    auto words = std::make_unique<ReservedWordList>();
    words->Name = "Words";
    words->Enabled = false;
    words->CaseSensitive = true;
    words->Style = StyleUnderline;
    words->BeforeName = "Digits";
    // The words "*" and "12" in a row look like a section head, and an empty line otherwise ends a
    // word list, so the file must keep words apart from its own structure. The hex escape stops
    // before the h because h is no hex digit.
    words->Words = {"\\begin", "", "*", "12", "\xE4hnlich"};  // an empty word in the middle
    auto none = std::make_unique<ReservedWordList>();
    // A list without words checks the record whose word lines are missing altogether.
    none->Name = "No Words";
    set.ReservedWordLists.push_back(std::move(words));
    set.ReservedWordLists.push_back(std::move(none));
    return set;
}

}

TEST_F(HighlightingSectionsTest, TheShippedFileHoldsTheShippedDefinitions)
{
    ASSERT_TRUE(CheckInitFileHeader(ShippedFile, {}));
    ASSERT_TRUE(LoadInitFile(ShippedFile));
    // Errors in a file show up as message boxes, so an empty list means the load had nothing to
    // complain about.
    ASSERT_TRUE(BoxTexts().empty());
    HighlightingSet defaults;
    FillDefaultHighlighting(defaults);  // against the classes the file's section 12 built
    ExpectSameSet(defaults, *Settings.HighlightingSet);

    // The file's sections are what the writer makes of the definitions: when they change, the
    // regenerated file is left in the test output to be checked in as data/tarnel.ini.
    *Settings.HighlightingSet = defaults;
    std::string regenerated = (std::filesystem::path(TARNEL_TEST_OUTPUT) / "tarnel.ini").string();
    // All other settings still hold what the load put there. The comparison below covers the whole
    // file, so a difference in how another section is written fails here too.
    ASSERT_TRUE(SaveInitFile(regenerated, false));
    EXPECT_EQ(ScratchFolder::Read(ShippedFile), ScratchFolder::Read(regenerated))
        << "data/tarnel.ini no longer holds the shipped highlighting; see " << regenerated;
}

TEST_F(HighlightingSectionsTest, EveryFieldSurvivesAWriteAndARead)
{
    *Settings.HighlightingSet = UnusualSet();
    std::string path = PathOf("set.ini");
    ASSERT_TRUE(SaveInitFile(path, false));
    ASSERT_TRUE(CheckInitFileHeader(path, {}));
    AllocateRemainingSettingsRecords();
    ASSERT_TRUE(LoadInitFile(path));
    EXPECT_TRUE(BoxTexts().empty());

    HighlightingSet expected = UnusualSet();
    // The null entry stood at index 1 and the unnamed switch last. Without them the expected set
    // is shorter than the one assigned above, so a load that left the assigned set in place would
    // fail on the list sizes.
    expected.FilterSets.erase(expected.FilterSets.begin() + 1);
    expected.LineSwitches.pop_back();
    // UnusualSet fills in only text and flags. This compiles the definitions and resolves the
    // names, and it must follow the removals because they move Digits from index 2 to 1.
    RecompileHighlightingSet(expected);
    ExpectSameSet(expected, *Settings.HighlightingSet);
    const FilterSet& letters = *Settings.HighlightingSet->FilterSets[0];
    EXPECT_FALSE(letters.Set.Contains('q'));
    EXPECT_TRUE(letters.Set.Contains(static_cast<unsigned char>(205)));
    EXPECT_EQ(1, letters.AfterIndex);
}

TEST_F(HighlightingSectionsTest, OlderFormatsReadWithTheirThresholds)
{
    // Each case is a file of its own: the header of its format, its sections and the closing mark.
    // The check sees the set after the load.
    struct Case {
        const char* name;
        int format;
        std::string sections;
        std::function<void(const HighlightingSet&)> check;
    };
    const std::vector<std::string> wordLines = {"Words", "0", "", "1", "1", "1", "1", "0"};
    // Completes the record of section 33 with its two references, which differ by format, then two
    // words and the empty line that ends the list.
    auto words = [&](std::vector<std::string> references) {
        std::vector<std::string> lines = wordLines;
        lines.insert(lines.end(), references.begin(), references.end());
        lines.insert(lines.end(), {"\\begin", "\\end", ""});
        return Section(33, lines);
    };
    // Shared by formats 22 and 23, since an index and a name for the same set must give the same
    // result. For the after reference only the index is compared: 7 in a list of two and the name
    // Missing both have to become -1.
    auto references = [](const HighlightingSet& set) {
        const FilterSet& digits = *set.FilterSets[1];
        EXPECT_EQ("", set.FilterSets[0]->BeforeName);
        EXPECT_EQ("Letters", digits.BeforeName);
        EXPECT_EQ(0, digits.BeforeIndex);
        EXPECT_EQ(-1, digits.AfterIndex);  // an index past the list, or a missing name
    };
    const Case cases[] = {
        {"22: indices in place of names, no switch string", 22,
         FilterSetSection(22, "0") + Section(32, {"Math", "0", "", "1", "0", "1", "0", "1", "0"})
             + words({"300", "-1"}),
         [&](const HighlightingSet& set) {
             references(set);
             const LineSwitch& math = *set.LineSwitches[0];
             EXPECT_EQ("", math.SwitchString);
             EXPECT_FALSE(math.CaseSensitive);
             EXPECT_TRUE(math.IncludeOff);
             // The file holds the indices 1 and 0 here. They are turned into names as well, so
             // both forms of the reference agree after the load.
             EXPECT_EQ("Digits", math.BeginName);
             EXPECT_EQ("Letters", math.EndName);
             EXPECT_EQ(1, math.BeginIndex);
             const ReservedWordList& list = *set.ReservedWordLists[0];
             // The stored index 300 lies past the list, so the reference becomes empty.
             EXPECT_EQ("", list.BeforeName);
             EXPECT_EQ(std::vector<std::string>({"\\begin", "\\end"}), list.Words);
             EXPECT_TRUE(list.CaseSensitive);
         }},
        {"23: names, still no switch string", 23,
         FilterSetSection(23, "0") + Section(32, {"Math", "0", "", "1", "0", "1", "0", "Digits", "Letters"})
             + words({"Digits", ""}),
         [&](const HighlightingSet& set) {
             references(set);
             EXPECT_EQ("", set.LineSwitches[0]->SwitchString);
             EXPECT_EQ(0, set.LineSwitches[0]->EndIndex);
             EXPECT_EQ(1, set.ReservedWordLists[0]->BeforeIndex);
         }},
        {"24: the switch string and its case", 24,
         FilterSetSection(24, "0")
             + Section(32, {"Verb", "verb", "1", "0", "", "1", "1", "0", "0", "Digits", "", "Second", "", "0", "0", "",
                            "1", "0", "0", "0", "Letters", ""}),
         [&](const HighlightingSet& set) {
             // A switch record has eleven lines here against nine in format 23, because the switch
             // string and its case flag follow the name. The second record lines up only if the
             // first was read at the right length.
             ASSERT_EQ(2u, set.LineSwitches.size());
             EXPECT_EQ("verb", set.LineSwitches[0]->SwitchString);
             EXPECT_TRUE(set.LineSwitches[0]->CaseSensitive);
             EXPECT_TRUE(set.LineSwitches[0]->HighPriority);
             EXPECT_EQ(-1, set.LineSwitches[0]->EndIndex);
             EXPECT_EQ(0, set.LineSwitches[1]->BeginIndex);
         }},
        {"9: styles without font flags", 9, FilterSetSection(9, "-16711936"),
         [&](const HighlightingSet& set) {
             // -16711936 is FF00FF00 in hex: the low three bytes stay as the colour and the top
             // byte FF becomes 06. The other set's 255 has nothing in its top byte and gains only
             // the 04.
             EXPECT_EQ(0x0600FF00, set.FilterSets[0]->Style);  // default colour and font
             EXPECT_EQ(0x040000FF, set.FilterSets[1]->Style);  // default font
         }},
        {"30: a stored -1 or -2 is cut to the defined flags", 30,
         FilterSetSection(30, "-1") + Section(32, {"S", "", "0", "0", "", "1", "0", "0", "-2", "", ""}),
         [&](const HighlightingSet& set) {
             EXPECT_EQ(MaskHighlightStyle(0xFFFFFFFFu), set.FilterSets[0]->Style);
             EXPECT_EQ(MaskHighlightStyle(0xFFFFFFFEu), set.LineSwitches[0]->Style);
             // The two checks above run through MaskHighlightStyle on their expected side, so this
             // one pins the flags to a number: of the top byte FF only bits 1 to 5 remain.
             EXPECT_EQ(0x3E, static_cast<std::uint32_t>(set.FilterSets[0]->Style) >> 24);
         }},
        {"30: no highlighting sections at all", 30, "",
         [&](const HighlightingSet& set) {
             EXPECT_EQ(-1, set.LastFilterSetIndex());
             EXPECT_EQ(-1, set.LastLineSwitchIndex());
             EXPECT_EQ(-1, set.LastReservedWordListIndex());
             HighlightStyle styles[256];
             // A scan must also work with empty lists. Columns 0 and 1 are styled, so the end mark
             // lands in slot 2, which is the end column less the first.
             ScanHighlightLine(set, "a.tex", "\\x", styles, 0, 2);
             EXPECT_EQ(NoHighlightStyle, styles[0]);
             EXPECT_EQ(EndOfHighlightRun, styles[2]);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes add up over the whole test, so one left from an earlier case would fail this one.
        ClearBoxes();
        AllocateRemainingSettingsRecords();
        std::string path = WriteFile("old.ini", Header(c.format) + c.sections + EndSection());
        ASSERT_TRUE(CheckInitFileHeader(path, {}));
        ASSERT_TRUE(LoadInitFile(path));
        EXPECT_TRUE(BoxTexts().empty());
        c.check(*Settings.HighlightingSet);
    }
}

TEST_F(HighlightingSectionsTest, ADefinitionThatDoesNotCompileDamagesTheFile)
{
    // The middle definition lacks the operand after its "+". Good, Later and the switch are all
    // valid, so what is absent after the load shows where the reading stopped.
    std::string sections = Section(31, {"Good", "Text", "0", "", "1", "1", "1", "0", "", "",  //
                                        "Bad", "Text+", "0", "", "1", "1", "1", "0", "", "",  //
                                        "Later", "Full", "0", "", "1", "1", "1", "0", "", ""})
        + Section(32, {"S", "", "0", "0", "", "1", "0", "0", "0", "Good", ""});
    std::string path = WriteFile("bad.ini", Header() + sections + EndSection());
    ASSERT_TRUE(CheckInitFileHeader(path, {}));
    EXPECT_FALSE(LoadInitFile(path));
    // The order counts: first the box about the definition, then the one about the file.
    EXPECT_EQ((std::vector<std::string>{SetDefinitionErrorText, "Initialization File is Corrupted!"}), BoxTexts());
    // The reading ended at the bad record.
    ASSERT_EQ(2u, Settings.HighlightingSet->FilterSets.size());
    // The bad record is already in the list when its definition fails, so it stays as the last
    // entry.
    EXPECT_EQ("Bad", Settings.HighlightingSet->FilterSets[1]->Name);
    EXPECT_TRUE(Settings.HighlightingSet->LineSwitches.empty());
}

TEST_F(HighlightingSectionsTest, RecordsPastTheLimitAreReadAndDropped)
{
    // Filter set k claims the character k + 1; a surplus set would claim character 1 again
    // and does not even compile. A surplus word list holds lines that look like a section.
    std::vector<std::string> filters, lists;
    for (int k = 0; k < 300; ++k) {
        // With k = 0 the set holds code 1, with k = 254 it holds code 255. The load below has to
        // succeed, so a surplus definition must be skipped without being compiled.
        std::string definition = k < 255 ? "[#{" + std::to_string(k + 1) + "}]" : "[#{1}] +";
        filters.insert(filters.end(), {"F" + std::to_string(k), definition, "0", "", "1", "1", "1",
                                       std::to_string(k), k == 0 ? "F260" : "", ""});
        lists.insert(lists.end(), {"L" + std::to_string(k), "0", "", "1", "1", "1", "1", "0", "", ""});
        if (k == 280)
            lists.insert(lists.end(), {"*", "13", "x"});
        // The empty line ends the word list. In all lists but L280 it follows the references
        // directly, so they have no words.
        lists.push_back("");
    }
    std::string sections = Section(31, filters) + Section(33, lists) + Section(13, {"0", "1", "0", "0", "1", "0", "7"});
    std::string path = WriteFile("many.ini", Header() + sections + EndSection());
    ASSERT_TRUE(CheckInitFileHeader(path, {}));
    ASSERT_TRUE(LoadInitFile(path));
    EXPECT_TRUE(BoxTexts().empty());

    const HighlightingSet& set = *Settings.HighlightingSet;
    EXPECT_EQ(254, set.LastFilterSetIndex());
    EXPECT_EQ(254, set.LastReservedWordListIndex());
    EXPECT_EQ("F254", set.FilterSets.back()->Name);
    EXPECT_EQ(-1, set.FilterSets[0]->BeforeIndex);  // a dropped set names nothing
    // The value arrives only if all lines of the 45 surplus lists were consumed and the "*" and
    // "13" inside L280 were not taken for a section head.
    EXPECT_EQ(7, Settings.TabSettings->TabLength);  // the section after them read as it stands
    const std::string line = {'\x01', 'a', '\xFF'};
    HighlightStyle styles[256];
    ScanHighlightLine(set, "a.tex", line.c_str(), styles, 0, 3);
    EXPECT_EQ(0, styles[0]);
    // The code of 'a' is 97, so F96 claims it and its style is 96. Likewise code 255 belongs to
    // F254, the last set kept.
    EXPECT_EQ('a' - 1, styles[1]);
    EXPECT_EQ(254, styles[2]);
}
