// The Dictionary Manager, Spell Checking Options and Highlighting Setup through the real
// loop: files picked in the real file dialogs, buttons clicked, boxes answered.
#include "dialogs/spelling/DictionaryManagerDialog.h"
#include "dialogs/spelling/HighlightStyleDialog.h"
#include "dialogs/spelling/SpellOptionsDialog.h"
#include "dialogs/spelling/SpellingServices.h"

#include "core/services/MessageBoxes.h"
#include "core/startup/DataFile.h"
#include "core/words/DictionaryFile.h"
#include "dialogs/prompts/FileDialogs.h"
#include "tests/dialogs/spelling/SpellingFixture.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/Input.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WindowsTest.h"
#include "winapi/comdlg/CommonDialogs.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/VirtualKeys.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace {

// These numbers are unique only within one dialog: 123 is both Errors in the manager and
// MinimalLength in the options dialog, and 115 is both Load and BoldBox. An id therefore has to go
// with the handle of the right dialog.
constexpr int PathEdit = 111, CountLabel = 112, Add = 113, Remove = 114, Load = 115, Sort = 116, Merge = 117,
              SaveAs = 118, ResetIgnored = 120, ResetSubstitutions = 121, SpellOptions = 122, Errors = 123,
              List = 131, MinimalLength = 123, BoldBox = 115;
const std::string Modified = "Dictionary has been modified.\r\nDo you want to save the changes?";

// Returns the control's text, cut at 1023 characters; the zeroed buffer gives an empty string when
// nothing is copied.
std::string Text(HWND dlg, int id)
{
    char text[1024] = {};
    GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

int Lines(HWND dlg) { return static_cast<int>(SendDlgItemMessage(dlg, List, LB_GETCOUNT, 0, 0)); }

// Climbs from the window with the focus to the dialog's direct child, since the focus can sit in
// an inner window such as the edit field of a combo box. The result is 0 when nothing has the
// focus or it lies outside this dialog.
int FocusedId(HWND dlg)
{
    HWND w = GetFocus();
    while (w && GetParent(w) != dlg)
        w = GetParent(w);
    return w ? GetDlgCtrlID(w) : 0;
}

// Types the text over the whole of the control's contents.
void TypeOver(HWND dlg, int id, const char* text)
{
    // The focus comes first because injected text goes to whichever control has it. The
    // selection's start 0 and end 0xFFFF are packed into the LPARAM and cover the whole text, so
    // the typing replaces it.
    SetFocus(GetDlgItem(dlg, id));
    SendDlgItemMessage(dlg, id, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    InjectText(text);
}

// The file dialog open now gets the path as its file name and is confirmed.
DialogStep PickFile(const std::string& path)
{
    // The path is captured by value because the step runs long after PickFile has returned. In
    // these tests ClosingStep wraps a step that ends its dialog, and WorkStep one after which the
    // dialog stays.
    return ClosingStep([path](HWND dlg) {
        SetDlgItemText(dlg, kFileNameEdit, path.c_str());
        InjectKey(VK_RETURN);
    });
}

std::vector<std::string> FileLines(const std::string& path)
{
    // Binary mode keeps a carriage return at the end of its line, so a difference in line ends
    // shows up in comparisons. A final newline adds no empty line.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The order the tests expect of a dictionary: lines starting with % first, then shorter words
// before longer ones, then byte by byte. So "zoo" comes before "able". Two % lines count as equal,
// which keeps this a valid ordering for the sort functions.
bool DictionaryBefore(const std::string& a, const std::string& b)
{
    bool ca = !a.empty() && a[0] == '%', cb = !b.empty() && b[0] == '%';
    if (ca || cb)
        return ca && !cb;
    if (a.size() != b.size())
        return a.size() < b.size();
    // Compared as unsigned, because with a signed char letters above 127 would sort before the
    // plain ones.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

// Gives each test a fresh spelling setup and runs the manager on its live configuration, so steps
// can look at the settings while the dialog is still open.
class DictionaryManagerTest : public WindowsTest {
protected:
    void TearDown() override
    {
        // The setup is released before the base class tears down; left to the member's destructor,
        // it would go only afterwards.
        spelling.reset();
        WindowsTest::TearDown();
    }
    SpellingConfig& Config() { return spelling->Config(); }
    bool Run(std::vector<DialogStep> steps)
    {
        // The steps have to be queued before the call, which blocks until the manager closes. Its
        // result is true for OK and false for Cancel.
        RunDialogSteps(std::move(steps));
        return RunDictionaryManager(0, Config());
    }
    // One entry of the table for a file, not loaded.
    DictionaryEntry& AddEntry(const std::string& path)
    {
        auto entry = std::make_unique<DictionaryEntry>();
        entry->FilePath = path;
        Config().Dictionaries.push_back(std::move(entry));
        // The entry lives on the heap behind a unique_ptr, so this reference stays valid when the
        // vector grows, until the entry itself is removed.
        return *Config().Dictionaries.back();
    }
    // The 200-word excerpt of Debian's American word list, copied into the scratch folder.
    std::string Excerpt(const std::string& name)
    {
        // Tests work on a copy because the dialogs may write to the file, and the fixture in the
        // source tree must not change.
        std::string text = ScratchFolder::Read(std::string(TARNEL_SOURCE_DIR) + "/tests/core/words/fixtures/english-200.dic");
        return spelling->Scratch().Write(name, text);
    }
    std::unique_ptr<ShippedSpelling> spelling = std::make_unique<ShippedSpelling>();
};

// Load the excerpt, merge a second list into it (part of the shipped word list, with words
// both hold), sort, save under another name: the file written holds the union in dictionary
// order, once each, and the files read stay as they were.
TEST_F(DictionaryManagerTest, LoadMergeSortAndSaveAsWriteTheUnionInDictionaryOrder)
{
    const std::string first = Excerpt("first.dic");
    std::vector<std::string> firstLines = FileLines(first);
    std::vector<std::string> second;
    auto shipped = WordList::Init();
    ASSERT_TRUE(LoadDictionary(ShippedSpelling::ShippedDictionary().c_str(), *shipped));
    // Every 997th word gives a small sample spread over the whole shipped list.
    for (LONG i = 0; i < shipped->Count(); i += 997)
        second.emplace_back(shipped->Get(i));
    // Every tenth line from index 2 on is taken over, which guarantees duplicates for the merge to
    // drop.
    for (std::size_t i = 2; i < firstLines.size(); i += 10)
        second.push_back(firstLines[i]);  // also in the first list
    // Sorting comes first because std::unique removes only equal neighbours.
    std::sort(second.begin(), second.end(), DictionaryBefore);
    second.erase(std::unique(second.begin(), second.end()), second.end());
    std::string secondText;
    for (const std::string& w : second)
        secondText += w + "\r\n";
    const std::string secondPath = spelling->Scratch().Write("second.dic", secondText);
    const std::string saved = spelling->Scratch().Path() + "/merged.dic";

    // The expected result is computed independently of the program: both lists joined, sorted and
    // freed of duplicates. The stable sort matters for the % lines, which compare as equal and so
    // stay in the order in which they were read.
    std::vector<std::string> expected = firstLines;
    expected.insert(expected.end(), second.begin(), second.end());
    std::stable_sort(expected.begin(), expected.end(), DictionaryBefore);
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    // Builds the text of the count label. Lines starting with % are left out, so a list of one %
    // line and four words would read "4 Words".
    const auto words = [](const std::vector<std::string>& l) {
        return std::to_string(std::count_if(l.begin(), l.end(), [](const std::string& w) { return w[0] != '%'; }))
            + " Words";
    };

    // The entries of the shipped setup are dropped so that the first list is entry 0 and the
    // current one.
    Config().Dictionaries.clear();
    AddEntry(first);
    std::string shownFolder, shownName;
    unsigned saveFlags = 0;
    ASSERT_TRUE(Run({
        WorkStep([&](HWND dlg) {
            // An entry without loaded words offers neither Merge nor Sort, as there is nothing yet
            // to work on.
            EXPECT_EQ("Not Loaded", Text(dlg, CountLabel));
            EXPECT_EQ(first, Text(dlg, PathEdit));
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, Merge)));
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, Sort)));
            EXPECT_EQ(List, FocusedId(dlg)) << "the list has the focus";
            // The click opens the file dialog, so the next two steps receive that dialog's handle.
            // The manager's handle comes back once a file is picked.
            ClickDialogButton(dlg, Load);
        }),
        WorkStep([&](HWND dlg) {
            // This step only reads the folder and name the dialog was opened with, before PickFile
            // overwrites the name.
            shownFolder = Text(dlg, kFolderText);
            shownName = Text(dlg, kFileNameEdit);
        }),
        PickFile(first),
        WorkStep([&](HWND dlg) {
            EXPECT_EQ(words(firstLines), Text(dlg, CountLabel));
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, Merge)));
            ClickDialogButton(dlg, Merge);
        }),
        PickFile(secondPath),
        WorkStep([&](HWND dlg) {
            EXPECT_EQ(words(expected), Text(dlg, CountLabel)) << "merged without the words both hold";
            EXPECT_EQ(first, Text(dlg, PathEdit)) << "the entry keeps its own file";
            ClickDialogButton(dlg, Sort);
        }),
        WorkStep([&](HWND dlg) {
            EXPECT_EQ(words(expected), Text(dlg, CountLabel));
            ClickDialogButton(dlg, SaveAs);
        }),
        WorkStep([&](HWND) { saveFlags = FileDialogs().Save.Flags; }),
        PickFile(saved),
        ClosingStep([&](HWND dlg) {
            // LB_GETTEXT takes no buffer size, so the buffer must be large enough for the whole
            // path.
            char line[300] = {};
            SendDlgItemMessage(dlg, List, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
            EXPECT_EQ(saved, std::string(line)) << "the list shows the new name";
            ClickDialogButton(dlg, IDOK);
        }),
    }));
    EXPECT_EQ(spelling->Scratch().Path(), shownFolder) << "Load starts in the file's folder";
    EXPECT_EQ("first.dic", shownName);
    // The save dialog is opened without its own question about overwriting, but with the flag that
    // keeps it from returning a read-only file.
    EXPECT_EQ(0u, saveFlags & OFN_OVERWRITEPROMPT);
    EXPECT_NE(0u, saveFlags & OFN_NOREADONLYRETURN);

    EXPECT_EQ(expected, FileLines(saved));
    // The saved file is read back through the program's own reader and order check, in addition to
    // the comparison with the order defined in this test.
    auto reread = WordList::Init();
    ASSERT_TRUE(ReadDictionaryFile(saved.c_str(), *reread));
    EXPECT_TRUE(IsInDictionaryOrder(*reread));
    EXPECT_EQ(firstLines, FileLines(first)) << "the files read are left alone";
    // Compared as raw text, so even a changed line end in the second file would be noticed.
    EXPECT_EQ(secondText, ScratchFolder::Read(secondPath));
    const DictionaryEntry& entry = *Config().Dictionaries.at(0);
    // Save As moves the entry to the new path and clears its modified flag.
    EXPECT_EQ(saved, entry.FilePath);
    EXPECT_FALSE(entry.Modified);
    ASSERT_TRUE(entry.Words);
    EXPECT_GE(entry.Words->Find("Eli"), 0) << "the merged list is indexed";
    // Find gives a negative result for a missing word. This one comes from the end of the second
    // list, so a hit shows that the lookup covers merged words as well.
    EXPECT_GE(entry.Words->Find(second.back()), 0);
}

// Merging into an empty list keeps the file's order: only equal neighbours go.
TEST_F(DictionaryManagerTest, MergingIntoAnEmptyListKeepsTheFilesOrder)
{
    // The pair "ant", "ant" shrinks to one, while the last "ant" survives because "bee" stands
    // between them. A sort would have brought all three together.
    const std::string path = spelling->Scratch().Write("unsorted.dic", "zebra\nant\nant\nbee\nant\n");
    Config().Dictionaries.clear();
    DictionaryEntry& entry = AddEntry(spelling->Scratch().Path() + "/empty.dic");
    // An empty list, unlike a null one, counts as loaded, so Merge can be clicked without a Load
    // first.
    entry.Words = WordList::Init();
    BoxAnswers boxes;
    boxes.Answer(IDOK);  // the order warning of the file read
    ASSERT_TRUE(Run({WorkStep([](HWND dlg) { ClickDialogButton(dlg, Merge); }), PickFile(path),
                     ClosingStep([](HWND dlg) { ClickDialogButton(dlg, IDOK); })}));
    std::vector<std::string> words;
    for (LONG i = 0; i < entry.Words->Count(); ++i)
        words.emplace_back(entry.Words->Get(i));
    EXPECT_THAT(words, ::testing::ElementsAre("zebra", "ant", "bee", "ant"));
    // The merge marks the list as modified but does not take over the path of the merged file.
    EXPECT_TRUE(entry.Modified);
    EXPECT_EQ(spelling->Scratch().Path() + "/empty.dic", entry.FilePath);
}

// Remove asks before the words of a modified list are lost, as Close does: Cancel keeps it,
// Yes with the save dialog cancelled keeps it too, No drops it. An unmodified list goes
// without a question.
TEST_F(DictionaryManagerTest, RemovingAModifiedListAsksFirst)
{
    const std::string first = Excerpt("first.dic"), other = Excerpt("other.dic");
    const std::string before = ScratchFolder::Read(first);
    Config().Dictionaries.clear();
    DictionaryEntry& entry = AddEntry(first);
    LoadDictionaryEntry(entry);
    ASSERT_TRUE(entry.Words);
    // The word goes straight into the list, past the dialogs, so the modified flag is set by hand
    // below. The flag is what makes Remove ask.
    ASSERT_GE(entry.Words->AddSorted("Tarnelish"), 0);
    entry.Modified = 1;
    AddEntry(other);

    BoxAnswers boxes;
    // The answers are used in the order of the first three Remove clicks. The fourth click hits an
    // unmodified list and must raise no box, which the count of three confirms at the end.
    boxes.Answer(IDCANCEL).Answer(IDYES).Answer(IDNO);
    ASSERT_TRUE(Run({
        WorkStep([](HWND dlg) { ClickDialogButton(dlg, Remove); }),
        WorkStep([](HWND dlg) {
            EXPECT_EQ(2, Lines(dlg)) << "Cancel keeps the dictionary";
            ClickDialogButton(dlg, Remove);
        }),
        ClosingStep([](HWND) { InjectKey(VK_ESCAPE); }),  // the save dialog
        WorkStep([&](HWND dlg) {
            EXPECT_EQ(2, Lines(dlg)) << "a save that did not happen keeps it";
            // Not only the line in the list but also the loaded words must survive the cancelled
            // save.
            EXPECT_TRUE(Config().Dictionaries[0]->Words);
            ClickDialogButton(dlg, Remove);
        }),
        WorkStep([&](HWND dlg) {
            // Answering No removes the entry, and the unloaded second one moves up to become
            // current.
            EXPECT_EQ(1, Lines(dlg));
            EXPECT_EQ(other, Text(dlg, PathEdit)) << "the next one is current";
            EXPECT_EQ("Not Loaded", Text(dlg, CountLabel));
            ClickDialogButton(dlg, Remove);  // not loaded: no question
        }),
        ClosingStep([](HWND dlg) {
            // With the last entry gone there is nothing to remove, so the button is off.
            EXPECT_EQ(0, Lines(dlg));
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, Remove)));
            ClickDialogButton(dlg, IDOK);
        }),
    }));
    ASSERT_EQ(3u, boxes.Boxes().size());
    for (const RecordedBox& box : boxes.Boxes()) {
        EXPECT_EQ(Modified, box.Text);
        EXPECT_EQ("Tarnel ", box.Caption);
    }
    EXPECT_TRUE(Config().Dictionaries.empty());
    // None of the answers led to a save, so the file still has its old text without the added
    // word.
    EXPECT_EQ(before, ScratchFolder::Read(first));
}

// Reset drops the lists at once; Cancel then puts back only the options (here the minimal
// length and the style of unknown words, changed in the two dialogs the manager opens), never
// a list that was freed.
TEST_F(DictionaryManagerTest, CancelAfterResetKeepsTheListsResetAndPutsTheOptionsBack)
{
    SpellingConfig& c = Config();
    // The two lists belong together by position. AddSorted brings the misspellings into the order
    // adn, hte, teh, and the replacements are appended to match: and, the, the. They must not be
    // sorted themselves, since their order is that of their partners.
    c.SubstitutionMisspellings = WordList::Init();
    c.SubstitutionReplacements = WordList::Init();
    for (const char* w : {"teh", "adn", "hte"})
        c.SubstitutionMisspellings->AddSorted(w);
    for (const char* w : {"and", "the", "the"})
        c.SubstitutionReplacements->Append(w);
    c.IgnoredWords = WordList::Init();
    c.IgnoredWords->AddSorted("Zork");
    const std::int32_t length = c.MinimalWordLength;
    const HighlightStyle style = c.ErrorStyle;
    // The test sets the length to 5 and turns bold on, so neither may already be the case;
    // otherwise a missing restore would go unnoticed.
    ASSERT_NE(5, length);
    ASSERT_FALSE(style & StyleBold);

    BoxAnswers boxes;
    boxes.Answer(IDYES).Answer(IDYES);
    EXPECT_FALSE(Run({
        WorkStep([](HWND dlg) { ClickDialogButton(dlg, ResetSubstitutions); }),
        WorkStep([&](HWND dlg) {
            // Checked while the manager is still open: the lists are gone as soon as the question
            // is answered, not only on OK.
            EXPECT_EQ(nullptr, c.SubstitutionMisspellings);
            EXPECT_EQ(nullptr, c.SubstitutionReplacements);
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, ResetSubstitutions)));
            ClickDialogButton(dlg, ResetIgnored);
        }),
        WorkStep([](HWND dlg) { ClickDialogButton(dlg, SpellOptions); }),
        ClosingStep([](HWND dlg) {
            EXPECT_EQ("Spell Checking Options", WindowText(dlg));
            // OK in this inner dialog writes to the live configuration, which the next step of the
            // manager observes.
            TypeOver(dlg, MinimalLength, "5");
            ClickDialogButton(dlg, IDOK);
        }),
        WorkStep([&](HWND dlg) {
            EXPECT_EQ(5, c.MinimalWordLength) << "the options dialog works on the live record";
            ClickDialogButton(dlg, Errors);
        }),
        WorkStep([](HWND dlg) { ClickDialogButton(dlg, BoldBox); }),
        ClosingStep([](HWND dlg) {
            EXPECT_EQ("Highlighting Setup", WindowText(dlg));
            ClickDialogButton(dlg, IDOK);
        }),
        ClosingStep([&](HWND) {
            EXPECT_TRUE(c.ErrorStyle & StyleBold);
            // Escape now leaves the manager itself, which has to undo what the two inner dialogs
            // had already stored.
            InjectKey(VK_ESCAPE);
        }),
    }));
    ASSERT_EQ(2u, boxes.Boxes().size());
    // The question gives the number as a figure for several items, here 3, but says "one" with the
    // singular for a single item.
    EXPECT_EQ("Do you want to dispose 3 global substitutions?", boxes.Boxes()[0].Text);
    EXPECT_EQ("Do you want to dispose one ignored word?", boxes.Boxes()[1].Text);
    EXPECT_EQ(nullptr, c.SubstitutionMisspellings);
    EXPECT_EQ(nullptr, c.SubstitutionReplacements);
    EXPECT_EQ(nullptr, c.IgnoredWords);
    // Unlike the three lists, the options return to the values noted before the run.
    EXPECT_EQ(length, c.MinimalWordLength);
    EXPECT_EQ(style, c.ErrorStyle);
    EXPECT_FALSE(c.EnvironmentChains['\\'].empty()) << "the ignore tables are built again";
}

// The options dialog stores nothing but on OK, and OK needs a length of 0..255.
TEST_F(DictionaryManagerTest, SpellOptionsReachTheSettingsOnlyOnOk)
{
    SpellingConfig& c = Config();
    const Boolean16 quick = c.QuickCorrectCapitals;
    const std::string environments = c.Environments;
    const std::int32_t length = c.MinimalWordLength;
    // Runs the options dialog on its own, without the manager around it. As elsewhere, the steps
    // are queued before the blocking call.
    auto run = [&](std::vector<DialogStep> steps) {
        RunDialogSteps(std::move(steps));
        return RunSpellOptionsDialog(0, c);
    };
    EXPECT_FALSE(run({ClosingStep([](HWND dlg) {
        // Alt+Q flips the quick correction box, and the length is changed as well, so Escape has
        // two different settings to discard.
        InjectKey('Q', kAlt);
        TypeOver(dlg, MinimalLength, "7");
        InjectKey(VK_ESCAPE);
    })}));
    EXPECT_EQ(quick, c.QuickCorrectCapitals);
    EXPECT_EQ(length, c.MinimalWordLength);

    BoxAnswers boxes;
    std::vector<int> focus;
    // The box is flipped once at the start, so its new state has to outlast the four refusals
    // before OK finally stores it.
    std::vector<DialogStep> steps = {WorkStep([](HWND) { InjectKey('Q', kAlt); })};
    // One value just above the range, one just below it, one that is no number and one empty; each
    // has to be refused.
    for (const char* wrong : {"256", "-1", "x", ""}) {
        steps.push_back(WorkStep([wrong](HWND dlg) {
            TypeOver(dlg, MinimalLength, wrong);
            ClickDialogButton(dlg, IDOK);
        }));
        // The focus is read in a step of its own, after the refusal's box has been answered. The
        // vector is captured by reference because it outlives the loop, whereas the loop variable
        // above is copied.
        steps.push_back(WorkStep([&focus](HWND dlg) { focus.push_back(FocusedId(dlg)); }));
        boxes.Answer(IDOK);
    }
    steps.push_back(ClosingStep([](HWND dlg) {
        // The upper limit itself is valid, so this OK closes the dialog.
        TypeOver(dlg, MinimalLength, "255");
        ClickDialogButton(dlg, IDOK);
    }));
    EXPECT_TRUE(run(std::move(steps)));
    ASSERT_EQ(4u, boxes.Boxes().size());
    EXPECT_EQ("Enter Minimal Word Length in the admissible Range [0..255] or Cancel the Input!", boxes.Boxes()[0].Text);
    EXPECT_EQ(std::vector<int>(4, MinimalLength), focus) << "each refusal puts the focus on the length";
    // Both sides are reduced to a plain true or false, so the stored value need not be exactly 1.
    EXPECT_EQ(!quick, c.QuickCorrectCapitals != 0);
    EXPECT_EQ(255, c.MinimalWordLength);
    // The length is held as a number and as text, and both have to change together.
    EXPECT_EQ("255", c.MinimalWordLengthText);
    EXPECT_EQ(environments, c.Environments) << "the environments come back as they were shown";
}

// Add puts an empty entry after the current one with the focus on its location, which OK
// then requires; Cancel drops the entry without one. A full table offers no Add.
TEST_F(DictionaryManagerTest, ANewEntryNeedsALocationAndAFullTableTakesNoMore)
{
    const std::size_t n = Config().Dictionaries.size();
    // The test expects the new entry behind a current one, so at least one must exist.
    ASSERT_GE(n, 1u);
    BoxAnswers boxes;
    boxes.Answer(IDOK);
    EXPECT_FALSE(Run({
        WorkStep([](HWND dlg) { ClickDialogButton(dlg, Add); }),
        WorkStep([&](HWND dlg) {
            EXPECT_EQ(PathEdit, FocusedId(dlg));
            // The new entry shows in the list at once, before it has a location.
            EXPECT_EQ(static_cast<int>(n) + 1, Lines(dlg));
            EXPECT_EQ(1, static_cast<int>(SendDlgItemMessage(dlg, List, LB_GETCURSEL, 0, 0))) << "after the first";
            ClickDialogButton(dlg, IDOK);
        }),
        ClosingStep([&](HWND dlg) {
            EXPECT_EQ(PathEdit, FocusedId(dlg)) << "refused, the focus on the location";
            InjectKey(VK_ESCAPE);
        }),
    }));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("You must specify the Dictionary's Location!", boxes.Boxes()[0].Text);
    EXPECT_EQ(n, Config().Dictionaries.size()) << "Cancel takes the entry without a location out";

    Config().Dictionaries.clear();
    // The files need not exist, because the entries are never loaded here; only their number
    // counts.
    for (std::size_t i = 0; i < MaxDictionaries; ++i)
        AddEntry("list" + std::to_string(i) + ".dic");
    EXPECT_FALSE(Run({ClosingStep([](HWND dlg) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, Add)));
        InjectKey(VK_ESCAPE);
    })}));
    EXPECT_EQ(MaxDictionaries, Config().Dictionaries.size());
}

// The three dialogs as a user sees them, each with its Help topic.
TEST_F(DictionaryManagerTest, PicturesAndHelpOfTheThreeDialogs)
{
    // Every topic gets a keyword containing its own number, so the help text tells which topic a
    // dialog asked for.
    Settings.DataFileTables = std::make_unique<DataFileTables>();
    for (int topic = 0; topic < 50; ++topic)
        Settings.DataFileTables->HelpKeywords[static_cast<std::size_t>(topic)] = "topic-" + std::to_string(topic);
    std::vector<std::string> help;
    // Help messages are collected here instead of being shown. The sink refers to the local
    // vector, so it has to be removed again before the test ends.
    SetStandardBoxSink([&](const char*, const char* text, unsigned, int, int) { help.push_back(text); });
    // The first dictionary is loaded so that the picture shows the manager with words in use.
    LoadDictionaryEntry(*Config().Dictionaries[0]);
    auto picture = [](HWND dlg, const char* name) {
        PaintWithChildren(dlg);
        EXPECT_FALSE(SaveScreenshot(dlg, name, true).empty());
        // Button 998 is Help; each of the three pictures is followed by one click and so by one
        // collected message.
        ClickDialogButton(dlg, 998);
    };
    EXPECT_FALSE(Run({
        WorkStep([&](HWND dlg) { picture(dlg, "dictionary-manager"); }),
        WorkStep([](HWND dlg) { ClickDialogButton(dlg, SpellOptions); }),
        WorkStep([&](HWND dlg) { picture(dlg, "spell-checking-options"); }),
        ClosingStep([](HWND) { InjectKey(VK_ESCAPE); }),
        WorkStep([](HWND dlg) { ClickDialogButton(dlg, Errors); }),
        WorkStep([&](HWND dlg) { picture(dlg, "highlighting-setup"); }),
        ClosingStep([](HWND) { InjectKey(VK_ESCAPE); }),
        ClosingStep([](HWND) { InjectKey(VK_ESCAPE); }),
    }));
    SetStandardBoxSink({});
    ASSERT_EQ(3u, help.size());
    // The quotes are part of the search, since a bare topic-3 would also match topic-30.
    EXPECT_THAT(help[0], ::testing::HasSubstr("\"topic-3\""));
    EXPECT_THAT(help[1], ::testing::HasSubstr("\"topic-46\""));
    EXPECT_THAT(help[2], ::testing::HasSubstr("\"topic-40\""));
}

}  // namespace
