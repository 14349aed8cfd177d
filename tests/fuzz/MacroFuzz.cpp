// Macro texts against the shipped keyword table: every command parsed moves the run on, and
// a run that fails shows its report with the " ^^^" marker at the place of the error.
#include "tests/fuzz/FuzzSupport.h"

#include "core/startup/DataFile.h"
#include "shell/macros/MacroParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Prepare();
    static bool loaded = (fuzz::FreshSettings(), LoadDataFile(std::string(TARNEL_SOURCE_DIR) + "/data/tarnel.dat"));
    if (!loaded)
        fuzz::Fail("the shipped data file is read");
    // Macro texts are strings of the menus, files and messages that carry them: no NUL inside.
    std::string text(fuzz::Bytes(data, size));
    text = text.substr(0, text.find('\0'));
    MacroRun run(text);
    int boxes = fuzz::BoxesShown();
    for (std::size_t commands = 0; run.ParseCommand() >= 0; ++commands) {
        if (commands > text.size())
            fuzz::Fail("every command moves the run on");
        run.ClearArgs();
    }
    if (run.Failed() && (fuzz::BoxesShown() == boxes || fuzz::LastBoxText().find(" ^^^") == std::string::npos))
        fuzz::Fail("a failed run shows its report with the marker");
    return 0;
}
