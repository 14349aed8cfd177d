// The search and text-reshaping commands reach a document window through its message loop.
#include "core/services/CommandIds.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "editor/FindReplace.h"
#include "tests/editor/DocumentTestSupport.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/MessageLoop.h"
#include "winapi/user/Queue.h"

#include <gtest/gtest.h>

namespace {

using DocumentCommands = DocumentFixture;

TEST_F(DocumentCommands, CaseAndSearchCommandsRunFromTheWindowsMessages)
{
    DocumentWindow* doc = OpenDocument("a.tex", "first word\nsecond word\n", 20, 4);
    doc->Buffer.MoveTo(8, 1);
    SendMessage(doc->Handle, WM_COMMAND, CM_UPPER_CASE, 0);
    EXPECT_EQ("first word\nsecond WORD\n", DocumentText(doc->Buffer));

    FindSettings& s = *Settings.FindSettings;
    s.SearchText = "word";
    s.SearchReady = 1;
    s.ReplaceMode = 0;
    s.Forward = 1;
    doc->Buffer.MoveTo(0, 1);
    EXPECT_EQ(6, LOWORD(SendMessage(doc->Handle, WM_COMMAND, CM_FIND_NEXT, 0))) << "found";
    EXPECT_EQ(1, doc->Buffer.CurLine);
    EXPECT_EQ(11, doc->Buffer.CurCol);

    // The frame hands a search across documents on: it starts again at the document's start.
    PostMessage(doc->Handle, UM_SEARCH_NEXT_DOCUMENT, 0, 0);
    RunUntilIdle();
    EXPECT_EQ(0, doc->Buffer.CurLine);
    EXPECT_EQ(10, doc->Buffer.CurCol);
    EXPECT_EQ(6, doc->Buffer.AnchorCol);
}

}  // namespace
