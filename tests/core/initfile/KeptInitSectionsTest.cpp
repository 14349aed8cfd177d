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

class KeptInitSectionsTest : public SettingsTest {
protected:
    static std::string ShippedFileWithUnreadSections();
};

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

// The shipped file with a section 14 after 13 and a section 42 before the end, whose lines
// look like heads and values the readers would cut.
std::string KeptInitSectionsTest::ShippedFileWithUnreadSections()
{
    std::string bytes = ScratchFolder::Read(ShippedFile);
    const std::vector<std::string> fourteen = {
        "*.tex", "*", "*.bib", "", "not a number", std::string(5000, 'x'), "a\rb", "\0"s, "list end", ""};
    const std::vector<std::string> fortyTwo = {"  12", "*.log", "*"};  // "*" right before the real head
    std::size_t before17 = bytes.find(SectionHead(17));
    bytes.insert(before17, SectionHead(14) + Lines(fourteen));
    std::size_t before99 = bytes.rfind(SectionHead(99));
    bytes.insert(before99, SectionHead(42) + Lines(fortyTwo));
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
        {"a section given twice", Header() + SectionHead(39) + Lines({"first"}) + SectionHead(39)
             + Lines({"second"}) + EndSection(),
         {{39, {"second"}}}},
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
