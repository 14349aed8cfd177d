/*
 * Runs start-up as far as an accepted initialization file header, and releases everything again.
 * StartUpSettings allocates the first records, parses the switches into them, and gives a running
 * instance two chances to take the command line: before the header check and through a callback
 * during it. Results other than Continue pass through EndStartUp, so their callers hold no
 * records.
 */
#include "core/startup/StartUp.h"

#include "core/services/Busy.h"
#include "core/menus/MenuKeyDispatch.h"
#include "core/services/CommandRequirements.h"
#include "core/text/CharacterClasses.h"
#include "core/startup/DataFile.h"
#include "core/initfile/InitFile.h"
#include "core/startup/InstanceHandOver.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/StartupSwitches.h"
#include "core/startup/ToolBarIcons.h"
#include "core/words/SpellingConfig.h"
#include "platform/ApiWrappers.h"
#include "platform/PlatformFlags.h"
#include "winapi/kernel/Process.h"

namespace {
void InstallStartUpHooks()
{
    InitFileHooks& hooks = InitFileHooksInForce();
    hooks.CreateSharedResources = [] { CreateSharedResources(); };
    hooks.LoadDataFile = [] { LoadDataFile(); };
    hooks.WriteModifiedDictionaries = [] { return WriteModifiedDictionaries(); };
}

StartUpResult EndStartUp(StartUpResult result)
{
    FreeAllSettings();
    // The bridge is unloaded last, after the handles and records have been released.
    if (Platform().BridgeLoaded)
        Unload32BitApi();
    return result;
}
}

StartUpEnvironment ThisProgramEnvironment() { return StartUpEnvironment{ProgramPath(), ProgramArguments()}; }

void ResetGlobals()
{
    FreeSettingsRecords();
    ResetBusyProtocolGlobals();
    ConditionMask = 0;
    ResetMenuKeyState();
}

StartUpResult StartUpSettings(const StartUpEnvironment& environment)
{
    ResetGlobals();
    RegisterHandOverMessages();  // as receiver too: the transport takes only what has a rule
    AllocateFirstSettingsRecords();
    StartupSwitchState switches;
    ParseStartupSwitches(environment.Arguments, environment.ProgramPath, switches);
    // The switch -C=My_Title gives mode 2 and the title "My Title", so the search happens at once.
    // With -c the mode is 1 and the decision is left to the header check.
    if (switches.InstanceSearchMode == 2 && !Settings.ProjectSettings->InstanceTitle.empty() &&
        HandOverToRunningInstance())
        return EndStartUp(StartUpResult::HandedOver);

    InstallStartUpHooks();
    bool handedOver = false;
    bool accepted = CheckInitFileHeader(Settings.ConfigurationSettings->InitFilePath,
                                        InitFileHeaderSwitches{switches.TitleGiven, switches.InstanceSearchMode},
                                        [&handedOver] { handedOver = HandOverToRunningInstance(); });
    // Tested before the check's own result, so a hand-over is reported as such even if the header
    // was not accepted.
    if (handedOver)
        return EndStartUp(StartUpResult::HandedOver);
    if (!accepted)
        return EndStartUp(StartUpResult::Refused);
    AllocateSettingsRecords();
    return StartUpResult::Continue;
}

StartUpResult StartUpSettings() { return StartUpSettings(ThisProgramEnvironment()); }

void AllocateSettingsRecords()
{
    AllocateRemainingSettingsRecords();
    if (Settings.MainConfiguration)
        BuildCharClasses(*Settings.MainConfiguration);
}

void FreeAllSettings()
{
    // The shared icons and cursors are reached through the main configuration, so they must be
    // released before the records are freed.
    FreeToolBarIcons();
    FreeSharedResources();
    FreeDataFileTables();
    CloseRunLog();
    FreeSettingsRecords();
    ResetGlobals();
}
