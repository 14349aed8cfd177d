// Sections 14, 15, 16, 18, 22, 42 and 43: the shipped defaults, round trips of awkward
// values, files of older formats, and damaged or hostile lines.
#include "tests/core/SettingsTestSupport.h"
#include "tests/core/initfile/FramedSections.h"

#include "core/delimiters/TexPredicates.h"
#include "core/initfile/InitFile.h"
#include "core/settings/SettingsRecords.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {
const std::string ShippedFile = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";
// Bodies picks sections by these numbers, and the ranges in TexPart cover the same ones. A section
// added here needs a range there too.
const std::vector<int> TexSections = {14, 15, 16, 18, 22, 42, 43};

// The tests send text through a scratch file into the global Settings and look at the records
// there, or change the records and save them. One Read takes the bytes of a whole file; the other
// frames bare sections with a header of the given format and an end.
class TexSectionsTest : public SettingsTest {
protected:
    bool Read(const std::string& bytes)
    {
        // Records are allocated before loading, so a test that freed or never had one still has a
        // place to read into. The load runs only if the header check passes; false can therefore
        // come from either step.
        AllocateRemainingSettingsRecords();
        std::string path = WriteFile("tex.ini", bytes);
        return CheckInitFileHeader(path, {}) && LoadInitFile(path);
    }
    bool Read(int format, const std::string& sections) { return Read(Header(format) + sections + EndSection()); }
    static std::string Section(int number, const std::vector<std::string>& lines)
    {
        return SectionHead(number) + Lines(lines);
    }
    // The bodies of the sections of this area in a file.
    static std::map<int, std::vector<std::string>> Bodies(const std::string& bytes)
    {
        // The map is keyed by section number, so its size counts distinct sections. If a number
        // occurred twice, the later body would replace the earlier one.
        std::map<int, std::vector<std::string>> bodies;
        for (const FramedSection& s : ParseFramedSections(bytes))
            for (int n : TexSections)
                if (s.Number == n)
                    bodies[n] = s.Lines;
        return bodies;
    }
    // The bytes of this area's sections, from each run's first head to the next section's.
    static std::string TexPart(const std::string& bytes)
    {
        std::string part;
        // Each pair names the first section of a run and the first one after it: 14 up to 17 takes
        // in 14, 15 and 16, and 42 up to 99 takes in 42 and 43. This needs the sections in
        // ascending order in the file.
        for (auto [first, next] : {std::pair{14, 17}, {18, 19}, {22, 23}, {42, 99}}) {
            // find returns npos, the largest size, for a missing head. A missing first head thus
            // fails from < to, while a missing next head does not, which is why the condition
            // below tests for it separately.
            std::size_t from = bytes.find(SectionHead(first)), to = bytes.find(SectionHead(next));
            EXPECT_LT(from, to) << first;
            if (from < to && to != std::string::npos)
                part += bytes.substr(from, to - from);
        }
        return part;
    }
    std::string Saved()
    {
        // The name differs from the tex.ini that Read writes, so saving leaves the input file as
        // it was. A second call overwrites the first file, but the bytes returned earlier are a
        // separate string.
        std::string path = PathOf("saved.ini");
        EXPECT_TRUE(SaveInitFile(path, false));
        return ScratchFolder::Read(path);
    }

    // The accessors dereference Settings at each call, so they show the current record after each
    // Read. Tests that change values go to Settings directly.
    static const LaTeXModeSettings& Mode() { return *Settings.LaTeXModeSettings; }
    static const DelimiterTable& Delimiters() { return *Settings.DelimiterTable; }
    static const ActiveStringTable& Strings() { return *Settings.ActiveStringTable; }

    // Section 14 as format 30 writes it, every switch on but "Format Comments".
    static std::vector<std::string> ModeLines(const std::vector<std::string>& minusList = {"\\emph", ""})
    {
        // The order is six switches, six filters, six more switches, the break characters, the
        // comment string and then the exceptions up to an empty line. The "0" is the twelfth
        // switch, option 11, which is "Format Comments".
        std::vector<std::string> lines = {"1", "1", "1", "1", "1", "1", ".tex", ".tex", ".tex", ".tex", ".tex", ".tex",
                                          "1", "1", "1", "1", "1", "0", "\\%", "%"};
        lines.insert(lines.end(), minusList.begin(), minusList.end());
        return lines;
    }
};
}

TEST_F(TexSectionsTest, TheShippedFileHoldsLaTeXDefaults)
{
    ASSERT_TRUE(CheckInitFileHeader(ShippedFile, {}));
    ASSERT_TRUE(LoadInitFile(ShippedFile));
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(TexSections.size(), Bodies(ScratchFolder::Read(ShippedFile)).size()) << "every section is there";

    const LaTeXModeSettings& m = Mode();
    EXPECT_EQ("%", m.CommentString) << "never empty, or every line would be a comment";
    for (int option = 0; option < LaTeXModeOptionCount; ++option)
        EXPECT_EQ(option == FormatCommentsOption ? 0 : 1, m.Options[static_cast<std::size_t>(option)]) << option;
    for (const std::string& filter : m.Filters)
        EXPECT_EQ(".tex;.ltx;.sty;.cls;.dtx", filter);
    EXPECT_TRUE(m.BreakCharSet.Contains('\\'));
    EXPECT_FALSE(m.BreakCharSet.Contains('$')) << "a line may begin with inline math";
    // The braces hold addresses because a list of the vectors themselves would copy them.
    for (const auto* list : {&m.MathEnvironments, &m.OpenDirectives, &m.ParagraphBreaks, &m.ParagraphExceptions}) {
        EXPECT_GE(list->size(), 5u);
        for (const std::string& entry : *list)
            EXPECT_FALSE(entry.empty());
    }
    EXPECT_FALSE(IsTexComment("\\% not a comment", "a.tex"));
    EXPECT_FALSE(HasNoTexComment("text % comment", "a.tex"));
    EXPECT_TRUE(IsParagraphLine("A sentence of the text.", "a.tex"));
    EXPECT_TRUE(IsParagraphLine("\\emph{This} begins a sentence.", "a.tex"));
    EXPECT_FALSE(IsParagraphLine("\\section{Introduction}", "a.tex"));
    EXPECT_FALSE(IsParagraphLine("$$", "a.tex"));

    const DelimiterTable& d = Delimiters();
    // The mask limits the comparison to these five bits: all of them must be set, and the other
    // options are free to change in the shipped file.
    EXPECT_EQ(StrictLeftRightMatching | LaTeXEnvironmentDelimiters | MatchEnvironmentNames | TexIfFiDelimiters
                  | TexLeftRightDelimiters,
              d.Options & (StrictLeftRightMatching | LaTeXEnvironmentDelimiters | MatchEnvironmentNames
                           | TexIfFiDelimiters | TexLeftRightDelimiters));
    for (const char* pair : {"()", "[]", "{}"}) {
        // Entries is indexed by character code, so the two halves of a pair are separate entries
        // and each must name the other as its partner.
        const DelimiterCharEntry& left = d.Entries[static_cast<BYTE>(pair[0])];
        const DelimiterCharEntry& right = d.Entries[static_cast<BYTE>(pair[1])];
        EXPECT_EQ(pair[1], left.Partner) << pair;
        EXPECT_EQ(pair[0], right.Partner) << pair;
        EXPECT_TRUE(left.Flags & DelimiterLeft) << pair;
        EXPECT_TRUE(right.Flags & DelimiterRight) << pair;
        EXPECT_TRUE(left.Flags & DelimiterControl) << pair << ": \\( \\[ \\{ are delimiters too";
        EXPECT_TRUE(IsDelimiterCharActive(pair[0], "a.tex")) << pair;
        EXPECT_FALSE(IsDelimiterCharActive(pair[0], "a.log")) << pair;
    }
    // DelimiterIgnoreInMath is masked out here and checked by itself below. The remaining flags
    // must match exactly, so a set DelimiterControl, which would make \$ a delimiter too, fails
    // the comparison.
    const DelimiterCharEntry& dollar = d.Entries['$'];
    EXPECT_EQ(DelimiterToggled | DelimiterDouble | DelimiterSingle | DelimiterPlain | DelimiterEnabled,
              dollar.Flags & ~DelimiterIgnoreInMath) << "$ and $$, but not \\$";
    EXPECT_FALSE(dollar.Flags & DelimiterIgnoreInMath);
    EXPECT_GE(d.Entries['{'].LineLimit, 16000000) << "a group may span any number of lines";
    for (const DelimiterPair& pair : d.Pairs)
        EXPECT_FALSE(pair.Left.size() == 1 && pair.Right.size() == 1) << "single characters are entries";
    // The text begins after the backslash, which is passed as an argument of its own.
    EXPECT_TRUE(MatchDelimiterAt("begingroup", "a.tex", '\\', true));

    const ActiveStringTable& a = Strings();
    ASSERT_GE(a.Entries.size(), 2u);
    // The checks of the form "empty or enabled" are implications: an entry with an action must
    // react to typing, and one with a double-click action must react to double clicks and have a
    // prefix. An entry without actions passes both.
    for (const auto& e : a.Entries) {
        EXPECT_FALSE(e->Pattern.empty());
        EXPECT_TRUE(e->Action.empty() || e->OnTyping) << e->Pattern;
        EXPECT_TRUE(e->DoubleClickAction.empty() || (e->OnDoubleClick && e->PrefixLength > 0)) << e->Pattern;
        EXPECT_TRUE(a.TriggerChars.Contains(e->Pattern.back())) << e->Pattern;
    }
}

TEST_F(TexSectionsTest, AwkwardValuesReadBackAsTheyWereWritten)
{
    LaTeXModeSettings& m = *Settings.LaTeXModeSettings;
    // With alternating values, a switch line read one place too early or too late changes the
    // switches after it instead of going unnoticed.
    m.Options = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
    m.Filters = {"", "*", ".tex", "", "*.*", ".sty;.cls"};
    m.BreakCharacters = "";
    m.CommentString = "%";
    // In the other sections 14 of these tests an empty line ends this list, so the empty entry in
    // the middle must not cut off the "*" behind it.
    m.ParagraphExceptions = {"\\emph", "", "*"};  // an empty entry, and one that looks like a head
    m.MathEnvironments = {};
    m.OpenDirectives = {"\\input"};
    m.ParagraphBreaks = {"\\item", "99"};
    DelimiterTable& d = *Settings.DelimiterTable;
    d.SlowModeDelay = 9999;
    d.Options = 0xFFFFFFFFu;
    // This entry takes the highest line limit and all sixteen flag bits, so clamping on reading
    // must leave the upper bounds themselves unchanged.
    d.Entries['('] = DelimiterCharEntry{"", '(', ')', MaxDelimiterLineLimit, 0xFFFF};
    // The carriage return could pass for part of a line end and the zero partner for the end of a
    // string; both have to survive inside a text line.
    d.Entries['\r'] = DelimiterCharEntry{"*", '\r', '\0', 0, DelimiterEnabled};
    // A blank also separates the numbers on an entry line. Character and partner must therefore be
    // taken by position, as the first two characters, and not by splitting the line at blanks.
    d.Entries[' '] = DelimiterCharEntry{"", ' ', ' ', 1, DelimiterEnabled | DelimiterToggled};
    // A pair begins with its line of numbers, so the three empty strings after it must be read as
    // fields and not as the empty line that ends the list.
    d.Pairs.push_back(DelimiterPair{"", "", "", 0, 0});
    d.Pairs.push_back(DelimiterPair{"*", "12", "*", 5, DelimiterEnabled | DelimiterPlain});
    ActiveStringTable& a = *Settings.ActiveStringTable;
    // PrefixLength is left unset here. The value 2 expected below for \x? is the count of
    // characters before the question mark, and it has to be worked out when the file is read.
    for (const char* pattern : {"", "\\x?", "*"}) {
        auto e = std::make_unique<ActiveString>();
        e->Pattern = pattern;
        e->FileTypes = "*";
        e->OnDoubleClick = 1;
        a.Entries.push_back(std::move(e));
    }

    std::string first = Saved();
    ASSERT_TRUE(Read(first));
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(TexPart(first), TexPart(Saved())) << "written again, byte for byte";

    // Comparing two saves cannot show a value that the first save already lost, since the second
    // would write the same bytes. These checks therefore compare with the values set above.
    EXPECT_EQ((std::vector<std::string>{"\\emph", "", "*"}), Mode().ParagraphExceptions);
    EXPECT_EQ((std::vector<std::string>{"\\item", "99"}), Mode().ParagraphBreaks);
    EXPECT_TRUE(Mode().MathEnvironments.empty());
    EXPECT_EQ("*", Mode().Filters[1]);
    EXPECT_EQ(0xFFFFFFFFu, Delimiters().Options);
    EXPECT_EQ(0xFFFF, Delimiters().Entries['('].Flags);
    EXPECT_EQ(MaxDelimiterLineLimit, Delimiters().Entries['('].LineLimit);
    EXPECT_EQ('\r', Delimiters().Entries['\r'].Character);
    EXPECT_EQ('\0', Delimiters().Entries['\r'].Partner);
    EXPECT_EQ(DelimiterEnabled | DelimiterToggled, Delimiters().Entries[' '].Flags);
    ASSERT_EQ(2u, Delimiters().Pairs.size());
    EXPECT_EQ("12", Delimiters().Pairs.back().Left);
    ASSERT_EQ(3u, Strings().Entries.size()) << "an entry without a pattern is kept, though it never runs";
    EXPECT_EQ("*", Strings().Entries[2]->Pattern);
    EXPECT_EQ(2, Strings().Entries[1]->PrefixLength) << "prepared after reading";
}

TEST_F(TexSectionsTest, OlderFormatsLackTheLaterSwitches)
{
    const std::vector<std::string> full = ModeLines();
    // Fourteen lines are the six switches, the six filters and two more switches, which gives
    // options 0 to 7. The comment string is never reached and stays empty.
    const std::vector<std::string> untilDirectives(full.begin(), full.begin() + 14);
    struct Case {
        const char* name;
        int format;
        std::vector<std::string> lines;
        std::vector<int> on;  // the switches read as on
        const char* comment;
        std::size_t exceptions;
    };
    // After the filters, format 30 has six switch lines, format 26 five and format 11 four. The
    // reader must skip the missing ones and not shift the rest: in format 26 the fifth line sets
    // option 11 and option 8 stays off; in format 11 both 8 and 11 stay off.
    const Case cases[] = {
        {"format 30", 30, full, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "%", 1},
        {"ended after open directives", 30, untilDirectives, {0, 1, 2, 3, 4, 5, 6, 7}, "", 0},
        {"format 26: no +Paragraph Breaks switch", 26,
         {"1", "1", "1", "1", "1", "1", "", "", "", "", "", "", "1", "1", "1", "1", "1", "\\%", "%", "\\emph", ""},
         {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11}, "%", 1},
        {"format 11: no Format Comments switch either", 11,
         {"1", "1", "1", "1", "1", "1", "", "", "", "", "", "", "1", "1", "1", "1", "\\%", "%", ""},
         {0, 1, 2, 3, 4, 5, 6, 7, 9, 10}, "%", 0},
    };
    for (const Case& c : cases) {
        // Section 15 follows directly, so a reader that takes one line too many for the format
        // swallows its head and loses "equation". In the shortened case the head arrives where
        // lines of section 14 are still expected.
        ASSERT_TRUE(Read(c.format, Section(14, c.lines) + Section(15, {"equation", ""}))) << c.name;
        for (int option = 0; option < LaTeXModeOptionCount; ++option) {
            bool on = std::find(c.on.begin(), c.on.end(), option) != c.on.end();
            EXPECT_EQ(on ? 1 : 0, Mode().Options[static_cast<std::size_t>(option)]) << c.name << ", switch " << option;
        }
        EXPECT_EQ(c.comment, Mode().CommentString) << c.name;
        EXPECT_EQ(c.exceptions, Mode().ParagraphExceptions.size()) << c.name;
        // In these cases the break characters and the comment string are either both present or
        // both absent, so '%' is in the set just when the comment string is not empty. This also
        // shows that the set is rebuilt after reading.
        EXPECT_EQ(std::string(c.comment).empty(), !Mode().BreakCharSet.Contains('%')) << c.name;
        EXPECT_EQ(std::vector<std::string>{"equation"}, Mode().MathEnvironments) << c.name << ": the next section read";
    }
}

TEST_F(TexSectionsTest, DamagedAndHostileLines)
{
    // A complete entry line: the character, its partner, a blank, the line limit 20 and the flags
    // 233. The filter must follow on the next line, which the third case leaves out.
    const std::string dollar = "$$ 20 233";
    struct Case {
        const char* name;
        std::string sections;
        bool reads;
    };
    const Case cases[] = {
        {"an entry line without numbers", Section(18, {"300", "16", "()", ".tex", ""}), false},
        {"an entry line of one character", Section(18, {"300", "16", "(", ".tex", ""}), false},
        {"an entry without its filter line", Section(18, {"300", "16", dollar}), false},
        {"a delay that is no number", Section(18, {"slow", "16", ""}), false},
        {"a pair whose numbers are missing", Section(22, {"33", ".tex", "a", "b", ""}), false},
        {"a pair cut short", Section(22, {"33 0", ".tex"}), false},
        {"an active string cut short", Section(42, {"1", "1"}), false},
        {"an active string whose switch is text", Section(42, {"yes", "1", "1", "p", "a", "", "", ""}), false},
    };
    for (const Case& c : cases) {
        // Each failing case expects exactly one message, so one left over from the case before
        // would break the comparison.
        ClearBoxes();
        EXPECT_EQ(c.reads, Read(30, c.sections)) << c.name;
        EXPECT_EQ(c.reads ? std::vector<std::string>{} : std::vector<std::string>{"Initialization File is Corrupted!"},
                  BoxTexts())
            << c.name;
    }

    // Values out of range are clamped; side bits of a pair are dropped.
    ClearBoxes();
    // An entry line gives the limit before the flags, a pair line the flags before the limit. The
    // empty line after "(x -7 99999" is that entry's filter and not the end of the list. The
    // suffix s keeps the leading zero byte; a plain literal would end there and give an empty
    // line.
    ASSERT_TRUE(Read(30, Section(18, {"20000", "-5", "(x -7 99999", "", "\0) 1 1"s, "", ""})
                             + Section(22, {"99999 2000000000", "", "left", "right", ""})));
    EXPECT_EQ(MaxSlowModeDelay, Delimiters().SlowModeDelay);
    EXPECT_EQ(0u, Delimiters().Options);
    EXPECT_EQ(0, Delimiters().Entries['('].LineLimit);
    EXPECT_EQ(0xFFFF, Delimiters().Entries['('].Flags);
    EXPECT_EQ('x', Delimiters().Entries['('].Partner);
    EXPECT_EQ(0, Delimiters().Entries[0].Character) << "an entry for code 0 is no entry";
    // The flags 99999 are first cut to 0xFFFF and then lose the side bits, while the
    // single-character entry above keeps all sixteen.
    EXPECT_EQ(0xFFFF & ~DelimiterSideFlags, Delimiters().Pairs.front().Flags);
    EXPECT_EQ(MaxDelimiterLineLimit, Delimiters().Pairs.front().LineLimit);

    // More active strings than the table holds: the rest are read and dropped, so their
    // lines never pass for a section head ("*" then a number), and the next section reads.
    std::vector<std::string> many;
    for (std::size_t i = 0; i < MaxActiveStrings + 3; ++i)
        many.insert(many.end(), {"1", "0", "1", "p" + std::to_string(i), "a", "", "*"});
    // This empty line ends the list of active strings; the ones inside the entries are fields.
    many.push_back("");
    ASSERT_TRUE(Read(30, Section(42, many) + Section(43, {"\\item", ""})));
    EXPECT_EQ(MaxActiveStrings, Strings().Entries.size());
    // Patterns are numbered from 0, so p996 is the last of 997 kept entries. A change of
    // MaxActiveStrings needs a change here.
    EXPECT_EQ("p996", Strings().Entries.back()->Pattern);
    EXPECT_EQ(std::vector<std::string>{"\\item"}, Mode().ParagraphBreaks);
}
