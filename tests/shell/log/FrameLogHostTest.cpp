// Next LaTeX Error in the frame, through the real message loop: a real pdflatex run over the
// paper fixture, the command chosen from the shipped menu again and again, and each time the
// active document, its caret and selection, the log's selected line and the places of the
// log and source windows read back; the report at the end; documents closed in the middle
// of a navigation; the TeX condition while a log is navigated.
#include "tests/shell/ShellFixture.h"
#include "tests/shell/log/LogTestSupport.h"

#include "core/services/CommandIds.h"
#include "editor/DocumentWindow.h"
#include "shell/log/LogScan.h"
#include "tests/support/BoxAnswers.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/Screenshot.h"
#include "winapi/menu/Menu.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Place {
    int X, Y, Width, Height;
    bool operator==(const Place&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Place& p)
{
    return out << "(" << p.X << ", " << p.Y << ", " << p.Width << " x " << p.Height << ")";
}

class FrameLogHostTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ForgetLogDocument(nullptr);
    }

    // The paper fixture compiled by pdflatex with the hooks of the source tree, and the frame
    // started on its main file.
    void StartOnPaper()
    {
        CopyFixture("paper", folder);
        log = RunPdfLaTeX(folder, "paper.tex", "", std::string(TARNEL_SOURCE_DIR) + "/data");
        StartFrame({folder / "paper.tex"});
        ASSERT_NE(Active(), nullptr);
    }

    // A stop of the table as a document window shows it: the editor holds no empty
    // selection, so one is no selection at all.
    static Stop InWindow(std::size_t index)
    {
        Stop stop = PaperStops()[index];
        if (stop.CaretLine == stop.AnchorLine && stop.Selected.empty())
            stop.Mode = 0;
        return stop;
    }
    void ExpectWindowStop(std::size_t index) { ExpectStop(InWindow(index), Next(), index); }

    WORD NextErrorItem() const { return MenuIdOfCommand(CM_NEXT_LOG_ERROR); }

    DocumentWindow* Document(const std::string& path)
    {
        for (DocumentWindow* d : Documents())
            if (d->FileName == path)
                return d;
        return nullptr;
    }

    // One Next LaTeX Error from the menu; what the active document and the log show then.
    Stop Next()
    {
        Choose(NextErrorItem());
        DocumentWindow* source = Active();
        DocumentWindow* logWindow = Document(log);
        if (!source || !logWindow)
            return {};
        const TextBuffer& b = source->Buffer;
        std::string line = b.GetLineText(b.CurLine) ? b.GetLineText(b.CurLine) : "";
        std::string selected;
        LONG from = std::min(b.CurCol, b.AnchorCol), to = std::max(b.CurCol, b.AnchorCol);
        if (b.AnchorLine == b.CurLine && from < static_cast<LONG>(line.size()))
            selected = line.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        const TextBuffer& l = logWindow->Buffer;
        const char* found = l.GetLineText(l.AnchorLine);
        std::string file = source->FileName.substr(std::min(source->FileName.size(), folder.Path().size() + 1));
        return {file, b.CurLine + 1, b.AnchorLine + 1, selected, b.SelectionMode, std::string(found ? found : "").substr(0, 24)};
    }

    // A window's rectangle in the coordinates of the MDI client.
    static Place PlaceOf(const DocumentWindow* d)
    {
        RECT r{};
        GetWindowRect(d->Handle, &r);
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        MapWindowPoints(0, GetParent(d->Handle), corners, 2);
        return {corners[0].x, corners[0].y, corners[1].x - corners[0].x, corners[1].y - corners[0].y};
    }

    // The log across the top, the source below it, in 2:3 of the height the bars leave.
    std::pair<Place, Place> Arrangement()
    {
        RECT rc{};
        GetClientRect(Frame().Handle, &rc);
        int h = rc.bottom - Frame().StatusBarHeight() - Frame().ToolBarHeight();
        int s = h * 3 / 5 - 4;
        return {{0, 0, rc.right + 1, h - s}, {0, h - s, rc.right + 1, s}};
    }

    bool ItemEnabled(WORD id) const
    {
        UINT state = GetMenuState(GetMenu(frame->Handle), id, MF_BYCOMMAND);
        return state != 0xFFFFFFFFu && !(state & (MF_GRAYED | MF_DISABLED));
    }

    std::string log;
};

TEST_F(FrameLogHostTest, EachCommandShowsTheNextErrorInItsSourceBelowTheLogAndTheLastOneReports)
{
    REQUIRE_PDFLATEX();
    StartOnPaper();
    ASSERT_NE(NextErrorItem(), 0);
    BoxAnswers boxes;
    const std::vector<Stop>& stops = PaperStops();
    auto [logPlace, sourcePlace] = Arrangement();
    for (std::size_t i = 0; i < stops.size(); ++i) {
        ExpectWindowStop(i);
        SCOPED_TRACE("stop " + std::to_string(i + 1));
        DocumentWindow* logWindow = Document(log);
        ASSERT_NE(logWindow, nullptr);
        EXPECT_EQ(logWindow->Buffer.SelectionMode, LogErrorMode);
        EXPECT_EQ(logWindow->Scroller->YPos, std::max<LONG>(0, logWindow->Buffer.AnchorLine - 2))
            << "the log line is the third visible one";
        EXPECT_EQ(PlaceOf(logWindow), logPlace);
        EXPECT_EQ(PlaceOf(Active()), sourcePlace);
        EXPECT_EQ(GetFocus(), Active()->Handle) << "typing goes to the source";
        EXPECT_TRUE(LogDocument);
        if (i == 12) {  // the error in the included chapter, for a look at the whole frame
            EXPECT_FALSE(SaveScreenshot(Frame().Handle, "frame-log-navigation", true).empty());
        }
    }
    ASSERT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].Text;

    boxes.Answer(IDOK);
    Choose(NextErrorItem());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "No more Errors Detected in " + log + ".\n\rLog Mode: 1111\n\rTotal: 5 Errors, 12 Warnings.");
    EXPECT_FALSE(LogDocument);

    // One log window, read-only and unwrapped; the chapter was opened for its error.
    ASSERT_EQ(Documents().size(), 3u);
    EXPECT_TRUE(Document(log)->Status & StatusReadOnly);
    EXPECT_FALSE(Document(log)->WrapMode);
    EXPECT_NE(Document(folder / "chapters/results.tex"), nullptr);
    EXPECT_FALSE(Document(folder / "paper.tex")->Status & StatusReadOnly);

    // The next command starts again at the first error.
    boxes.Answer(IDOK);
    Stop again = Next();
    EXPECT_EQ(again.LogStart, stops[0].LogStart);
    ExpectWindowStop(1);
}

// Closing a document moves the focus, which lifts the layout of the navigation: the next
// command starts again at the top, opening again what it needs.
TEST_F(FrameLogHostTest, ClosingTheLogOrASourceMidwayIsForgottenAndTheNavigationStartsAgain)
{
    REQUIRE_PDFLATEX();
    StartOnPaper();
    BoxAnswers boxes;
    const std::vector<Stop>& stops = PaperStops();
    for (std::size_t i = 0; i < 3; ++i)
        ExpectWindowStop(i);

    SendMessage(Document(log)->Handle, WM_CLOSE, 0, 0);
    RunUntilIdle();
    ASSERT_EQ(Document(log), nullptr);
    EXPECT_FALSE(LogDocument);
    EXPECT_EQ(Next().LogStart, stops[0].LogStart);
    EXPECT_NE(Document(log), nullptr);
    ExpectWindowStop(1);

    // The source of the last stop.
    SendMessage(Document(folder / "paper.tex")->Handle, WM_CLOSE, 0, 0);
    RunUntilIdle();
    ASSERT_EQ(Document(folder / "paper.tex"), nullptr);
    EXPECT_EQ(Next().LogStart, stops[0].LogStart);
    EXPECT_EQ(Active(), Document(folder / "paper.tex")) << "opened again";
    for (std::size_t i = 1; i < 13; ++i)
        ExpectWindowStop(i);

    SendMessage(Document(folder / "chapters/results.tex")->Handle, WM_CLOSE, 0, 0);
    RunUntilIdle();
    EXPECT_EQ(Next().LogStart, stops[0].LogStart);
    for (std::size_t i = 1; i < 11; ++i)
        ExpectWindowStop(i);
    // The chapter opens again with the caret it had when it closed; its message moves none.
    Stop reopened = Next();
    EXPECT_EQ(reopened.File, "chapters/results.tex");
    EXPECT_EQ(reopened.CaretLine, 2);
    EXPECT_EQ(reopened.LogStart, stops[11].LogStart);
    for (std::size_t i = 12; i < stops.size(); ++i)
        ExpectWindowStop(i);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].Text;

    // The exit in the middle of a navigation leaves nothing of it behind.
    ASSERT_TRUE(LogDocument);
    CloseFrame();
    EXPECT_TRUE(Documents().empty());
    EXPECT_FALSE(LogDocument);
    EXPECT_EQ(LogSourceDocument(), nullptr);
}

TEST_F(FrameLogHostTest, TheCommandStaysEnabledOnTheLogWhileItIsNavigated)
{
    REQUIRE_PDFLATEX();
    StartOnPaper();
    BoxAnswers boxes;
    WORD item = NextErrorItem();
    EXPECT_TRUE(ItemEnabled(item)) << "a .tex document is active";
    Next();
    Frame().ActivateDocument(Document(log));
    RunUntilIdle();
    ASSERT_EQ(Active(), Document(log));
    EXPECT_TRUE(ItemEnabled(item)) << "the log is navigated";

    // Once the report ended the navigation, a .log document is no TeX source.
    boxes.Answer(IDOK);
    for (int i = 0; i < 40 && boxes.Boxes().empty(); ++i)
        Next();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_FALSE(LogDocument);
    Frame().ActivateDocument(Document(log));
    RunUntilIdle();
    ASSERT_EQ(Active(), Document(log));
    EXPECT_FALSE(ItemEnabled(item));
}

}  // namespace
