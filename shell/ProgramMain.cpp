// The program body: the 32-bit bridge, the Qt application, the settings and the
// initialization file, then the main frame and its message loop; the program session ends
// it all in reverse order on every way out.
#include "core/initfile/InitFile.h"
#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/StartUp.h"
#include "platform/ApiWrappers.h"
#include "platform/PlatformFlags.h"
#include "shell/frame/EditorApplication.h"
#include "shell/frame/ShellState.h"
#include "winapi/host/SystemShutdown.h"
#include "winapi/user/Window.h"
#include "winapi/kernel/Process.h"
#include "winapi/host/QtApplication.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// False when any argument begins with "-X" or "-x": the program then runs the 16-bit paths.
bool ShouldLoad32BitApi(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-' && (argv[i][1] == 'X' || argv[i][1] == 'x'))
            return false;
    return true;
}

// Ends what main started, in reverse order, on every way out of main: the settings, the
// bridge, then the system layer (windows, queue, timers, transport) while Qt still lives.
class ProgramSession {
public:
    ProgramSession() = default;
    ~ProgramSession()
    {
        FreeAllSettings();
        if (Platform().BridgeLoaded)
            Unload32BitApi();
        ShutDownSystemLayer();
    }
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;
};

void ReportStartUp()
{
    std::printf("Tarnel start-up complete: instance \"%s\", initialization file \"%s\"\n",
                Settings.ProjectSettings->InstanceTitle.c_str(),
                Settings.ConfigurationSettings->InitFilePath.c_str());
    std::fflush(stdout);
}

// Creates and shows the frame (its first size message completes start-up), runs the loop
// until the frame is gone.
void RunFrame()
{
    ResetShellState();
    // A scripted run (the frame closes itself once started) writes its boxes to stderr
    // instead of waiting for an answer.
    if (const char* close = std::getenv("TARNEL_CLOSE_AFTER_START"); close && *close == '1')
        SetStandardBoxSink([](const char* caption, const char* text, unsigned, int, int) {
            std::fprintf(stderr, "%s: %s\n", caption, text);
        });
    EditorApplication app(Settings.ProjectSettings->InstanceTitle.c_str());
    app.InitMainWindow();
    if (!app.MainWindow || !app.MainWindow->Create())
        return;
    std::string title = Settings.ProjectSettings->InstanceTitle.substr(0, 286);
    SetWindowText(app.MainWindow->Handle, title.c_str());
    app.MessageLoop();
}
}

int main(int argc, char** argv)
{
    ProgramSession session;
    if (ShouldLoad32BitApi(argc, argv))
        Load32BitApi();
    InitializeQtApplication(argc, argv);
    SetProgramArguments(argc, argv);  // after Qt has taken its own options out
    StartUpResult started = StartUpSettings();
    if (started != StartUpResult::Continue)
        return started == StartUpResult::HandedOver ? 0 : 1;
    bool loaded = LoadInitFile();
    if (loaded) {
        ReportStartUp();
        RunFrame();
    }
    return loaded ? 0 : 1;
}
