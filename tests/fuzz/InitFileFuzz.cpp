// The initialization file: any bytes are read or refused with their box; a file read whole is
// written, and what the writer writes, read into fresh records and written again, gives the
// same bytes. (The first save may still differ from the second: a record that the input left
// at its defaults, a font record for one, takes its resolved values when it is read back.)
#include "tests/fuzz/FuzzSupport.h"

#include "core/initfile/InitFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Prepare();
    fuzz::FreshSettings();
    InitFileHooksInForce() = InitFileHooks{};
    std::string path = fuzz::WriteScratch("read.ini", fuzz::Bytes(data, size));
    if (!CheckInitFileHeader(path, {}) || !LoadInitFile(path))
        return 0;
    std::string saved = fuzz::ScratchPath("saved.ini");
    std::string first = fuzz::ScratchPath("first.ini");
    std::string second = fuzz::ScratchPath("second.ini");
    if (!SaveInitFile(saved, true))
        fuzz::Fail("the records read are written");
    for (const std::string* pass : {&saved, &first}) {
        fuzz::FreshSettings();
        if (!CheckInitFileHeader(*pass, {}) || !LoadInitFile(*pass))
            fuzz::Fail("a written file is read whole");
        if (!SaveInitFile(pass == &saved ? first : second, true))
            fuzz::Fail("the records read back are written");
    }
    std::string a = fuzz::ReadFile(first), b = fuzz::ReadFile(second);
    if (a != b) {
        std::size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at])
            ++at;
        fuzz::Fail("a written file reads back to the same bytes",
                   "first difference at byte " + std::to_string(at) + ": \"" + a.substr(at > 40 ? at - 40 : 0, 80) +
                       "\" against \"" + b.substr(at > 40 ? at - 40 : 0, 80) + "\"");
    }
    return 0;
}
