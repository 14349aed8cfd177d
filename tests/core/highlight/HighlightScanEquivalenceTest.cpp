// The engine's line scanner against the reference scanner written from the rules: the
// shipped definitions on real TeX sources and on generated stress text, and random sets
// (cyclic chains, switch strings, nested switches, case folding, file filters, null entries)
// on random lines, in windows anywhere on lines of up to 11,111 characters.
#include "core/highlight/DefaultHighlighting.h"

#include "tests/core/highlight/HighlightRuns.h"
#include "tests/core/highlight/ReferenceHighlightScanner.h"
#include "core/text/CharacterClasses.h"
#include "core/highlight/SetDefinition.h"
#include "tests/support/ShippedHighlighting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Both scanners fill arrays of the same pattern, so that columns either one leaves alone
// are compared too.
testing::AssertionResult SameRuns(const HighlightingSet& set, const ReferenceHighlighter& reference,
                                  const char* file, const std::string& line, int first, int end)
{
    // Slot k stands for column first + k, and the window's end mark takes a slot of its own, so
    // 256 slots hold at most 255 columns. Windows keeps within that.
    std::vector<HighlightStyle> expected(256, 0x7777), actual(256, 0x7777);
    reference.Scan(file, line.c_str(), expected.data(), first, end);
    ScanHighlightLine(set, file, line.c_str(), actual.data(), first, end);
    for (int k = 0; k < 256; ++k) {
        if (expected[k] == actual[k])
            continue;
        std::string excerpt = line.substr(static_cast<size_t>(std::max(0, first + k - 40)), 80);
        return testing::AssertionFailure()
               << "file " << (file ? file : "(null)") << ", columns " << first << ".." << end << ", column "
               << first + k << ": expected " << expected[k] << ", got " << actual[k] << "\nnear: " << excerpt
               << "\nexpected: " << DescribeStyles(expected.data(), line, DefaultStyleNames(), first)
               << "\nactual:   " << DescribeStyles(actual.data(), line, DefaultStyleNames(), first);
    }
    return testing::AssertionSuccess();
}

// The windows a painter, a snapshot and a printer ask for: the line from column 0, and
// windows further on (past the 256 stored columns, and beyond the end of the text).
std::vector<std::pair<int, int>> Windows(int length, std::mt19937* random)
{
    std::vector<std::pair<int, int>> windows = {{0, std::min(length, 255)}};
    // The start is 200 columns before the end of the text and the end 55 past it: a line of 300
    // characters gives 100..355.
    if (length > 255)
        windows.push_back({length - 200, length - 200 + 255});
    // Adding 20 to the length lets the start fall up to 19 columns past the text and keeps the
    // divisor above zero for an empty line. The width is 0 to 255, so the end mark still fits.
    if (random) {
        int first = static_cast<int>((*random)() % static_cast<unsigned>(length + 20));
        windows.push_back({first, first + static_cast<int>((*random)() % 256)});
    }
    return windows;
}

const std::filesystem::path kTeXLiveLaTeX = "/usr/share/texlive/texmf-dist/tex/latex";
const char* const kTeXLiveFiles[] = {
    "base/sample2e.tex", "base/small2e.tex", "base/latex.ltx", "base/docstrip.tex", "base/ltluatex.tex",
    "l3kernel/expl3-code.tex",
};

TEST(HighlightScanEquivalence, ShippedDefinitionsOnRealTeXSources)
{
    if (!std::filesystem::exists(kTeXLiveLaTeX / "base/latex.ltx"))
        GTEST_SKIP() << "TeX Live's LaTeX sources are not installed";
    ReferenceHighlighter reference(ShippedHighlighting());
    for (const char* name : kTeXLiveFiles) {
        std::ifstream in(kTeXLiveLaTeX / name, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            // With no generator there are one or two fixed windows per line. The scanners are
            // given a .tex name whatever the file on disk is called, so latex.ltx is styled by the
            // entries that apply to .tex files.
            for (auto [first, end] : Windows(static_cast<int>(line.size()), nullptr))
                ASSERT_TRUE(SameRuns(ShippedHighlighting(), reference, "/doc/source.tex", line, first, end)) << name;
        }
    }
}

// TeX text of every special character in dense and odd combinations: unclosed and nested
// math, verbatim, escapes at the line's ends, expl3 names, cp1252 letters, control codes.
std::string StressLine(std::mt19937& random, size_t length)
{
    // Whole tokens make commands and markers turn up far more often than single random characters
    // would. None holds a zero byte, which would end the line early, as the scanners get it as a C
    // string.
    static const char* const tokens[] = {
        "\\", "\\\\", "\\begin", "{", "}", "\\end", "\\verb", "\\verb*", "|", "!", "+", "/", "\"", "$", "$$", "\\(",
        "\\)", "\\[", "\\]", "[", "]", "(", ")", "%", "\\%", "#", "#1", "#9", "&", "~", "_", "__", "\\__", "\\_",
        "_a", "_a ", "^", ":", "@", "\\@", "\\cs_new:Npn", "\\section", "\\sec", "\\label", "label", "ref", "cite",
        "\\ref", "\\cite", "\\def", "\\if", "\\ifx", "\\fi:", "\\int_", " ", "  ", "\t", "a", "x", "Z", "0", "7",
        "\xC4", "\xE4", "\xDF", "\x80", "\x93", "\x01", "\x7F", "\xFF", "l.", "LaTeX Warning:", "Package", "\\\\[",
    };
    std::string line;
    while (line.size() < length)
        line += tokens[random() % std::size(tokens)];
    // The last token may overshoot and is cut, so a line can end inside a command: length 4 with
    // \begin alone leaves \beg.
    line.resize(length);
    return line;
}

TEST(HighlightScanEquivalence, ShippedDefinitionsOnStressText)
{
    // A fixed seed gives the same lines on each run, so the round number in a failure is enough to
    // find the case again; an added or removed draw shifts the ones after it.
    std::mt19937 random(1107);
    ReferenceHighlighter reference(ShippedHighlighting());
    const char* files[] = {"/doc/paper.tex", "/doc/paper.log", "/doc/notes.txt", nullptr};
    for (int round = 0; round < 2000; ++round) {
        // Rounds 0, 100, 200 and so on take 11,111 characters, the other multiples of ten 200 to
        // 499, and the rest 0 to 79.
        size_t length = round % 100 == 0 ? 11111 : round % 10 == 0 ? 200 + random() % 300 : random() % 80;
        std::string line = StressLine(random, length);
        const char* file = files[round % 4];
        for (auto [first, end] : Windows(static_cast<int>(line.size()), &random))
            ASSERT_TRUE(SameRuns(ShippedHighlighting(), reference, file, line, first, end)) << "round " << round;
    }
}

// ---- Random sets -------------------------------------------------------------------------

const char kAlphabet[] = "aabbAB c(){}$%\\|_x1\xC4\xE4";

// The list must not be empty, since its size is the divisor. The result refers into the list, so
// the list has to outlive it.
template <typename T>
const T& Pick(std::mt19937& random, const std::vector<T>& from)
{
    return from[random() % from.size()];
}

// One name in five is empty, one is Missing, which no generated entry bears, and three are F0 up
// to F(filters - 1). A name may point to its own entry, to a later one or to a null slot, and so
// chains can be cyclic or fail to resolve.
std::string RandomName(std::mt19937& random, int filters)
{
    switch (random() % 5) {
    case 0:
        return "";
    case 1:
        return "Missing";
    default:
        return "F" + std::to_string(random() % static_cast<unsigned>(filters));
    }
}

// The filter text is filled in even when apply is false, which is seven times in eight, so a
// scanner that ignored the flag would be found out.
void SetFileFilter(std::mt19937& random, bool& apply, std::string& filter)
{
    apply = random() % 8 == 0;
    filter = random() % 2 ? ".tex" : ".log;.txt";
}

// About one character in fifty is any byte from 1 to 255. Zero is left out here, and by the - 1
// that drops the terminator of kAlphabet, because lines are passed on as C strings.
std::string RandomText(std::mt19937& random, size_t length)
{
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text += random() % 50 == 0 ? static_cast<char>(1 + random() % 255) : kAlphabet[random() % (sizeof kAlphabet - 1)];
    return text;
}

std::unique_ptr<FilterSet> RandomFilterSet(std::mt19937& random, int index, int filters)
{
    static const std::vector<const char*> definitions = {
        "[a]", "[b]", "[ab]", "[a c]", "~[b]", "[(]", "[)]", "[{}]", "[$]", "[%]", "[\\]", "[|]", "[_]", "Text",
        "Numeric", "Full", "Empty", "~(Text+[_])", "[A..Z]", "Text-[a]",
    };
    auto f = std::make_unique<FilterSet>();
    f->Name = "F" + std::to_string(index);
    f->Definition = Pick(random, definitions);
    EXPECT_TRUE(CompileSetDefinition(f->Definition.c_str(), f->Set, nullptr)) << f->Definition;
    f->Enabled = random() % 3 != 0;
    // Filter sets use multiples of 0x100, switches multiples of 0x10000, and word lists start at
    // 0x2000010, so a style in a failure message tells which kind of entry gave it.
    f->Style = 0x100 * (index + 1);
    f->BeforeName = RandomName(random, filters);
    f->AfterName = RandomName(random, filters);
    f->BeginningOfLine = random() % 2;
    f->EndOfLine = random() % 2;
    SetFileFilter(random, f->ApplyFileFilter, f->FileFilter);
    return f;
}

std::unique_ptr<LineSwitch> RandomLineSwitch(std::mt19937& random, int index, int filters)
{
    static const std::vector<const char*> strings = {"", "", "", "a", "ab", "\\", "A", "b(", "\xE4"};
    auto s = std::make_unique<LineSwitch>();
    s->Name = "S" + std::to_string(index);
    s->BeginName = RandomName(random, filters);
    s->EndName = RandomName(random, filters);
    s->Enabled = random() % 6 != 0;
    s->HighPriority = random() % 3 == 0;
    s->IncludeOff = random() % 2;
    s->SwitchString = Pick(random, strings);
    s->CaseSensitive = random() % 2;
    s->Style = 0x10000 * (index + 1);
    SetFileFilter(random, s->ApplyFileFilter, s->FileFilter);
    return s;
}

std::unique_ptr<ReservedWordList> RandomWordList(std::mt19937& random, int index, int filters)
{
    static const std::vector<const char*> words = {"a", "ab", "abc", "b(", "\\a", "A", "Ab", "\xC4x", "x", "(", "$",
                                                   "%a", "\\", "__", "bb", "aB"};
    auto l = std::make_unique<ReservedWordList>();
    l->Name = "W" + std::to_string(index);
    for (int k = static_cast<int>(random() % 6); k > 0; --k)
        l->Words.push_back(random() % 3 ? Pick(random, words) : RandomText(random, 1 + random() % 4));
    // Now and then a long list, whose words branch widely after their first character.
    std::string first = RandomText(random, 1);
    for (int k = random() % 8 ? 0 : 40; k > 0; --k)
        l->Words.push_back(first + RandomText(random, random() % 4));
    // An empty word has no first character to file it under, and both scanners have to treat it
    // alike.
    if (random() % 10 == 0)
        l->Words.push_back("");
    l->Enabled = random() % 6 != 0;
    l->CaseSensitive = random() % 2;
    l->BeforeName = RandomName(random, filters);
    l->AfterName = RandomName(random, filters);
    l->BeginningOfLine = random() % 2;
    l->EndOfLine = random() % 2;
    l->Style = 0x1000000 * (index + 1) + 0x10;
    SetFileFilter(random, l->ApplyFileFilter, l->FileFilter);
    return l;
}

HighlightingSet RandomSet(std::mt19937& random)
{
    HighlightingSet set;
    // Two to nine filter sets; RandomName divides by this count, so it must stay above zero.
    int filters = 2 + static_cast<int>(random() % 8);
    for (int i = 0; i < filters; ++i)
        set.FilterSets.push_back(random() % 20 ? RandomFilterSet(random, i, filters) : nullptr);
    // Counting down gives the first entry the highest number: with three switches the order is S3,
    // S2, S1, so numbers and styles do not follow the position in the list.
    for (int i = static_cast<int>(random() % 6); i > 0; --i)
        set.LineSwitches.push_back(random() % 20 ? RandomLineSwitch(random, i, filters) : nullptr);
    for (int i = static_cast<int>(random() % 4); i > 0; --i)
        set.ReservedWordLists.push_back(random() % 20 ? RandomWordList(random, i, filters) : nullptr);
    BuildHighlightingTables(set);
    return set;
}

// The rounds with user character classes fold case by the user's partners.
struct UserClassesInForce {
    // The classes are shared by the whole program, so the object must exist before any set is
    // compiled and its tables are built.
    UserClassesInForce()
    {
        CharacterSettings custom;
        custom.UseCustomAlphabet = true;
        custom.Alphabet = "AaBb\xC4\xE4Xx";
        BuildCharClasses(custom);
    }
    // Runs also when a failed ASSERT leaves the test early, so later tests start from the default
    // classes.
    ~UserClassesInForce() { BuildCharClasses(CharacterSettings{}); }
};

void CompareRandomSets(std::mt19937& random, int rounds)
{
    const char* files[] = {"/d/x.tex", "/d/x.log", "/d/x.txt", nullptr};
    for (int round = 0; round < rounds; ++round) {
        HighlightingSet set = RandomSet(random);
        ReferenceHighlighter reference(set);
        for (int n = 0; n < 30; ++n) {
            size_t length = n == 0 && round % 25 == 0 ? 11111 : n % 10 == 0 ? 300 : random() % 40;
            std::string line = RandomText(random, length);
            const char* file = files[random() % 4];
            for (auto [first, end] : Windows(static_cast<int>(line.size()), &random))
                ASSERT_TRUE(SameRuns(set, reference, file, line, first, end)) << "round " << round;
        }
    }
}

TEST(HighlightScanEquivalence, RandomSetsOnRandomLines)
{
    std::mt19937 random(2107);
    CompareRandomSets(random, 600);
}

TEST(HighlightScanEquivalence, RandomSetsUnderUserCharacterClasses)
{
    UserClassesInForce classes;
    std::mt19937 random(3107);
    CompareRandomSets(random, 150);
}

}  // namespace
