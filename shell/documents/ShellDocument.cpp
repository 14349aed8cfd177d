#include "shell/documents/ShellDocument.h"

#include "core/services/CommandIds.h"
#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/text/PathUtils.h"
#include "shell/frame/MainFrameWindow.h"
#include "shell/frame/ShellState.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

ShellDocument::ShellDocument(Window* parent, WORD untitledNumber, LPCSTR fileName)
    : DocumentWindow(parent, untitledNumber, fileName)
{
}

const HandlerTable& ShellDocument::ClassHandlers()
{
    static const HandlerTable table(DocumentWindow::ClassHandlers(), {
        On(UM_READ_FILE, &ShellDocument::UMReadFile, "read the file into the text"),
        On(UM_SAVE_FILE, &ShellDocument::UMSaveFile, "write the text to the file"),
        On(WM_CHAR, &ShellDocument::WMChar, "a typed character"),
        On(CommandKey(CM_NEW_LINE), &ShellDocument::CmEditKey, "Enter"),
        On(CommandKey(CM_TAB), &ShellDocument::CmEditKey, "Tab"),
        On(CommandKey(CM_BACKSPACE), &ShellDocument::CmEditKey, "Backspace"),
        On(CommandKey(CM_DELETE), &ShellDocument::CmEditKey, "Delete"),
        On(CommandKey(CM_LINE_START), &ShellDocument::CmCaretKey, "Home"),
        On(CommandKey(CM_LINE_END), &ShellDocument::CmCaretKey, "End"),
        On(CommandKey(CM_CHAR_LEFT), &ShellDocument::CmCaretKey, "Left"),
        On(CommandKey(CM_CHAR_RIGHT), &ShellDocument::CmCaretKey, "Right"),
        On(CommandKey(CM_LINE_UP), &ShellDocument::CmCaretKey, "Up"),
        On(CommandKey(CM_LINE_DOWN), &ShellDocument::CmCaretKey, "Down"),
        On(CommandKey(CM_SELECT_LINE_START), &ShellDocument::CmCaretKey, "Shift+Home"),
        On(CommandKey(CM_SELECT_LINE_END), &ShellDocument::CmCaretKey, "Shift+End"),
        On(CommandKey(CM_SELECT_CHAR_LEFT), &ShellDocument::CmCaretKey, "Shift+Left"),
        On(CommandKey(CM_SELECT_CHAR_RIGHT), &ShellDocument::CmCaretKey, "Shift+Right"),
        On(CommandKey(CM_SELECT_LINE_UP), &ShellDocument::CmCaretKey, "Shift+Up"),
        On(CommandKey(CM_SELECT_LINE_DOWN), &ShellDocument::CmCaretKey, "Shift+Down"),
    });
    return table;
}

bool ShellDocument::RunSaveFileDialog()
{
    MainFrameWindow* frame = TheFrame();
    std::string name = FileName;
    if (!frame || !frame->Prompts || !frame->Prompts->AskSaveName(name))
        return false;
    SetFileName(name.c_str(), true, true);
    return true;
}

bool ShellDocument::ReadFile(const std::string& name, bool readOnly)
{
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    Buffer.TableOnly = true;
    LONG line = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        std::size_t stop = end == std::string::npos ? text.size() : end;
        std::size_t length = stop - at;
        if (length > 0 && text[stop - 1] == '\r')
            --length;
        if (length > static_cast<std::size_t>(Buffer.MaxLineLength))
            length = static_cast<std::size_t>(Buffer.MaxLineLength);
        Buffer.PutLineLen(line, text.data() + at, static_cast<LONG>(length));
        ++line;
        Buffer.LineCount = line;
        at = end == std::string::npos ? text.size() : end + 1;
    }
    Buffer.TableOnly = false;
    Buffer.CurLine = 0;
    Buffer.CurCol = 0;
    Buffer.LoadLine(0);
    Buffer.ChangeBits = 0;
    Status &= ~(StatusNew | StatusModified | StatusReadOnly);
    if (readOnly || access(name.c_str(), W_OK) != 0)
        Status |= StatusReadOnly;
    FileTime = GetFileDateTime(name.c_str());
    SetScrollRanges();
    RepaintAll();
    UpdateStatus(true);
    return true;
}

bool WriteFileSafely(const std::string& path, const std::string& bytes)
{
    std::string target = path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved))
        target = resolved;  // a symbolic link stays a link: its target is replaced
    struct stat old{};
    bool existed = stat(target.c_str(), &old) == 0;
    std::string temp = target + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    ok = ok && fchmod(fd, existed ? (old.st_mode & 07777) : 0644) == 0;
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        int kept = errno;
        unlink(temp.c_str());
        errno = kept;
    }
    return ok;
}

bool ShellDocument::WriteFile()
{
    std::string text;
    for (LONG line = 0; line <= Buffer.LineCount; ++line) {
        const char* t = Buffer.GetLineText(line);
        if (line < Buffer.LineCount || (t && *t)) {
            text += t ? t : "";
            text += '\n';
        }
    }
    if (!WriteFileSafely(FileName, text))
        return false;
    Buffer.ChangeBits = 0;
    FileTime = GetFileDateTime(FileName.c_str());
    Status &= ~(StatusNew | StatusModified | StatusOutputError);
    UpdateStatus(true);
    return true;
}

void ShellDocument::UMReadFile(Message& msg)
{
    msg.Result = ReadFile(FileName, (msg.WParam & StatusReadOnly) != 0) ? 0 : 1;
}

// Answers 0 when written, 1 when the write failed (the close prompt then keeps the window).
void ShellDocument::UMSaveFile(Message& msg)
{
    if (FileName.empty()) {
        msg.Result = 1;
        return;
    }
    if (!WriteFile()) {
        std::string text = FileName + " cannot be saved.";
        ShowWarning(text.c_str());
        Status |= StatusOutputError;
        msg.Result = 1;
        return;
    }
    msg.Result = 0;
}
