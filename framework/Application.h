// The application object: it builds the main window, runs the message loop and deletes the
// main window (and destroys every window left) when it ends. One exists at a time; the main window's destruction ends the
// loop (WM_QUIT).
//
// The loop offers each message first to the open modeless dialog, then to the MDI system
// keys of the MDI client, then to the accelerator table; only a message none of them took
// is translated and dispatched. The MDI keys go to MdiClient (TranslateMDISysAccel), the
// accelerators to the main window (TranslateAccelerator); the offers are virtual so that
// the dialog layer fills in its own.
#pragma once

#include "framework/Window.h"

#include <memory>
#include <string>

class Application {
public:
    explicit Application(LPCSTR name, HINSTANCE instance = 0, int cmdShow = SW_SHOWNORMAL);
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Current();

    std::string Name;
    HINSTANCE Instance = 0;
    int CmdShow = SW_SHOWNORMAL;
    std::unique_ptr<Window> MainWindow;
    HACCEL Accelerators = 0;   // the table the loop translates with, against the main window
    HWND ModelessDialog = 0;   // the open modeless dialog, offered every message first
    HWND MdiClient = 0;        // the MDI client whose system keys the loop translates
    int Status = 0;            // the exit code of the loop

    // Builds the main window, creates it, shows it as CmdShow says and runs the loop; returns
    // the exit code.
    int Run();
    virtual void InitMainWindow();
    virtual bool CanClose();
    int MessageLoop();
    // The loop's offers in their order; true when one of them took the message.
    bool ProcessAppMsg(MSG& msg);

protected:
    virtual bool ProcessDialogMessage(MSG& msg);
    virtual bool ProcessMdiAccels(MSG& msg);
    virtual bool ProcessAccels(MSG& msg);
};
