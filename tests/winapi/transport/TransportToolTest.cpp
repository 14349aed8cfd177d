// The command-line client against this test process, which publishes a window and answers.
#include "winapi/kernel/Atoms.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/transport/LocalTransport.h"

#include "tests/support/EnvironmentVariable.h"
#include "tests/support/ScratchFolder.h"
#include "tests/winapi/transport/TransportPeer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <vector>

// posix_spawn takes the environment as an argument. Passing this one gives the tool the same
// variables as the test process, XDG_RUNTIME_DIR included.
extern char** environ;

namespace {

// Exit stays -1 when the pipe or the spawn fails, or when a signal ends the tool, so such a run
// cannot match an expected exit code.
struct ToolRun {
    int Exit = -1;
    std::string Out;
};

class TransportTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        CloseTransport();
        windows_.Install();
        AllowPlainMessages(0x500, 0x5FF);
        // The declaration has to agree with the window procedure below, which reads wParam as an
        // atom and the low word of lParam as a block handle.
        RegisterRemoteMessage(0x41E, {RemoteParam::Atom, RemoteParam::Block, RemoteParam::Value, AtomTransfer::Lend,
                                      BlockTransfer::Lend});
        // Message 0x501 answers with arithmetic, so 3 and 4 give 3 * 2 + 4 = 10. Other messages
        // answer with the length of the last text received, which is kept between messages.
        frame_ = windows_.Create([this](HWND, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            lastMessage_ = m;
            lastWParam_ = wp;
            if (m == 0x41E && wp)
                received_ = GlobalAtomName(wp);
            if (m == 0x41E && LOWORD(lp)) {
                const char* text = static_cast<const char*>(GlobalLock(LOWORD(lp)));
                received_ = text ? text : "";
                GlobalUnlock(LOWORD(lp));
            }
            return m == 0x501 ? wp * 2 + lp : static_cast<LRESULT>(received_.size());
        });
        ASSERT_TRUE(PublishInstance("Tarnel Test", frame_));
    }
    void TearDown() override
    {
        CloseTransport();
        RestoreLocalDelivery();
    }

    // Runs the tool while this process answers it, as a running instance would.
    ToolRun Run(std::vector<std::string> args)
    {
        args.insert(args.begin(), TARNEL_SEND_TOOL);
        std::vector<char*> argv;
        // argv points into the strings of args, so args must not change until the spawn has
        // returned.
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        ToolRun run;
        // O_CLOEXEC keeps both pipe ends out of the tool. The copy that adddup2 makes as
        // descriptor 1 does not carry the flag and stays open there.
        if (::pipe2(out, O_CLOEXEC) != 0)
            return run;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        pid_t pid = 0;
        int rc = posix_spawn(&pid, TARNEL_SEND_TOOL, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (rc != 0) {
            ::close(out[0]);
            return run;
        }
        int status = 0;
        // A blocking wait would hang, because the tool may itself be waiting for an answer that
        // only this loop gives.
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            ServiceTransport(10);
            windows_.Pump();
        }
        char buffer[256];
        ssize_t n;
        // End of file comes only when no write end is open, which is why this process closed its
        // own copy after the spawn.
        while ((n = ::read(out[0], buffer, sizeof buffer)) > 0)
            run.Out.append(buffer, static_cast<std::size_t>(n));
        ::close(out[0]);
        // A posted message may still be under way when the tool exits. This last pass delivers it
        // before the test looks at lastMessage_.
        ServiceTransport(0);
        windows_.Pump();
        run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    ScratchFolder scratch_;
    FakeWindows windows_;
    HWND frame_ = 0;
    UINT lastMessage_ = 0;
    WPARAM lastWParam_ = 0;
    std::string received_;

private:
    // Declared after scratch_ because members are initialised in order of declaration and this one
    // needs the folder's path.
    EnvironmentVariable runtime_{"XDG_RUNTIME_DIR", scratch_.Path()};
};

TEST_F(TransportTool, FindsTheInstanceAndSendsOrPosts)
{
    std::string longLine(1000, 'x');
    // In these rows 0 means the message was answered, 1 that no window matched the title, and 64
    // that the arguments were unusable. A failing run must print nothing to standard output.
    struct Row {
        std::vector<std::string> Args;
        int Exit;
        const char* Out;
    } rows[] = {
        {{"Tarnel Test", "0x501", "3", "4"}, 0, "10\n"},
        {{"tarnel test", "1281", "3", "4"}, 0, "10\n"},
        {{"--exact-case", "tarnel test", "0x501"}, 1, ""},
        {{"Tarnel", "0x501"}, 1, ""},
        {{"Tarnel Test", "0x41E", "--atom", "a b.tex -G(1,2,3)"}, 0, "17\n"},
        {{"Tarnel Test", "0x41E", "--text", longLine}, 0, "1000\n"},
        {{"Tarnel Test"}, 64, ""},
        {{"Tarnel Test", "0x10000"}, 64, ""},
        {{"--unknown", "Tarnel Test", "0x501"}, 64, ""},
    };
    for (const Row& row : rows) {
        std::string shown;
        for (const std::string& a : row.Args)
            shown += (a.size() > 40 ? a.substr(0, 40) + "..." : a) + " ";
        ToolRun run = Run(row.Args);
        EXPECT_EQ(run.Exit, row.Exit) << shown;
        EXPECT_EQ(run.Out, row.Out) << shown;
    }
    EXPECT_EQ(GlobalFindAtom("a b.tex -G(1,2,3)"), 0) << "the lent atom was released after the call";

    ToolRun posted = Run({"--post", "Tarnel Test", "0x502", "7"});
    EXPECT_EQ(posted.Exit, 0);
    EXPECT_EQ(lastMessage_, 0x502u);
    EXPECT_EQ(lastWParam_, 7);
}

}
