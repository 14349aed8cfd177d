/*
 * Shows the common dialogs for file, colour, font and printing through the 32-bit functions when
 * these are usable. The Api functions copy the 16-bit record into a 32-bit one, run the dialog and
 * copy results back. For file, colour and font the dialog may run in a companion process: RunDlg32
 * writes structure and buffers to an exchange file, starts the program, keeps messages flowing
 * until the reply word is set or the wait ends otherwise, then checks the file before taking
 * anything from it. The reply word and the exchange flag are shared, so one exchange runs at a
 * time.
 */
#include "platform/CommonDialogApi.h"

#include "platform/Bridge32.h"
#include "platform/PathServices.h"
#include "platform/PlatformFlags.h"
#include "platform/Win32Functions.h"
#include "winapi/host/EventLoop.h"
#include "winapi/kernel/Process.h"
#include "winapi/transport/LocalTransport.h"
#include "winapi/transport/RemoteWindows.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"
#include "winapi/win32/FlatAddresses.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {
constexpr const char* kCaption = "Tarnel ";

HWND companionFrame = 0;
std::string& ProgramOverride()
{
    // Allocated once and never destroyed, so it stays usable while other static objects are torn
    // down.
    static auto* path = new std::string();
    return *path;
}

bool Use32Bit() { return Platform().BridgeLoaded && Platform().Win32ApiUsable; }

// When no 32-bit handle is found, TranslateWindowHandle leaves the slot alone and the 16-bit value
// is returned.
DWORD Owner32(HWND owner)
{
    Arg32 slot = owner;
    TranslateWindowHandle(slot);
    return static_cast<DWORD>(slot);
}

// ---- The request ----
struct Block {
    DWORD Offset = 0;  // of the pointer field in the structure
    DWORD Size = 0;
    char* Data = nullptr;
    bool Text = false;  // NUL-terminated text: forced so when it comes back
};

DWORD Field(const void* structure, DWORD offset)
{
    DWORD value;
    // Copied bytewise, so the offset needs no alignment and the structure's type does not matter.
    std::memcpy(&value, static_cast<const BYTE*>(structure) + offset, sizeof value);
    return value;
}

// Data points straight into the caller's buffer, which must live until the reply is taken. A null
// pointer or a size of 0 adds no block, so a block is recognised by its Offset and not by its
// position.
void AddBlock(std::vector<Block>& blocks, const void* structure, DWORD offset, DWORD size, bool text)
{
    auto* data = static_cast<char*>(PointerOfFlatAddress(Field(structure, offset)));
    if (data && size > 0)
        blocks.push_back(Block{offset, size, data, text});
}

// Counts the terminating NUL: "txt" gives 4, a null pointer 0.
DWORD TextSize(const void* structure, DWORD offset)
{
    auto* text = static_cast<const char*>(PointerOfFlatAddress(Field(structure, offset)));
    return text ? static_cast<DWORD>(std::strlen(text) + 1) : 0;
}

DWORD FilterSize(const void* structure, DWORD offset)
{
    auto* list = static_cast<const char*>(PointerOfFlatAddress(Field(structure, offset)));
    if (!list)
        return 0;
    std::size_t n = 0;
    // A filter is a run of strings closed by an empty one. For A, NUL, *.a, NUL, NUL the loop
    // stops at n = 5, and adding both NULs gives 7 bytes.
    while (list[n] || list[n + 1])
        ++n;
    return static_cast<DWORD>(n + 2);
}

// The blocks of a kind in file order, and how many of them (from the first) come back.
std::vector<Block> BlocksOf(DWORD kind, const void* s, std::size_t* returning)
{
    // Buffers the dialog writes to are added first, and their number is taken before the input
    // texts follow. Request, OffsetsFit and TakeReply rely on that order. The numeric offsets are
    // those of the pointer fields in the 32-bit structures.
    std::vector<Block> blocks;
    if (kind == kDlg32Open || kind == kDlg32Save) {
        const auto* ofn = static_cast<const OPENFILENAME32*>(s);
        AddBlock(blocks, s, 16, ofn->nMaxCustFilter, true);
        AddBlock(blocks, s, 28, ofn->nMaxFile, true);
        AddBlock(blocks, s, 36, ofn->nMaxFileTitle, true);
        *returning = blocks.size();
        AddBlock(blocks, s, 44, TextSize(s, 44), true);
        AddBlock(blocks, s, 48, TextSize(s, 48), true);
        AddBlock(blocks, s, 60, TextSize(s, 60), true);
        AddBlock(blocks, s, 12, FilterSize(s, 12), false);
    } else if (kind == kDlg32Color) {
        // The custom colours: 16 values of 4 bytes.
        AddBlock(blocks, s, 16, 64, false);
        *returning = blocks.size();
    } else {
        AddBlock(blocks, s, 44, TextSize(s, 44), true);
        AddBlock(blocks, s, 12, sizeof(LOGFONT32), false);
        *returning = blocks.size();
    }
    return blocks;
}

void Put(std::string& out, DWORD value) { out.append(reinterpret_cast<const char*>(&value), sizeof value); }

// Layout: kind, owner and n as DWORDs, n bytes of structure, the number of blocks and the number
// returning, then size, offset and bytes of each block. The first block thus starts at byte n +
// 20. The reading program must keep to the same order and byte order.
std::string Request(DWORD kind, DWORD owner, const void* s, DWORD n, const std::vector<Block>& blocks, std::size_t returning)
{
    std::string out;
    Put(out, kind);
    Put(out, owner);
    Put(out, n);
    out.append(static_cast<const char*>(s), n);
    Put(out, static_cast<DWORD>(blocks.size()));
    Put(out, static_cast<DWORD>(returning));
    for (const Block& b : blocks) {
        Put(out, b.Size);
        Put(out, b.Offset);
        out.append(b.Data, b.Size);
    }
    return out;
}

// ---- The private exchange file ----
std::optional<std::string> WriteExchangeFile(const std::string& bytes)
{
    std::string folder = TransportFolderPath();
    if (folder.empty())
        return std::nullopt;
    std::string name = folder + "/dlgXXXXXX";
    // mkstemp replaces the X characters in name itself and creates a new file that only this user
    // can open.
    int fd = mkstemp(name.data());
    if (fd < 0)
        return std::nullopt;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    // The close comes first in the expression, so the descriptor is released even after a failed
    // write. A short write counts as a failure too.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(name.c_str());
        return std::nullopt;
    }
    return name;
}

std::optional<std::string> ReadExchangeFile(const std::string& name, std::size_t limit)
{
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    char buffer[4096];
    ssize_t got;
    // The limit bounds the memory used: reading stops once it is passed, so the result exceeds it
    // by at most one buffer.
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && bytes.size() <= limit)
        bytes.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    if (got < 0)
        return std::nullopt;
    return bytes;
}

// ---- The reply, checked before anything is taken from it ----
bool OffsetsFit(const std::string& reply, DWORD kind, const std::vector<Block>& blocks)
{
    if (kind != kDlg32Open && kind != kDlg32Save)
        return true;
    // TakeReply has already made sure that the reply holds at least the structure and the
    // returning blocks.
    OPENFILENAME32 r;
    std::memcpy(&r, reply.data(), sizeof r);
    const Block* file = nullptr;
    // Adds up the blocks in front of the file name. With a custom filter of 100 bytes the name
    // starts at sizeof r + 100.
    std::size_t at = sizeof r;
    for (const Block& b : blocks) {
        if (b.Offset == 28) {
            file = &b;
            break;
        }
        at += b.Size;
    }
    if (!file)
        return false;
    // A name without a NUL gives length == Size and is refused. For C:\DOC\A.TXT the length is 12,
    // and the offsets 7 and 9 fit.
    std::size_t length = strnlen(reply.data() + at, file->Size);
    return r.nFileOffset <= length && r.nFileExtension <= length && length < file->Size;
}

bool TakeReply(const std::string& reply, DWORD kind, void* s, DWORD n, const std::vector<Block>& blocks,
               std::size_t returning, bool confirmed)
{
    // All checks come before the first copy, so a refused reply leaves the caller's structure and
    // buffers untouched.
    std::size_t need = n;
    for (std::size_t i = 0; i < returning; ++i)
        need += blocks[i].Size;
    if (reply.size() < need || !OffsetsFit(reply, kind, blocks))
        return false;
    // The numbers come back; the pointer fields stay ours.
    std::string fields = reply.substr(0, n);
    // An address written by another process means nothing here, so each block's pointer field is
    // put back before the structure is overwritten.
    for (const Block& b : blocks)
        std::memcpy(fields.data() + b.Offset, static_cast<const BYTE*>(s) + b.Offset, sizeof(DWORD));
    std::memcpy(s, fields.data(), n);
    std::size_t at = n;
    for (std::size_t i = 0; i < returning; ++i) {
        const Block& b = blocks[i];
        std::memcpy(b.Data, reply.data() + at, b.Size);
        if (b.Text) {
            b.Data[b.Size - 1] = '\0';
            if (b.Offset == 16 && b.Size >= 2)
                b.Data[b.Size - 2] = '\0';  // the custom filter ends in two
        }
        at += b.Size;
    }
    // Behind the blocks may follow a length and the folder the user ended in. It becomes the
    // current folder only after a confirmed file dialog that allows the change.
    if (confirmed && (kind == kDlg32Open || kind == kDlg32Save) && !(static_cast<const OPENFILENAME32*>(s)->Flags & OFN_NOCHANGEDIR) &&
        reply.size() >= at + 4) {
        DWORD length = Field(reply.data(), static_cast<DWORD>(at));
        // The stated length is cut to 255 and to what the reply really holds: a claim of 1000 with
        // 30 bytes left takes 30.
        length = std::min<DWORD>({length, 255, static_cast<DWORD>(reply.size() - at - 4)});
        std::string folder = reply.substr(at + 4, length);
        folder.resize(strnlen(folder.c_str(), folder.size()));
        if (!folder.empty())
            ChangeFolder(folder.c_str());
    }
    return true;
}

// ---- The companion ----
pid_t StartCompanion(const std::string& file, const std::string& address)
{
    // Returns 0 when the program could not be started. Otherwise the caller has a child process
    // that must be waited for, which WatchCompanion or EndCompanion does.
    std::string program = CompanionProgram();
    std::vector<std::string> args = {program, file, address};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change until the spawn is done.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return 0;
    return pid;
}

// Shared between RunDlg32 and the timed checks. Exited means that the process has been collected
// and Pid must not be used again; Finished stops further checks.
struct Wait {
    pid_t Pid = 0;
    bool Exited = false;
    bool Finished = false;
};

// Looks after the companion every 50 ms from inside the wait, so that its death ends the
// wait even when no message comes.
void WatchCompanion(std::shared_ptr<Wait> wait)
{
    // The last check may fire after RunDlg32 has returned. The shared pointer keeps the record
    // alive until then, and Finished makes the check do nothing.
    if (wait->Finished)
        return;
    int status = 0;
    if (!wait->Exited && waitpid(wait->Pid, &status, WNOHANG) == wait->Pid)
        wait->Exited = true;
    if (wait->Exited) {
        // Wakes the modal loop so that it tests its condition again and sees Exited.
        WakeMessageWait();
        return;
    }
    ScheduleInMessageLoop(50, [wait] { WatchCompanion(wait); });
}

void EndCompanion(Wait& wait)
{
    wait.Finished = true;
    if (wait.Exited)
        return;
    // Ended by WM_QUIT or the frame's end: the companion's dialog has nobody to answer.
    int status = 0;
    // Asks once without blocking, since the process may have ended since the last check. One that
    // still runs, even after it has replied, is told to stop, and the blocking wait then collects
    // it so that no zombie remains.
    if (waitpid(wait.Pid, &status, WNOHANG) != wait.Pid) {
        kill(wait.Pid, SIGTERM);
        waitpid(wait.Pid, &status, 0);
    }
    wait.Exited = true;
}

BOOL RunDirect(DWORD kind, void* structure16)
{
    switch (kind) {
    case kDlg32Open: return GetOpenFileName(static_cast<OPENFILENAME*>(structure16));
    case kDlg32Save: return GetSaveFileName(static_cast<OPENFILENAME*>(structure16));
    case kDlg32Color: return ChooseColor(static_cast<CHOOSECOLOR*>(structure16));
    case kDlg32Font: return ChooseFont(static_cast<CHOOSEFONT*>(structure16));
    default: return FALSE;
    }
}

HWND OwnerOf16(DWORD kind, const void* structure16)
{
    switch (kind) {
    case kDlg32Open:
    case kDlg32Save: return static_cast<const OPENFILENAME*>(structure16)->hwndOwner;
    case kDlg32Color: return static_cast<const CHOOSECOLOR*>(structure16)->hwndOwner;
    case kDlg32Font: return static_cast<const CHOOSEFONT*>(structure16)->hwndOwner;
    default: return 0;
    }
}

bool exchanging = false;

// Climbs from a child window to the window that is not a child, because that one is disabled
// during the dialog. Gives 0 when there is no owner.
HWND TopLevelWindowOfOwner(HWND hwnd)
{
    while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD))
        hwnd = GetParent(hwnd);
    return hwnd;
}
}

// Null stays 0, so an optional field remains absent. Without the KERNEL entry point the pointer
// itself is registered as the flat address.
DWORD ToFlatPointer(const void* pointer)
{
    if (!pointer)
        return 0;
    void* flat = GetVdmPointer(const_cast<void*>(pointer), 0);
    return FlatAddressOf(flat ? flat : pointer);
}

void SetCompanionFrame(HWND frame) { companionFrame = frame; }
void SetCompanionProgram(const std::string& path) { ProgramOverride() = path; }

std::string CompanionProgram()
{
    if (!ProgramOverride().empty())
        return ProgramOverride();
    char path[4096] = {};
    int n = GetModuleFileName(0, path, sizeof path);
    std::string self(path, static_cast<std::size_t>(std::max(n, 0)));
    std::size_t slash = self.rfind('/');
    // The program is looked for beside this one: /opt/x/app gives /opt/x/tarnel-dlg32. A path set
    // by SetCompanionProgram wins.
    return (slash == std::string::npos ? std::string() : self.substr(0, slash + 1)) + "tarnel-dlg32";
}

BOOL RunDlg32(DWORD kind, void* structure32, DWORD size, void* structure16)
{
    if (kind < kDlg32Open || kind > kDlg32Font) {
        MessageBeep(0);
        return FALSE;
    }
    if (exchanging) {  // one exchange at a time: the reply word is shared
        MessageBeep(0);
        return FALSE;
    }
    // The registered frame is preferred while its window exists; otherwise the owner's top-level
    // window serves. With neither, no file is written and the dialog is shown directly.
    HWND frame = companionFrame && IsWindow(companionFrame) ? companionFrame : TopLevelWindowOfOwner(OwnerOf16(kind, structure16));
    std::size_t returning = 0;
    std::vector<Block> blocks = BlocksOf(kind, structure32, &returning);
    // Cleared before the companion starts, so that an old answer cannot end the new wait at once.
    Platform().CompanionReply = 0;
    std::optional<std::string> file =
        frame ? WriteExchangeFile(Request(kind, frame, structure32, size, blocks, returning)) : std::nullopt;
    pid_t pid = 0;
    if (file) {
        OpenTransportEndpoint();
        pid = StartCompanion(*file, WindowAddress(frame));
    }
    if (!pid) {
        if (file)
            ::unlink(file->c_str());
        MessageBox(frame, "The 32-bit dialog program could not be started; the dialog is shown directly.", kCaption,
                   MB_OK | MB_ICONEXCLAMATION);
        return RunDirect(kind, structure16);
    }
    exchanging = true;
    auto wait = std::make_shared<Wait>();
    wait->Pid = pid;
    // Remembers whether the frame was enabled, so that a frame someone else had disabled stays
    // disabled afterwards.
    bool disabled = IsWindowEnabled(frame);
    if (disabled)
        EnableWindow(frame, FALSE);
    WatchCompanion(wait);
    // Three things end the wait: a reply, the companion's exit, or the loss of the frame. Messages
    // are handled meanwhile, which is how the reply word can change.
    RunModalLoop([&] { return Platform().CompanionReply != 0 || wait->Exited || !IsWindow(frame); });
    // Must come before the file is read, so that the companion is no longer writing to it.
    EndCompanion(*wait);
    if (disabled && IsWindow(frame))
        EnableWindow(frame, TRUE);
    WORD reply = Platform().CompanionReply;
    BOOL result = FALSE;
    if (reply != 0) {
        // Room for the structure and the folder tail that TakeReply accepts, a length of 4 bytes
        // and up to 255 characters, with a little to spare; the block sizes are added below.
        std::size_t limit = size + 4 + 255 + 64;
        for (const Block& b : blocks)
            limit += b.Size;
        std::optional<std::string> bytes = ReadExchangeFile(*file, limit);
        // A reply of 1 means confirmed. Other nonzero replies also bring their values back, but
        // the result is FALSE and the folder is not changed.
        bool taken = bytes && TakeReply(*bytes, kind, structure32, size, blocks, returning, reply == 1);
        if (!taken)
            MessageBox(frame, "The answer of the 32-bit dialog program was damaged and is ignored.", kCaption,
                       MB_OK | MB_ICONEXCLAMATION);
        result = taken && reply == 1;
    } else if (wait->Exited && IsWindow(frame)) {
        MessageBox(frame, "The 32-bit dialog program ended without an answer.", kCaption, MB_OK | MB_ICONEXCLAMATION);
    }
    ::unlink(file->c_str());
    Platform().CompanionReply = 0;
    exchanging = false;
    return result;
}

// ---- The wrappers ----
namespace {
BOOL FileDialog32(OPENFILENAME* ofn, bool save)
{
    // Fields not set below, such as those for hooks and templates, stay 0.
    OPENFILENAME32 r{};
    r.lStructSize = sizeof r;
    r.hwndOwner = Owner32(ofn->hwndOwner);
    r.lpstrFilter = ToFlatPointer(ofn->lpstrFilter);
    r.lpstrCustomFilter = ToFlatPointer(ofn->lpstrCustomFilter);
    r.nMaxCustFilter = ofn->nMaxCustFilter;
    r.nFilterIndex = ofn->nFilterIndex;
    r.lpstrFile = ToFlatPointer(ofn->lpstrFile);
    r.nMaxFile = ofn->nMaxFile;
    r.lpstrFileTitle = ToFlatPointer(ofn->lpstrFileTitle);
    r.nMaxFileTitle = ofn->nMaxFileTitle;
    r.lpstrInitialDir = ToFlatPointer(ofn->lpstrInitialDir);
    r.lpstrTitle = ToFlatPointer(ofn->lpstrTitle);
    r.Flags = ofn->Flags | OFN_EXPLORER | OFN_CREATEPROMPT;
    // Exactly one of the two name flags is set, whatever the caller passed, so the dialog follows
    // the platform setting.
    if (Platform().LongFileNames)
        r.Flags = (r.Flags | OFN_LONGNAMES) & ~OFN_NOLONGNAMES;
    else
        r.Flags = (r.Flags | OFN_NOLONGNAMES) & ~OFN_LONGNAMES;
    r.nFileOffset = ofn->nFileOffset;
    r.nFileExtension = ofn->nFileExtension;
    r.lpstrDefExt = ToFlatPointer(ofn->lpstrDefExt);
    BOOL ok;
    if (Platform().Use32BitDialogs)
        ok = RunDlg32(save ? kDlg32Save : kDlg32Open, &r, sizeof r, ofn);
    else
        ok = (save ? Win32GetSaveFileName(&r) : Win32GetOpenFileName(&r)) != 0;
    // The texts need no copying because the 32-bit record points at the caller's own buffers. The
    // flags come back with those added above still set.
    ofn->Flags = r.Flags;
    ofn->nFileOffset = r.nFileOffset;
    ofn->nFileExtension = r.nFileExtension;
    return ok;
}
}

BOOL ApiGetOpenFileName(OPENFILENAME* ofn) { return Use32Bit() ? FileDialog32(ofn, false) : GetOpenFileName(ofn); }
BOOL ApiGetSaveFileName(OPENFILENAME* ofn) { return Use32Bit() ? FileDialog32(ofn, true) : GetSaveFileName(ofn); }

BOOL ApiChooseColor(CHOOSECOLOR* cc)
{
    if (!Use32Bit())
        return ChooseColor(cc);
    CHOOSECOLOR32 r{};
    r.lStructSize = sizeof r;
    r.hwndOwner = Owner32(cc->hwndOwner);
    r.rgbResult = cc->rgbResult;
    r.lpCustColors = ToFlatPointer(cc->lpCustColors);
    r.Flags = cc->Flags;
    // Both routes write the custom colours through the pointer, so only the chosen colour is
    // copied back below.
    BOOL ok = Platform().Use32BitDialogs ? RunDlg32(kDlg32Color, &r, sizeof r, cc) : Win32ChooseColor(&r) != 0;
    cc->rgbResult = r.rgbResult;
    return ok;
}

BOOL ApiChooseFont(CHOOSEFONT* cf)
{
    if (!Use32Bit())
        return ChooseFont(cf);
    // The 32-bit font record has another layout, so the dialog works on this local copy, which has
    // to live until it is converted back at the end.
    LOGFONT32 font{};
    if (cf->lpLogFont)
        LogFontTo32(*cf->lpLogFont, font);
    CHOOSEFONT32 r{};
    r.lStructSize = sizeof r;
    r.hwndOwner = Owner32(cf->hwndOwner);
    // A caller without a font record passes 0, not the address of the empty local one.
    r.lpLogFont = cf->lpLogFont ? ToFlatPointer(&font) : 0;
    r.iPointSize = cf->iPointSize;
    r.Flags = cf->Flags;
    r.rgbColors = cf->rgbColors;
    r.lpszStyle = ToFlatPointer(cf->lpszStyle);
    r.nFontType = static_cast<WORD>(cf->nFontType);
    r.nSizeMin = cf->nSizeMin;
    r.nSizeMax = cf->nSizeMax;
    BOOL ok = Platform().Use32BitDialogs ? RunDlg32(kDlg32Font, &r, sizeof r, cf) : Win32ChooseFont(&r) != 0;
    cf->iPointSize = r.iPointSize;
    cf->Flags = r.Flags;
    cf->rgbColors = r.rgbColors;
    cf->nFontType = r.nFontType;
    cf->nSizeMin = r.nSizeMin;
    cf->nSizeMax = r.nSizeMax;
    if (cf->lpLogFont)
        LogFontFrom32(font, *cf->lpLogFont);
    return ok;
}

BOOL ApiPrintDlg(PRINTDLG32* pd)
{
    // Printing has no 16-bit route here and never uses the companion; without the bridge the
    // caller gets the same FALSE as for a cancelled dialog.
    if (!Use32Bit() || !pd)
        return FALSE;
    pd->lStructSize = sizeof *pd;
    // Reads the owner as a 16-bit handle and leaves the translated one in the caller's record.
    pd->hwndOwner = Owner32(static_cast<HWND>(LOWORD(pd->hwndOwner)));
    return Win32PrintDlg(pd) != 0;
}
