// The spelling settings in section 39: the round trip of the current format with the
// largest dictionary table and one entry too many, older formats, and the ignore tables
// built from the shipped settings.
#include "tests/core/SettingsTestSupport.h"

#include "core/initfile/InitFile.h"
#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/settings/SettingsRecords.h"
#include "core/words/SpellingConfig.h"
#include "winapi/kernel/TextFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The section reader and writer work on an open TextFile, so both helpers go through a scratch
// file. They fill and read the same global settings record, so ReadBody followed by WrittenBody is
// a full round trip.
class SpellingConfigTest : public SettingsTest {
protected:
    // Reads the body of a section 39 in the given format into the record.
    bool ReadBody(const std::string& body, int format)
    {
        std::string path = WriteFile("s39.txt", body);
        TextFile file;
        EXPECT_TRUE(file.OpenRead(path.c_str()));
        InitFileReader reader(file, format);
        ReadSpellingSection(reader);
        return !reader.Failed();
    }
    std::string WrittenBody()
    {
        std::string path = PathOf("w39.txt");
        TextFile file;
        EXPECT_TRUE(file.Create(path.c_str()));
        InitFileWriter writer(file);
        WriteSpellingSection(writer);
        EXPECT_TRUE(file.Close());
        return ScratchFolder::Read(path);
    }
    // Gives the environments filed under the first character c as "start|end", in chain order. The
    // bar is only a separator: the start text \verb| with the end text | shows as \verb|||, and an
    // empty end text leaves the bar last. The cast keeps a character above 127 from becoming a
    // negative index.
    static std::vector<std::string> Chain(const SpellingConfig& s, char c)
    {
        std::vector<std::string> texts;
        for (const IgnoredEnvironment& e : s.EnvironmentChains[static_cast<unsigned char>(c)])
            texts.push_back(e.StartText + "|" + e.EndText);
        return texts;
    }
};

// The 18 lines of format 30 that come before the dictionary count.
std::vector<std::string> Head()
{
    return {"1", "0", "1", "1", "0", ".tex;.ltx", ".log", "1", "0", "1", "1", "1", "0",
            "\\", "", "@_0123456789", "2", "134217983"};
}
}

TEST_F(SpellingConfigTest, RoundTripWith255And256Dictionaries)
{
    for (int count : {0, 1, 255, 256}) {
        std::vector<std::string> lines = Head();
        lines.push_back(std::to_string(count));
        // Each dictionary takes seven lines: its file name, an extension and five flags, the third
        // of which alternates so that neighbouring entries differ.
        for (int k = 0; k < count; ++k)
            for (const std::string& line : {"dict" + std::to_string(k) + ".dic", std::string(".tex"), std::string("0"),
                                             std::string("1"), std::string(k % 2 ? "1" : "0"), std::string("0"),
                                             std::string("1")})
                lines.push_back(line);
        lines.push_back("\\begin{verbatim}#\\end{verbatim}");
        lines.push_back("$#$");
        ASSERT_TRUE(ReadBody(Lines(lines), 30)) << count;
        const SpellingConfig& s = *Settings.SpellingConfig;
        ASSERT_EQ(static_cast<std::size_t>(std::min(count, 255)), s.Dictionaries.size());
        if (count) {
            EXPECT_EQ("dict" + std::to_string(std::min(count, 255) - 1) + ".dic", s.Dictionaries.back()->FilePath);
        }
        // With 256 entries this also shows that the seven lines of the surplus one were read past;
        // otherwise they would turn up at the start of the environments text.
        EXPECT_EQ("\\begin{verbatim}#\\end{verbatim}\r\n$#$", s.Environments) << "the lines after the table";
        if (count <= 255) {
            EXPECT_EQ(Lines(lines), WrittenBody()) << count;
        } else {
            // Cuts the surplus entry out of the expected text: the 255 kept entries end before
            // index 18 + 1 + 255 * 7 = 1804, and the seven lines from there up to the last two
            // belong to dict255.dic.
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(Head().size() + 1 + 255 * 7),
                        lines.end() - 2);
            lines[Head().size()] = "255";
            EXPECT_EQ(Lines(lines), WrittenBody()) << "the surplus entry is dropped";
        }
    }
}

TEST_F(SpellingConfigTest, OlderFormats)
{
    // Format 24: two ignored lines and the auto-check flag for the file-type block, an extra
    // line before the strings, no dictionaries; format 1 also lacks the uncompleted-word flag.
    SpellingConfig& s = *Settings.SpellingConfig;
    // Set to 1 beforehand, so that the 0 expected below must come from the read.
    s.DontCheckFiles = 1;
    ASSERT_TRUE(ReadBody(Lines({"1", "0", "0", "1", "1", "0", "1", "1", "1", "x", "\\", "", "@", "3", "255", "a#b"}), 24));
    EXPECT_EQ(1, s.Double);
    EXPECT_EQ(0, s.ConfirmAdd);
    EXPECT_EQ(1, s.AutoCheckFiles);
    EXPECT_EQ(0, s.DontCheckFiles);
    EXPECT_EQ(".*", s.AutoCheckTypes);
    EXPECT_EQ(".log", s.DontCheckTypes);
    EXPECT_EQ(1, s.IgnoreUncompletedWord);
    EXPECT_EQ("\\", s.PrecededByChars);
    EXPECT_EQ(3, s.MinimalWordLength);
    EXPECT_EQ("3", s.MinimalWordLengthText);
    EXPECT_TRUE(s.Dictionaries.empty());
    EXPECT_EQ("a#b", s.Environments);

    // This read goes into the same record and its body ends before any environment line, so the
    // empty text below shows that "a#b" from the first read is cleared.
    ASSERT_TRUE(ReadBody(Lines({"0", "0", "1", "1", "0", "0", "0", "x", "", "", "", "999", "255"}), 1));
    EXPECT_EQ(255, s.MinimalWordLength) << "clamped";
    EXPECT_TRUE(s.Environments.empty());
}

TEST_F(SpellingConfigTest, TheEnvironmentsTextIsWrittenAsRunsAndHeldToItsLimit)
{
    SpellingConfig& s = *Settings.SpellingConfig;
    // Line breaks, the tab and the \x01 all end a run and leave no empty line behind, and the run
    // of 300 letters is broken after 255.
    s.Environments = "a#b\r\n\r\n\tc#\x01" + std::string(300, 'd');
    std::string body = WrittenBody();
    EXPECT_NE(std::string::npos, body.find("\r\na#b\r\nc#\r\n" + std::string(255, 'd') + "\r\n"));

    std::vector<std::string> lines = Head();
    lines.push_back("0");
    for (int k = 0; k < 60; ++k)
        lines.push_back(std::string(200, 'e'));
    ASSERT_TRUE(ReadBody(Lines(lines), 30));
    // Each line takes 202 characters with its CR LF, the last one 200: 49 lines make 9,896, and a
    // 50th would make 10,098 and pass the limit.
    EXPECT_EQ(49u * 202u - 2u, s.Environments.size()) << "whole lines up to 9,999 characters";
}

TEST_F(SpellingConfigTest, TheShippedSettingsGiveTheIgnoreTables)
{
    std::string shipped = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";
    ASSERT_TRUE(CheckInitFileHeader(shipped, {}));
    ASSERT_TRUE(LoadInitFile(shipped));
    SpellingConfig& s = *Settings.SpellingConfig;
    EXPECT_EQ((std::vector<std::string>{"\\begin{verbatim}|\\end{verbatim}", "\\begin{lstlisting}|\\end{lstlisting}",
                                        "\\verb|||", "\\[|\\]", "\\ref{|}", "\\label{|}", "\\cite{|}"}),
              Chain(s, '\\'));
    EXPECT_EQ((std::vector<std::string>{"$|$"}), Chain(s, '$'));
    for (int c = 0; c < 256; ++c) {
        if (c != '\\' && c != '$') {
            EXPECT_TRUE(s.EnvironmentChains[static_cast<std::size_t>(c)].empty()) << c;
        }
    }
    for (int c = 0; c < 256; ++c) {
        unsigned char ch = static_cast<unsigned char>(c);
        EXPECT_EQ(c == '\\', s.PrecededBySet.Contains(ch)) << c;
        EXPECT_FALSE(s.FollowedBySet.Contains(ch)) << c;
        EXPECT_EQ(c == '@' || c == '_' || (c >= '0' && c <= '9'), s.ContainingSet.Contains(ch)) << c;
    }
    ASSERT_EQ(2u, s.Dictionaries.size());
    EXPECT_EQ("american.dic", s.Dictionaries[0]->FilePath);
    EXPECT_EQ(0, s.Dictionaries[0]->AddNewWords) << "new words never go into the shipped file";
    EXPECT_EQ("personal.dic", s.Dictionaries[1]->FilePath);
    EXPECT_EQ(1, s.Dictionaries[1]->AddNewWords);

    // Only the first # splits a line: b#x#y gives the start b and the end x#y, and begin, which
    // has no #, is all start.
    s.Environments = "#only an end\r\nbegin\r\nb#x#y";
    BuildSpellIgnoreTables(s, true);
    EXPECT_TRUE(Chain(s, '#').empty()) << "a line beginning with # gives nothing";
    EXPECT_EQ((std::vector<std::string>{"begin|", "b|x#y"}), Chain(s, 'b')) << "same first character, line order";
    // The backslash chain was filled from the shipped settings, so its being empty shows that
    // building starts from cleared tables.
    EXPECT_TRUE(Chain(s, '\\').empty());
}
