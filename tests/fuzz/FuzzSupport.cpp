/*
 * Gives the fuzz targets one process-wide environment, kept in a few file-level variables. Prepare
 * has to come first: it makes the folder that the scratch paths are built on and installs the
 * hooks that answer boxes, count them and keep the last text. Targets compare the count before and
 * after a call to see whether something was reported. Fail ends the process by abort, while steps
 * queued with OnEnd wait until RunEndSteps is called.
 */
#include "tests/fuzz/FuzzSupport.h"

#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/user/MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <unistd.h>

namespace fuzz {
namespace {
std::string scratch;
int boxes = 0;
std::string lastBox;
std::vector<std::function<void()>> endSteps;

void RemoveScratch()
{
    // The error_code overload keeps a failed removal from throwing during exit. After an abort
    // this handler does not run, so the folder stays.
    std::error_code ignored;
    if (!scratch.empty())
        std::filesystem::remove_all(scratch, ignored);
}
}

void Prepare()
{
    if (!scratch.empty())
        return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // mkdtemp replaces the X characters in place, so it needs this writable copy. The result goes
    // into scratch only on success, and a non-empty scratch is what makes later calls return
    // early.
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnel-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("tarnel fuzz: no scratch folder");
        std::abort();
    }
    scratch = pattern;
    std::atexit(RemoveScratch);
    SetStandardBoxSink([](const char*, const char* text, unsigned, int, int) {
        ++boxes;
        lastBox = text ? text : "";
    });
    SetMessageBoxHook([](const MessageBoxRequest& r) {
        ++boxes;
        lastBox = r.Text;
        // The first button, but Cancel rather than Retry, so that no retry loop runs forever.
        switch (r.Style & 0x0F) {
        case 2: return 3;  // abort, retry, ignore: Abort
        case 3:
        case 4: return 6;  // yes, no (cancel): Yes
        case 5: return 2;  // retry, cancel: Cancel
        default: return 1; // OK
        }
    });
    SetMessageBeepHook([](UINT) {});
}

int BoxesShown() { return boxes; }
const std::string& LastBoxText() { return lastBox; }

std::string ScratchPath(std::string_view name) { return scratch + "/" + std::string(name); }

std::string WriteScratch(std::string_view name, std::string_view bytes)
{
    std::string path = ScratchPath(name);
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before a reader gets the path.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Fail(const char* property, const std::string& detail)
{
    std::fprintf(stderr, "fuzz property broken: %s%s%s\n", property, detail.empty() ? "" : ": ", detail.c_str());
    std::abort();
}

void OnEnd(std::function<void()> step) { endSteps.push_back(std::move(step)); }

void RunEndSteps()
{
    // Last queued runs first, so a step can rely on what was set up before it.
    for (auto step = endSteps.rbegin(); step != endSteps.rend(); ++step)
        (*step)();
    endSteps.clear();
}

void FreshSettings()
{
    FreeSettingsRecords();
    AllocateFirstSettingsRecords();
    AllocateRemainingSettingsRecords();
    FatalShown = false;  // the fatal boxes show once a run
}

Split SplitAtNul(std::string_view bytes)
{
    // Only the first NUL splits, so the text may hold more of them. Both parts are views into the
    // caller's bytes, which must outlive them.
    std::size_t nul = bytes.find('\0');
    if (nul == std::string_view::npos)
        return {{}, bytes};
    return {bytes.substr(0, nul), bytes.substr(nul + 1)};
}

}  // namespace fuzz
