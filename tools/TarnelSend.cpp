// tarnel-send: talks to a running Tarnel of this user over the local transport, for scripts,
// build tools, a PDF viewer's inverse search and tests. Two ways:
//
//   tarnel-send [--timeout MS] [--topic TOPIC] [--item NAME] OPERATION... TITLE
//     OPERATION: --execute MACRO | --poke TEXT | --request
//   tarnel-send [--exact-case] [--post] [--atom TEXT] [--text TEXT] TITLE MESSAGE [WPARAM [LPARAM]]
//
// The first holds one DDE conversation with the instance whose title is TITLE (the service;
// the topic is "System" unless --topic names another) and runs the operations in order: an
// execute runs a macro there ("[Open(\"paper.tex\");GOTOLine(12)]"), a poke inserts TEXT at
// the active document's caret, a request prints the active document's selection, or its whole
// text when nothing is selected. Each waits up to MS milliseconds (default 10000) for its
// answer; the first that fails ends the run. Exit code 0 when every operation was done, 1 when
// no instance answered, 2 when the instance went away or did not answer in time, 3 when it
// refused an operation, 64 for a wrong command line.
//
// The second sends (or posts) one window message. Numbers are decimal or 0x-hexadecimal.
// --atom puts a global atom with TEXT into wParam, --text a memory block with TEXT (and its
// NUL) into the low word of lParam; the receiver gets its own atom or block for the call. The
// instance takes only messages it has a rule for (the hand-over and DDE messages); others are
// answered 0. A send prints the receiver's result. Exit code 0 on success, 1 when no instance
// has that title, 2 when the message could not go, 64 for a wrong command line.
#include "winapi/dde/DdeLink.h"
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
struct DdeOperation {
    enum Kind { Execute, Poke, Request } What;
    std::string Text;
};

struct DdeRun {
    std::string Title;
    std::string Topic = "System";
    std::string Item;
    int TimeoutMs = 10000;
    std::vector<DdeOperation> Operations;
};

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

bool IsDdeWord(const std::string& a)
{
    return a == "--execute" || a == "--poke" || a == "--request" || a == "--timeout" || a == "--topic" || a == "--item";
}

// The DDE form, when the command line names a DDE operation; a wrong one sets `wrong`.
std::optional<DdeRun> ParseDde(int argc, char** argv, bool& wrong)
{
    bool dde = false;
    for (int i = 1; i < argc; ++i)
        dde = dde || IsDdeWord(argv[i]);
    if (!dde)
        return std::nullopt;
    wrong = true;
    DdeRun run;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--request") {
            run.Operations.push_back({DdeOperation::Request, {}});
        } else if ((a == "--execute" || a == "--poke") && hasValue) {
            run.Operations.push_back({a == "--execute" ? DdeOperation::Execute : DdeOperation::Poke, argv[++i]});
        } else if ((a == "--topic" || a == "--item") && hasValue) {
            (a == "--topic" ? run.Topic : run.Item) = argv[++i];
        } else if (a == "--timeout" && hasValue) {
            std::optional<unsigned long> ms = Number(argv[++i], 3600000);
            if (!ms || *ms == 0)
                return std::nullopt;
            run.TimeoutMs = static_cast<int>(*ms);
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            return std::nullopt;
        } else {
            words.push_back(a);
        }
    }
    if (words.size() != 1 || words[0].empty() || run.Operations.empty())
        return std::nullopt;
    run.Title = words[0];
    wrong = false;
    return run;
}

int RunDde(const DdeRun& run)
{
    DdeLink link(run.TimeoutMs);
    if (!link.Connect(run.Title, run.Topic)) {
        std::fprintf(stderr, "tarnel-send: no running Tarnel answers to \"%s\" (topic \"%s\")\n", run.Title.c_str(),
                     run.Topic.c_str());
        return 1;
    }
    for (const DdeOperation& op : run.Operations) {
        std::string text;
        DdeLink::Result r = op.What == DdeOperation::Execute ? link.Execute(op.Text)
                            : op.What == DdeOperation::Poke  ? link.Poke(run.Item, op.Text)
                                                             : link.Request(run.Item, text);
        const char* name = op.What == DdeOperation::Execute ? "execute" : op.What == DdeOperation::Poke ? "poke" : "request";
        switch (r) {
        case DdeLink::Result::Done:
            if (op.What == DdeOperation::Request) {
                std::fwrite(text.data(), 1, text.size(), stdout);
                std::fflush(stdout);
            }
            continue;
        case DdeLink::Result::Refused:
            std::fprintf(stderr, "tarnel-send: \"%s\" refused the %s\n", run.Title.c_str(), name);
            return 3;
        case DdeLink::Result::TimedOut:
            std::fprintf(stderr, "tarnel-send: \"%s\" did not answer the %s within %d ms\n", run.Title.c_str(), name,
                         run.TimeoutMs);
            return 2;
        case DdeLink::Result::Lost:
            std::fprintf(stderr, "tarnel-send: \"%s\" went away during the %s\n", run.Title.c_str(), name);
            return 2;
        }
    }
    return 0;
}
}

int main(int argc, char** argv)
{
    bool wrong = false;
    std::optional<DdeRun> dde = ParseDde(argc, argv, wrong);
    std::optional<Request> request = dde || wrong ? std::nullopt : Parse(argc, argv);
    if (!dde && !request) {
        std::fprintf(stderr,
                     "usage: tarnel-send [--timeout MS] [--topic TOPIC] [--item NAME] "
                     "{--execute MACRO | --poke TEXT | --request}... TITLE\n"
                     "       tarnel-send [--exact-case] [--post] [--atom TEXT] [--text TEXT] TITLE MESSAGE [WPARAM [LPARAM]]\n");
        return 64;
    }
    int code = dde ? RunDde(*dde) : Run(*request);
    CloseTransport();
    return code;
}
