// Consistency of the shipped data file with what the program relies on: the command numbers,
// the macro codes and argument kinds, the message numbers, the help topics and the launch codes.
#include "tests/core/initfile/FramedSections.h"

#include "core/initfile/InitFile.h"
#include "core/services/CommandIds.h"
#include "core/startup/DataFile.h"
#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// The build passes the source root in as a string macro, so the tests read the data file and the
// headers from the source tree whatever directory they are started in.
const std::string kSourceDir = TARNEL_SOURCE_DIR;

// A file that cannot be read is recorded as a failure and yields an empty text, so the caller goes
// on and its later checks run against nothing.
std::string ReadSource(const std::string& relative)
{
    std::optional<std::string> text = ReadWholeFile(kSourceDir + "/" + relative);
    EXPECT_TRUE(text.has_value()) << relative << " cannot be read";
    return text.value_or("");
}

// Parsed on the first call and kept for the rest of the run, so the references that Section hands
// out stay valid from one test to the next.
const std::vector<FramedSection>& DataFile()
{
    static const std::vector<FramedSection> sections = ParseFramedSections(ReadSource("data/tarnel.dat"));
    return sections;
}

// Returns the first section with this number. A missing one records a failure and gives a static
// empty list, so the returned reference is valid in that case too.
const std::vector<std::string>& Section(int number)
{
    static const std::vector<std::string> none;
    for (const FramedSection& s : DataFile())
        if (s.Number == number)
            return s.Lines;
    ADD_FAILURE() << "section " << number << " missing";
    return none;
}

// name -> value of every "constexpr <type> <PREFIX>... = <number>;" in a header.
std::map<std::string, long> HeaderConstants(const std::string& header, const std::string& pattern)
{
    std::map<std::string, long> constants;
    std::string text = ReadSource(header);
    // The pattern must have two groups, the name first and the number second, because the loop
    // below reads them by position.
    std::regex re(pattern);
    // The matches point into text, which therefore has to be a named variable that outlives the
    // loop. Base 0 lets one function read both notations: "0x417" gives 1047 and a plain decimal
    // number gives itself.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        constants[(*it)[1]] = std::stol((*it)[2], nullptr, 0);
    return constants;
}

std::map<std::string, long> CommandConstants()
{
    // Takes decimal int constants whose names start with CM_. Constants named otherwise, such as
    // FirstRecentFileCommand, do not match and so are not held to the rules for listed commands.
    return HeaderConstants("core/services/CommandIds.h", R"(constexpr int (CM_[A-Z0-9_]+) = (\d+);)");
}

// ---- Section 0 -----------------------------------------------------------------------------

struct CommandLine {
    int Command = -1;
    int Requirements = -1;
    std::string Name;
};

// "<number> <requirements> <name>": the name is what follows the single blank after the numbers.
std::optional<CommandLine> ParseCommandLine(const std::string& line)
{
    // The whole line has to match, and the name is optional: "1402 17 Undo Last Change" gives
    // 1402, 17 and the rest, while "1500 3" gives an empty name because the third group takes no
    // part in the match.
    static const std::regex re(R"((\d+) (\d+)(?: (.*))?)");
    std::smatch m;
    if (!std::regex_match(line, m, re))
        return std::nullopt;
    return CommandLine{std::stoi(m[1]), std::stoi(m[2]), m[3]};
}

std::vector<CommandLine> Commands()
{
    std::vector<CommandLine> commands;
    for (const std::string& line : Section(0)) {
        std::optional<CommandLine> c = ParseCommandLine(line);
        // A malformed line fails the test but is left out of the result, so the remaining entries
        // are still checked.
        EXPECT_TRUE(c.has_value()) << "not a command line: " << line;
        if (c)
            commands.push_back(*c);
    }
    return commands;
}

// ---- Section 2 -----------------------------------------------------------------------------

struct Argument {
    std::string Text;
    bool Numeric = false;
    long Minimum = 0, Maximum = 0;
};

// One line of section 2 as this test reads it, kept apart from the program's MacroKeyword so that
// the two readers can be compared with each other.
struct Keyword {
    int Code = 0;
    std::string Name;
    // Set by the opening parenthesis alone. It tells "Name()" from "Name", which both have no
    // arguments but are looked up with a different character after the name.
    bool HasList = false;
    std::vector<Argument> Arguments;
};

// The signature as the loader reads it: the name up to "(" or ";", then the arguments up to ")";
// a "#" argument takes its minimum from the digits after it and its maximum from those after
// the dots.
Keyword ParseKeyword(int code, const std::string& line)
{
    Keyword k;
    k.Code = code;
    // Whichever of the two characters comes first decides. In "Center;  a comment (with
    // parentheses)" the semicolon ends the name, so the parenthesis in the comment does not start
    // an argument list.
    std::size_t end = line.find_first_of("(;");
    k.Name = line.substr(0, end);
    if (end == std::string::npos || line[end] != '(')
        return k;
    k.HasList = true;
    std::size_t close = line.find(')', end);
    EXPECT_NE(close, std::string::npos) << "argument list not closed: " << line;
    // Cuts out what lies between the parentheses. For "Sel(#0..15)" end is 3 and close is 10,
    // which leaves 6 characters, "#0..15". Without a closing parenthesis the rest of the line is
    // taken, after the failure above.
    std::string list = line.substr(end + 1, close == std::string::npos ? std::string::npos : close - end - 1);
    std::size_t pos = 0;
    // The test for an empty list keeps "()" from producing one empty argument. Letting pos equal
    // the size makes a trailing comma count: "a," gives "a" and an empty text, which the argument
    // kinds test then rejects.
    while (pos <= list.size() && !list.empty()) {
        std::size_t comma = list.find(',', pos);
        std::string text = list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        // Leading blanks go, trailing ones stay and later fail the one-word check. For a text of
        // blanks alone the search returns npos, and erasing that many characters empties it.
        text.erase(0, text.find_first_not_of(' '));
        Argument a;
        a.Text = text;
        static const std::regex range(R"(#(\d+)\.\.(\d+))");
        std::smatch m;
        // The first character alone decides the kind, while the range needs both numbers. "#..5"
        // is therefore numeric here with 0 and 0, and ArgumentKindsMatchTheInterpreter refuses
        // such a text in the shipped file.
        a.Numeric = !text.empty() && text[0] == '#';
        if (std::regex_match(text, m, range)) {
            a.Minimum = std::stol(m[1]);
            a.Maximum = std::stol(m[2]);
        }
        k.Arguments.push_back(a);
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
    return k;
}

// A keyword's code is its position in the section, so inserting or removing a line in the data
// file renumbers every keyword after it.
std::vector<Keyword> Keywords()
{
    std::vector<Keyword> keywords;
    const std::vector<std::string>& lines = Section(2);
    for (std::size_t i = 0; i < lines.size(); ++i)
        keywords.push_back(ParseKeyword(static_cast<int>(i), lines[i]));
    return keywords;
}

bool IsLetter(char c)
{
    // The cast is needed because isalpha is undefined for negative values, which a plain char
    // above 127 can have.
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// The interpreter's lookup: the chain of the exact first character in file order; a name matches
// ignoring case over its length, and a name that ends in a letter must not be followed by one.
const Keyword* Lookup(const std::vector<Keyword>& keywords, const std::string& text)
{
    // The first match in file order wins, so an earlier name can hide a later one. The result
    // points into the caller's vector and is valid as long as that is.
    for (const Keyword& k : keywords) {
        const std::string& n = k.Name;
        // The first characters are compared exactly, before the comparison that ignores case, so
        // "sel" does not find "Sel". The length test keeps std::equal from reading past the end of
        // text.
        if (n.empty() || text.empty() || n[0] != text[0] || text.size() < n.size())
            continue;
        bool same = std::equal(n.begin(), n.end(), text.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
        if (!same)
            continue;
        // Keeps a short name from taking a longer one. With "SelectLine(7)" the name "Sel" is
        // followed by "e" and is passed over; with "Sel(0)" it is followed by "(" and matches. The
        // end of the text also counts as a boundary.
        if (IsLetter(n.back()) && text.size() > n.size() && IsLetter(text[n.size()]))
            continue;
        return &k;
    }
    return nullptr;
}

// ---- The file as a whole -------------------------------------------------------------------

TEST(DataFileFraming, SectionsInOrderAndEndMark)
{
    std::vector<int> numbers;
    for (const FramedSection& s : DataFile())
        numbers.push_back(s.Number);
    // Comparing the whole list catches a missing, repeated, extra or misplaced section at once.
    // The end mark shows up as section 9.
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 3, 4, 9}));
}

// Checks the raw lines first and the parsed sections second, since comments and blank lines
// between the sections do not appear in the parsed form.
TEST(DataFileFraming, LinesFitTheReader)
{
    std::vector<std::string> lines = SplitTextLines(ReadSource("data/tarnel.dat"));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_LE(lines[i].size(), 255u);
        // Bytes from 128 up pass because of the cast; as signed characters they would be negative
        // and fail. A tab, code 9, is refused.
        for (char c : lines[i])
            EXPECT_GE(static_cast<unsigned char>(c), 32u) << "control character";
    }
    for (const FramedSection& s : DataFile()) {
        SCOPED_TRACE("section " + std::to_string(s.Number));
        // The tables hold 256 entries, and a list longer than that would lose its tail when
        // loaded.
        EXPECT_LE(s.Lines.size(), 256u);
        for (const std::string& entry : s.Lines)
            EXPECT_NE(entry[0], '*') << "an entry that looks like a section head: " << entry;
    }
}

TEST(DataFileFraming, ListsHaveTheirFullLength)
{
    // An empty line in the middle of a list would end it early.
    struct Row { int section; std::size_t entries; const char* what; };
    // Entries are addressed by position, so the counts are exact. Section 1 runs to 20 + 16 = 36,
    // the last Interface message, which makes 37 entries with number 0.
    const Row rows[] = {
        {1, 37, "macro messages 0..15, Interface messages 17..36 at n + 16"},
        {2, 56, "macro keywords 0..55, the last one the stop command"},
        {3, 47, "help topics 0..46"},
        {4, 32, "launch error codes 0..31"},
        {9, 0, "end mark"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Section(r.section).size(), r.entries) << r.what;
}

// ---- Read by the program's own reader -----------------------------------------------------

TEST(DataFileLoading, TheShippedFileLoadsIntoTheTablesTheContentTestsDescribe)
{
    // Reads the file twice, with the program's LoadDataFile and with the parsers above, and
    // compares the results entry by entry. The other tests in this file then also hold for what
    // the program sees.
    std::vector<std::string> boxes;
    SetStandardBoxSink([&](const char*, const char* text, unsigned, int, int) { boxes.push_back(text); });
    bool complete = LoadDataFile(kSourceDir + "/data/tarnel.dat");
    // The sink holds a reference to boxes, so it is taken out as soon as the load is over and
    // before the first assertion that can leave the test.
    SetStandardBoxSink({});
    ASSERT_TRUE(complete);
    // The streamed text is evaluated only when the check fails, which is when boxes has a first
    // element.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    const DataFileTables& t = *Settings.DataFileTables;

    std::vector<CommandLine> commands = Commands();
    ASSERT_EQ(t.Commands.size(), commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(t.Commands[i].Command, commands[i].Command) << i;
        EXPECT_EQ(t.Commands[i].Requirements, commands[i].Requirements) << i;
        EXPECT_EQ(t.Commands[i].Name, commands[i].Name) << i;
    }
    EXPECT_EQ(FindCommandName(CM_EXIT)->Name, "Exit");

    EXPECT_EQ(t.LastKeywordCode, 55) << "the stop command";
    // The sum over all chains shows that no keyword was lost or entered twice when the list was
    // split up by first character.
    std::size_t chained = 0;
    for (const std::vector<MacroKeyword>& chain : t.KeywordChains)
        chained += chain.size();
    EXPECT_EQ(chained, 56u);
    for (const Keyword& k : Keywords()) {
        SCOPED_TRACE(k.Name);
        const std::vector<MacroKeyword>* chain = FindKeywordChain(k.Name[0]);
        // Searches by code, not by name, so that a differing name is reported as such by the check
        // below.
        auto found = std::find_if(chain->begin(), chain->end(), [&](const MacroKeyword& m) { return m.Code == k.Code; });
        ASSERT_NE(found, chain->end());
        EXPECT_EQ(found->Name, k.Name);
        // LastArgument is an index: three arguments give 2, and "()" gives -1 like a keyword
        // without a list. The size is cast before the subtraction because an unsigned 0 - 1 would
        // wrap.
        EXPECT_EQ(found->LastArgument, k.HasList ? static_cast<int>(k.Arguments.size()) - 1 : -1);
        for (std::size_t a = 0; a < k.Arguments.size(); ++a) {
            EXPECT_EQ(found->Numeric[a], k.Arguments[a].Numeric) << a;
            EXPECT_EQ(found->Minimum[a], k.Arguments[a].Minimum) << a;
            EXPECT_EQ(found->Maximum[a], k.Arguments[a].Maximum) << a;
        }
    }

    // The three text tables have the same fixed size, and entries past the end of the list must be
    // empty. Of section 1, entries 0..36 are compared with lines and 37 onwards with "".
    struct Table { int Section; const std::array<std::string, DataFileTableSize>& Entries; };
    for (const Table& table : {Table{1, t.MacroMessages}, Table{3, t.HelpKeywords}, Table{4, t.LaunchErrors}}) {
        const std::vector<std::string>& lines = Section(table.Section);
        for (std::size_t n = 0; n < DataFileTableSize; ++n)
            EXPECT_EQ(table.Entries[n], n < lines.size() ? lines[n] : "") << "section " << table.Section << " entry " << n;
    }
    // Ends the life of the tables that t and the Table rows refer to, so this has to stay the last
    // step.
    FreeDataFileTables();
}

// ---- Section 0: built-in commands ----------------------------------------------------------

TEST(DataFileCommands, EveryEntryIsAKnownCommandListedOnceWithAName)
{
    std::map<std::string, long> constants = CommandConstants();
    // Shows that the pattern still fits the header. For a name it missed, operator[] would insert
    // 0 and the comparison with the compiled constant would fail.
    ASSERT_EQ(constants["CM_EXIT"], CM_EXIT) << "the header reader misses constants";
    std::set<long> known;
    for (const auto& [name, value] : constants)
        known.insert(value);

    // insert reports in .second whether the value was new, which makes the sets find repeated
    // numbers and repeated names in one pass.
    std::set<int> seen;
    std::set<std::string> names;
    for (const CommandLine& c : Commands()) {
        SCOPED_TRACE("command " + std::to_string(c.Command));
        EXPECT_TRUE(known.count(c.Command)) << "no constant in core/CommandIds.h";
        EXPECT_TRUE(seen.insert(c.Command).second) << "listed twice";
        EXPECT_FALSE(c.Name.empty()) << "the command list would show an empty row";
        EXPECT_TRUE(names.insert(c.Name).second) << "two rows named " << c.Name;
        EXPECT_LE(c.Requirements, 255) << "only the requirement byte is used";
        EXPECT_EQ(c.Name.find('&'), std::string::npos) << "names fill menu texts as they stand";
    }
    for (int fixed : {CM_EXIT, CM_MENU_SETUP, CM_HELP_CONTENTS})
        EXPECT_TRUE(seen.count(fixed)) << "fixed item " << fixed << " has no name";
}

TEST(DataFileCommands, EveryCommandOfTheShippedMenusIsListedWithItsRequirements)
{
    std::map<int, int> requirements;
    for (const CommandLine& c : Commands())
        requirements[c.Command] = c.Requirements;
    std::vector<std::string> boxes;
    SetStandardBoxSink([&boxes](const char*, const char* text, unsigned, int, int) { boxes.push_back(text); });
    // The records have to exist before the settings file is loaded into them, and the first group
    // is allocated before the rest.
    AllocateFirstSettingsRecords();
    AllocateRemainingSettingsRecords();
    const std::string shipped = kSourceDir + "/data/tarnel.ini";
    // The header check runs first, and when it fails the file is not loaded.
    ASSERT_TRUE(CheckInitFileHeader(shipped, {}) && LoadInitFile(shipped));
    int commands = 0;
    // Shared by menus and popups. A failed ASSERT in the lambda returns from the lambda alone, so
    // the rest of that menu is skipped and the other menus are still checked.
    auto check = [&](const MenuItemList& items, const std::string& menu) {
        for (const MenuItemDef& item : items) {
            if (item.Kind() != MenuItemKind::Command)
                continue;
            ++commands;
            SCOPED_TRACE(menu + ": " + item.MenuText);
            auto found = requirements.find(item.Command);
            ASSERT_NE(found, requirements.end()) << "command " << item.Command << " is not in the data file";
            // As the command picker sets them: the requirement byte in bits 8..15.
            EXPECT_EQ(found->second, static_cast<int>((item.Flags >> 8) & 0xFF));
        }
    };
    const MenuModel& model = *Settings.MenuModel;
    // The index is that of the last entry, not a count, hence the <= here and in the popup loop.
    for (int i = 0; i <= model.LastEntryIndex; ++i)
        check(model.Entries[static_cast<std::size_t>(i)].Items, model.Entries[static_cast<std::size_t>(i)].Caption);
    for (int i = 0; i <= model.LastPopupIndex; ++i)
        check(model.Popups[static_cast<std::size_t>(i)].Items, model.Popups[static_cast<std::size_t>(i)].Name);
    // Keeps the test from passing on an empty menu model, for which the checks above would not run
    // at all.
    EXPECT_GT(commands, 100);
    EXPECT_TRUE(boxes.empty());
    FreeSettingsRecords();
    SetStandardBoxSink({});
}

TEST(DataFileCommands, EveryCommandIsReachableFromTheListExactlyOnce)
{
    // Commands left out on purpose: Delete is the same handler as Clear (1411); the other two
    // are the program's own repaint requests.
    const std::set<int> unlisted = {CM_DELETE, CM_UPDATE_CARET, CM_REPAINT};
    std::set<int> listed;
    for (const CommandLine& c : Commands())
        listed.insert(c.Command);
    // The commands that a listed number leads to through its menu alias. With 1916 in the list,
    // 1227 counts as reached. A target of 0 means the number is not an alias.
    std::set<int> reachedByAlias;
    for (int c : listed)
        if (MenuAliasTarget(c) != 0)
            reachedByAlias.insert(MenuAliasTarget(c));

    for (const auto& [name, value] : CommandConstants()) {
        int command = static_cast<int>(value);
        SCOPED_TRACE(name);
        bool inList = listed.count(command) != 0;
        bool viaAlias = reachedByAlias.count(command) != 0;
        // Each constant has to be listed, be reached by an alias or be left out on purpose. The
        // two checks after this one rule out a command that is listed and also falls into one of
        // the other groups.
        EXPECT_TRUE(inList || viaAlias || unlisted.count(command)) << "not reachable from the command list";
        EXPECT_FALSE(inList && viaAlias) << "listed beside its menu alias";
        EXPECT_FALSE(inList && unlisted.count(command)) << "listed although left out on purpose";
    }
}

// ---- Section 1: macro and Interface file messages ------------------------------------------

TEST(DataFileMessages, OnlyMessagesWithAnArgumentHoldAQuestionMark)
{
    // Macro error 4 (range), Interface errors 1-5 ("]" "[" "[" ";" ";"), 10 (range),
    // 15 (bitmap path) and 20 (file path), at n + 16.
    const std::set<std::size_t> withArgument = {4, 17, 18, 19, 20, 21, 26, 31, 36};
    const std::vector<std::string>& messages = Section(1);
    for (std::size_t n = 0; n < messages.size(); ++n) {
        SCOPED_TRACE("message " + std::to_string(n));
        // An argument message needs exactly one mark, so a second one fails as well, and so does a
        // question mark used as plain punctuation in any other message.
        auto marks = std::count(messages[n].begin(), messages[n].end(), '?');
        EXPECT_EQ(marks, withArgument.count(n) ? 1 : 0);
    }
}

// ---- Section 2: macro keywords -------------------------------------------------------------

// Argument kinds per code, n a number and t a text, in order; "" for no argument list.
const char* const kArgumentKinds[56] = {
    "t", "tt", "", "t", "t", "", "t", "t", "", "n",             // 0..9
    "n", "n", "n", "n", "n", "t", "t", "t", "", "",             // 10..19
    "n", "n", "n", "n", "n", "n", "n", "n", "ttt", "tttttt",    // 20..29
    "tttttt", "t", "tt", "nt", "nt", "", "", "", "n", "nt",     // 30..39
    "nnnttttt", "nnnttt", "", "ntt", "nttt", "ntttt", "nt", "", "n", "t",  // 40..49
    "nt", "t", "t", "t", "", "",                                // 50..55
};

TEST(DataFileKeywords, ArgumentKindsMatchTheInterpreter)
{
    std::vector<Keyword> keywords = Keywords();
    // Stops here on a wrong count, because each code below is used as an index into the 56 rows of
    // kArgumentKinds.
    ASSERT_EQ(keywords.size(), 56u);
    EXPECT_EQ(static_cast<int>(keywords.size()) - 1, 55) << "LastKeywordCode is the stop command";
    for (const Keyword& k : keywords) {
        SCOPED_TRACE("code " + std::to_string(k.Code) + " " + k.Name);
        // Spells the arguments as one letter each, so code 33 with a number and a text gives "nt".
        // A keyword without arguments gives "".
        std::string kinds;
        for (const Argument& a : k.Arguments)
            kinds += a.Numeric ? 'n' : 't';
        EXPECT_EQ(kinds, kArgumentKinds[k.Code]);
        // The loader does not count arguments after the eighth. Code 40 uses all eight.
        EXPECT_LE(k.Arguments.size(), 8u);
        for (const Argument& a : k.Arguments) {
            if (a.Numeric) {
                EXPECT_TRUE(std::regex_match(a.Text, std::regex(R"(#\d+\.\.\d+)")))
                    << "a number needs an explicit minimum and maximum: " << a.Text;
                EXPECT_LE(a.Minimum, a.Maximum) << a.Text;
            } else {
                EXPECT_TRUE(!a.Text.empty() && a.Text.find_first_of(" \"#") == std::string::npos)
                    << "a text argument is one word: '" << a.Text << "'";
            }
        }
    }
}

// Looks each name up in the complete list and expects its own code back, which also finds two
// names that differ only in the case of later letters.
TEST(DataFileKeywords, NamesAreWordsThatFindThemselves)
{
    std::vector<Keyword> keywords = Keywords();
    for (const Keyword& k : keywords) {
        SCOPED_TRACE("code " + std::to_string(k.Code) + " '" + k.Name + "'");
        ASSERT_FALSE(k.Name.empty());
        for (char c : k.Name)
            EXPECT_TRUE(std::isgraph(static_cast<unsigned char>(c))) << "a blank in a name can never match";
        // The keyword as a macro writes it must not be taken by an earlier one in its chain.
        const Keyword* found = Lookup(keywords, k.Name + (k.HasList ? "(" : ";"));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->Code, k.Code) << "shadowed by " << found->Name;
    }
}

TEST(DataFileKeywords, FixedNamesAndRangesThatOtherPartsUse)
{
    std::vector<Keyword> keywords = Keywords();
    ASSERT_EQ(keywords.size(), 56u);
    // The error jump of Interface and macro files runs
    // Open("file");Sel(0);GOTOCol(1);GOTOLine(n);SelectLine(7);Center
    struct Fixed { int code; const char* name; };
    for (const Fixed& f : {Fixed{3, "Open"}, Fixed{9, "GOTOCol"}, Fixed{10, "GOTOLine"},
                           Fixed{11, "SelectLine"}, Fixed{12, "Sel"}, Fixed{35, "Center"}}) {
        SCOPED_TRACE(f.name);
        const Keyword& k = keywords[f.code];
        // Length and first character are compared here and the lookup below compares the rest, so
        // a different case in later letters is accepted, just as the interpreter accepts it.
        EXPECT_EQ(k.Name.size(), std::string(f.name).size());
        EXPECT_EQ(k.Name[0], f.name[0]) << "the first letter's case counts";
        // Center gets no character after it because it is the last word of the jump and the text
        // ends there.
        const Keyword* found = Lookup(keywords, std::string(f.name) + (k.HasList ? "(" : ""));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->Code, f.code);
    }

    // A value that the first argument of a keyword has to accept. The range may be wider than the
    // values listed for it.
    struct Value { int code; long value; const char* why; };
    const Value values[] = {
        {12, 0, "Sel(0) of the error jump"},
        {9, 1, "GOTOCol(1) of the error jump"},
        {10, 1, "the first line"},
        {10, 16000000, "the last line a document can hold"},
        {11, 7, "SelectLine(7) of the error jump"},
        {13, 0, "bookmarks 0..9"}, {13, 9, "bookmarks 0..9"},
        {14, 0, "bookmarks 0..9"}, {14, 9, "bookmarks 0..9"},
        {33, 0, "string parameters %0..%9"}, {33, 9, "string parameters %0..%9"},
        {50, 0, "string parameters %0..%9"}, {50, 9, "string parameters %0..%9"},
    };
    for (const Value& v : values) {
        SCOPED_TRACE(v.why);
        const Keyword& k = keywords[v.code];
        ASSERT_FALSE(k.Arguments.empty());
        EXPECT_LE(k.Arguments[0].Minimum, v.value);
        EXPECT_GE(k.Arguments[0].Maximum, v.value);
    }
    // Here the limits must be exactly 0 and 9. A range such as 0..99 would pass the loop above
    // although the parameters and bookmarks have single digits.
    for (int code : {13, 14, 33, 50}) {
        EXPECT_EQ(keywords[code].Arguments[0].Minimum, 0) << code;
        EXPECT_EQ(keywords[code].Arguments[0].Maximum, 9) << code;
    }
}

// ---- Section 3: help keywords --------------------------------------------------------------

TEST(DataFileHelp, EveryTopicHasItsOwnKeyword)
{
    std::set<std::string> seen;
    const std::vector<std::string>& topics = Section(3);
    // Topics are compared as they stand, so two that differ in case count as different.
    for (std::size_t t = 0; t < topics.size(); ++t)
        EXPECT_TRUE(seen.insert(topics[t]).second) << "topic " << t << " repeats " << topics[t];
}

// ---- The shared headers --------------------------------------------------------------------

TEST(CommandIds, NumberingRules)
{
    EXPECT_EQ(CommandToMenuId(CM_EXIT), 42311);
    EXPECT_EQ(CommandToMenuId(CM_MENU_SETUP), 42761);
    EXPECT_EQ(CommandToMenuId(CM_HELP_CONTENTS), 42861);
    EXPECT_EQ(MenuIdToCommand(42311), CM_EXIT);
    // A round trip through the menu number, which also fixes the length of the recent file range
    // at ten commands.
    EXPECT_EQ(MenuIdToCommand(CommandToMenuId(FirstRecentFileCommand + 9)), LastRecentFileCommand);
    EXPECT_EQ(LastAcceleratorCommand, CM_SELECT_LAST_LINE);

    // The rows with target 0 are numbers that are not aliases. Among them 1241 is the target of
    // 1919, so the mapping runs in one direction.
    struct Alias { int alias, target; };
    const Alias aliases[] = {
        {1916, 1227}, {1917, 1251}, {1918, 1252}, {1919, 1241}, {1924, 1246}, {1925, 1254},
        {1926, 1253}, {1927, 1255}, {1928, 1256}, {1930, 1271}, {1931, 1272}, {1932, 1261},
        {1937, 1266}, {1929, 0}, {1938, 0}, {1241, 0},
    };
    for (const Alias& a : aliases)
        EXPECT_EQ(MenuAliasTarget(a.alias), a.target) << a.alias;
}

TEST(PrivateMessages, OneMeaningPerNumberExceptTheLockedCell)
{
    EXPECT_EQ(UM_SB_LOCKED, 0x417u);
    EXPECT_EQ(UM_CELL_SET_PRESSED, 0x417u);
    EXPECT_EQ(UM_DLG32_DONE, 0x69Au);
    // These constants are UINT and hexadecimal with capital digits, so they need a pattern of
    // their own.
    std::map<std::string, long> messages =
        HeaderConstants("core/services/PrivateMessages.h", R"(constexpr UINT (UM_[A-Z0-9_]+) = (0x[0-9A-F]+);)");
    ASSERT_EQ(messages["UM_WRITE_TO_OUTPUT"], static_cast<long>(UM_WRITE_TO_OUTPUT));
    std::map<long, std::vector<std::string>> byNumber;
    for (const auto& [name, value] : messages) {
        // Windows reserves the numbers below WM_USER, 0x400, for its own messages.
        EXPECT_GE(value, 0x400) << name;
        byNumber[value].push_back(name);
    }
    for (const auto& [value, names] : byNumber) {
        // The map hands out the names in alphabetical order, so byNumber holds them in that order
        // and the expected pair is written the same way.
        if (value == 0x417)
            EXPECT_EQ(names, (std::vector<std::string>{"UM_CELL_SET_PRESSED", "UM_SB_LOCKED"}));
        else
            EXPECT_EQ(names.size(), 1u) << names[0] << " shares its number";
    }
}

}  // namespace
