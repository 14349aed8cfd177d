// Dictionary files: reading entries whatever the line ends and block boundaries, writing
// them back byte for byte, the report of a file out of dictionary order, writes that fail
// without harming the previous file, and where names without a folder are read and written.
#include "tests/core/SettingsTestSupport.h"
#include "tests/core/words/WordListSupport.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/EnvironmentVariable.h"

#include "core/settings/SettingsRecords.h"
#include "core/startup/StartupSwitches.h"
#include "core/words/DictionaryFile.h"
#include "core/words/DictionaryPaths.h"
#include "core/words/SpellingConfig.h"
#include "winapi/kernel/FileFaults.h"
#include "winapi/user/MessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
const std::string Fixture = std::string(TARNEL_SOURCE_DIR) + "/tests/core/words/fixtures/english-200.dic";

// Read runs ReadDictionaryFile on bytes put in a scratch file; Load goes through LoadDictionary,
// which also reports a wrong order in a box. Both start from an empty list, and Entries returns
// the comments along with the words.
class DictionaryFileTest : public SettingsTest {
protected:
    std::vector<std::string> Read(const std::string& bytes)
    {
        std::unique_ptr<WordList> list = WordList::Init();
        EXPECT_TRUE(ReadDictionaryFile(WriteFile("read.dic", bytes).c_str(), *list));
        return Entries(*list);
    }
    std::unique_ptr<WordList> Load(const std::string& path)
    {
        std::unique_ptr<WordList> list = WordList::Init();
        EXPECT_TRUE(LoadDictionary(path.c_str(), *list));
        return list;
    }
};

std::string JoinedLf(const std::vector<std::string>& entries)
{
    std::string bytes;
    for (const std::string& entry : entries)
        bytes += entry + "\n";
    return bytes;
}
}

TEST_F(DictionaryFileTest, TheFixtureReadChangedWrittenAndReadAgain)
{
    std::unique_ptr<WordList> list = Load(Fixture);
    // 202 is 200 words plus the 2 comment lines, which count as entries at the head of the list.
    ASSERT_EQ(202, list->Count());
    EXPECT_EQ(2, list->CommentCount);
    EXPECT_TRUE(BoxTexts().empty()) << "the fixture is in dictionary order";
    std::vector<std::string> entries = Entries(*list);
    EXPECT_EQ(ScratchFolder::Read(Fixture), JoinedLf(entries)) << "read as it is";

    // Find gives an index, or a negative number for a word that is not there, and Delete returns
    // the index it removed.
    LONG gone = list->Find("eye");
    ASSERT_LE(0, gone);
    EXPECT_EQ(gone, list->Delete(gone));
    ASSERT_LE(0, list->AddSorted("Tarnel"));
    ASSERT_LE(0, list->AddSorted("na\xefve"));
    std::vector<std::string> changed = Entries(*list);
    EXPECT_TRUE(IsInDictionaryOrder(*list));

    std::string path = PathOf("changed.dic");
    bool written = false;
    ASSERT_TRUE(WriteDictionary(path.c_str(), *list, &written));
    EXPECT_TRUE(written);
    EXPECT_EQ(JoinedLf(changed), ScratchFolder::Read(path));

    std::unique_ptr<WordList> again = Load(path);
    EXPECT_EQ(changed, Entries(*again));
    EXPECT_EQ(2, again->CommentCount);
    EXPECT_EQ("", IndexDifference(*list));
    // Comments stand before index CommentCount and are left out of the lookup. With one word gone
    // and two added, Count is 203, so i runs from 2 to 202.
    for (LONG i = again->CommentCount; i < again->Count(); ++i)
        EXPECT_EQ(i, again->Find(again->Get(i)));
    EXPECT_GT(0, again->Find("eye"));
}

TEST_F(DictionaryFileTest, EntriesWhateverTheLineEnds)
{
    // A TAB ends an entry as CR and LF do, but a blank does not: inside an entry it is kept, as in
    // "two words", and around one it is dropped. Empty lines add nothing, so CR LF gives no extra
    // entry.
    const std::vector<std::string> expected = {"%c", "a", "ab", "two words"};
    struct Case {
        const char* Name;
        std::string Bytes;
    };
    const std::vector<Case> cases = {
        {"CR LF", "%c\r\na\r\nab\r\ntwo words\r\n"},
        {"LF", "%c\na\nab\ntwo words\n"},
        {"CR", "%c\ra\rab\rtwo words\r"},
        {"TAB between words", "%c\ta\tab\ttwo words"},
        {"blanks and empty lines around", "  %c  \n\n\n  a\n ab  \n\r\n  two words  "},
        {"no line end after the last", "%c\na\nab\ntwo words"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expected, Read(c.Bytes)) << c.Name;
}

TEST_F(DictionaryFileTest, BlockBoundariesAndOverlongEntries)
{
    // An entry across the 32,000-byte boundary is read whole; one of 255 characters or more
    // is skipped, also when its parts lie in two blocks.
    std::string bytes = "h\n";
    // The 2 bytes of h and its LF, these blanks and the 4 bytes of spli add up to exactly one
    // block, so the t opens the next.
    bytes.append(DictionaryBlockSize - 2 - 4, ' ');
    bytes += "spli";  // the first block ends here
    bytes += "t\n";
    // The z's start 2 bytes into the second block and end 98 bytes before its close, so this
    // overlong entry lies in a single block.
    bytes.append(DictionaryBlockSize - 100, 'z');
    bytes += "\n";
    EXPECT_EQ((std::vector<std::string>{"h", "split"}), Read(bytes));

    std::string longest(254, 'l');
    // With 200 bytes left in the first block, the 255 o's divide into 200 and 55. Neither part is
    // too long alone, so the length has to be carried over.
    std::string across(DictionaryBlockSize - 200, ' ');
    across.append(255, 'o');
    across += "\n";
    across.append(100, ' ');
    // 254 characters is the longest entry kept. The three blanks after it would make 257, so
    // blanks at the end must not count towards the limit.
    across += longest + "   \nend";
    EXPECT_EQ((std::vector<std::string>{longest, "end"}), Read(across));
}

TEST_F(DictionaryFileTest, AFileOutOfDictionaryOrderIsReported)
{
    std::string log = PathOf("tarnel.run");
    OpenRunLog(log);
    // Order is by length first, then by byte value, so "be" (2) may not follow "apple" (5). "cat"
    // (3) after "be" is in order, and the log names entry 2.
    std::string path = WriteFile("unsorted.dic", "apple\nbe\ncat\n");
    std::unique_ptr<WordList> list = Load(path);
    ASSERT_EQ(1u, BoxTexts().size());
    EXPECT_NE(std::string::npos, BoxTexts()[0].find("\"" + path + "\"")) << BoxTexts()[0];
    EXPECT_NE(std::string::npos, BoxTexts()[0].find("not in dictionary order"));
    CloseRunLog();
    EXPECT_NE(std::string::npos, ScratchFolder::Read(log).find("not in dictionary order: " + path + " (entry 2: \"be\")"));
    EXPECT_EQ(3, list->Count()) << "the words are kept as read";

    ClearBoxes();
    Load(WriteFile("comment-late.dic", "a\n%late\nbb\n"));
    EXPECT_EQ(1u, BoxTexts().size()) << "a comment after the words";
    ClearBoxes();
    // "%c" comes first though it is longer than "a": comments lead whatever their length. The
    // accented letter is one byte in cp1252, so the last word counts 3.
    Load(WriteFile("sorted.dic", "%c\na\nb\nab\n\xe9t\xe9\n"));
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(DictionaryFileTest, AFailedWriteLeavesThePreviousFileAndTheListModified)
{
    std::string path = WriteFile("user.dic", ScratchFolder::Read(Fixture));
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string before = ScratchFolder::Read(path);
    std::unique_ptr<WordList> list = Load(path);
    // w0 to w11999 take 72,890 bytes with their line ends, so the file needs at least three blocks
    // of 32,000 bytes and a fault can be placed beyond the first.
    for (int k = 0; k < 12000; ++k) {
        std::string word = std::to_string(k);
        word.insert(word.begin(), 'w');
        list->AddSorted(word.c_str());
    }
    const std::string wanted = JoinedLf(Entries(*list));
    ASSERT_GT(wanted.size(), 2 * DictionaryBlockSize);

    Settings.SpellingConfig->Dictionaries.push_back(std::make_unique<DictionaryEntry>());
    DictionaryEntry& entry = *Settings.SpellingConfig->Dictionaries.back();
    entry.FilePath = path;
    entry.Modified = 1;
    entry.Words = std::move(list);

    const std::string writeText = "Cannot write in the Dictionary: \r\n   \"" + path +
                                  "\"\r\nMake sure that there is enough space on your device.";
    // The offsets cover the start, the surroundings of the first block's end, the second block and
    // the last byte. Wherever the write breaks, the old bytes must stay, and Modified must remain
    // 1 so that the words still count as unsaved.
    for (long long offset : {0LL, 1LL, 31997LL, 31998LL, 32000LL, 40000LL, static_cast<long long>(wanted.size()) - 1}) {
        InjectWriteFailure(offset, path);
        BoxAnswers boxes;
        boxes.Answer(IDIGNORE);
        EXPECT_FALSE(WriteModifiedDictionaries()) << offset;
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_EQ(writeText, boxes.Boxes()[0].Text);
        EXPECT_EQ(std::string("Tarnel - Warning"), boxes.Boxes()[0].Caption);
        EXPECT_EQ(MB_ABORTRETRYIGNORE | MB_ICONEXCLAMATION, boxes.Boxes()[0].Style);
        EXPECT_EQ(before, ScratchFolder::Read(path)) << "failing at " << offset;
        EXPECT_EQ(1, entry.Modified) << "failing at " << offset;
        ClearFileFaults();
    }
    {
        InjectCloseFailure(path);
        BoxAnswers boxes;
        boxes.Answer(IDABORT);
        // Starts as true so that the test sees WriteDictionary set it to false.
        bool written = true;
        EXPECT_FALSE(WriteDictionary(path.c_str(), *entry.Words, &written)) << "Abort";
        EXPECT_FALSE(written);
        EXPECT_EQ(before, ScratchFolder::Read(path)) << "a failed close";
        ClearFileFaults();
    }
    {
        InjectCreateFailure(path);
        BoxAnswers boxes;
        boxes.Answer(IDIGNORE);
        EXPECT_FALSE(WriteModifiedDictionaries());
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_EQ("Can not open the Dictionary for writing: \r\n   \"" + path + "\"", boxes.Boxes()[0].Text);
        ClearFileFaults();
    }
    {
        // The rename is what puts the new contents in place, so when it fails the old file must
        // still be whole.
        InjectRenameFailure(path);
        BoxAnswers boxes;
        boxes.Answer(IDIGNORE);
        EXPECT_FALSE(WriteModifiedDictionaries());
        EXPECT_EQ(before, ScratchFolder::Read(path)) << "a failed rename";
        ClearFileFaults();
    }
    // Retry writes the whole file again from the start.
    int asked = 0;
    // The hook removes the fault before answering, so the second attempt can succeed. It holds a
    // reference to asked and is therefore taken away before that variable goes out of scope.
    SetMessageBoxHook([&asked](const MessageBoxRequest&) {
        ++asked;
        ClearFileFaults();
        return IDRETRY;
    });
    // Offset 40000 lies in the second block, so a retry that merely went on from the failed block
    // would not give the wanted bytes.
    InjectWriteFailure(40000, path);
    EXPECT_TRUE(WriteModifiedDictionaries());
    SetMessageBoxHook({});
    EXPECT_EQ(1, asked);
    EXPECT_EQ(wanted, ScratchFolder::Read(path));
    EXPECT_EQ(0, entry.Modified);
    // The new file must carry over the mode 0640 that was set on the old one.
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
              fs::status(path).permissions() & fs::perms::all);
}

TEST_F(DictionaryFileTest, ALinkedDictionaryStaysALink)
{
    std::string target = WriteFile("real.dic", "a\n");
    std::string link = PathOf("link.dic");
    fs::create_symlink(target, link);
    std::unique_ptr<WordList> list = Load(link);
    ASSERT_LE(0, list->AddSorted("b"));
    // A rename onto the link itself would put a plain file in its place, so the write has to reach
    // real.dic.
    ASSERT_TRUE(WriteDictionary(link.c_str(), *list));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ("a\nb\n", ScratchFolder::Read(target));
}

TEST_F(DictionaryFileTest, NamesWithoutAFolderAreTheProgramsAndTheUsers)
{
    // Read from the user's folder when the file is there, else beside the program; always
    // written to the user's folder, so the shipped file is never changed.
    EnvironmentVariable config("XDG_CONFIG_HOME", PathOf("config"));
    fs::create_directories(PathOf("program"));
    Settings.ProgramFiles->ProgramPath = PathOf("program/tarnel");
    std::string shipped = WriteFile("program/words.dic", "a\nshipped\n");
    EXPECT_EQ(PathOf("config/tarnel/"), UserDictionaryFolder());
    EXPECT_EQ(shipped, DictionaryFileToRead("words.dic"));
    EXPECT_EQ(PathOf("config/tarnel/personal.dic"), DictionaryFileToRead("personal.dic")) << "not there yet";

    std::unique_ptr<WordList> list = Load(shipped);
    list->Delete(list->Find("shipped"));
    // The bare name sends the write to the user's folder although the list came from the shipped
    // file. From then on, reading words.dic finds the user's copy first.
    ASSERT_TRUE(WriteDictionary("words.dic", *list));
    EXPECT_EQ("a\nshipped\n", ScratchFolder::Read(shipped));
    EXPECT_EQ("a\n", ScratchFolder::Read(PathOf("config/tarnel/words.dic")));
    EXPECT_EQ(PathOf("config/tarnel/words.dic"), DictionaryFileToRead("words.dic"));
    // A name with a folder is returned as given, even though no such file was made.
    EXPECT_EQ(PathOf("here/x.dic"), DictionaryFileToRead(PathOf("here/x.dic").c_str()));

    std::unique_ptr<WordList> missing = WordList::Init();
    EXPECT_FALSE(LoadDictionary("personal.dic", *missing));
    EXPECT_EQ(0, missing->Count());
    EXPECT_TRUE(BoxTexts().empty()) << "a missing file is the caller's to report";
}
