// The shipped help file against the shipped data file: every help keyword of the data file
// opens a page, every link leads to a page, and every page can be reached from the contents.
#include "tests/core/initfile/FramedSections.h"

#include "winapi/help/HelpFile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {
const std::string kSourceDir = TARNEL_SOURCE_DIR;

class ShippedHelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        // A file that cannot be read ends the test here, so no test walks through an empty or
        // half-filled help.
        ASSERT_TRUE(ReadHelpFile(kSourceDir + "/data/tarnel.hlp", help, error)) << error;
    }
    HelpFile help;
};

// Returns the lines of the first section numbered 3. A missing file is treated as empty text and
// ends in the failure below, since the fatal ASSERT macros cannot be used in a function that
// returns a value.
std::vector<std::string> HelpKeywordsOfTheDataFile()
{
    std::optional<std::string> text = ReadWholeFile(kSourceDir + "/data/tarnel.dat");
    EXPECT_TRUE(text.has_value());
    for (const FramedSection& s : ParseFramedSections(text.value_or("")))
        if (s.Number == 3)
            return s.Lines;
    ADD_FAILURE() << "section 3 missing";
    return {};
}

TEST_F(ShippedHelpTest, EveryHelpKeywordOfTheDataFileOpensAPage)
{
    std::vector<std::string> keywords = HelpKeywordsOfTheDataFile();
    // The position in this list is the topic number that the loop reports, so a lost or added line
    // would shift the topics after it. The fixed count catches that first.
    ASSERT_EQ(keywords.size(), 47u);
    for (std::size_t topic = 0; topic < keywords.size(); ++topic)
        EXPECT_NE(help.FindKeyword(keywords[topic]), nullptr) << "topic " << topic << " \"" << keywords[topic] << "\"";
    EXPECT_NE(help.FindPage(HelpContentsPage), nullptr);
    EXPECT_NE(help.FindPage(HelpOnHelpPage), nullptr);
}

TEST_F(ShippedHelpTest, EveryLinkLeadsToAPageAndEveryPageCanBeReachedFromTheContents)
{
    for (const HelpPage& page : help.Pages)
        for (const std::string& link : HelpPageLinks(page))
            EXPECT_NE(help.FindPage(link), nullptr) << page.Name << " links to \"" << link << "\"";
    // A walk over the links: reached holds each page name seen so far, and open those whose links
    // are still to be followed.
    std::set<std::string> reached{std::string(HelpContentsPage)};
    std::vector<std::string> open{std::string(HelpContentsPage)};
    while (!open.empty()) {
        const HelpPage* page = help.FindPage(open.back());
        open.pop_back();
        // A link without a page is skipped here because the loop above has already reported it.
        if (!page)
            continue;
        // A name is queued only when it is new to reached, so pages that link to each other in a
        // circle are followed once and the walk ends.
        for (const std::string& link : HelpPageLinks(*page))
            if (reached.insert(link).second)
                open.push_back(link);
    }
    for (const HelpPage& page : help.Pages)
        EXPECT_TRUE(reached.count(page.Name)) << page.Name << " cannot be reached from the contents";
}

TEST_F(ShippedHelpTest, EveryPageHasAHeadingAndNoKeywordOpensTwoPages)
{
    std::set<std::string> seen;
    for (const HelpPage& page : help.Pages) {
        EXPECT_NE(page.Body.find("<h1>"), std::string::npos) << page.Name;
        for (const std::string& key : page.Keywords) {
            std::string lower;
            // Keywords are compared in lower case, so "Tabs" and "tabs" count as the same one. The
            // cast to unsigned char is needed because tolower is undefined for negative values.
            for (char c : key)
                lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
            // The set covers all pages together, so a keyword repeated within a single page fails
            // here too.
            EXPECT_TRUE(seen.insert(lower).second) << "\"" << key << "\" is a keyword of two pages";
        }
    }
}
TEST_F(ShippedHelpTest, TheHelpFileLiesBesideTheProgram)
{
    // The name is the program's whole path with ".hlp" added, so the file must lie in the same
    // folder and carry the same name.
    std::string beside = std::string(TARNEL_PROGRAM) + ".hlp";
    EXPECT_EQ(ReadWholeFile(beside), ReadWholeFile(kSourceDir + "/data/tarnel.hlp")) << beside;
}
}  // namespace
