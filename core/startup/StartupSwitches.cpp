#include "core/startup/StartupSwitches.h"

#include "core/initfile/InitFile.h"
#include "core/services/MessageBoxes.h"
#include "core/text/PathUtils.h"
#include "core/startup/ProgramFilePaths.h"
#include "core/settings/SettingsRecords.h"
#include "platform/PathServices.h"
#include "winapi/kernel/TextFile.h"

#include <algorithm>
#include <memory>
#include <string_view>

bool RunLogActive = false;

namespace {
std::unique_ptr<TextFile>& RunLog()
{
    static std::unique_ptr<TextFile> file;
    return file;
}

// What the switches leave to be done once every word has been read.
struct PendingSwitches {
    bool RunLogWanted = false;
    bool CommandLineFull = false;
};

void ApplyInstanceSwitch(const std::string& word, StartupSwitchState& state)
{
    state.InstanceSearchMode = word[1] == 'C' ? 2 : 1;
    if (word.size() < 3 || word[2] != '=')
        return;
    std::string title = word.substr(3, StringFieldLength);
    std::replace(title.begin(), title.end(), '_', ' ');
    Settings.ProjectSettings->InstanceTitle = title;
    state.TitleGiven = !title.empty();
}

// The file can be read: it opens for reading and is no folder.
bool CanBeOpened(const std::string& path)
{
    TextFile test;
    return !IsDirectory(path.c_str()) && test.OpenRead(path.c_str());
}

// -E=path names the file, -e=name its name in the folder of the current one. Without "="
// and a text after it, nothing happens.
void ApplyInitFileSwitch(const std::string& word)
{
    if (word.size() < 4 || word[2] != '=')
        return;
    std::string given = word.substr(3);
    std::string& path = Settings.ConfigurationSettings->InitFilePath;
    std::string candidate = word[1] == 'E' ? given : std::string(PathFolder(path)) + given;
    // Made absolute: the file is written back at the end, after documents may have changed
    // the current folder.
    std::string full(kMaxPathLength + 1, '\0');
    full.resize(static_cast<std::size_t>(Win32GetFullPathName(candidate.c_str(), full.data(), kMaxPathLength)));
    candidate = ToShortPathName(full);
    if (!candidate.empty() && CanBeOpened(candidate)) {
        path = candidate;
        return;
    }
    std::string text = given + "\r\nThe initialization file cannot be opened!" + "\r\nUsing the default file instead...";
    ShowWarning(text.c_str());
    path = DefaultInitFilePath();
}

// Words that are no start-up switch go to the shell, whole or not at all, until the buffer
// is full; the first word that no longer fits is reported once.
void LeaveForShell(const std::string& word, PendingSwitches& pending)
{
    if (pending.CommandLineFull)
        return;
    if (!AppendCommandLineWord(*Settings.CommandLineBuffer, word)) {
        pending.CommandLineFull = true;
        ShowWarning(CommandLineTooLongText);
    }
}

bool IsStartupSwitch(const std::string& word)
{
    return word.size() >= 2 && word[0] == '-' && std::string_view("CDEcde").find(word[1]) != std::string_view::npos;
}
}

void ParseStartupSwitches(const std::vector<std::string>& words, const std::string& programPath,
                          StartupSwitchState& state)
{
    Settings.ProgramFiles->ProgramPath = programPath;
    Settings.ProgramFiles->HelpPath = ShippedFilePath(programPath, ".hlp");
    Settings.ConfigurationSettings->InitFilePath = DefaultInitFilePath();
    state = StartupSwitchState{};
    PendingSwitches pending;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (!IsStartupSwitch(word)) {
            LeaveForShell(word, pending);
            continue;
        }
        switch (word[1]) {
        case 'D': pending.RunLogWanted = true; break;
        case 'd': pending.RunLogWanted = false; break;
        case 'C':
        case 'c': ApplyInstanceSwitch(word, state); break;
        default: ApplyInitFileSwitch(word); break;
        }
    }
    const std::string& path = Settings.ConfigurationSettings->InitFilePath;
    if (path == DefaultInitFilePath())
        EnsureWorkingInitFile(path, ShippedFilePath(programPath, ".ini"));
    if (pending.RunLogWanted)
        OpenRunLog(RunLogPath(Settings.ConfigurationSettings->InitFilePath, programPath));
}

void OpenRunLog(const std::string& path)
{
    CloseRunLog();
    auto file = std::make_unique<TextFile>();
    RunLogActive = file->Create(path.c_str(), TextFile::LineEnd::Lf) && file->WriteLine(InitFileVersionLine) &&
                   file->Commit();
    if (RunLogActive)
        RunLog() = std::move(file);
}

void CloseRunLog()
{
    if (RunLog())
        RunLog()->Close();
    RunLog().reset();
    RunLogActive = false;
}

void WriteRunLogLine(const std::string& line)
{
    if (RunLogActive && RunLog() && RunLog()->WriteLine(line))
        RunLog()->Commit();
}
