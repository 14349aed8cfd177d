// Dialog templates: any text is parsed or refused with a reason that names a line.
#include "tests/fuzz/FuzzSupport.h"

#include "winapi/dialog/DialogTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Prepare();
    std::string error;
    std::optional<DialogTemplate> parsed = ParseDialogTemplate(fuzz::Bytes(data, size), &error);
    if (!parsed && error.empty())
        fuzz::Fail("a refused template gives its reason");
    return 0;
}
