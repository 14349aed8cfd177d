// The initialization file's header check, reading driver and writing driver: damaged files
// give their message and result, a failed save leaves the previous file as it was.
#include "tests/core/initfile/FramedSections.h"
#include "tests/core/SettingsTestSupport.h"

#include "core/initfile/InitFile.h"
#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/kernel/FileFaults.h"
#include "winapi/kernel/TextFile.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace std::string_literals;

namespace {
// These texts are compared whole with the boxes shown, so a message reworded in the program has to
// be changed here as well.
constexpr const char* HeaderError = "Error reading initialization file's header!";
constexpr const char* ForeignVersion =
    "This version of Tarnel does not recognize the format of your initialization file!";
constexpr const char* Corrupted = "Initialization File is Corrupted!";
constexpr const char* WriteError = "Error Writing Initialization File!";

using InitFileHeaderTest = SettingsTest;
using LoadInitFileTest = SettingsTest;
using InitFileLinesTest = SettingsTest;
using SaveInitFileTest = SettingsTest;
}

TEST_F(InitFileHeaderTest, DamagedHeadersGiveTheirFatalMessage)
{
    struct Case {
        const char* name;
        std::string bytes;  // "-" : no file at all
        bool accepted;
        const char* message;  // nullptr: no box
    };
    // The header is four lines: format number, program name with version, instance title, and the
    // flag for one instance only. A line that is missing or is no number gives the read error,
    // while a complete header with a version line that is not known gives the other message. The
    // "-e" behind the version may be absent, but "1.4" is not taken for "1.41".
    const Case cases[] = {
        {"missing file", "-", false, HeaderError},
        {"empty file", "", false, HeaderError},
        {"three lines only", Lines({"30", "Tarnel 1.41-e", "Tarnel"}), false, HeaderError},
        {"format not a number", Lines({"thirty", "Tarnel 1.41-e", "Tarnel", "0"}), false, HeaderError},
        {"foreign version", Lines({"30", "Tarnel 1.4", "Tarnel", "0"}), false, ForeignVersion},
        {"other program", Lines({"30", "Editor 1.41", "Tarnel", "0"}), false, ForeignVersion},
        {"version without -e", Lines({"30", "Tarnel 1.41", "Tarnel", "0"}), true, nullptr},
        {"version of this writer", Header(), true, nullptr},
        {"LF line ends", "30\nTarnel 1.41-e\nTarnel\n0\n", true, nullptr},
    };
    for (const Case& c : cases) {
        ClearBoxes();
        // "-" stands for a file that is never written, which is not the same case as the empty
        // string, an existing file of no bytes.
        std::string path = c.bytes == "-" ? PathOf("none.ini") : WriteFile("header.ini", c.bytes);
        EXPECT_EQ(c.accepted, CheckInitFileHeader(path, {})) << c.name;
        // The list stays empty when no message is expected, so the comparison also fails on a box
        // too many, not just on a wrong text.
        std::vector<std::string> expected;
        if (c.message)
            expected.push_back(c.message);
        EXPECT_EQ(expected, BoxTexts()) << c.name;
    }
}

TEST_F(InitFileHeaderTest, TitleAndFormatAndHandOver)
{
    std::string path = WriteFile("t.ini", Lines({"17", "Tarnel 1.41-e", "My TeX", "1"}));
    int handOvers = 0;
    auto handOver = [&] { ++handOvers; };

    // The switches are at their defaults here, so the flag in the file decides: its fourth line is
    // "1" and handOver is called once.
    ASSERT_TRUE(CheckInitFileHeader(path, {}, handOver));
    EXPECT_EQ(17, InitFileFormat);
    EXPECT_EQ("My TeX", Settings.ProjectSettings->InstanceTitle);
    EXPECT_EQ(1, handOvers);  // one instance only, and no -c

    Settings.ProjectSettings->InstanceTitle = "From -C=";
    // The first member says that the title was given on the command line, so the file's "My TeX"
    // must not replace it. The second overrides the file's flag: 1 means that handOver is not
    // called although the file asks for it.
    InitFileHeaderSwitches never{true, 1};  // -c=title
    ASSERT_TRUE(CheckInitFileHeader(path, never, handOver));
    EXPECT_EQ("From -C=", Settings.ProjectSettings->InstanceTitle);
    EXPECT_EQ(1, handOvers);

    std::string many = WriteFile("m.ini", Lines({"30", "Tarnel 1.41-e", std::string(300, 't'), "0"}));
    // The opposite override: the file's flag is "0", yet the value 2 leads to the call, so the
    // count goes from 1 to 2.
    InitFileHeaderSwitches always{false, 2};  // -C
    ASSERT_TRUE(CheckInitFileHeader(many, always, handOver));
    EXPECT_EQ(2, handOvers);
    // A header line is cut to 286 characters like a string value in a section, and the flag behind
    // the 300-character title is still read from its own line.
    EXPECT_EQ(std::string(286, 't'), Settings.ProjectSettings->InstanceTitle);
}

TEST_F(LoadInitFileTest, DamagedFilesGiveThePartsResult)
{
    const std::string conversion = EmptyConversionSection();
    // The load fails on a missing end section or on a value that cannot be read. Unknown sections,
    // heads without a number, cut strings and a conversion code out of range do not fail it,
    // though the last one shows a box. check looks at the values that were stored, for the cases
    // where the result alone would not show a misreading.
    struct Case {
        const char* name;
        std::string bytes;
        bool result;
        std::vector<std::string> messages;
        std::function<void()> check = {};
    };
    // Some cases splice the empty conversion section by byte position. In substr(12) the twelve
    // bytes left out are the empty line, "*", "11" and the first value, each with its CR LF: 2 + 3
    // + 4 + 3. The value "1 (on)" then stands in the place of the one removed.
    const Case cases[] = {
        {"complete", Header() + conversion + EndSection(), true, {}},
        {"no end section", Header() + conversion, false, {Corrupted}},
        {"truncated inside a section", Header() + conversion.substr(0, conversion.size() / 2), false, {Corrupted}},
        {"end head without its number", Header() + conversion + Lines({"", "*"}), false, {Corrupted}},
        {"unknown section between", Header() + SectionHead(50) + Lines({"x", "*.tex"}) + conversion + EndSection(),
         true, {}},
        {"end first, then a section", Header() + EndSection() + conversion, true, {}},
        // A "*" line before a line that is no number is not a section head.
        {"head before a line that is no number", Header() + Lines({"", "*", "eleven"}) + conversion + EndSection(),
         true, {}},
        {"unknown section with values like heads",
         Header() + SectionHead(44) + Lines({"*.log", "*", "*.aux"}) + conversion + EndSection(), true, {}},
        {"Boolean that is a word", Header() + SectionHead(11) + Lines({"yes"}) + EndSection(), false, {Corrupted}},
        {"number with trailing text", Header() + SectionHead(11) + Lines({"1 (on)"}) + conversion.substr(12)
             + EndSection(), true, {}},
        {"conversion code out of range",
         Header() + SectionHead(11) + Lines({"0", "0", "0", "0", "0", "0", "0", "0", "0", "1", "0", "0", "300 65",
                                             "65 -1", "0 0", "999", "text", "0", ""})
             + conversion.substr(conversion.find("0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0 0", 20)) + EndSection(),
         true, {"Conversion Table Index is out of Bounds"}},
        {"a 300-character string", Header() + conversion + SectionHead(37) + Lines({std::string(300, 'x'), "1", "0"})
             + EndSection(),
         true, {}, [] {
             EXPECT_EQ(std::string(286, 'x'), Settings.InsertStringSettings->Text);
             // Were the 14 characters beyond the limit left unread, they would be taken as the
             // value of Insert, and the read would fail on a line of "x".
             EXPECT_EQ(1, Settings.InsertStringSettings->Insert);  // the cut rest is no line of its own
         }},
        {"a string list with a NUL entry", Header() + conversion + SectionHead(38)
             + Lines({"4", "first", "\0"s, "third", "", "-1"}) + EndSection(),
         true, {}, [] {
             // An empty line ends a list, so an empty entry is stored as a line with a single NUL.
             // The "4" before the entries is the list's index, and "-1" ends the section.
             EXPECT_EQ((std::vector<std::string>{"first", "", "third"}), Settings.StringParameterLists->Lists[4]);
         }},
        {"a list entry of 300 characters", Header() + conversion + SectionHead(38)
             + Lines({"1", std::string(300, 'e'), "", "-1"}) + EndSection(),
         true, {}, [] {
             // List entries have a limit of their own, 255 characters, lower than the 286 of a
             // plain string.
             EXPECT_EQ(std::vector<std::string>{std::string(255, 'e')}, Settings.StringParameterLists->Lists[1]);
         }},
    };
    for (const Case& c : cases) {
        ClearBoxes();
        // New records for each case, so that a value stored by one case cannot satisfy the check
        // of another. The header is not checked here; the damage has to be found by reading the
        // sections alone.
        AllocateRemainingSettingsRecords();
        EXPECT_EQ(c.result, LoadInitFile(WriteFile("load.ini", c.bytes))) << c.name;
        EXPECT_EQ(c.messages, BoxTexts()) << c.name;
        if (c.check) {
            SCOPED_TRACE(c.name);
            c.check();
        }
    }
}

TEST_F(LoadInitFileTest, ValuesAreReadInAnyOrderAndLfLinesReadAsCrLf)
{
    // The end section stands in front of section 11 on purpose: it must be found somewhere, but it
    // does not stop the reading. In the first table "97 65" maps "a" to "A", and "0 0" ends the
    // character map.
    std::string crlf = Header() + EndSection() + SectionHead(11)
        + Lines({"1", "1", "0", "3", "2", "0", "0", "0", "0", "1", "0", "0", "97 65", "0 0", "0", ""});
    // The section always holds five tables, so the four that are not of interest follow with empty
    // contents; without them the reader would run out of values.
    for (int t = 1; t < 5; ++t)
        crlf += Lines({"0", "0", "0", "0", "0", "0", "0", "0 0", "0", ""});
    // The same text without its CRs, so any difference between the two rounds comes from the line
    // ends alone.
    std::string lf;
    for (char c : crlf)
        if (c != '\r')
            lf += c;
    for (const std::string& bytes : {crlf, lf}) {
        AllocateRemainingSettingsRecords();
        ASSERT_TRUE(LoadInitFile(WriteFile("order.ini", bytes)));
        const ConversionTableSet& set = *Settings.ConversionTableSet;
        EXPECT_EQ(1, set.StrictEolnMatching);
        EXPECT_EQ(LineEndLf, set.DefaultLineEnd);
        EXPECT_EQ(WriteTable, set.ChosenTable);
        EXPECT_EQ('A', set.Tables[0].CharMap['a']);
        EXPECT_EQ(1, set.Tables[0].Active);
    }
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(LoadInitFileTest, HooksRunAtTheirPlacesAndPageHeadersGetDefaults)
{
    std::vector<std::string> steps;
    // A reference to the hooks the loader itself uses, so assigning its members puts the recording
    // functions into force at once.
    InitFileHooks& hooks = InitFileHooksInForce();
    hooks.CreateSharedResources = [&] { steps.push_back("resources"); };
    hooks.AfterSectionsRead = [&](int format) { steps.push_back("tables " + std::to_string(format)); };
    hooks.LoadDataFile = [&] { steps.push_back("data file"); };
    // Set by hand because CheckInitFileHeader is not called in this test. The value is handed on
    // to AfterSectionsRead, which is why the step reads "tables 30".
    InitFileFormat = 30;

    ASSERT_TRUE(LoadInitFile(WriteFile("ok.ini", Header() + EmptyConversionSection() + EndSection())));
    EXPECT_EQ((std::vector<std::string>{"resources", "tables 30", "data file"}), steps);
    // The file has no section for page headers, so the values below are the defaults filled in
    // after reading and not something that was read.
    const PageHeaderSettings& header = *Settings.PageHeaderSettings;
    EXPECT_EQ("Page ", header.PageLabel);
    EXPECT_EQ(3, header.TopMargin);
    EXPECT_EQ(2, header.LinesAfterHeader);
    // The sum less 2 is 1 just when the three flags add up to 3, which means that file name, date
    // and page number are all switched on.
    EXPECT_EQ(1, header.HeaderFileName + header.HeaderDateTime + header.HeaderPageNumbers - 2);
    EXPECT_EQ(-1, header.NumberColor);

    steps.clear();
    // Without the end section the load fails. The shared resources come before the sections are
    // read, so that step has already run; the two later ones must not work on half-read settings.
    EXPECT_FALSE(LoadInitFile(WriteFile("bad.ini", Header() + EmptyConversionSection())));
    EXPECT_EQ((std::vector<std::string>{"resources"}), steps);  // no tables, no data file
}

TEST_F(InitFileLinesTest, NumbersAreClampedToTheirRangeAndBadOnesFailTheRead)
{
    struct Case {
        const char* line;
        bool readable;
        int value;  // read into an int16 field with range 1..99
    };
    // Leading spaces and tabs are skipped, a sign must stand directly before its digits, and text
    // behind the digits is ignored. Values outside the range are moved to its nearest end and
    // still count as read: "0" and "-3" give 1, and a number too large for any integer type gives
    // 99.
    const Case cases[] = {
        {"8", true, 8},   {"  42 tabs", true, 42}, {"\t7", true, 7},     {"+5", true, 5},
        {"0", true, 1},   {"-3", true, 1},         {"100", true, 99},    {"99999999999999999999999", true, 99},
        {"", false, 0},   {"x", false, 0},         {"- 4", false, 0},    {"*", false, 0},
    };
    for (const Case& c : cases) {
        std::string path = WriteFile("n.ini", Lines({c.line}));
        TextFile file;
        ASSERT_TRUE(file.OpenRead(path.c_str()));
        // A reader for each line, so that a failure in one case is not carried into the next.
        InitFileReader reader(file, 30);
        // -7 lies outside 1..99 and so cannot be the result of a successful read. Finding it
        // afterwards shows that a failed read leaves the field alone.
        std::int16_t field = -7;
        EXPECT_EQ(c.readable, reader.Number(field, 1, 99)) << c.line;
        EXPECT_EQ(!c.readable, reader.Failed()) << c.line;
        EXPECT_EQ(c.readable ? c.value : -7, field) << c.line;
    }
}

TEST_F(InitFileLinesTest, StylesColoursStringsAndLists)
{
    std::string path = WriteFile("v.ini", Lines({
        "-1",         // style of an old file: default colour and font
        "255",        // style of an old file: default font added
        "-16777216",  // a present-day style keeps its bits
        "-5",         // colour: default
        "33554687",   // colour: only the RGB part
        std::string(300, 's'),
        "a\0b"s,      // a string ends at its NUL
        "first", "\0"s, "third", "", "after the list",
        "*.tex",
    }));
    TextFile file;
    ASSERT_TRUE(file.OpenRead(path.c_str()));
    // Two readers take turns on the same open file. The first, for format 9, takes the two old
    // styles, and the second, for format 30, goes on at the third line, which works because no
    // reader takes more lines than it is asked for.
    InitFileReader old(file, 9);
    std::int32_t style = 0;
    ASSERT_TRUE(old.Style(style));
    // -1 in the old form becomes the colour bits FFFFFF with the bits 0x02000000 for the default
    // colour and 0x04000000 for the default font.
    EXPECT_EQ(0x06FFFFFF, style);
    ASSERT_TRUE(old.Style(style));
    // 255 is a real colour, so just the default font bit is added: 0x04000000 + 0xFF.
    EXPECT_EQ(0x040000FF, style);
    InitFileReader reader(file, 30);
    ASSERT_TRUE(reader.Style(style));
    // The value is 0xFF000000 as bits. It is negative, like the old -1, but in format 30 it is not
    // converted.
    EXPECT_EQ(-16777216, style);
    std::int32_t color = 0;
    ASSERT_TRUE(reader.Color(color));
    // Any negative colour tested here comes out as -1, the one value used for the default.
    EXPECT_EQ(-1, color);
    ASSERT_TRUE(reader.Color(color));
    // 33554687 is 0x020000FF. The top byte is dropped and 0xFF is left.
    EXPECT_EQ(0xFF, color);
    std::string text;
    ASSERT_TRUE(reader.String(text));
    EXPECT_EQ(std::string(286, 's'), text);
    ASSERT_TRUE(reader.String(text));
    EXPECT_EQ("a", text);
    std::vector<std::string> list;
    reader.StringList(list);
    // The list takes the empty line that ends it as well, so the next read begins at "after the
    // list". The NUL line in the middle is an entry and does not end it.
    EXPECT_EQ((std::vector<std::string>{"first", "", "third"}), list);
    ASSERT_TRUE(reader.String(text));
    EXPECT_EQ("after the list", text);
    // A value that begins with "*" is a value to a section reader.
    ASSERT_TRUE(reader.String(text));
    EXPECT_EQ("*.tex", text);
    // Past the end: a truncated file.
    EXPECT_FALSE(reader.String(text));
    // The failure is also remembered in the reader, so a caller may read several values and ask
    // once at the end.
    EXPECT_TRUE(reader.Failed());
}

TEST_F(InitFileLinesTest, AnOverlongPathIsRefusedNotCut)
{
    std::string longPath = "/" + std::string(5000, 'p');
    // Three lines around the limit: 5001 characters, a common path, and 1 + 4094 = 4095
    // characters, the longest one that is still taken.
    std::string path = WriteFile("p.ini", Lines({longPath, "/home/u/paper.tex", "/" + std::string(4094, 'q')}));
    TextFile file;
    ASSERT_TRUE(file.OpenRead(path.c_str()));
    InitFileReader reader(file, 30);
    std::string field = "old";
    // The read succeeds although the path is refused: the line is used up and the field is
    // emptied, so the values that follow stay in step. A cut path could name another file. The
    // field starts as "old" to make the emptying visible.
    ASSERT_TRUE(reader.Path(field));
    EXPECT_TRUE(field.empty());
    ASSERT_TRUE(reader.Path(field));
    EXPECT_EQ("/home/u/paper.tex", field);
    ASSERT_TRUE(reader.Path(field));
    EXPECT_EQ(4095u, field.size());
    // The one box belongs to the first path; the path of 4095 characters must not add a second.
    EXPECT_EQ(1u, BoxTexts().size());
}

TEST_F(InitFileLinesTest, WrittenValuesReadBack)
{
    FontRecord font;
    font.ExtraLineSpacing = 2;
    // Written as one decimal number with red in the low byte: 1 + 2 * 256 + 3 * 65536 = 197121.
    font.Color = RGB(1, 2, 3);
    font.LogFont.lfHeight = -15;
    font.LogFont.lfWeight = 700;
    font.LogFont.lfItalic = 1;
    font.LogFont.lfPitchAndFamily = 0x31;
    std::snprintf(font.LogFont.lfFaceName, LF_FACESIZE, "%s", "DejaVu Sans Mono");
    std::string path = PathOf("w.ini");
    {
        // The file is closed at the end of this block, before the test reads it back; otherwise
        // the last lines might not have reached the disk.
        TextFile file;
        ASSERT_TRUE(file.Create(path.c_str()));
        InitFileWriter writer(file);
        writer.Font(font);
        // The empty entry goes out as a NUL line, since an empty line would end the list when it
        // is read. StringList does not write that ending itself, which is why Line() follows.
        writer.StringList({"a", "", "c"});
        writer.Line();
        // A string must fit on one line, so it is written up to its first line break: "two"
        // remains and "lines" is dropped. Written in full, it would shift each value behind it by
        // a line.
        writer.String("two\r\nlines");
        writer.Numbers({1, -2, 3});
        ASSERT_FALSE(writer.Failed());
        ASSERT_TRUE(file.Close());
    }
    EXPECT_EQ(Lines({"2", "197121", "-15", "0", "0", "0", "700", "1", "0", "0", "0", "0", "0", "0", "49",
                     "DejaVu Sans Mono", "a", "\0"s, "c", "", "two", "1 -2 3"}),
              ScratchFolder::Read(path));

    TextFile file;
    ASSERT_TRUE(file.OpenRead(path.c_str()));
    InitFileReader reader(file, 30);
    FontRecord read;
    ASSERT_TRUE(reader.Font(read));
    EXPECT_EQ(2, read.ExtraLineSpacing);
    EXPECT_EQ(RGB(1, 2, 3), static_cast<COLORREF>(read.Color));
    EXPECT_EQ(700, read.LogFont.lfWeight);
    EXPECT_STREQ("DejaVu Sans Mono", read.LogFont.lfFaceName);
    EXPECT_NE(0, read.Font);  // the font was made
    // Reading the record made font objects that belong to this local variable, so the test has to
    // delete them itself.
    DeleteFontObjects(read);
    std::vector<std::string> list;
    reader.StringList(list);
    EXPECT_EQ((std::vector<std::string>{"a", "", "c"}), list);
}

TEST_F(SaveInitFileTest, WritesTheHeaderTheSectionsInOrderAndTheEnd)
{
    // Title and flag are set in the records before saving, because the header is made from the
    // current settings and not from a file read earlier.
    Settings.Preferences->WindowTitle = "Tarnel";
    Settings.ConfigurationSettings->OneInstanceOnly = 1;
    std::string path = PathOf("new.ini");
    ASSERT_TRUE(SaveInitFile(path, false));
    std::string bytes = ScratchFolder::Read(path);
    // The header expected here differs from Header() only in the last flag, "1" for "0", so both
    // have the same length and the cut falls exactly behind the conversion section.
    EXPECT_EQ(Lines({"30", "Tarnel 1.41-e", "Tarnel", "1"}) + EmptyConversionSection(),
              bytes.substr(0, Header().size() + EmptyConversionSection().size()));
    EXPECT_EQ(EndSection(), bytes.substr(bytes.size() - EndSection().size()));
    std::vector<int> numbers;
    // The section numbers are read back with the test's own parser, so a framing mistake made
    // alike by the program's writer and reader would still be noticed.
    for (const FramedSection& section : ParseFramedSections(bytes))
        numbers.push_back(section.Number);
    // Every section that has a writer, in numeric order, then the end.
    std::vector<int> written;
    // The expected list is taken from the section table, so a newly registered writer needs no
    // change here. A section without a writer is left out of the file.
    for (int n = FirstInitFileSection; n <= LastInitFileSection; ++n)
        if (InitFileSectionFor(n).Write)
            written.push_back(n);
    written.push_back(InitFileEndSection);
    EXPECT_EQ(written, numbers);
    // Guards against an almost empty section table, with which the two lists could agree and prove
    // little.
    EXPECT_GE(written.size(), 30u);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SaveInitFileTest, AFailedSaveLeavesThePreviousFileByteForByte)
{
    // The tail behind the end section is something no save would write, so a file that was
    // rewritten cannot be mistaken for the old one.
    const std::string previous = Header() + EmptyConversionSection() + EndSection() + "hand-made tail\r\n";
    Settings.ConversionTableSet->Tables[2].CharMapOn = 1;  // the new file would differ
    struct Fault {
        const char* name;
        void (*inject)(const std::string& path, long long offset);
        // Where the write fails, in bytes from the start. A negative offset counts back from the
        // end of the new file, and the faults in create, close and rename do not use it.
        long long offset;
    };
    // Brings the arguments into the order of the table's function pointer; without captures the
    // lambda converts to one.
    auto write = [](const std::string& path, long long offset) { InjectWriteFailure(offset, path); };
    const Fault faults[] = {
        {"write fails at once", write, 0},
        {"write fails in the header", write, 7},
        {"write fails in a section", write, 100},
        {"write fails in the end section", write, -3},
        {"create fails", [](const std::string& path, long long) { InjectCreateFailure(path); }, 0},
        {"close fails", [](const std::string& path, long long) { InjectCloseFailure(path); }, 0},
        {"rename fails", [](const std::string& path, long long) { InjectRenameFailure(path); }, 0},
    };
    // A save to another path measures the new file, which the negative offset needs: with a length
    // of 9000, -3 becomes 8997.
    ASSERT_TRUE(SaveInitFile(PathOf("probe.ini"), true));
    const long long newSize = static_cast<long long>(ScratchFolder::Read(PathOf("probe.ini")).size());
    Settings.Preferences->BackupExtension = ".bak";
    for (const Fault& f : faults) {
        // The two low bits of variant give the four combinations: bit 0 is quiet, bit 1 switches
        // the backup on, so 3 is a quiet save with a backup.
        for (int variant = 0; variant < 4; ++variant) {
            bool quiet = variant & 1;
            Settings.ConfigurationSettings->BackupSettings = (variant & 2) ? 1 : 0;
            SCOPED_TRACE(std::string(f.name) + (quiet ? ", quiet" : "") + (variant & 2 ? ", with backup" : ""));
            ClearBoxes();
            // Faults are cleared before each round, so that one left unused by the last save
            // cannot strike the next one or the writing of the test file.
            ClearFileFaults();
            std::string path = WriteFile("settings.ini", previous);
            f.inject(path, f.offset < 0 ? newSize + f.offset : f.offset);
            EXPECT_FALSE(SaveInitFile(path, quiet));
            EXPECT_EQ(previous, ScratchFolder::Read(path));
            // quiet keeps back the box but not the result: the save returns false either way.
            EXPECT_EQ(quiet ? std::vector<std::string>{} : std::vector<std::string>{WriteError}, BoxTexts());
        }
    }
    ClearFileFaults();
    // The counter-check: the same save without a fault succeeds and changes the file, so the
    // unchanged bytes above were due to the faults.
    std::string path = WriteFile("settings.ini", previous);
    EXPECT_TRUE(SaveInitFile(path, false));
    EXPECT_NE(previous, ScratchFolder::Read(path));
}

TEST_F(SaveInitFileTest, TheBackupIsMadeOnlyFromAGoodFile)
{
    Settings.ConfigurationSettings->BackupSettings = 1;
    // The two switches are set against each other. The backup of the settings follows
    // BackupSettings alone, and the check after the save makes sure that BackupFiles was not left
    // switched on.
    Settings.Preferences->BackupFiles = 0;
    Settings.Preferences->BackupExtension = ".bak";
    const std::string good = Header() + EmptyConversionSection() + EndSection();
    std::string path = WriteFile("settings.ini", good);
    std::string backup = PathOf("settings.bak");

    ASSERT_TRUE(SaveInitFile(path, false));
    EXPECT_EQ(good, ScratchFolder::Read(backup));  // even with "Backup Files" off
    EXPECT_EQ(0, Settings.Preferences->BackupFiles);
    std::string written = ScratchFolder::Read(path);
    EXPECT_TRUE(IsGoodInitFile(path));

    // A damaged file never replaces the good backup.
    const std::string damaged = Header() + EmptyConversionSection();
    WriteFile("settings.ini", damaged);
    ASSERT_TRUE(SaveInitFile(path, false));
    EXPECT_EQ(good, ScratchFolder::Read(backup));
    // The save still succeeds and replaces the damaged file with the same bytes as before, since
    // the settings in memory have not changed.
    EXPECT_EQ(written, ScratchFolder::Read(path));

    // Without "Backup Settings" no backup is made.
    Settings.ConfigurationSettings->BackupSettings = 0;
    // The added line makes this file differ from the backup, so a backup made against the setting
    // would show in the comparison.
    WriteFile("settings.ini", good + "changed\r\n");
    ASSERT_TRUE(SaveInitFile(path, false));
    EXPECT_EQ(good, ScratchFolder::Read(backup));
}

TEST_F(SaveInitFileTest, ValuesWithAStrayCarriageReturnStayInTheirLines)
{
    // A lone CR inside a line is part of the value; written out, the value stops there. A list
    // entry, a pair's source or an escape character that would become an empty line must not
    // end its list or leave a line unreadable, so the file written reads back faultlessly.
    std::string bytes = Header() + SectionHead(11)
        + Lines({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1", "0 0", "0", "\rX", "y", "a", "b", ""});
    for (int t = 1; t < 5; ++t)
        bytes += Lines({"0", "0", "0", "0", "0", "0", "0", "0 0", "0", ""});
    // The first line of section 19 holds the escape character and its delay, here a CR and 250. In
    // section 38, list 2 begins with an entry whose first character is a CR.
    bytes += SectionHead(19) + Lines({"\r 250", "0", "0", "", "1", "l."})
        + SectionHead(38) + Lines({"2", "\rfirst", "second", "", "-1"}) + EndSection();
    std::string path = WriteFile("cr.ini", bytes);
    ASSERT_TRUE(CheckInitFileHeader(path, {}));
    ASSERT_TRUE(LoadInitFile(path));
    // Both pairs are there after the first load, so the loss of one below is due to the writing
    // and not to the reading.
    ASSERT_EQ(2u, Settings.ConversionTableSet->Tables[0].Pairs.size());

    std::string written = PathOf("written.ini");
    ASSERT_TRUE(SaveInitFile(written, false));
    // The records are emptied before the second load, so that what is tested below can come just
    // from the file written.
    AllocateRemainingSettingsRecords();
    ASSERT_TRUE(CheckInitFileHeader(written, {}));
    ASSERT_TRUE(LoadInitFile(written));
    EXPECT_TRUE(BoxTexts().empty());
    const std::vector<ConversionPair>& pairs = Settings.ConversionTableSet->Tables[0].Pairs;
    // The pair whose source would be empty is left out as a whole, target included; a leftover "y"
    // would be read as a source and put the rest out of step.
    ASSERT_EQ(1u, pairs.size());
    EXPECT_EQ("a", pairs[0].Source);
    EXPECT_EQ("b", pairs[0].Target);
    // The character is given up but its delay is kept on the same line. The pattern behind it is
    // still read, which shows that the line remained readable.
    EXPECT_EQ('\0', Settings.LaTeXErrorSettings->EscChar);
    EXPECT_EQ(250, Settings.LaTeXErrorSettings->EscDelay);
    ASSERT_EQ(1u, Settings.LaTeXErrorSettings->ErrorPatterns.size());
    // Unlike the pair, the list entry stays as an empty one, so "second" keeps its position.
    EXPECT_EQ((std::vector<std::string>{"", "second"}), Settings.StringParameterLists->Lists[2]);
}

TEST_F(SaveInitFileTest, TheBackupIsAByteCopyAndALinkKeepsItsFile)
{
    // The previous file is copied, not moved: an LF file keeps its bytes in the backup, and a
    // working file that is a link to a file kept elsewhere stays that link.
    Settings.ConfigurationSettings->BackupSettings = 1;
    Settings.Preferences->BackupExtension = ".bak";
    // The writer ends lines with CR LF, so a previous file with bare LFs can be told from a newly
    // written one and shows whether the backup is a true copy.
    std::string lf;
    for (char c : Header() + EmptyConversionSection() + EndSection())
        if (c != '\r')
            lf += c;
    std::filesystem::create_directory(PathOf("kept"));
    std::string real = WriteFile("kept/settings.ini", lf);
    std::string link = PathOf("tarnel.ini");
    std::filesystem::create_symlink(real, link);

    ASSERT_TRUE(SaveInitFile(link, false));
    // A rename onto the link's own path would put a plain file in its place and leave the real
    // file with the old settings. The checks here and below show that the new bytes arrive behind
    // the link.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(IsGoodInitFile(real));
    EXPECT_NE(lf, ScratchFolder::Read(real));
    // The backup is named after the path that was given, so it lies beside the link and not in the
    // folder "kept".
    EXPECT_EQ(lf, ScratchFolder::Read(PathOf("tarnel.bak")));
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SaveInitFileTest, TheBackupKeepsThePermissionsOfAPrivateFile)
{
    Settings.ConfigurationSettings->BackupSettings = 1;
    Settings.Preferences->BackupExtension = ".bak";
    const std::string good = Header() + EmptyConversionSection() + EndSection();
    // The second round matters because opening an existing file for writing keeps its mode: an
    // older backup with 0644 would leave a private file's contents readable by all.
    for (bool olderBackup : {false, true}) {
        SCOPED_TRACE(olderBackup ? "over an older backup readable by all" : "a new backup");
        std::string path = WriteFile("private.ini", good);
        ::chmod(path.c_str(), 0600);
        std::string backup = PathOf("private.bak");
        // Removes the backup of the round before, so that the first case really starts without
        // one. remove() does nothing when the file is absent.
        std::filesystem::remove(backup);
        if (olderBackup) {
            WriteFile("private.bak", "older");
            ::chmod(backup.c_str(), 0644);
        }
        ASSERT_TRUE(SaveInitFile(path, false));
        EXPECT_EQ(good, ScratchFolder::Read(backup));
        struct stat st {};
        ASSERT_EQ(0, ::stat(backup.c_str(), &st));
        // st_mode also holds the file type; the mask leaves the permission bits with set-user-ID,
        // set-group-ID and sticky, so none of these may be added either.
        EXPECT_EQ(0600u, st.st_mode & 07777u);
        ASSERT_EQ(0, ::stat(path.c_str(), &st));
        EXPECT_EQ(0600u, st.st_mode & 07777u);
    }
}

TEST_F(SaveInitFileTest, AFileThatCannotBeCreatedIsAWriteError)
{
    // The folder does not exist, so creating the file fails by itself, without an injected fault.
    EXPECT_FALSE(SaveInitFile(PathOf("no-such-folder/tarnel.ini"), false));
    EXPECT_EQ(std::vector<std::string>{WriteError}, BoxTexts());
}

TEST_F(SaveInitFileTest, DictionariesAreWrittenWhateverTheFileGave)
{
    int dictionaryWrites = 0;
    bool dictionariesSucceed = true;
    // Counts the calls and returns a result the test can switch, to tell whether the hook ran from
    // whether it succeeded.
    InitFileHooksInForce().WriteModifiedDictionaries = [&] {
        ++dictionaryWrites;
        return dictionariesSucceed;
    };
    std::string path = PathOf("d.ini");
    InjectCreateFailure(path);
    // The settings file cannot be created, yet the dictionaries are written: one failure must not
    // cost the user the other changes.
    EXPECT_FALSE(SaveInitFile(path, true));
    EXPECT_EQ(1, dictionaryWrites);

    ClearFileFaults();
    EXPECT_TRUE(SaveInitFile(path, true));
    dictionariesSucceed = false;
    // The reverse case: the settings file can be written, but the failing dictionaries make the
    // whole save return false. The three saves so far have called the hook three times.
    EXPECT_FALSE(SaveInitFile(path, true));
    EXPECT_EQ(3, dictionaryWrites);
}

TEST_F(SaveInitFileTest, GoodFilesAreRecognised)
{
    // A known header and an end section are enough; no other section has to be present. The next
    // two files each lack one of these, and a missing file is not good either.
    EXPECT_TRUE(IsGoodInitFile(WriteFile("good.ini", Header() + EndSection())));
    EXPECT_FALSE(IsGoodInitFile(WriteFile("cut.ini", Header() + EmptyConversionSection())));
    EXPECT_FALSE(IsGoodInitFile(WriteFile("foreign.ini", Lines({"30", "Other", "x", "0"}) + EndSection())));
    EXPECT_FALSE(IsGoodInitFile(PathOf("missing.ini")));
}

TEST_F(SaveInitFileTest, SectionsCanBeRegistered)
{
    // Static, so that the lambda below can count without a capture, which the conversion to a
    // plain function pointer does not allow.
    static int reads = 0;
    // The section table outlives the test, so the previous entry is kept here and put back at the
    // end; otherwise later tests would write and read this section too.
    const InitFileSection previous = InitFileSectionFor(42);
    ASSERT_TRUE(RegisterInitFileSection(
        42, [](InitFileReader& r) { std::string s; if (r.String(s) && s == "active") ++reads; },
        [](InitFileWriter& w) { w.String("active"); }));
    // Number 99 is refused, so no reader or writer can be put in its place.
    EXPECT_FALSE(RegisterInitFileSection(99, nullptr, nullptr));
    std::string path = PathOf("r.ini");
    ASSERT_TRUE(SaveInitFile(path, false));
    ASSERT_TRUE(CheckInitFileHeader(path, {}));
    ASSERT_TRUE(LoadInitFile(path));
    // One save and one load run each function once: the reader counts only when it gets the text
    // that the writer put into the section.
    EXPECT_EQ(1, reads);
    RegisterInitFileSection(42, previous.Read, previous.Write);
}
