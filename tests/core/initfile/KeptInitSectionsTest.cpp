// Sections of the initialization file that this build has no reader for: read, their lines
// are kept as they were, and a save writes them back in their place; each read replaces
// what an earlier read kept.
#include "tests/core/initfile/FramedSections.h"
#include "tests/core/SettingsTestSupport.h"

#include "core/initfile/InitFile.h"
#include "core/initfile/InitFileReader.h"
#include "core/initfile/InitFileWriter.h"
#include "core/settings/SettingsRecords.h"

#include <map>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {
const std::string ShippedFile = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";

// The sections these tests treat as unread: their readers and writers are taken away for
// the test, whatever this build has for them.
const std::vector<int> UnreadSections = {14, 15, 16, 20, 42, 43};

class KeptInitSectionsTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        for (int n : UnreadSections) {
            registered_.push_back(InitFileSectionFor(n));
            RegisterInitFileSection(n, nullptr, nullptr);
        }
    }
    void TearDown() override
    {
        for (const InitFileSection& section : registered_)
            RegisterInitFileSection(section.Number, section.Read, section.Write);
        SettingsTest::TearDown();
    }
    static std::string ShippedFileWithUnreadSections();

private:
    std::vector<InitFileSection> registered_;
};

// Puts a section's body in place of the one the text holds, or inserts the section before
// the head of `before` when it holds none.
void PutSection(std::string& bytes, int number, const std::vector<std::string>& body, int before)
{
    auto head = [](int n) { return "\r\n*\r\n" + std::to_string(n) + "\r\n"; };
    std::string lines;
    for (const std::string& line : body)
        lines += line + "\r\n";
    std::size_t at = bytes.find(head(number));
    if (at == std::string::npos) {
        bytes.insert(bytes.find(head(before)), head(number) + lines);
        return;
    }
    std::size_t start = at + head(number).size();
    bytes.replace(start, bytes.find("\r\n*\r\n", start) - start, lines);
}

// The sections of a written file that no writer of this build wrote, by number.
std::map<int, std::vector<std::string>> UnwrittenSections(const std::string& bytes)
{
    std::map<int, std::vector<std::string>> sections;
    for (const FramedSection& section : ParseFramedSections(bytes))
        if (section.Number != InitFileEndSection && !InitFileSectionFor(section.Number).Write)
            sections[section.Number] = section.Lines;
    return sections;
}
}

// The shipped file with sections 14 and 42 in their places, whose lines look like heads and
// values the readers would cut.
std::string KeptInitSectionsTest::ShippedFileWithUnreadSections()
{
    std::string bytes = ScratchFolder::Read(ShippedFile);
    const std::vector<std::string> fourteen = {
        "*.tex", "*", "*.bib", "", "not a number", std::string(5000, 'x'), "a\rb", "\0"s, "list end", ""};
    const std::vector<std::string> fortyTwo = {"  12", "*.log", "*"};  // "*" right before the real head
    PutSection(bytes, 14, fourteen, 17);
    PutSection(bytes, 42, fortyTwo, 99);
    return bytes;
}

TEST_F(KeptInitSectionsTest, UnreadSectionsAreWrittenBackByteForByteInTheirPlace)
{
    std::string original = WriteFile("unread.ini", ShippedFileWithUnreadSections());
    ASSERT_TRUE(CheckInitFileHeader(original, {}));
    ASSERT_TRUE(LoadInitFile(original));
    EXPECT_TRUE(BoxTexts().empty());
    std::string saved = PathOf("saved.ini");
    ASSERT_TRUE(SaveInitFile(saved, false));
    EXPECT_EQ(ScratchFolder::Read(original), ScratchFolder::Read(saved));

    // Once a section has its reader and writer, it is no longer kept: it is written once.
    ASSERT_TRUE(RegisterInitFileSection(
        42, [](InitFileReader&) {}, [](InitFileWriter& w) { w.String("from the writer"); }));
    ASSERT_TRUE(LoadInitFile(original));
    ASSERT_TRUE(SaveInitFile(saved, false));
    RegisterInitFileSection(42, nullptr, nullptr);
    int written42 = 0;
    for (const FramedSection& section : ParseFramedSections(ScratchFolder::Read(saved)))
        if (section.Number == 42) {
            ++written42;
            EXPECT_EQ(std::vector<std::string>{"from the writer"}, section.Lines);
        }
    EXPECT_EQ(1, written42);
    EXPECT_EQ(1u, UnwrittenSections(ScratchFolder::Read(saved)).count(14));
}

// A kept section's lines are not understood, so only a head as the writer writes it ends
// them: file filters "*" and "*.*", a delimiter pair "/*" "*/" and an empty dictionary path
// before a filter "*", each followed by a number line, stay inside the section.
TEST_F(KeptInitSectionsTest, AKeptSectionEndsOnlyAtARealSectionHead)
{
    const std::map<int, std::vector<std::string>> bodies = {
        {14, {"1", "0", "*", "0", "*.*", "1", "%", ""}},
        {22, {"3 0", "*", "/*", "*/", "3 0", "*.tex", "\\(", "\\)", ""}},
        {39, {"1", "*.*", "0", "1", "", "*", "1", "0", "", "*", "7", "last"}},
    };
    // Whichever of them has a reader in this build is kept for this test.
    std::vector<InitFileSection> saved;
    for (const auto& [number, body] : bodies) {
        saved.push_back(InitFileSectionFor(number));
        RegisterInitFileSection(number, nullptr, nullptr);
    }
    std::string bytes = Header() + EmptyConversionSection();
    for (const auto& [number, body] : bodies)
        bytes += SectionHead(number) + Lines(body);
    bytes += EndSection();
    const std::string file = WriteFile("kept.ini", bytes);
    ASSERT_TRUE(CheckInitFileHeader(file, {}));
    ASSERT_TRUE(LoadInitFile(file));
    ASSERT_TRUE(Settings.KeptInitSections);
    EXPECT_EQ(bodies, Settings.KeptInitSections->Bodies);

    const std::string written = PathOf("written.ini");
    ASSERT_TRUE(SaveInitFile(written, false));
    const std::string text = ScratchFolder::Read(written);
    for (const auto& [number, body] : bodies)
        EXPECT_NE(text.find(SectionHead(number) + Lines(body) + "\r\n*\r\n"), std::string::npos)
            << "section " << number << " written back whole";
    ASSERT_TRUE(LoadInitFile(written));
    EXPECT_EQ(bodies, Settings.KeptInitSections->Bodies) << "and read back whole";
    EXPECT_TRUE(BoxTexts().empty());
    for (const InitFileSection& section : saved)
        RegisterInitFileSection(section.Number, section.Read, section.Write);
}

TEST_F(KeptInitSectionsTest, EachReadReplacesWhatAnEarlierReadKept)
{
    using Kept = std::map<int, std::vector<std::string>>;
    const std::string conversion = EmptyConversionSection();
    struct Case {
        const char* name;
        std::string bytes;  // "-" : no file at all
        Kept kept;
    };
    const Case cases[] = {
        {"a file without them, with an unknown number",
         Header() + conversion + SectionHead(50) + Lines({"fifty"}) + EndSection(), {}},
        {"a read that fails after a kept section",
         Header() + SectionHead(43) + Lines({"kept"}) + SectionHead(11) + Lines({"yes"}) + EndSection(),
         {{43, {"kept"}}}},
        {"a file cut inside a kept section", Header() + conversion + SectionHead(15) + Lines({"cut"}), {}},
        {"a kept section after the end section", Header() + EndSection() + SectionHead(16) + Lines({"last"}),
         {{16, {"last"}}}},
        {"a section given twice", Header() + SectionHead(20) + Lines({"first"}) + SectionHead(20)
             + Lines({"second"}) + EndSection(),
         {{20, {"second"}}}},
        {"a missing file", "-", {}},
    };
    const std::string unread = WriteFile("unread.ini", ShippedFileWithUnreadSections());
    ASSERT_TRUE(CheckInitFileHeader(unread, {}));
    for (const Case& c : cases) {
        AllocateRemainingSettingsRecords();
        ASSERT_TRUE(LoadInitFile(unread)) << c.name;
        LoadInitFile(c.bytes == "-" ? PathOf("none.ini") : WriteFile("next.ini", c.bytes));
        std::string saved = PathOf("saved.ini");
        ASSERT_TRUE(SaveInitFile(saved, true)) << c.name;
        EXPECT_EQ(c.kept, UnwrittenSections(ScratchFolder::Read(saved))) << c.name;
    }
}
