// Documents from the frame through the real message loop: the folder commands, a search that
// runs through every open document, and files dropped on the frame.
#include "tests/shell/ShellFixture.h"

#include "core/services/CommandIds.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "platform/PathServices.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/MessageLoop.h"
#include "winapi/shell/DragDrop.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Each test writes its own files, starts the frame on them, sends menu commands or a drop, and
// then compares the documents, settings and recorded boxes with what it expects. Box answers are
// queued before the step that raises the box, so their number and order follow the boxes a test
// expects. The current folder is changed along the way, so set-up remembers it and tear-down
// returns to it.
class FrameDocumentsTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ASSERT_TRUE(GetCurrentFolder(startFolder));
        Settings.Preferences->ResetFolderOnOpen = 0;
    }
    void TearDown() override
    {
        // The folder test ends with the current folder inside its own test folder, so this comes
        // before the base class tears down.
        ChangeFolder(startFolder.c_str());
        ShellFixture::TearDown();
    }
    // Gives the text between anchor and caret on the caret's line, or an empty string when the two
    // are on different lines or the line has no text.
    std::string Selected(DocumentWindow* d)
    {
        const TextBuffer& b = d->Buffer;
        const char* text = b.GetLineText(b.CurLine);
        if (!text || b.AnchorLine != b.CurLine)
            return {};
        // The caret may stand at either end of the selection: columns 4 and 10 of "the needle in
        // a" give substr(4, 6), "needle", whichever is the anchor.
        LONG from = std::min(b.CurCol, b.AnchorCol), to = std::max(b.CurCol, b.AnchorCol);
        return std::string(text).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    }
    std::string startFolder;
};

TEST_F(FrameDocumentsTest, ShowDirectoryNamesTheCurrentFolderAndSetDirectoryTakesTheDocumentsFolder)
{
    std::filesystem::create_directories(folder / "paper");
    std::filesystem::create_directories(folder / "gone");
    std::string paper = WriteTexFile("paper/main.tex", "A paper.\n");
    std::string gone = WriteTexFile("gone/old.tex", "An old paper.\n");
    // The file named last becomes the active document, so the first set command takes the folder
    // of main.tex, and old.tex is Documents()[0].
    StartFrame({gone, paper});
    WORD show = MenuIdOfCommand(CM_SHOW_DIRECTORY), set = MenuIdOfCommand(CM_SET_DIRECTORY);
    BoxAnswers boxes;
    boxes.Answer(IDOK).Answer(IDOK).Answer(IDOK).Answer(IDOK);

    // Starting from the root, which is neither document's folder, shows that the later change
    // comes from the set command.
    ASSERT_EQ(ChangeFolder("/"), 0);
    Choose(show);
    Choose(set);
    Choose(show);
    std::string now;
    ASSERT_TRUE(GetCurrentFolder(now));
    EXPECT_EQ(now, folder / "paper");

    // The folder of the other document is gone: the current folder stays.
    Frame().ActivateDocument(Documents()[0]);
    std::filesystem::remove_all(folder / "gone");
    Choose(set);
    ASSERT_TRUE(GetCurrentFolder(now));
    EXPECT_EQ(now, folder / "paper");

    std::vector<std::string> texts;
    for (const RecordedBox& box : boxes.Boxes())
        texts.push_back(box.Text);
    // The show command ends the folder with a slash but does not double the root's; the set
    // command's texts have no slash at the end.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Current Directory is: \n\r\n\r/",
                         "Current directory is set to: \n\r\n\r" + folder / "paper",
                         "Current Directory is: \n\r\n\r" + folder / "paper/",
                         "Cannot reset directory to: \n\r\n\r" + folder / "gone",
                     }));

    // An untitled document has no folder: nothing happens.
    Choose(MenuIdOfCommand(CM_NEW));
    ASSERT_TRUE(Active()->Status & StatusNew);
    Choose(set);
    // Still the four boxes from before: the set command on the untitled document raised none.
    EXPECT_EQ(boxes.Boxes().size(), 4u);
}

TEST_F(FrameDocumentsTest, ASearchThroughAllDocumentsGoesOnInTheNextOneAndEndsWhereItBegan)
{
    std::string a = WriteTexFile("a.tex", "alpha\nthe needle in a\n");
    std::string b = WriteTexFile("b.tex", "nothing here\n");
    std::string c = WriteTexFile("c.tex", "gamma\n");
    StartFrame({a, b, c});
    DocumentWindow* start = Active();
    ASSERT_EQ(start->FileName, c);
    FindSettings& s = *Settings.FindSettings;
    s.SearchText = "needle";
    s.Forward = 1;
    s.Backward = 0;
    s.AllDocuments = 1;
    s.SearchReady = 1;
    // Zero means no search is under way; the first search that leaves its document stores that
    // document's window here.
    s.StartWindow = 0;
    s.FoundCount = 0;
    BoxAnswers boxes;

    Choose(CM_FIND_NEXT);
    ASSERT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].Text;
    ASSERT_EQ(Active()->FileName, a) << "the match is in another document";
    EXPECT_EQ(Selected(Active()), "needle");
    EXPECT_EQ(Active()->Buffer.CurLine, 1);
    EXPECT_EQ(s.StartWindow, start->Handle);

    // Nothing more anywhere: the search comes back to where it began and says so.
    boxes.Answer(IDOK);
    Choose(CM_FIND_NEXT);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // "No other instance" because the needle was found once before; the text that is never found
    // below gets "No instance".
    EXPECT_EQ(boxes.Boxes()[0].Text, "No other instance of the string\r\n'needle'\r\nwas found in currently opened documents.");
    EXPECT_EQ(boxes.Boxes()[0].Caption, "Tarnel - Find Forward");
    EXPECT_EQ(boxes.Boxes()[0].Owner, Frame().Handle);
    EXPECT_EQ(Active(), start);
    EXPECT_EQ(GetFocus(), start->Handle) << "the box gives the focus back";
    // Both are back at zero, so the next search starts afresh from the active document.
    EXPECT_EQ(s.StartWindow, 0);
    EXPECT_EQ(s.FoundCount, 0);

    // A text that no document holds, searched backwards.
    s.SearchText = "absent";
    s.Forward = 0;
    s.Backward = 1;
    boxes.Answer(IDOK);
    Choose(CM_FIND_NEXT);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].Text, "No instance of the string\r\n'absent'\r\nwas found in currently opened documents.");
    EXPECT_EQ(boxes.Boxes()[1].Caption, "Tarnel - Find Backward");
    EXPECT_EQ(Active(), start);
}

TEST_F(FrameDocumentsTest, FilesDroppedOnADocumentOpenInTheFrame)
{
    std::string first = WriteTexFile("first.tex", "First.\n");
    std::string spaced = WriteTexFile("my paper.tex", "Spaced.\n");
    StartFrame({first});
    BoxAnswers boxes;
    // One answer is enough, as only the missing file raises a box. It stands between the other
    // two, so the last file also shows that the drop goes on after a failure.
    boxes.Answer(IDOK);
    // Over the document window, which takes no files: its frame does.
    ASSERT_TRUE(PostFileDrop(Active()->Handle, POINT{20, 20}, {spaced, folder / "missing.tex", first}));
    RunUntilIdle();
    // Two and not three: the spaced name adds a document, the missing one adds none and first.tex
    // was already open.
    ASSERT_EQ(Documents().size(), 2u);
    EXPECT_EQ(Documents()[1]->FileName, spaced);
    EXPECT_STREQ(Documents()[1]->Buffer.GetLineText(0), "Spaced.");
    EXPECT_EQ(Active()->FileName, first) << "an open file is activated, not opened again";
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, folder / "missing.tex" + " not found.");
}

}  // namespace
