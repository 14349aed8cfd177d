// The frame's side of the command line: the program's own line at the end of start-up, the
// line a second instance hands over (one whole text in a memory block, or the older atom and
// piece forms), and a file name a document asks the frame to open.
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/CommandLineBuffer.h"
#include "core/settings/SettingsRecords.h"
#include "shell/commandline/CommandLine.h"
#include "shell/frame/MainFrameWindow.h"
#include "shell/frame/ShellState.h"
#include "winapi/kernel/Atoms.h"
#include "winapi/kernel/GlobalMemory.h"

#include <cstring>

namespace {
constexpr std::size_t LineLimit = CommandLineBuffer::Capacity - 1;
constexpr std::size_t AtomTextLimit = 3999;

std::string& BufferText() { return Settings.CommandLineBuffer->Text; }

std::string BlockText(HGLOBAL block)
{
    const char* data = static_cast<const char*>(GlobalLock(block));
    if (!data)
        return {};
    std::string text(data, strnlen(data, std::min<std::size_t>(GlobalSize(block), LineLimit)));
    GlobalUnlock(block);
    return text;
}
}

void MainFrameWindow::ProcessHandedOverLine(std::string line)
{
    // A line that arrives while start-up is still pending waits for the start-up's own.
    if (StartUpPending) {
        PendingCommandLines.push_back(std::move(line));
        return;
    }
    ProcessCommandLine(std::move(line), true, Settings.Preferences->ResetFolderOnOpen != 0, *this);
}

void MainFrameWindow::ProcessStartUpCommandLine()
{
    std::string line = Settings.CommandLineBuffer ? BufferText() : std::string();
    ProcessCommandLine(line, true, Settings.Preferences->ResetFolderOnOpen != 0, *this);
    std::vector<std::string> pending = std::move(PendingCommandLines);
    PendingCommandLines.clear();
    for (std::string& l : pending)
        ProcessCommandLine(std::move(l), true, Settings.Preferences->ResetFolderOnOpen != 0, *this);
}

void MainFrameWindow::UMPassCommandLine(Message& msg)
{
    msg.Result = 0;
    if (!Settings.CommandLineBuffer)
        return;
    if (msg.WParam == 0) {
        HGLOBAL block = msg.LParamLo();
        if (!block) {
            BufferText().clear();  // pieces follow
            msg.Result = 1;
            return;
        }
        if (!FrameAlive)
            return;  // the sender warns: the line was not taken
        msg.Result = 1;
        ProcessHandedOverLine(BlockText(block));
        return;
    }
    if (!FrameAlive)
        return;
    char text[AtomTextLimit + 1] = {};
    if (!GlobalGetAtomName(static_cast<ATOM>(msg.WParam), text, sizeof text))
        return;
    msg.Result = 1;
    ProcessHandedOverLine(text);
}

void MainFrameWindow::UMCommandLineChunk(Message& msg)
{
    msg.Result = 0;
    if (!Settings.CommandLineBuffer)
        return;
    char piece[7] = {static_cast<char>(msg.WParam & 0xFF), static_cast<char>((msg.WParam >> 8) & 0xFF),
                     static_cast<char>(msg.LParam & 0xFF), static_cast<char>((msg.LParam >> 8) & 0xFF),
                     static_cast<char>((msg.LParam >> 16) & 0xFF), static_cast<char>((msg.LParam >> 24) & 0xFF), 0};
    std::string& text = BufferText();
    // Pieces beyond the buffer's capacity are dropped.
    std::size_t room = text.size() < LineLimit ? LineLimit - text.size() : 0;
    text.append(piece, std::min(std::strlen(piece), room));
}

void MainFrameWindow::UMCommandLineEnd(Message& msg)
{
    msg.Result = 0;
    if (!FrameAlive || !Settings.CommandLineBuffer)
        return;
    std::string line = BufferText();
    BufferText().clear();
    ProcessHandedOverLine(std::move(line));
}

// The name is opened as it stands, with the default extension: never read as switches.
void MainFrameWindow::UMOpenNamedFile(Message& msg)
{
    msg.Result = 0;
    if (!FrameAlive || !Settings.CommandLineBuffer)
        return;
    std::string name = BufferText().substr(0, LineLimit);
    if (name.empty())
        return;
    OpenDocument(name, false, false, Settings.Preferences->ResetFolderOnOpen != 0, false, 0, 0, 0, 0, -1);
}
