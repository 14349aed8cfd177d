/*
 * Runs one tool definition from saving the input document to starting what the expanded line
 * names. RunTool wraps the whole run, so that its many early exits share one cleanup of the cancel
 * flag and the busy phase. Within it, names are settled after saving, the line is expanded and
 * perhaps confirmed, and the item's kind then selects documents, a macro or a program. The program
 * path may first look for a running window by title, and afterwards juggles focus between that
 * window and the frame. An empty line or a cancelled prompt ends the run quietly.
 */
#include "shell/tools/RunTool.h"

#include "core/menus/MenuModel.h"
#include "core/services/Busy.h"
#include "core/services/FrameWindows.h"
#include "core/services/MessageBoxes.h"
#include "core/services/MousePointer.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/DataFile.h"
#include "core/startup/InstanceHandOver.h"
#include "core/text/PathUtils.h"
#include "editor/DocumentWindow.h"
#include "platform/ApiWrappers.h"
#include "platform/PathServices.h"
#include "shell/commandline/CommandLine.h"
#include "shell/frame/MainFrameWindow.h"
#include "shell/tools/CommandParameters.h"
#include "shell/tools/ToolServices.h"
#include "winapi/kernel/ProgramLaunch.h"
#include "winapi/user/Focus.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowStyles.h"

#include <cstring>

namespace {
// Longest candidate name that is tested against the file system when a line is not quoted.
constexpr std::size_t NameLimit = 4095;

// Carries the wanted prefix into the window enumeration and the match back out; `Title` is
// borrowed and must outlive the call.
struct PrefixSearch {
    const std::string* Title;
    HWND Found;
};

BOOL MatchCaption(HWND hwnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<PrefixSearch*>(lParam);
    char caption[512] = {};
    GetWindowText(hwnd, caption, sizeof caption);
    // Case matters, and only the prefix is compared: "Log" matches "Logger". The caption is read
    // into 512 bytes, so a longer title cannot match. Returning FALSE ends the enumeration at the
    // first hit.
    if (std::strncmp(caption, search->Title->c_str(), search->Title->size()) == 0) {
        search->Found = hwnd;
        return FALSE;
    }
    return TRUE;
}

void BringToFront(HWND window)
{
    SetFocus(window);
    SetActiveWindow(window);
}

void FrameToFront()
{
    DelayWithMessages(9);
    if (FrameHandle)
        BringToFront(FrameHandle);
}

// The program ends the run with a warning when it could not be started.
void ReportStartFailure(const std::string& line, UINT code)
{
    std::string text = "Cannot Execute the Command: \r\n\r\n\"" + line + "\"\r\n";
    // A reason is added only when a text exists for the code; otherwise the warning shows just the
    // command.
    if (code < 255)
        if (const char* reason = FindLaunchErrorText(static_cast<int>(code)); reason && *reason)
            text += std::string("\r\n*** ") + reason;
    ShowWarning(text.c_str());
}

// Steps 8 to 10 of a Utility item: folder, one instance, start, background job, focus.
void StartUtility(std::string line, const std::string& title, DWORD flags, const std::string& inputFile,
                  const ExpansionContext& context)
{
    if ((flags & ChangeFolderToInput) && !inputFile.empty())
        ChangeDirectoryTo(inputFile, true);
    std::string expandedTitle;
    // The title is expanded only for the options that search by it, so its prompts do not appear
    // otherwise. Cancelling one ends the run before anything starts.
    if ((flags & (AppendOneInstance | ForceFocus | BackgroundJob)) &&
        !ExpandCommandParameters(title, expandedTitle, 286, context))
        return;
    if (flags & AppendOneInstance) {
        // An empty title matches no window, so the program is then started as usual. When a window
        // is found, it comes to the front and no second instance starts.
        if (HWND window = expandedTitle.empty() ? 0 : FindWindowByTitlePrefix(expandedTitle)) {
            BringToFront(window);
            DelayWithMessages(1);
            return;
        }
    }
    // May put quotes around the program name in `line`, so it must come before the start.
    if (!LocateToolFile(line, false))
        return;
    // Maximizing wins when an item is also a background job.
    UINT show = (flags & MaximizeWindow) ? SW_SHOWMAXIMIZED : (flags & BackgroundJob) ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
    UINT code = (flags & Use32BitWinExec) ? ApiWinExec(line.c_str(), show) : WinExec(line.c_str(), show);
    // By the WinExec convention, values below 32 are error codes.
    if (code < 32) {
        ReportStartFailure(line, code);
        return;
    }
    if (flags & BackgroundJob) {
        DelayWithMessages(9);
        // When the program's window cannot be found by title, the run waits until another window
        // becomes active, the user cancels or 1111 steps have passed. The busy phase begun here is
        // ended by RunTool.
        if (expandedTitle.empty() || !FindWindowByTitlePrefix(expandedTitle)) {
            BeginBusy();
            for (int step = 0; step < 1111 && !CancelRequested && GetActiveWindow() == FrameHandle; ++step)
                DelayWithMessages(1);
        }
        for (int k = 0; k < 2; ++k)
            FrameToFront();
        // The new program may take the focus late, so the frame is checked ten more times and
        // brought back whenever it is not active.
        for (int k = 0; k < 10; ++k) {
            DelayWithMessages(1);
            if (GetActiveWindow() != FrameHandle)
                FrameToFront();
        }
    } else if (flags & ForceFocus) {
        // Tries up to ten times, as the window may appear some time after the start; without a
        // title there is nothing to look for.
        for (int k = 0; k < 10 && !expandedTitle.empty(); ++k) {
            DelayWithMessages(1);
            HWND window = FindWindowByTitlePrefix(expandedTitle);
            DelayWithMessages(1);
            if (window) {
                DelayWithMessages(9);
                // Looked up again after the delay, because the first handle may no longer be the
                // right window.
                if (HWND again = FindWindowByTitlePrefix(expandedTitle))
                    BringToFront(again);
                break;
            }
        }
    }
}

void RunToolSteps(const std::string& definition, const std::string& title, DWORD flags, MainFrameWindow& frame)
{
    MenuItemKind kind = KindOf(flags);
    if (kind == MenuItemKind::Document || kind == MenuItemKind::Utility)
        HideMouseWhileTyping(true);
    DocumentWindow* active = frame.GetActiveDocument();
    std::string activeFile = active && !(active->Status & StatusNew) ? active->FileName : std::string();
    const ProjectSettings& project = *Settings.ProjectSettings;
    // Saving all documents needs three things together: an enabled main file, the project's
    // setting and the item's save option.
    if (project.EnableMainFile && project.SaveAll && (flags & SaveInputFile))
        frame.AutoSaveDocuments();
    std::string inputFile = project.EnableMainFile && !project.MainFile.empty() ? project.MainFile : activeFile;
    DocumentWindow* input = inputFile.empty() ? nullptr : frame.FindDocumentByFileName(inputFile);
    // When the main file is not open in a window, the active document is the one saved and copied,
    // while `inputFile` still names the main file.
    if (!input)
        input = active;
    if (input) {
        DWORD status = input->GetStatusFlags();
        bool modified = (status & StatusModified) != 0;
        bool newWritable = (status & StatusNew) && !(status & StatusReadOnly);
        // A new document is saved even when unmodified, unless it is read-only. A result of 2
        // abandons the whole run before anything is expanded.
        if ((modified || newWritable) && (flags & SaveInputFile) && frame.SaveDocument(0, 1, input) == 2)
            return;
        if (flags & CopyInputToClipboard)
            CurrentDocumentClipboard().CopyAllToClipboard(*input);
        // The names are read again because saving can give a new document its file name; the ones
        // taken above would then be stale.
        if (!(project.EnableMainFile && !project.MainFile.empty()))
            inputFile = input->Status & StatusNew ? std::string() : input->FileName;
        if (input == active)
            activeFile = active->Status & StatusNew ? std::string() : active->FileName;
    }
    ExpansionContext context;
    context.ActiveDocument = active;
    context.InputFile = inputFile;
    context.ActiveFile = activeFile;
    context.Flags = flags;
    std::size_t start = definition.find_first_not_of(' ');
    std::string line;
    // A blank definition has no start position, and substr would throw on npos, so an empty view
    // is passed instead.
    if (!ExpandCommandParameters(start == std::string::npos ? std::string_view() : std::string_view(definition).substr(start),
                                 line, ToolLineSize - 1, context))
        return;
    // Declining clears the line, and the empty test below then ends the run.
    if ((flags & ConfirmCommand) && !CurrentToolPrompts().ConfirmCommandLine(line, ToolLineSize - 1))
        line.clear();
    // Applied after the confirmation, so the limit holds whatever length the line has by then.
    if (line.size() > ToolLineSize - 1)
        line.resize(ToolLineSize - 1);
    if (line.empty())
        return;
    switch (kind) {
    case MenuItemKind::Document:
        ProcessCommandLine(line, true, (flags & ChangeFolderToInput) != 0, frame);
        break;
    case MenuItemKind::Macro:
        // The line is not empty here, so its first character exists. A bracket or brace marks
        // macro text to run directly; anything else is taken as the name of a macro file.
        if (line[0] == '[' || line[0] == '{') {
            CurrentMacroRunner().ExecuteMacro(line);
        } else if (LocateToolFile(line, true)) {
            std::vector<std::string> words = SplitCommandLine(line);
            // Only the first word is passed on; further words on the line are dropped.
            CurrentMacroRunner().RunInterfaceFile(words.empty() ? line : words[0]);
        }
        break;
    case MenuItemKind::Utility:
        StartUtility(line, title, flags, inputFile, context);
        break;
    default:
        break;
    }
}
}

HWND FindWindowByTitlePrefix(const std::string& title)
{
    if (title.empty())
        return 0;
    PrefixSearch search{&title, 0};
    EnumWindows(&MatchCaption, reinterpret_cast<LPARAM>(&search));
    // A caption match wins over the second search, which gets the whole title.
    if (search.Found)
        return search.Found;
    return FindWindowByTitle(title);
}

bool LocateToolFile(std::string& line, bool macroFile)
{
    // A program line that starts with a quote also leaves here unchecked, so the quoted branch
    // below serves macro files only.
    if (!macroFile && (line.empty() || line[0] != '/'))
        return true;  // the program is searched along PATH
    std::string name;
    bool quoted = !line.empty() && line[0] == '"';
    bool found = false;
    std::size_t end = 0;
    if (quoted) {
        // Without a closing quote the rest of the line is the name.
        end = line.find('"', 1);
        name = line.substr(1, end == std::string::npos ? std::string::npos : end - 1);
        end = end == std::string::npos ? line.size() : end + 1;
        found = IsExistingFile(name.c_str());
    } else {
        // A name may hold blanks: the next word is taken in while no such file exists.
        end = line.find(' ');
        if (end == std::string::npos)
            end = line.size();
        // For "/opt/my tool/run -x", "/opt/my" is tried first, then "/opt/my tool/run". If only
        // the second exists, the line becomes "\"/opt/my tool/run\" -x". The shortest existing
        // name wins.
        for (;;) {
            name = line.substr(0, std::min(end, NameLimit));
            if (IsExistingFile(name.c_str())) {
                found = true;
                break;
            }
            if (end >= line.size())
                break;
            std::size_t next = line.find_first_not_of(' ', end);
            if (next == std::string::npos)
                break;
            end = line.find(' ', next);
            if (end == std::string::npos)
                end = line.size();
        }
        if (found && name.find(' ') != std::string::npos)
            line = "\"" + name + "\"" + line.substr(end);
    }
    if (found)
        return true;
    std::string text = macroFile
        ? "Cannot load the macro file!\n\n\rCheck the definition of this macro and make sure that the file name "
          "and its folder are correct."
        : "Cannot load the executable file!\n\n\rCheck the definition of this utility and make sure that the "
          "file name and its folder are correct.";
    text += "\n\r\n\r\"" + ToLongPathName(line) + "\"";
    ShowWarning(text.c_str());
    return false;
}

void RunTool(const std::string& definition, const std::string& windowTitle, DWORD flags, MainFrameWindow& frame)
{
    if (!FrameAlive)
        return;
    CollectEndedPrograms();
    // A background job waits in a busy phase of its own; it ends here, and never a caller's.
    int nesting = BusyNesting();
    RunToolSteps(definition, windowTitle, flags, frame);
    // The background wait stops on this flag, so a cancel left set would cut short the wait of the
    // next run.
    CancelRequested = false;
    while (BusyNesting() > nesting)
        EndBusy();
}

void RunMacroText(const char* text, MainFrameWindow& frame)
{
    // Null must be caught before the call, since RunTool takes a std::string and building one from
    // null is undefined.
    if (!FrameAlive || !text)
        return;
    RunTool(text, "Tarnel", MenuItemMacro, frame);
}
