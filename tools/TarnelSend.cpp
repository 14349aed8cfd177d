// tarnel-send: finds a running Tarnel of this user by its instance title and sends (or posts)
// it one window message over the local transport; for tests, scripts and, later, DDE and
// inverse search from a viewer.
//
//   tarnel-send [--exact-case] [--post] [--atom TEXT] [--text TEXT] TITLE MESSAGE [WPARAM [LPARAM]]
//
// Numbers are decimal or 0x-hexadecimal. --atom puts a global atom with TEXT into wParam,
// --text a memory block with TEXT (and its NUL) into the low word of lParam; the receiver
// gets its own atom or block for the call. The instance takes only messages it has a rule
// for (the hand-over and DDE messages); others are answered 0. A send prints the receiver's
// result. Exit code 0 on success, 1 when no instance has that title, 2 when the message could
// not go, 64 for a wrong command line.
#include "winapi/kernel/Atoms.h"
#include "winapi/kernel/GlobalMemory.h"
#include "winapi/transport/LocalTransport.h"
#include "winapi/transport/RemoteMessageRules.h"
#include "winapi/transport/RemoteWindows.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {
struct Request {
    bool ExactCase = false;
    bool Post = false;
    std::optional<std::string> Atom;
    std::optional<std::string> Text;
    std::string Title;
    UINT Message = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
};

std::optional<unsigned long> Number(const char* text, unsigned long max)
{
    errno = 0;
    char* end = nullptr;
    unsigned long value = std::strtoul(text, &end, 0);
    if (errno || !*text || *end || value > max)
        return std::nullopt;
    return value;
}

std::optional<Request> Parse(int argc, char** argv)
{
    Request r;
    std::vector<const char*> words;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--exact-case")
            r.ExactCase = true;
        else if (a == "--post")
            r.Post = true;
        else if ((a == "--atom" || a == "--text") && i + 1 < argc)
            (a == "--atom" ? r.Atom : r.Text) = argv[++i];
        else if (a.size() > 1 && a[0] == '-' && a[1] == '-')
            return std::nullopt;
        else
            words.push_back(argv[i]);
    }
    if (words.size() < 2 || words.size() > 4)
        return std::nullopt;
    r.Title = words[0];
    std::optional<unsigned long> message = Number(words[1], 0xFFFF);
    std::optional<unsigned long> w = words.size() > 2 ? Number(words[2], 0xFFFF) : 0ul;
    std::optional<unsigned long> l = words.size() > 3 ? Number(words[3], 0xFFFFFFFFul) : 0ul;
    if (!message || !w || !l || (r.Atom && words.size() > 2) || (r.Text && words.size() > 3))
        return std::nullopt;
    r.Message = static_cast<UINT>(*message);
    r.WParam = static_cast<WPARAM>(*w);
    r.LParam = static_cast<LPARAM>(*l);
    return r;
}

HGLOBAL TextBlock(const std::string& text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
    if (void* p = block ? GlobalLock(block) : nullptr) {
        std::memcpy(p, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        return block;
    }
    return 0;
}

int Run(const Request& r)
{
    HWND target = FindInstanceWindow(r.Title.c_str(), r.ExactCase ? TitleMatch::ExactCase : TitleMatch::IgnoreCase);
    if (!IsRemoteWindow(target)) {
        std::fprintf(stderr, "tarnel-send: no running instance is called \"%s\"\n", r.Title.c_str());
        return 1;
    }
    RemoteMessageRule rule;
    rule.Atoms = AtomTransfer::Lend;
    rule.Blocks = BlockTransfer::Lend;
    WPARAM wParam = r.WParam;
    LPARAM lParam = r.LParam;
    if (r.Atom) {
        rule.WParam = RemoteParam::Atom;
        wParam = GlobalAddAtom(r.Atom->c_str());
        if (!wParam) {
            std::fprintf(stderr, "tarnel-send: an atom holds 1 to 255 characters\n");
            return 64;
        }
    }
    if (r.Text) {
        rule.LParamLow = RemoteParam::Block;
        lParam = MAKELPARAM(TextBlock(*r.Text), HIWORD(r.LParam));
    }
    RegisterRemoteMessage(r.Message, rule);  // the receiver decides by its own rule
    if (r.Post) {
        if (!PostRemoteMessage(target, r.Message, wParam, lParam)) {
            std::fprintf(stderr, "tarnel-send: the message could not be posted\n");
            return 2;
        }
        return 0;
    }
    LRESULT result = SendRemoteMessage(target, r.Message, wParam, lParam);
    if (!IsRemoteWindowAlive(target)) {
        std::fprintf(stderr, "tarnel-send: the instance went away\n");
        return 2;
    }
    std::printf("%ld\n", static_cast<long>(result));
    return 0;
}
}

int main(int argc, char** argv)
{
    std::optional<Request> request = Parse(argc, argv);
    if (!request) {
        std::fprintf(stderr,
                     "usage: tarnel-send [--exact-case] [--post] [--atom TEXT] [--text TEXT] TITLE MESSAGE [WPARAM [LPARAM]]\n");
        return 64;
    }
    int code = Run(*request);
    CloseTransport();
    return code;
}
