// The program's frame for tests: the shipped initialization file loaded, the application
// object with the main frame created through the real message loop, files in a scratch
// folder, and the message boxes answered by the test.
#pragma once

#include "shell/frame/EditorApplication.h"
#include "shell/frame/MainFrameWindow.h"
#include "tests/support/EnvironmentVariable.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowsTest.h"

#include <memory>
#include <string>
#include <vector>

class DocumentWindow;

class ShellFixture : public WindowsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the frame with these words on the command line and runs until idle.
    void StartFrame(const std::vector<std::string>& words = {});
    // Closes the frame (through its exit rules) and runs until idle.
    void CloseFrame();
    MainFrameWindow& Frame() { return *frame; }
    std::string WriteTexFile(const std::string& name, const std::string& text);
    std::string ReadBack(const std::string& path) const { return ScratchFolder::Read(path); }
    DocumentWindow* Active() { return frame->GetActiveDocument(); }
    std::vector<DocumentWindow*> Documents() { return frame->Documents(); }
    // A menu command as if chosen: WM_COMMAND with its menu id to the frame.
    void Choose(WORD menuId);
    // The menu id of the first menu-bar item that runs the built-in command.
    WORD MenuIdOfCommand(int command) const;
    // The texts of the frame's File menu.
    std::vector<std::string> FileMenuTexts() const;

    ScratchFolder folder;
    // The frame publishes its title for second instances; the sockets stay in the scratch folder.
    EnvironmentVariable runtime{"XDG_RUNTIME_DIR", folder.Path()};
    std::unique_ptr<EditorApplication> app;
    MainFrameWindow* frame = nullptr;
};
