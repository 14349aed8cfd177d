// Project Setup: the main file and the title in effect, the four options of the remembered
// files, browsing for the main file, opening it, and resetting the list of remembered files.
#include "dialogs/document/DocumentDialogs.h"

#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/ConfigurationSettings.h"
#include "core/settings/SettingsRecords.h"
#include "dialogs/prompts/FileDialogs.h"
#include "framework/Controls.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/user/Focus.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Timer.h"
#include "winapi/user/Window.h"

#include <cstring>
#include <string>

namespace {
constexpr int PathFieldSize = 287;
constexpr int OpenTextLimit = 500;
constexpr UINT RefocusTimer = 1;

WORD Word(Boolean16 on) { return on ? 1 : 0; }
Boolean16 Flag(WORD on) { return on ? 1 : 0; }

template <std::size_t N>
void Put(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    text.copy(field, std::min(text.size(), N - 1));
}

template <std::size_t N>
std::string Get(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

class ProjectSetupDialog : public DocumentOptionDialog {
public:
    ProjectSetupDialog(Window* parent, const ProjectSettings& s, const ConfigurationSettings& c,
                       std::function<void(const std::string&)> open)
        : DocumentOptionDialog(parent, ProjectSetupDialogId, 17), open_(std::move(open))
    {
        for (int id : {111, 112, 113})
            MakeChild<CheckBoxControl>(id);
        MakeChild<EditControl>(114, PathFieldSize);
        MakeChild<EditControl>(115, PathFieldSize);
        for (int id : {117, 118, 119, 120})
            MakeChild<CheckBoxControl>(id);
        MakeChild<EditControl>(116, 9);
        Fields.KeepMainFile = Word(s.KeepMainFile);
        Fields.EnableMainFile = Word(s.EnableMainFile);
        Fields.SaveAll = Word(s.SaveAll);
        Put(Fields.InstanceTitle, s.InstanceTitle);
        Put(Fields.MainFile, s.MainFile);
        Fields.IncludeReadonlyFiles = Word(c.IncludeReadonlyFiles);
        Fields.SaveCaretPosition = Word(c.SaveCaretPosition);
        Fields.SaveChildLayout = Word(c.SaveChildLayout);
        Fields.RestoreOpenedDocuments = Word(c.RestoreOpenedDocuments);
        ListLength = c.FileHistoryCount;
        Put(Fields.ListLength, std::to_string(ListLength));
        TransferBuffer = &Fields;
    }

#pragma pack(push, 1)
    struct {
        WORD KeepMainFile, EnableMainFile, SaveAll;
        char InstanceTitle[PathFieldSize];
        char MainFile[PathFieldSize];
        WORD IncludeReadonlyFiles, SaveCaretPosition, SaveChildLayout, RestoreOpenedDocuments;
        char ListLength[9];
    } Fields{};
#pragma pack(pop)
    int ListLength = 0;  // the count of remembered files to store

    static const HandlerTable& ClassHandlers()
    {
        static const HandlerTable table{DocumentOptionDialog::ClassHandlers(),
                                        {On(NotificationKey(121), &ProjectSetupDialog::CmBrowse, "browse for the main file"),
                                         On(NotificationKey(122), &ProjectSetupDialog::CmOpenMainFile, "open the main file"),
                                         On(NotificationKey(123), &ProjectSetupDialog::CmResetList, "reset the file list"),
                                         On(WM_TIMER, &ProjectSetupDialog::WMTimer, "the focus back after opening")}};
        return table;
    }
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

private:
    void CmBrowse(Message&) { Browse(); }

    void Browse()
    {
        FileDialogBlocks& blocks = FileDialogs();
        LPCSTR title = blocks.OpenTitle;
        blocks.OpenTitle = MainFileBrowseTitle;
        std::string path;
        bool readOnly = false;
        bool chosen = RunOpenFileDialog(Handle, path, readOnly);
        blocks.OpenTitle = title;
        if (chosen)
            SetDlgItemText(Handle, 115, path.c_str());
    }

    // The path opens at once, as it is written: it is not run as a command line, so neither
    // "%" nor a leading "-" in a file name is taken for anything else.
    void CmOpenMainFile(Message&)
    {
        std::string text = MainFileText();
        if (text.empty()) {
            Browse();
            text = MainFileText();
        }
        if (!text.empty() && open_) {
            open_(text);
            // The new document window takes the focus (and the frame the activation) as it
            // opens; the dialog, still the one at work, takes them back once that is done.
            if (Handle)
                SetTimer(Handle, RefocusTimer, 1, nullptr);
        }
    }

    void WMTimer(Message& msg)
    {
        if (msg.WParam != RefocusTimer)
            return;
        KillTimer(Handle, RefocusTimer);
        SetActiveWindow(Handle);
        SetFocus(GetDlgItem(Handle, 122));
    }

    void CmResetList(Message&)
    {
        ListLength = 0;
        SetDlgItemText(Handle, 116, "0");
    }

    std::string MainFileText() const
    {
        char text[OpenTextLimit + 1] = {};
        GetDlgItemText(Handle, 115, text, sizeof text);
        return text;
    }

    std::function<void(const std::string&)> open_;
};
}  // namespace

bool RunProjectSetupDialog(HWND owner, ProjectSettings& settings, std::function<void(const std::string&)> openMainFile)
{
    ConfigurationSettings& config = *Settings.ConfigurationSettings;
    bool confirmed = false;
    {
        ProjectSetupDialog dialog(Window::FromHandle(owner), settings, config, std::move(openMainFile));
        if (dialog.Execute() == IDOK) {
            confirmed = true;
            const auto& f = dialog.Fields;
            settings.KeepMainFile = Flag(f.KeepMainFile);
            settings.EnableMainFile = Flag(f.EnableMainFile);
            settings.SaveAll = Flag(f.SaveAll);
            settings.InstanceTitle = Get(f.InstanceTitle);
            settings.MainFile = Get(f.MainFile);
            config.IncludeReadonlyFiles = Flag(f.IncludeReadonlyFiles);
            config.SaveCaretPosition = Flag(f.SaveCaretPosition);
            config.SaveChildLayout = Flag(f.SaveChildLayout);
            config.RestoreOpenedDocuments = Flag(f.RestoreOpenedDocuments);
            // The list only ever shrinks here (to nothing after Reset File List); the entries
            // past the count are freed with it, so that none is left behind.
            if (dialog.ListLength < config.FileHistoryCount) {
                for (int i = dialog.ListLength; i < FileHistorySlots; ++i)
                    config.FileHistory[static_cast<std::size_t>(i)].reset();
                config.FileHistoryCount = static_cast<std::int16_t>(dialog.ListLength);
            }
        }
    }
    if (FrameHandle)
        SendMessage(FrameHandle, UM_UPDATE_COMMANDS, 0, 0);
    return confirmed;
}
