// Set definitions: any text compiles or gives an error at a place within it, with a report
// that can be shown; compiling is deterministic.
#include "tests/fuzz/FuzzSupport.h"

#include "core/highlight/SetDefinition.h"
#include "core/text/CharacterSet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Prepare();
    std::string definition(fuzz::Bytes(data, size));
    definition = definition.substr(0, definition.find('\0'));
    CharacterSet first, second;
    SetDefinitionResult result = CompileSetDefinition(definition.c_str(), first);
    SetDefinitionResult again = CompileSetDefinition(definition.c_str(), second);
    if (result.Error != again.Error || result.Position != again.Position || !(first == second))
        fuzz::Fail("compiling twice gives the same result");
    if (result.Position > definition.size())
        fuzz::Fail("an error is placed within the definition");
    if (!result.Compiled() && SetDefinitionErrorReport(definition.c_str(), result).empty())
        fuzz::Fail("an error has a report");
    return 0;
}
