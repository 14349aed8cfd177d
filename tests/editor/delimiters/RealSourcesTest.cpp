// The checker on LaTeX's own sources (texlive-latex-base) with the shipped settings: every
// .tex and .ltx file gives the report listed here, each with the rule that causes it, and a
// copy damaged at one delimiter is reported at or after the damage, never before it.
#include "editor/delimiters/DelimiterChecker.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/delimiters/ShippedDelimiters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <vector>

namespace {
// The tests need TeX Live's LaTeX base sources installed here; directory_iterator throws when the
// folder is missing.
const std::string BaseFolder = "/usr/share/texlive/texmf-dist/tex/latex/base/";
const std::string Passes = "No Delimiters Errors Detected.";

// Line selects the comparison: 0 expects a pass and compares Message as a prefix, another value
// expects an error with the exact message at that line. Rule just explains a failed comparison in
// the test output.
struct KnownReport {
    std::string Message;  // the box; for a passing file its first line
    LONG Line;            // 1-based line where the check stopped (0 for a passing file)
    const char* Rule;
};

// Looked up by bare file name. An installed file without an entry fails the test, while an entry
// whose file is not installed goes unnoticed. The line numbers belong to the installed sources, so
// another release of them may need new entries.
const std::map<std::string, KnownReport> KnownReports = {
    {"lppl.tex", {Passes, 0, "balanced"}},
    {"sample2e.tex", {Passes, 0, "balanced"}},
    {"fonttext.ltx", {Passes, 0, "balanced"}},
    {"hyphen.ltx", {Passes, 0, "balanced"}},
    {"preload.ltx", {Passes, 0, "balanced"}},
    {"lablst.tex",
     {"Right Delimiter \"\\end{document}\" does not match \"\\makeatletter\".", 160,
      "the shipped pair \\makeatletter...\\makeatother: line 93 opens it and no \\makeatother follows"}},
    {"testpage.tex",
     {"Right Delimiter \"\\end{document}\" does not match \"{\".", 333,
      "\\end closes only a \\begin: inside the braces of \\ifthenelse{..}{..}{\\end{document}} the top is \"{\""}},
    {"latex.ltx",
     {"Right Delimiter \"\\fi\" does not match \"\\{\".", 97,
      "an escaped brace is a control delimiter: \\catcode`\\{=1 opens \"\\{\", which \\fi meets"}},
    {"nfssfont.tex",
     {"Right Delimiter \"}\" does not match \"\\ifnum\".", 185,
      "any \\if... opens: the \\ifnum of \\loop...\\repeat has no \\fi"}},
    {"docstrip.tex",
     {"Right Delimiter \"}\" does not match \"\\iffalse\".", 89,
      "any \\if... opens, also one named as a value in \\let#1\\iffalse"}},
    {"small2e.tex",
     {"Right Delimiter \")\" does not match \"\\begin{document}\".", 32,
      "a single right character closes only a single left one: the text's stray \"culprits)\""}},
    {"fontmath.ltx",
     {"Right Delimiter \"}\" does not match \"(\".", 162,
      "a parenthesis given as an argument, \\DeclareMathDelimiter{(}, opens; strict left/right matching"}},
    {"ltluatex.tex",
     {"Right Delimiter \"\\endgroup\" does not match \"{\".", 47,
      "the shipped pair \\begingroup...\\endgroup: a definition's \\endgroup closes a group opened by another macro"}},
    {"ltxcheck.tex",
     {"Right Delimiter \"\\endgroup\" does not match \"\\iftest\".", 204,
      "\\newif\\iftest (line 128) and \\iftest open \\if scopes; \\endgroup meets the open \\iftest"}},
    {"idx.tex",
     {"Right Delimiter \"}\" does not match \"\\begingroup\".", 53,
      "the shipped pair \\begingroup...\\endgroup: \\def\\indexentry{..\\begingroup..} closes it elsewhere"}},
};

std::vector<std::string> SourceFiles()
{
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(BaseFolder)) {
        std::string ext = e.path().extension().string();
        if (ext == ".tex" || ext == ".ltx")
            files.push_back(e.path().filename().string());
    }
    // Directory order is unspecified. The damage test draws its random numbers file after file, so
    // without a fixed order the same seed would damage other places.
    std::sort(files.begin(), files.end());
    return files;
}

// A newline ends a line rather than starting one: "a\n\nb\n" gives "a", "" and "b", with no empty
// line at the end. A last line without a newline is kept.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) {
            if (from < text.size())
                lines.push_back(text.substr(from));
            break;
        }
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

// Adds a final newline even where the source had none; the line and column of the characters stay
// as they were.
std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

bool Before(TextPosition a, TextPosition b) { return a.Line < b.Line || (a.Line == b.Line && a.Col < b.Col); }

// The delimiter characters of a line that the rules do not ignore: not in a comment, not an
// escaped "$" (the dollar has no Control), not in the braced name of \begin or \end and not
// the delimiter that \left or \right take.
std::vector<LONG> DamageableColumns(const std::string& line)
{
    std::vector<LONG> columns;
    const std::string delimiters = "()[]{}$";
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '%')
            break;
        if (c == '\\') {
            // name ends one past the last letter after the backslash. For a control symbol such as
            // \{ it stays at i + 1 and command is empty.
            std::size_t name = i + 1;
            while (name < line.size() && std::isalpha(static_cast<unsigned char>(line[name])))
                ++name;
            std::string command = line.substr(i + 1, name - i - 1);
            if (command == "begin" || command == "end") {
                // The loop's ++i then passes the closing brace: for \begin{x} at column 0 close is
                // 8 and the scan goes on at 9. Without a closing brace the rest of the line is
                // skipped.
                std::size_t close = line.find('}', name);
                i = close == std::string::npos ? line.size() : close;
            } else if (command == "left" || command == "right") {
                // \left( at column 0 has name at 5, the parenthesis itself; \left\{ has the
                // backslash there and the brace at 6. Stopping on the delimiter lets ++i step over
                // it.
                i = name < line.size() && line[name] == '\\' ? name + 1 : name;
            } else if (name > i + 1) {
                // Stops on the last letter, so ++i reaches the character behind the command: in
                // \frac{ the brace at 5 is still collected.
                i = name - 1;
            } else if (i + 1 < line.size()) {
                // The column is that of the character, not of its backslash, so damage to \{
                // leaves the backslash in place.
                if (line[i + 1] != '$' && delimiters.find(line[i + 1]) != std::string::npos)
                    columns.push_back(static_cast<LONG>(i + 1));
                // Steps over the escaped character: \% does not start a comment, but in \\% the
                // percent sign does, because the second backslash is used up.
                ++i;
            }
            continue;
        }
        if (delimiters.find(c) != std::string::npos)
            columns.push_back(static_cast<LONG>(i));
    }
    return columns;
}

class RealSourcesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadShippedSettings()); }
    void TearDown() override { FreeShippedSettings(); }
    // Each check gets a new buffer. It stays in buffer_ afterwards because the damage test reads
    // the anchor that the check left there.
    DelimiterCheckResult Check(const std::string& text, const std::string& name)
    {
        buffer_ = NewTextBuffer();
        return CheckWholeText(*buffer_, text, CheckPlain, name.c_str());
    }
    BoxRecorder boxes_;
    std::unique_ptr<TextBuffer> buffer_;
};

TEST_F(RealSourcesTest, EveryFileGivesItsKnownReport)
{
    std::vector<std::string> files = SourceFiles();
    ASSERT_GE(files.size(), 10u) << "texlive-latex-base is installed";
    for (const std::string& name : files) {
        boxes_.Clear();
        DelimiterCheckResult r = Check(ReadWholeFile(BaseFolder + name), name);
        ASSERT_EQ(1u, boxes_.Boxes().size()) << name;
        auto known = KnownReports.find(name);
        if (known == KnownReports.end()) {
            ADD_FAILURE() << name << " gives a report not in the table: " << r.Message << " (line "
                          << r.StoppedAt.Line + 1 << ")";
            continue;
        }
        const KnownReport& k = known->second;
        if (k.Line == 0) {
            EXPECT_FALSE(r.Error) << name << ": " << r.Message;
            EXPECT_EQ(0u, r.Message.rfind(k.Message, 0)) << name << ": " << r.Message;
        } else {
            EXPECT_TRUE(r.Error) << name;
            EXPECT_EQ(k.Message, r.Message) << name << " (" << k.Rule << ")";
            EXPECT_EQ(k.Line, r.StoppedAt.Line + 1) << name << " (" << k.Rule << ")";
        }
    }
}

TEST_F(RealSourcesTest, ADamagedDelimiterIsReportedAtOrAfterTheDamage)
{
    // A fixed seed, used through % instead of a library distribution: the standard fixes the
    // generator's sequence but not how a distribution maps it, so the draws repeat for the same
    // sources.
    std::mt19937 random(20240917);
    const std::string replacements = "()[]{}$";
    int damaged = 0;
    for (const std::string& name : SourceFiles()) {
        const std::string text = ReadWholeFile(BaseFolder + name);
        // The undamaged text must be the last one checked when limit reads the anchor; the checks
        // of the copies below replace the buffer.
        DelimiterCheckResult original = Check(text, name);
        // Only damage before the token of the file's own report can be told apart from it.
        const TextPosition limit = original.Error ? TextPosition{buffer_->AnchorCol, buffer_->AnchorLine}
                                                  : TextPosition{0, 1 << 30};
        std::vector<std::string> lines = SplitLines(text);
        std::vector<TextPosition> places;
        for (std::size_t l = 0; l < lines.size(); ++l)
            for (LONG col : DamageableColumns(lines[l]))
                if (Before({col, static_cast<LONG>(l)}, limit))
                    places.push_back({col, static_cast<LONG>(l)});
        // An empty list would also make the modulo below divide by zero.
        ASSERT_FALSE(places.empty()) << name;
        for (int round = 0; round < 60; ++round) {
            TextPosition at = places[random() % places.size()];
            std::vector<std::string> copy = lines;
            std::string& line = copy[static_cast<std::size_t>(at.Line)];
            const char old = line[static_cast<std::size_t>(at.Col)];
            std::string how;
            if (random() % 2) {
                // What followed moves one column left, so a report on the next character can fall
                // on the damaged place itself; that still counts as not before it.
                line.erase(static_cast<std::size_t>(at.Col), 1);
                how = std::string("removed ") + old;
            } else {
                char c = old;
                // Drawn again until it differs, or the copy could equal the source.
                while (c == old)
                    c = replacements[random() % replacements.size()];
                line[static_cast<std::size_t>(at.Col)] = c;
                how = std::string(1, old) + " became " + c;
            }
            DelimiterCheckResult r = Check(JoinLines(copy), name);
            const std::string where = name + ":" + std::to_string(at.Line + 1) + ":" + std::to_string(at.Col) + " "
                + how + ": " + r.Message;
            // Damage may show as an error or, for instance when a closing delimiter is lost, as
            // something left open at the end.
            EXPECT_TRUE(r.Error || r.OpenAtEnd > 0) << where;
            EXPECT_FALSE(Before(r.StoppedAt, at)) << where << " reported at line " << r.StoppedAt.Line + 1;
            ++damaged;
        }
    }
    EXPECT_GT(damaged, 0);
}
}
