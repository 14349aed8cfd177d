// What every fuzz target shares: the program's boxes answered silently, a scratch folder for
// inputs that the readers take as files, and a way to report a broken property as a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// Runs once per process before the first input: the offscreen platform, message boxes and
// beeps answered (the first button; Cancel for retry boxes) and counted, the scratch folder made.
void Prepare();

// The boxes shown since Prepare (their texts joined, for a property that a message appears).
int BoxesShown();
const std::string& LastBoxText();

// Writes the bytes to the scratch file `name` and gives its path.
std::string WriteScratch(std::string_view name, std::string_view bytes);
std::string ReadFile(const std::string& path);
std::string ScratchPath(std::string_view name);

// Reports the property that failed, with the input's size, and aborts, so that libFuzzer
// keeps the input and the replay test fails on it.
[[noreturn]] void Fail(const char* property, const std::string& detail = {});

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// Splits the input at its first NUL: a small header of choices, then the text (no NUL: no
// choices). Lets one input pick modes and carry the text they apply to.
struct Split {
    std::string_view Choices;
    std::string_view Text;
};
Split SplitAtNul(std::string_view bytes);
// The choice byte at i, or 0 past the end.
inline unsigned char Choice(std::string_view choices, std::size_t i)
{
    return i < choices.size() ? static_cast<unsigned char>(choices[i]) : 0;
}

}  // namespace fuzz

namespace fuzz {
// Steps run after the last input of a replay, to take down what a target made once for
// the whole run (windows, folders); libFuzzer runs end without them.
void OnEnd(std::function<void()> step);
void RunEndSteps();

// Fresh settings records with their defaults, as a start before the initialization file.
void FreshSettings();
}  // namespace fuzz
