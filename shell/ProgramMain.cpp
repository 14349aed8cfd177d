// The program body: the 32-bit bridge, the Qt application, the settings and the
// initialization file, then, until the frame window exists, a report that start-up got
// through; the program session ends it all in reverse order on every way out.
#include "core/initfile/InitFile.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/StartUp.h"
#include "platform/ApiWrappers.h"
#include "platform/PlatformFlags.h"
#include "winapi/host/SystemShutdown.h"
#include "winapi/kernel/Process.h"
#include "winapi/host/QtApplication.h"

#include <cstdio>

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
    // The frame window and the message loop come here once they exist.
    bool loaded = LoadInitFile();
    if (loaded)
        ReportStartUp();
    return loaded ? 0 : 1;
}
