/*
 * Sends Qt drag and drop events to a frame and follows them into a WM_DROPFILES message, whose
 * HDROP is then read with DragQueryFile. The frame must first be registered with DragAcceptFiles,
 * and the message shows up only once the event loop has run. The last test checks the URI list
 * decoding by itself.
 */
#include "tests/winapi/ScreenTestSupport.h"

#include "tests/support/MessageLoop.h"
#include "winapi/shell/DragDrop.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {
class DragDropTest : public ScreenTest {};

std::vector<std::string> Names(HDROP drop)
{
    std::vector<std::string> names;
    // Index 0xFFFF asks for the number of files instead of a name.
    UINT count = DragQueryFile(drop, 0xFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        char buffer[500];
        UINT length = DragQueryFile(drop, i, buffer, sizeof buffer);
        // With no buffer the call returns the length the name needs, without the terminating null,
        // so a mismatch means the name was cut.
        EXPECT_EQ(length, DragQueryFile(drop, i, nullptr, 0));
        names.emplace_back(buffer, length);
    }
    return names;
}

TEST_F(DragDropTest, DroppedFilesArriveByteForByteAsAPostedMessage)
{
    HWND frame = windows.Create("Frame", 0, 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = windows.Create("", frame, 5, WS_CHILD | WS_VISIBLE);
    RunUntilIdle();
    DragAcceptFiles(frame, TRUE);
    // A blank and a byte that is not UTF-8 (Latin-1 "ä"), percent-encoded as desktops do.
    QMimeData data;
    data.setData("text/uri-list", "# from a file manager\r\nfile:///tmp/my%20paper.tex\r\nfile://localhost/tmp/%E4rger.tex\r\n"
                                  "https://example.org/remote.tex\r\n");
    QWidget* frameWidget = FrameOf(frame);
    // The point lies over the child, which never called DragAcceptFiles, so the search has to
    // climb to the frame.
    QPoint at = ClientOf(child)->mapTo(frameWidget, QPoint(10, 10));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frameWidget, &enter);
    EXPECT_TRUE(enter.isAccepted()) << "the child's parent takes files";
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frameWidget, &drop);
    EXPECT_TRUE(windows.Received(WM_DROPFILES).empty()) << "posted, not sent";
    RunUntilIdle();
    std::vector<ReceivedMessage> dropped = windows.Received(WM_DROPFILES);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].Window, frame) << "the nearest window that accepts files";
    HDROP h = dropped[0].WParam;
    EXPECT_THAT(Names(h), ElementsAre("/tmp/my paper.tex", "/tmp/\xE4rger.tex"));
    POINT p;
    EXPECT_TRUE(DragQueryPoint(h, &p));
    char small[6];
    EXPECT_EQ(DragQueryFile(h, 0, small, sizeof small), 5u) << "cut to the buffer";
    EXPECT_STREQ(small, "/tmp/");
    DragFinish(h);
    EXPECT_EQ(DragQueryFile(h, 0xFFFF, nullptr, 0), 0u);

    DragAcceptFiles(frame, FALSE);
    QDropEvent refused(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frameWidget, &refused);
    RunUntilIdle();
    // The count is still 1 from the first drop, as received messages are kept.
    EXPECT_EQ(windows.Received(WM_DROPFILES).size(), 1u) << "no window takes files any more";
}

TEST(UriListTest, OnlyLocalFileUrlsAreDecoded)
{
    // %2F becomes a slash, while %zz and the cut-off %4 are no valid escapes and stay as written.
    // A relative path and a foreign host give no name.
    EXPECT_THAT(FileNamesOfUriList("file:///a%2Fb%zz%4\nfile:relative\nfile://host/x\n"), ElementsAre("/a/b%zz%4"));
}
}
