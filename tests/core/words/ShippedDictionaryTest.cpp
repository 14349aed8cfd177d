// The English dictionary made at build time from Debian's American English word list:
// beside the program, in cp1252 and in dictionary order, so that every word is found.
#include "tests/core/words/WordListSupport.h"

#include "tests/core/SettingsTestSupport.h"
#include "tests/support/EnvironmentVariable.h"

#include "core/settings/SettingsRecords.h"
#include "core/initfile/InitFile.h"
#include "core/words/DictionaryFile.h"
#include "core/words/DictionaryPaths.h"
#include "core/words/SpellingConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {
const std::string ShippedDictionary =
    (std::filesystem::path(TARNEL_PROGRAM).parent_path() / "american.dic").string();
}

// The bytes are checked first without the dictionary reader, and the number of words counted there
// then serves to check what LoadDictionary kept.
TEST(ShippedDictionaryTest, InDictionaryOrderWithEveryWordFound)
{
    std::ifstream in(ShippedDictionary, std::ios::binary);
    ASSERT_TRUE(in) << ShippedDictionary;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string previous;
    std::size_t words = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        // With "a", LF, "bb", LF, end is 1 and pos becomes 2; then end is 4 and pos becomes 5, the
        // size, which ends the loop. A last line without LF fails below.
        std::size_t end = bytes.find('\n', pos);
        ASSERT_NE(std::string::npos, end) << "every line ends with LF";
        std::string word = bytes.substr(pos, end - pos);
        ASSERT_FALSE(word.empty());
        // The reader would take a word starting with % for a comment.
        ASSERT_NE('%', word[0]);
        // Both comparisons are strict, so a duplicate fails too. std::string compares chars as
        // unsigned bytes, which puts accented letters after z.
        ASSERT_TRUE(previous.size() < word.size() || (previous.size() == word.size() && previous < word))
            << "'" << previous << "' before '" << word << "'";
        previous = word;
        pos = end + 1;
        ++words;
    }
    EXPECT_LT(100000u, words);

    std::unique_ptr<WordList> list = WordList::Init();
    ASSERT_TRUE(LoadDictionary(ShippedDictionary.c_str(), *list));
    EXPECT_EQ(static_cast<LONG>(words), list->Count());
    EXPECT_TRUE(IsInDictionaryOrder(*list));
    // The escapes are single cp1252 bytes, as in the file; in UTF-8 each of these letters would
    // take two.
    for (const char* word : {"the", "receive", "Monday", "caf\xe9", "\xc5ngstr\xf6m", "\xe9migr\xe9", "zygote's"})
        EXPECT_LE(0, list->Find(word)) << word;
}

using ShippedDictionarySettingsTest = SettingsTest;

TEST_F(ShippedDictionarySettingsTest, TheShippedSettingsFindTheDictionaryBesideTheProgram)
{
    // The name in the shipped section 39 has no folder and no %-parameter: it needs neither
    // the frame nor an expansion to be found.
    EnvironmentVariable config("XDG_CONFIG_HOME", PathOf("config"));
    // The bare name is looked for beside this program. The user's folder is a scratch one, so a
    // personal american.dic cannot come first.
    Settings.ProgramFiles->ProgramPath = TARNEL_PROGRAM;
    std::string shipped = std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.ini";
    ASSERT_TRUE(CheckInitFileHeader(shipped, {}));
    ASSERT_TRUE(LoadInitFile(shipped));
    // at throws if the settings brought no dictionary, so the test fails instead of reading past
    // the end.
    const DictionaryEntry& english = *Settings.SpellingConfig->Dictionaries.at(0);
    EXPECT_EQ(ShippedDictionary, DictionaryFileToRead(english.FilePath.c_str()));
    std::unique_ptr<WordList> list = WordList::Init();
    // LoadDictionary is given the bare name and has to find the folder itself.
    ASSERT_TRUE(LoadDictionary(english.FilePath.c_str(), *list));
    EXPECT_LT(100000, list->Count());
    EXPECT_EQ(PathOf("config/tarnel/%B.dic"), DictionaryFileToRead("%B.dic"))
        << "without a frame to expand its parameters a name is used as it is";
}
