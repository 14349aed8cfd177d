// A long seeded random run of keys, typing, mouse clicks and drags, clipboard, block and undo
// commands on a document of real TeX source, through the real message loop; then Undo All
// must give back the text as loaded. The seed is printed on failure and can be given again
// with TARNEL_RANDOM_SEED (TARNEL_RANDOM_EVENTS sets the length of the run, and
// TARNEL_RANDOM_TRACE lists the events).
#include "core/services/CommandIds.h"
#include "core/settings/LayoutSettings.h"
#include "core/settings/Preferences.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "framework/Application.h"
#include "framework/MdiFrame.h"
#include "tests/editor/CharacterDefaults.h"
#include "tests/editor/DocumentTestSupport.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/Input.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ScratchFolder.h"
#include "winapi/host/HostInput.h"
#include "winapi/kernel/Clock.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/WindowScreen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

namespace {

class RunFrame : public MdiFrame {
public:
    RunFrame() : MdiFrame("Tarnel", "TARNEL_Menu_Bar") {}
    MdiChild* InitChild() override
    {
        return static_cast<MdiChild*>(
            ClientWindow->AddChild(std::make_unique<DocumentWindow>(ClientWindow, WORD(1), "/home/user/run.tex")));
    }
};

#if defined(__SANITIZE_ADDRESS__)
constexpr long DefaultEvents = 10000;  // the sanitized run is slower; the optimized run goes the whole way
#else
constexpr long DefaultEvents = 100000;
#endif

long FromEnvironment(const char* name, long fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

class RandomEditingRunTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        Settings.Preferences->UndoBufferSize = 2000000000;  // nothing may be trimmed
        Settings.LayoutSettings->TrimLines = 1;  // as shipped: stored lines drop their trailing blanks
        characters = std::make_unique<DefaultCharacterClasses>();
        // Time moves on with every look at the clock: a flash or a delay ends at once, and
        // clicks of separate events are never taken for a double click.
        SetClockSource([this] { return now += 1000; });
        auto owned = std::make_unique<RunFrame>();
        mdi = owned.get();
        ASSERT_TRUE(StartMdiApplication(app, std::move(owned)));
        // Boxes (a paste too long for its line, a command with nothing to work on) are
        // answered with their last button, mostly Cancel, and counted.
        SetMessageBoxHook([this](const MessageBoxRequest& r) {
            ++boxes;
            switch (r.Style & 0x0F) {
            case MB_OKCANCEL: case MB_RETRYCANCEL: return IDCANCEL;
            case MB_YESNO: return IDNO;
            case MB_YESNOCANCEL: return IDCANCEL;
            case MB_ABORTRETRYIGNORE: return IDIGNORE;
            default: return IDOK;
            }
        });
        SetMessageBeepHook([](UINT) {});
    }
    void TearDown() override
    {
        SetMessageBoxHook({});
        SetMessageBeepHook({});
        StopMdiApplication(app);
        SetClockSource({});
        characters.reset();
        ResetInjectedKeys();
        DocumentFixture::TearDown();
    }

    std::unique_ptr<Application> app;
    RunFrame* mdi = nullptr;
    std::unique_ptr<DefaultCharacterClasses> characters;
    std::uint64_t now = 10000;
    int boxes = 0;
};

// Editing keys through the accelerator table, with and without Shift and Ctrl.
const WORD kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT,
                      VK_RETURN, VK_BACK, VK_DELETE, VK_TAB, VK_INSERT};
// Commands that edit, select or move, none of which opens a dialog, reads a file or resets
// the undo log.
const int kCommands[] = {CM_CUT, CM_COPY, CM_PASTE, CM_APPEND_TO_CLIPBOARD, CM_CLEAR, CM_UNDO, CM_REDO,
                         CM_DELETE_LINE, CM_DELETE_WORD, CM_DELETE_TO_LINE_END, CM_DELETE_TO_LINE_START,
                         CM_CLEAR_LINE, CM_SELECT_WORD, CM_SWAP_ANCHOR, CM_SET_BOOKMARK, CM_GOTO_BOOKMARK,
                         CM_SELECT_TO_BOOKMARK, CM_FORMAT_PARAGRAPH, CM_ALIGN_LEFT, CM_ALIGN_RIGHT,
                         CM_CENTER_LINES, CM_TOGGLE_CASE, CM_UPPER_CASE, CM_LOWER_CASE, CM_INDENT_BLOCK,
                         CM_UNINDENT_BLOCK, CM_COMMENT_BLOCK, CM_UNCOMMENT_BLOCK, CM_HISTORY_BACK,
                         CM_HISTORY_FORWARD, CM_COLUMN_BLOCK_TOGGLE};
const char kTyped[] = "abcXYZ \\{}[]$%&_^~0123456789.,;";

TEST_F(RandomEditingRunTest, UndoAllGivesBackTheTextAfterALongRandomRun)
{
    const unsigned seed = static_cast<unsigned>(FromEnvironment("TARNEL_RANDOM_SEED", 33));
    const long events = FromEnvironment("TARNEL_RANDOM_EVENTS", DefaultEvents);
    SCOPED_TRACE("TARNEL_RANDOM_SEED=" + std::to_string(seed) + " TARNEL_RANDOM_EVENTS=" + std::to_string(events));
    std::string original = ScratchFolder::Read("/usr/share/texlive/texmf-dist/tex/latex/base/sample2e.tex");
    ASSERT_FALSE(original.empty()) << "TeX Live's sample2e.tex is the document of the run";

    auto* doc = static_cast<DocumentWindow*>(mdi->CreateChild());
    RunUntilIdle();
    LoadDocument(doc->Buffer, original);
    doc->UpdateCaret();
    RunUntilIdle();
    const std::string loaded = DocumentText(doc->Buffer);

    std::mt19937 random(seed);
    auto pick = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
    long missed = 0;
    const bool trace = std::getenv("TARNEL_RANDOM_TRACE") != nullptr;  // each event on stderr
    for (long event = 0; event < events; ++event) {
        unsigned kind = pick(100);
        if (kind < 35) {
            char typed = kTyped[pick(sizeof kTyped - 1)];
            if (trace)
                std::fprintf(stderr, "%ld: type '%c'\n", event, typed);
            InjectChar(static_cast<BYTE>(typed), doc->Handle);
        } else if (kind < 70) {
            unsigned modifiers = pick(4) == 0 ? kShift : pick(6) == 0 ? kCtrl : pick(10) == 0 ? (kShift | kCtrl) : 0;
            WORD key = kKeys[pick(sizeof kKeys / sizeof kKeys[0])];
            if (trace)
                std::fprintf(stderr, "%ld: key %u modifiers %u\n", event, key, modifiers);
            InjectKey(key, modifiers, doc->Handle);
        } else if (kind < 90) {
            int command = kCommands[pick(sizeof kCommands / sizeof kCommands[0])];
            // Pasting a copy of a large selection doubles the text; it stops at some thousand lines.
            if (command == CM_PASTE && doc->Buffer.LineCount > 3000)
                continue;
            if (trace)
                std::fprintf(stderr, "%ld: command %d\n", event, command);
            SendMessage(doc->Handle, WM_COMMAND, static_cast<WPARAM>(command), 0);
        } else {
            // A click, a drag (a stream or, in column block mode, a column block), or a double click,
            // anywhere in the client area.
            RECT client{};
            GetClientRect(doc->Handle, &client);
            if (client.right <= 0 || client.bottom <= 0)
                continue;
            auto pointX = [&] { return static_cast<int>(pick(static_cast<unsigned>(client.right))); };
            auto pointY = [&] { return static_cast<int>(pick(static_cast<unsigned>(client.bottom))); };
            int x = pointX(), y = pointY();
            unsigned how = pick(3);
            POINT at{static_cast<LONG>(x), static_cast<LONG>(y)};
            ClientToScreen(doc->Handle, &at);
            if (WindowFromPoint(at) != doc->Handle) {
                ++missed;  // something lies over the document there
                continue;
            }
            if (trace)
                std::fprintf(stderr, "%ld: mouse %u at %d,%d\n", event, how, x, y);
            SendHostMouse(doc->Handle, HostMouse::Press, x, y, kHostLeftButton, 0);
            if (how == 1) {
                x = pointX();
                y = pointY();
                SendHostMouse(doc->Handle, HostMouse::Move, x, y, kHostLeftButton, 0);
            }
            SendHostMouse(doc->Handle, HostMouse::Release, x, y, kHostLeftButton, 0);
            if (how == 2) {
                SendHostMouse(doc->Handle, HostMouse::DoubleClick, x, y, kHostLeftButton, 0);
                SendHostMouse(doc->Handle, HostMouse::Release, x, y, kHostLeftButton, 0);
            }
        }
        RunUntilIdle();
        if (trace)
            std::fprintf(stderr, "    caret %d,%d lines %d\n", static_cast<int>(doc->Buffer.CurCol),
                         static_cast<int>(doc->Buffer.CurLine), static_cast<int>(doc->Buffer.LineCount));
        ASSERT_EQ(doc->Buffer.TrimmedBytes, 0) << "event " << event;
    }
    SendMessage(doc->Handle, WM_COMMAND, CM_UNDO_ALL, 0);
    RunUntilIdle();
    // The text as a save writes it: the caret line is stored first, which drops the blanks
    // that padded it past its end.
    doc->Buffer.PutLine(doc->Buffer.CurLine, doc->Buffer.LineBuffer);
    doc->Buffer.LoadLine(doc->Buffer.CurLine);
    if (trace)
        std::fprintf(stderr, "after Undo All: caret %d,%d lines %d, caret line [%s] length %d\n",
                     static_cast<int>(doc->Buffer.CurCol), static_cast<int>(doc->Buffer.CurLine),
                     static_cast<int>(doc->Buffer.LineCount), doc->Buffer.LineBuffer, static_cast<int>(doc->Buffer.CurLen));
    EXPECT_EQ(doc->Buffer.TrimmedBytes, 0);
    EXPECT_EQ(DocumentText(doc->Buffer), loaded) << "after " << events << " events (" << missed << " clicks off the document) and " << boxes
                                               << " boxes";
    doc->Buffer.Closing = true;
    DestroyWindow(doc->Handle);
    RunUntilIdle();
}

}  // namespace
