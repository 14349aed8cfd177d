// The frame's side of tools: expansion requests, command lines to run, the Enter macros of
// string parameters 9, 8 and 7, and user items that are not built-in commands.
#include "core/menus/MenuModel.h"
#include "core/services/CommandIds.h"
#include "core/services/FrameWindows.h"
#include "core/services/ParameterExpansion.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "shell/frame/MainFrameWindow.h"
#include "shell/tools/CommandParameters.h"
#include "shell/tools/RunTool.h"

void MainFrameWindow::UMExpandParameters(Message& msg)
{
    // Set before the checks, so a request that is turned away reports 0; its own Result field is
    // then left as it was.
    msg.Result = 0;
    auto* request = reinterpret_cast<ParameterExpansionRequest*>(msg.LParam);
    if (!FrameAlive || !request || !request->Destination || request->DestinationSize == 0)
        return;
    // The request names its buffer's size; without one the size its kind implies holds.
    std::size_t size = request->DestinationSize;
    DocumentWindow* active = GetActiveDocument();
    ExpansionContext context;
    context.ActiveDocument = active;
    // A new document has no file yet, so its name counts as empty.
    context.ActiveFile = active && !(active->Status & StatusNew) ? active->FileName : std::string();
    const ProjectSettings& project = *Settings.ProjectSettings;
    // An enabled main file takes the place of the active file as input, whichever document is
    // active.
    context.InputFile = project.EnableMainFile && !project.MainFile.empty() ? project.MainFile : context.ActiveFile;
    context.Flags = static_cast<DWORD>(msg.WParam);
    const char* source = request->Source ? request->Source : "";
    while (*source == ' ')
        ++source;
    // A text cut to fit still reports 1; 0 here means that a prompt was cancelled, with the
    // partial text in the buffer.
    request->Result = ExpandIntoBuffer(source, request->Destination, size, context) ? 1 : 0;
}

void MainFrameWindow::UMRunCommandLine(Message& msg)
{
    msg.Result = 0;
    if (FrameAlive && msg.LParam)
        RunTool(reinterpret_cast<const char*>(msg.LParam), "Tarnel", MenuItemDocument, *this);
}

void MainFrameWindow::UMRunActiveString(Message& msg)
{
    // The frame state and a null text are checked in RunMacroText, so they are not tested here.
    msg.Result = 0;
    RunMacroText(reinterpret_cast<const char*>(msg.LParam), *this);
}

void MainFrameWindow::CmRunParameterMacro(Message& msg)
{
    if (!FrameAlive || !Settings.StringParameterLists)
        return;
    // Any command other than those for 9 and 8 selects parameter 7.
    int k = msg.WParam == CM_RUN_PARAM9_MACRO ? 9 : msg.WParam == CM_RUN_PARAM8_MACRO ? 8 : 7;
    std::string text = CurrentStringParameter(*Settings.StringParameterLists, k);
    // An unset parameter starts nothing, not even the steps that come before expansion, such as
    // saving.
    if (!text.empty())
        RunTool(text, "Tarnel", MenuItemMacro, *this);
}
