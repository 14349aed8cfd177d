// tarnel-dlg32: the companion that runs a 32-bit common dialog for Tarnel.
//
//   tarnel-dlg32 EXCHANGE-FILE FRAME-ADDRESS
//
// Reads the request from the exchange file (kind, owner, the 32-bit record, its memory
// blocks), checks it, runs the stand-in's dialog of that kind on its own copies of the
// blocks, rewrites the file with the reply (the record, the blocks that come back, and for
// the file dialogs without OFN_NOCHANGEDIR its current folder) and posts UM_DLG32_DONE to the
// frame over the local transport: wParam 1 when confirmed, 0 when cancelled. Exit code 0
// after answering, 2 for a request it refuses, 64 for a wrong command line.
//
// For tests, TARNEL_DLG32_ANSWER answers the dialog instead of the user: "ok" or "ok:NAME"
// (the name typed into a file dialog) presses OK, "add-ok" adds the colour to the custom
// colours first, "cancel" presses Cancel, "exit" ends the program
// without an answer, "bad-offset" presses OK and then spoils the file-name offset.
#include "winapi/comdlg/CommonDialogs.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/host/QtApplication.h"
#include "winapi/transport/LocalTransport.h"
#include "winapi/transport/RemoteWindows.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/win32/CommonDialogs32.h"
#include "winapi/win32/FlatAddresses.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {
constexpr UINT UM_DLG32_DONE = 0x069A;
constexpr DWORD kMaxBlock = 1u << 20;
constexpr DWORD kMaxBlocks = 8;

struct Block {
    DWORD Offset = 0;
    DWORD Size = 0;          // as requested
    std::vector<char> Data;  // at least Size + 1 bytes, zero beyond what came
};

struct Exchange {
    DWORD Kind = 0;
    DWORD Owner = 0;
    std::vector<char> Record;
    std::vector<Block> Blocks;
    DWORD Returning = 0;
};

DWORD RecordSize(DWORD kind)
{
    switch (kind) {
    case 1:
    case 2: return sizeof(OPENFILENAME32);
    case 3: return sizeof(CHOOSECOLOR32);
    case 4: return sizeof(CHOOSEFONT32);
    default: return 0;
    }
}

class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    bool Word(DWORD* value)
    {
        if (at_ + 4 > bytes_.size())
            return false;
        std::memcpy(value, bytes_.data() + at_, 4);
        at_ += 4;
        return true;
    }
    bool Bytes(std::size_t n, std::vector<char>* out)
    {
        if (at_ + n > bytes_.size())
            return false;
        out->assign(bytes_.begin() + static_cast<long>(at_), bytes_.begin() + static_cast<long>(at_ + n));
        at_ += n;
        return true;
    }

private:
    const std::string& bytes_;
    std::size_t at_ = 0;
};

std::optional<std::string> ReadFile(const char* name)
{
    int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && bytes.size() < 16 * kMaxBlock)
        bytes.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    return got < 0 ? std::nullopt : std::optional<std::string>(bytes);
}

// The request, checked: a known kind with its record size, a few blocks of sane sizes whose
// pointer fields lie inside the record.
std::optional<Exchange> Parse(const std::string& bytes)
{
    Exchange x;
    Reader in(bytes);
    DWORD n = 0, count = 0;
    if (!in.Word(&x.Kind) || !in.Word(&x.Owner) || !in.Word(&n) || n != RecordSize(x.Kind) || !in.Bytes(n, &x.Record) ||
        !in.Word(&count) || !in.Word(&x.Returning) || count > kMaxBlocks || x.Returning > count)
        return std::nullopt;
    for (DWORD i = 0; i < count; ++i) {
        Block b;
        DWORD size = 0;
        if (!in.Word(&size) || !in.Word(&b.Offset) || size == 0 || size > kMaxBlock || b.Offset % 4 != 0 ||
            b.Offset + 4 > n || !in.Bytes(size, &b.Data))
            return std::nullopt;
        // One NUL beyond the request's size so texts always end, and room for the longest
        // text a dialog writes (a style name into a one-byte style block, say): the reply
        // gives back only the request's size.
        b.Size = size;
        b.Data.resize(std::max<std::size_t>(size + 1, 64), '\0');
        x.Blocks.push_back(std::move(b));
    }
    // Each pointer field now names this process's copy of its block.
    for (Block& b : x.Blocks) {
        DWORD flat = FlatAddressOf(b.Data.data());
        std::memcpy(x.Record.data() + b.Offset, &flat, sizeof flat);
    }
    return x;
}

std::string Answer() { const char* a = std::getenv("TARNEL_DLG32_ANSWER"); return a ? a : ""; }

BOOL RunDialog(Exchange& x)
{
    std::string answer = Answer();
    if (!answer.empty()) {
        SetDialogHook([answer](HWND dlg) {
            if (answer == "exit")
                std::_Exit(3);
            if (answer.rfind("ok:", 0) == 0)
                SetDlgItemText(dlg, kFileNameEdit, answer.substr(3).c_str());
            if (answer == "add-ok")
                SendMessage(dlg, WM_COMMAND, kAddCustomButton, 0);
            return answer == "cancel" ? IDCANCEL : IDOK;
        });
    }
    void* record = x.Record.data();
    switch (x.Kind) {
    case 1: return RunOpenFileName32(static_cast<OPENFILENAME32*>(record), false);
    case 2: return RunOpenFileName32(static_cast<OPENFILENAME32*>(record), true);
    case 3: return RunChooseColor32(static_cast<CHOOSECOLOR32*>(record));
    default: return RunChooseFont32(static_cast<CHOOSEFONT32*>(record));
    }
}

std::string Reply(const Exchange& x)
{
    std::string out(x.Record.begin(), x.Record.end());
    for (DWORD i = 0; i < x.Returning; ++i)
        out.append(x.Blocks[i].Data.data(), x.Blocks[i].Size);
    if (x.Kind == 1 || x.Kind == 2) {
        OPENFILENAME32 r;
        std::memcpy(&r, x.Record.data(), sizeof r);
        if (!(r.Flags & OFN_NOCHANGEDIR)) {
            char folder[4096] = {};
            if (!getcwd(folder, sizeof folder))
                folder[0] = '\0';
            DWORD length = static_cast<DWORD>(std::strlen(folder));
            out.append(reinterpret_cast<const char*>(&length), sizeof length);
            out.append(folder, length);
        }
    }
    return out;
}

bool WriteFile(const char* name, const std::string& bytes)
{
    int fd = ::open(name, O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && ok;
}
}

int main(int argc, char** argv)
{
    if (argc != 3)
        return 64;
    InitializeQtApplication(argc, argv);
    HWND frame = RemoteWindowFromAddress(argv[2]);
    std::optional<std::string> request = ReadFile(argv[1]);
    std::optional<Exchange> x = request ? Parse(*request) : std::nullopt;
    if (!frame || !x)
        return 2;
    BOOL ok = RunDialog(*x);
    if (Answer() == "bad-offset" && (x->Kind == 1 || x->Kind == 2)) {
        WORD spoiled = 0xFFF0;
        std::memcpy(x->Record.data() + 56, &spoiled, sizeof spoiled);
    }
    bool written = WriteFile(argv[1], Reply(*x));
    PostMessage(frame, UM_DLG32_DONE, written && ok ? 1 : 0, 0);
    CloseTransport();
    return 0;
}
