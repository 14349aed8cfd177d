/*
 * Turns a macro text into a run of commands. ExpandAndExecuteMacro has the frame expand the text,
 * ExecuteMacro takes off the enclosing brackets, and RunMacro alternates between parsing one
 * command and executing it, so commands before a syntax error have already taken effect. The
 * signature table ties the data file's keywords to the arguments that the command code reads.
 */
#include "shell/macros/MacroInterpreter.h"

#include "core/services/Busy.h"
#include "core/services/FrameWindows.h"
#include "core/services/ParameterExpansion.h"
#include "core/services/PrivateMessages.h"
#include "shell/macros/MacroCommands.h"
#include "winapi/user/Queue.h"

#include <vector>

namespace {

constexpr std::size_t ExpandedMacroSize = 2555;

// The argument kinds of each command, by code: 'n' a number, 's' a text.
constexpr const char* CommandSignatures[MacroCodeCount] = {
    "s", "ss", "", "s", "s", "", "s", "s", "", "n",          // 0-9
    "n", "n", "n", "n", "n", "s", "s", "s", "", "",          // 10-19
    "n", "n", "n", "n", "n", "n", "n", "n", "sss", "ssssss", // 20-29
    "ssssss", "s", "ss", "ns", "ns", "", "", "", "n", "ns",  // 30-39
    "nnnsssss", "nnnsss", "", "nss", "nsss", "nssss", "ns", "", "n", "s", // 40-49
    "ns", "s", "s", "s", "", "",                             // 50-55
};

}

bool KeywordFitsCommand(int code, std::int16_t lastArgument, const std::array<bool, 8>& numeric)
{
    // Checked first because the code comes from the data file and indexes the table.
    if (code < 0 || code >= MacroCodeCount)
        return false;
    std::string_view kinds = CommandSignatures[code];
    // A command without arguments has lastArgument -1, which matches the empty signature.
    if (static_cast<int>(kinds.size()) != lastArgument + 1)
        return false;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (numeric[i] != (kinds[i] == 'n'))
            return false;
    return true;
}

bool RunMacro(const std::string& text)
{
    MacroRun run(text);
    bool go = !text.empty();
    while (go) {
        // -1 stands for both the end of the text and an error; Failed() tells them apart in the
        // result.
        int code = run.ParseCommand();
        if (code < 0 || code == MacroStop) {
            go = false;
        } else {
            ExecuteMacroCommand(run);
            go = !run.Failed() && !PollCancel();
        }
        run.ClearArgs();
    }
    return !run.Failed();
}

bool ExecuteMacro(const std::string& text)
{
    if (text.empty())
        return false;
    std::string copy = text;
    if (copy[0] == '[' || copy[0] == '{')
        copy.erase(0, 1);
    std::size_t last = copy.size();
    while (last > 0 && static_cast<unsigned char>(copy[last - 1]) <= 32)
        --last;
    // Only one bracket goes at each end: "[Center]" runs as "Center ".
    if (last > 0 && (copy[last - 1] == ']' || copy[last - 1] == '}'))
        copy[last - 1] = ' ';
    return RunMacro(copy);
}

bool ExpandAndExecuteMacro(const std::string& text)
{
    if (text.empty() || !FrameHandle)
        return false;
    std::vector<char> buffer(ExpandedMacroSize, '\0');
    ParameterExpansionRequest request;
    request.Source = text.c_str();
    request.Destination = buffer.data();
    request.DestinationSize = static_cast<UINT>(buffer.size());
    SendMessage(FrameHandle, UM_EXPAND_PARAMETERS, ExpandForMacro, reinterpret_cast<LPARAM>(&request));
    if (!request.Result)
        return false;
    // Ends the text inside the buffer even if the expansion filled it completely.
    buffer.back() = '\0';
    return ExecuteMacro(buffer.data());
}
