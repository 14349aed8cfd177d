// Running tools through the real frame and message loop: programs get the argument vector
// the quoting rules give and no text of a document or a file name ever runs as a command;
// the launch options keep their order; One Instance brings a window forward instead; missing
// programs are reported; and the shipped pdflatex item compiles a document in its folder and
// leaves no process behind.
#include "tests/shell/tools/ToolFixture.h"

#include "core/menus/MenuBar.h"
#include "core/menus/MenuModel.h"
#include "core/services/CommandIds.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/DataFile.h"
#include "editor/DocumentWindow.h"
#include "editor/TextBuffer.h"
#include "shell/tools/RunTool.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/DialogSteps.h"
#include "tests/support/EnvironmentVariable.h"
#include "tests/support/Input.h"
#include "tests/support/RecordingWindow.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/VirtualKeys.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string Paper = "\\documentclass{article}\n\\begin{document}\n\\section{Tools}\nHello.\n\\end{document}\n";

// ChangeFolderToInput changes the working folder of the test program itself, so each test puts the
// old one back. The canonical path is kept because a started program reports its folder with
// symbolic links resolved.
class RunToolTest : public ToolFixture {
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        char cwd[4096];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        savedFolder = cwd;
        dir = fs::canonical(folder.Path()).string();
    }
    void TearDown() override
    {
        // The clipboard of the ordering test is a local object that no longer exists here, so the
        // pointer to it must be dropped.
        SetDocumentClipboard(nullptr);
        ASSERT_EQ(::chdir(savedFolder.c_str()), 0);
        ToolFixture::TearDown();
    }
    // The recorded arguments without the folder.
    std::vector<std::string> RecordedArguments(const std::string& recorder)
    {
        // The first recorded word is the folder the program ran in. An empty record is returned as
        // it is, because there is no first element to step over.
        std::vector<std::string> words = RecordedRun(recorder);
        return words.empty() ? words : std::vector<std::string>(words.begin() + 1, words.end());
    }
    std::string savedFolder, dir;
};

// Child processes of this test program that still exist, zombies included.
std::vector<std::string> ChildProcesses()
{
    std::vector<std::string> children;
    // Linux lists children separately for each thread, so the lists of all threads are put
    // together.
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (dirent* e = ::readdir(tasks)) {
            if (e->d_name[0] == '.')
                continue;
            std::string list = ScratchFolder::Read(std::string("/proc/self/task/") + e->d_name + "/children");
            std::size_t at = 0;
            // The list holds process numbers with a blank after each: "12 15 " gives "12" and
            // "15", and the check for an empty piece skips doubled or trailing blanks.
            while (at < list.size()) {
                std::size_t end = list.find(' ', at);
                if (end == std::string::npos)
                    end = list.size();
                if (end > at)
                    children.push_back(list.substr(at, end - at));
                at = end + 1;
            }
        }
        ::closedir(tasks);
    }
    return children;
}

TEST_F(RunToolTest, AFileNameOrTheDocumentsTextNeverRunsAsACommand)
{
    std::string recorder = WriteRecorder();
    // In the first row the quotes in the file name pair up with those of the definition, so the
    // path splits into four words, but only as arguments. In the other rows "$(", the backquotes,
    // "&&" and "|" also reach the program as plain text, because no shell reads the line.
    struct Row {
        const char* File;
        const char* Definition;  // after the recorder's name
        std::vector<std::string> Arguments;
    } rows[] = {
        {"x\"; touch pwned; \".tex", "\"%F\"", {"/x;", "touch", "pwned;", ".tex"}},
        {"$(touch pwned).tex", "\"%F\"", {"/$(touch pwned).tex"}},
        {"a`touch pwned`;b.tex", "%N%T && touch pwned", {"a`touch", "pwned`;b.tex", "&&", "touch", "pwned"}},
        {"plain.tex", "%L | touch pwned", {"$(touch", "pwned);", "touch", "pwned", "|", "touch", "pwned"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.File);
        std::string file = WriteTexFile(row.File, "$(touch pwned); touch pwned\n");
        // The first row starts the frame and the later ones open their file in it, so every run
        // uses the newly active document.
        if (!app)
            StartFrame({file});
        else
            Frame().OpenDocument(file, true, false, false, false, 0, 0, 0, 0, -1);
        ASSERT_EQ(Active()->FileName, file);
        // The record of the previous row must go first, or a run that never started would be
        // judged by old arguments.
        fs::remove(recorder + ".args");
        RunTool("\"" + recorder + "\" " + row.Definition, "", MenuItemUtility | ChangeFolderToInput, Frame());
        std::vector<std::string> expected{dir};  // the folder it ran in, then its arguments
        // An expected word that begins with a slash stands for a path in the scratch folder, so
        // "/x;" becomes the folder followed by "/x;".
        for (const std::string& a : row.Arguments)
            expected.push_back(a[0] == '/' ? folder.Path() + a : a);
        EXPECT_EQ(RecordedRun(recorder), expected);
        EXPECT_FALSE(fs::exists(folder / "pwned")) << "nothing was executed";
    }
}

TEST_F(RunToolTest, SaveComesFirstThenTheClipboardThenConfirmWhichCanCancelThenTheFolder)
{
    // Notes at the moment of the copy whether the file on disk already has the new text. It keeps
    // a reference to the caller's list, so the list must outlive it.
    class RecordingClipboard : public DocumentClipboard {
    public:
        explicit RecordingClipboard(std::vector<std::string>& events, std::function<std::string()> disk)
            : events_(events), disk_(std::move(disk)) {}
        void CopyAllToClipboard(DocumentWindow&) override { events_.push_back("clipboard: " + disk_()); }
    private:
        std::vector<std::string>& events_;
        std::function<std::string()> disk_;
    };
    std::string recorder = WriteRecorder();
    std::string paper = WriteTexFile("paper.tex", Paper);
    StartFrame({paper});
    // The typed text makes the document differ from its file. The file begins with it only after a
    // save, which is how the disk check below tells the two states apart.
    InjectText("%% ", Active()->Handle);
    RunUntilIdle();
    ASSERT_TRUE(Active()->GetStatusFlags() & StatusModified);
    std::vector<std::string> events;
    auto disk = [&] { return ReadBack(paper).rfind("%% ", 0) == 0 ? std::string("saved") : std::string("not saved"); };
    RecordingClipboard clipboard(events, disk);
    SetDocumentClipboard(&clipboard);
    prompts.OnConfirm = [&] { events.push_back("confirm: " + disk()); };
    prompts.ConfirmAnswer = false;
    // Starts from a folder that is not the document's, so that a change of folder can be noticed
    // after the cancelled run.
    ASSERT_EQ(::chdir("/"), 0);
    const DWORD flags = MenuItemUtility | SaveInputFile | CopyInputToClipboard | ConfirmCommand | ChangeFolderToInput;
    const std::string definition = "\"" + recorder + "\" \"%N%T\"";
    RunTool(definition, "", flags, Frame());
    EXPECT_EQ(events, (std::vector<std::string>{"clipboard: saved", "confirm: saved"}));
    EXPECT_EQ(prompts.Confirmed, std::vector<std::string>{"\"" + recorder + "\" \"paper.tex\""});
    EXPECT_EQ(prompts.Limits.back(), 11366u);
    RunUntilIdle();
    EXPECT_FALSE(fs::exists(recorder + ".args")) << "Cancel ends the run";
    char cwd[4096];
    EXPECT_STREQ(::getcwd(cwd, sizeof cwd), "/") << "the folder changes only after the confirmation";

    prompts.ConfirmAnswer = true;
    // The line as edited in the confirmation is the one that runs, so the appended word arrives as
    // an argument of its own.
    prompts.ConfirmAppend = " --final";
    RunTool(definition, "", flags, Frame());
    EXPECT_EQ(RecordedRun(recorder), (std::vector<std::string>{dir, "paper.tex", "--final"}));

    // A new document must be saved first; the cancelled Save As ends the run.
    prompts.Confirmed.clear();
    events.clear();
    Choose(MenuIdOfCommand(CM_NEW));
    ASSERT_TRUE(Active()->Status & StatusNew);
    fs::remove(recorder + ".args");
    // The step has to wait in advance, because RunTool opens the Save As dialog and does not
    // return until it is closed. Neither the clipboard nor the confirmation may be reached after
    // that.
    RunStepsInModalLoop({[] { InjectKey(VK_ESCAPE); }});  // the Save As dialog
    RunTool(definition, "", flags, Frame());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(prompts.Confirmed.empty());
}

TEST_F(RunToolTest, OneInstanceBringsAWindowWhoseCaptionBeginsWithTheTitleForward)
{
    std::string recorder = WriteRecorder();
    StartFrame({WriteTexFile("paper.tex", Paper)});
    RecordingWindows windows;
    HWND viewer = windows.Create("Viewer - paper.pdf");
    // The frame is made active first, so that the viewer can be the active window afterwards only
    // if RunTool brought it forward. The title expands to "Viewer - paper", which is the start of
    // the caption "Viewer - paper.pdf".
    SetActiveWindow(Frame().Handle);
    RunTool("\"" + recorder + "\"", "Viewer - %N", MenuItemUtility | AppendOneInstance, Frame());
    EXPECT_EQ(GetActiveWindow(), viewer);
    RunUntilIdle();
    EXPECT_FALSE(fs::exists(recorder + ".args")) << "nothing is started";
    RunTool("\"" + recorder + "\"", "Other Viewer", MenuItemUtility | AppendOneInstance, Frame());
    // The one recorded word is the folder, as the program was given no arguments.
    EXPECT_EQ(RecordedRun(recorder).size(), 1u) << "no window has that caption: the program starts";
}

TEST_F(RunToolTest, MissingProgramsAreReportedAndANameWithBlanksIsFound)
{
    StartFrame({WriteTexFile("paper.tex", Paper)});
    fs::create_directories(folder / "my tools");
    std::string recorder = WriteRecorder("my tools/rec");
    // The program's path has a blank and no quotes, so the launcher must find out where the name
    // ends; the quoted "a b" still arrives as one argument.
    RunTool(recorder + " \"a b\" %N", "", MenuItemUtility, Frame());
    EXPECT_EQ(RecordedArguments(recorder), (std::vector<std::string>{"a b", "paper"}));

    BoxAnswers boxes;
    // One answer for each of the two failing runs below, whose message boxes would otherwise wait
    // for a user.
    boxes.Answer(IDOK).Answer(IDOK);
    RunTool("/no/such/folder/prog %N", "", MenuItemUtility, Frame());
    RunTool("tarnel-no-such-program %N", "", MenuItemUtility, Frame());
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].Text,
              "Cannot load the executable file!\n\n\rCheck the definition of this utility and make sure that the "
              "file name and its folder are correct.\n\r\n\r\"/no/such/folder/prog paper\"");
    std::string failed = "Cannot Execute the Command: \r\n\r\n\"tarnel-no-such-program paper\"\r\n";
    // The reason is part of the message only if the table has a text for this code; otherwise the
    // message ends after the command.
    if (const char* reason = FindLaunchErrorText(2); reason && *reason)
        failed += std::string("\r\n*** ") + reason;
    EXPECT_EQ(boxes.Boxes()[1].Text, failed);
}

TEST_F(RunToolTest, TheShippedPdfLaTeXItemCompilesInTheDocumentsFolderAndLeavesNoProcess)
{
    Settings.ProgramFiles->ProgramPath = TARNEL_PROGRAM;  // the hooks file sits beside it
    fs::create_directories(folder / "my paper");
    std::string paper = folder / "my paper/paper.tex";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // frame opens it.
    std::ofstream(paper) << Paper;
    StartFrame({paper});
    const MenuModel& model = *Settings.MenuModel;
    int index = 0;
    // Items are numbered from 1 and slots can be null, so an index of 0 means not found. The
    // search stops at the first match.
    for (int i = 1; i <= model.LastItemIndex && !index; ++i)
        if (const MenuItemDef* item = model.Items[static_cast<std::size_t>(i)];
            item && item->Definition.rfind("pdflatex ", 0) == 0)
            index = i;
    ASSERT_GT(index, 0);
    const MenuItemDef& item = *model.Items[static_cast<std::size_t>(index)];
    EXPECT_EQ(item.Definition, "pdflatex -interaction=nonstopmode -cnf-line=max_print_line=10000 -jobname=\"%N\" "
                               "\"\\input{%B/tarnel-hooks}\\input{%N%T}\"");
    EXPECT_EQ(item.Kind(), MenuItemKind::Utility);
    EXPECT_TRUE(item.Flags & ChangeFolderToInput);
    Choose(MenuItemId(item, index));
    EXPECT_TRUE(WaitFor([&] { return fs::exists(folder / "my paper/paper.pdf"); }, 120000));
    // The PDF can appear before the compiler has ended, so this is waited for separately. Zombies
    // count as children too, and an ended compiler disappears from the list only when the frame
    // collects it. The log is read after that, when it is complete.
    EXPECT_TRUE(WaitFor([] { return ChildProcesses().empty(); }, 20000))
        << "the ended compiler is collected by the frame's timer";
    std::string log = ReadBack(folder / "my paper/paper.log");
    EXPECT_NE(log.find("Output written on paper.pdf"), std::string::npos) << log;
    EXPECT_NE(log.find("|<+"), std::string::npos) << "the hooks marked the document's own file";
}

TEST_F(RunToolTest, TheRealPromptsConfirmALineAndAskAParameter)
{
    // Without the recording prompts RunTool shows its own dialogs, so the answers have to come
    // from keys injected into their modal loops.
    SetToolPrompts(nullptr);
    std::string recorder = WriteRecorder();
    StartFrame({WriteTexFile("paper.tex", Paper)});
    const std::string definition = "\"" + recorder + "\" %N";
    RunStepsInModalLoop({[] { InjectKey(VK_END); InjectText(" --draft"); }, [] { InjectKey(VK_RETURN); }});
    RunTool(definition, "", MenuItemUtility | ConfirmCommand, Frame());
    EXPECT_EQ(RecordedArguments(recorder), (std::vector<std::string>{"paper", "--draft"}));

    fs::remove(recorder + ".args");
    RunStepsInModalLoop({[] { InjectKey(VK_ESCAPE); }});
    RunTool(definition, "", MenuItemUtility | ConfirmCommand, Frame());
    RunUntilIdle();
    EXPECT_FALSE(fs::exists(recorder + ".args")) << "Cancel runs nothing";

    Settings.ConfigurationSettings->ApplicationParameters = "old";
    RunStepsInModalLoop({[] { InjectText("new"); }, [] { InjectKey(VK_RETURN); }});
    RunTool("\"" + recorder + "\" %I", "", MenuItemUtility, Frame());
    EXPECT_EQ(RecordedArguments(recorder), std::vector<std::string>{"new"});
    EXPECT_EQ(Settings.ConfigurationSettings->ApplicationParameters, "new");
}

TEST_F(RunToolTest, TheExpandedLineIsCutToItsBuffer)
{
    std::string recorder = WriteRecorder();
    StartFrame({WriteTexFile("long.tex", std::string(11000, 'L') + "\n")});
    RunTool("\"" + recorder + "\" %L%L", "", MenuItemUtility, Frame());
    // The quoted path and the blank after it take the path's length plus 3, and one byte is kept
    // for the terminator. With a path of 40 characters, ToolLineSize - 44 letters remain of the
    // 22000 that %L%L would give.
    std::size_t room = ToolLineSize - 1 - (recorder.size() + 3);
    EXPECT_EQ(RecordedArguments(recorder), std::vector<std::string>{std::string(room, 'L')});
}

TEST_F(RunToolTest, TheShippedPdfViewerItemOpensThePdfOfTheInputFile)
{
    // A stand-in for the desktop's opener, found first along PATH.
    fs::create_directories(folder / "bin");
    std::string opener = WriteRecorder("bin/xdg-open");
    const char* path = std::getenv("PATH");
    // The scratch folder is put in front of the old search path, so the recorder is found before
    // an installed xdg-open, while other programs can still be found.
    EnvironmentVariable searchPath("PATH", folder / "bin" + ":" + (path ? path : "/usr/bin:/bin"));
    std::string paper = WriteTexFile("my paper.tex", Paper);
    StartFrame({paper});
    const MenuModel& model = *Settings.MenuModel;
    int index = 0;
    // The definition must also contain ".pdf", so that another item that starts with xdg-open is
    // not taken for the viewer.
    for (int i = 1; i <= model.LastItemIndex && !index; ++i)
        if (const MenuItemDef* item = model.Items[static_cast<std::size_t>(i)];
            item && item->Definition.rfind("xdg-open ", 0) == 0 && item->Definition.find(".pdf") != std::string::npos)
            index = i;
    ASSERT_GT(index, 0);
    Choose(MenuItemId(*model.Items[static_cast<std::size_t>(index)], index));
    // No PDF was made here, so the test is about the command line only: the path with its blank
    // must arrive as a single argument.
    EXPECT_EQ(RecordedArguments(opener), std::vector<std::string>{folder / "my paper.pdf"});
}

}  // namespace
