/*
 * Checks the shipped highlighting set, first as data and then by scanning lines with it. The data
 * test asks that definitions compile and that references by name resolve to indices. The line
 * tests turn the scanned styles into bracketed text and compare it with expected strings, with the
 * file name deciding which rules apply. The tests for a very long line and for installed TeX
 * sources read the style buffer directly: 256 entries, at most 255 columns and then an end mark.
 */
#include "core/highlight/DefaultHighlighting.h"

#include "tests/core/highlight/HighlightRuns.h"
#include "core/highlight/SetDefinition.h"
#include "tests/support/ShippedHighlighting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Styled text comes back as [name|text] and unstyled text as it is. Brackets of the line are not
// escaped, so "[bracket|[]2pt[bracket|]]" stands for [2pt] with both brackets styled. A null file
// stands for an unnamed document.
std::string Runs(const std::string& line, const char* file = "/home/u/paper.tex")
{
    return DescribeRuns(ShippedHighlighting(), file, line, DefaultStyleNames());
}

TEST(DefaultHighlighting, EveryDefinitionCompilesAndEveryNameResolves)
{
    const HighlightingSet& set = ShippedHighlighting();
    for (const auto& f : set.FilterSets) {
        CharacterSet compiled;
        std::string report;
        EXPECT_TRUE(CompileSetDefinition(f->Definition.c_str(), compiled, &report)) << report;
        // f refers to the element inside the vector, so its address gives its index. When two sets
        // share a name, the search can return only one of them, and the other fails here.
        EXPECT_EQ(FindFilterSetByName(set, f->Name), &f - set.FilterSets.data()) << "duplicate name " << f->Name;
        // An index and a name must come together: a name without an index is a reference that was
        // not resolved, and an index without a name has nothing to refer to.
        EXPECT_EQ(f->BeforeIndex >= 0, !f->BeforeName.empty()) << f->Name;
        EXPECT_EQ(f->AfterIndex >= 0, !f->AfterName.empty()) << f->Name;
        EXPECT_EQ(MaskHighlightStyle(static_cast<std::uint32_t>(f->Style)), f->Style);
    }
    for (const auto& s : set.LineSwitches) {
        // A line switch must have a beginning that resolves, whereas its end may be left unnamed.
        EXPECT_GE(s->BeginIndex, 0) << s->Name;
        EXPECT_EQ(s->EndIndex >= 0, !s->EndName.empty()) << s->Name;
        EXPECT_EQ(MaskHighlightStyle(static_cast<std::uint32_t>(s->Style)), s->Style);
    }
    for (const auto& l : set.ReservedWordLists) {
        EXPECT_EQ(l->BeforeIndex >= 0, !l->BeforeName.empty()) << l->Name;
        EXPECT_EQ(l->AfterIndex >= 0, !l->AfterName.empty()) << l->Name;
        std::set<std::string> unique(l->Words.begin(), l->Words.end());
        EXPECT_EQ(unique.size(), l->Words.size()) << "a word twice in " << l->Name;
    }
    EXPECT_LE(set.FilterSets.size(), 255u);
}

TEST(DefaultHighlighting, LaTeXLines)
{
    struct Row {
        const char* line;
        const char* runs;
    };
    // Neighbouring characters of one style form a single run even when they come from separate
    // matches, as in "[brace|}{]" and "[prim|\relax\else\fi]". The literals with bytes above 0x7F
    // are split because a hex escape takes in all hex digits that follow: "\xDFe" would be one
    // escape, not a byte and an e.
    const Row rows[] = {
        {"\\section{Introduction}\\label{sec:intro}",
         "[latex|\\section][brace|{]Introduction[brace|}][latex|\\label][brace|{][key|sec:intro][brace|}]"},
        // An escaped percent sign is a control symbol; an unescaped one begins a comment.
        {"50\\% of the cost % a comment", "50[cmd|\\%] of the cost [comment|% a comment]"},
        {"\\\\% after a line break", "[cmd|\\\\][comment|% after a line break]"},
        {"% \\section{x} $y$", "[comment|% \\section{x} $y$]"},
        {"$a^2+b^2=c^2$ and $$x$$ and \\(y\\) and \\[z\\]",
         "[math|$a^2+b^2=c^2$] and [math|$$x$$] and [math|\\(y\\)] and [math|\\[z\\]]"},
        {"$\\alpha_i + \\sum_{k=1} x_1$",
         "[math|$][cmd|\\alpha][math|_i + ][cmd|\\sum][math|_][brace|{][math|k=1][brace|}][math| x_1$]"},
        {"$50\\%$ and $a\\$b$ $open", "[math|$50][cmd|\\%][math|$] and [math|$a][cmd|\\$][math|b$] [math|$open]"},
        {"\\begin{itemize} \\item text \\end{itemize}",
         "[env|\\begin][brace|{][envname|itemize][brace|}] [latex|\\item] text "
         "[env|\\end][brace|{][envname|itemize][brace|}]"},
        {"{a{b{c}d}e}", "[brace|{]a[brace|{]b[brace|{]c[brace|}]d[brace|}]e[brace|}]"},
        {"\\verb|%$\\x| after \\verb*!a b! done",
         "[latex|\\verb][verb||%$\\x|] after [latex|\\verb]*[verb|!a b!] done"},
        {"\\def\\@tempa#1{\\ifx#1\\relax\\else\\fi}",
         "[prim|\\def][cmd|\\@tempa][param|#1][brace|{][prim|\\ifx][param|#1][prim|\\relax\\else\\fi][brace|}]"},
        {"see~\\ref{fig:one} and \\cite{knuth84} or \\eqref{eq}",
         "see[special|~][latex|\\ref][brace|{][key|fig:one][brace|}] and [latex|\\cite][brace|{][key|knuth84]"
         "[brace|}] or [latex|\\eqref][brace|{][key|eq][brace|}]"},
        {"\\newcommand{\\R}{\\mathbb{R}}", "[latex|\\newcommand][brace|{][cmd|\\R][brace|}{][cmd|\\mathbb][brace|{]R[brace|}}]"},
        {"a & b \\\\[2pt] c", "a [special|&] b [cmd|\\\\][bracket|[]2pt[bracket|]] c"},
        // expl3 names run through "_" and ":"; a subscript after a command is math.
        {"\\cs_new:Npn \\__my_fn:nn #1#2 { \\fi: }",
         "[cmd|\\cs_new:Npn] [cmd|\\__my_fn:nn] [param|#1#2] [brace|{] [cmd|\\fi:] [brace|}]"},
        {"\\int_0^1 \\int_gzero:N", "[cmd|\\int][math|_]0^1 [cmd|\\int_gzero:N]"},
        {"text\\", "text[cmd|\\]"},
        {"\\) stray", "\\) stray"},
        // cp1252 letters belong to command names and stay plain in text.
        {"Gr\xF6\xDF" "e \\emph{\xDC" "bung} \\\xE9t\xE9 \x93q\x94 \x80",
         "Gr\xF6\xDF" "e [latex|\\emph][brace|{]\xDC" "bung[brace|}] [cmd|\\\xE9t\xE9] \x93q\x94 \x80"},
    };
    // Each row is scanned by itself with no state from the row before, so the unclosed $open is
    // math up to the end of its own line and no further.
    for (const Row& r : rows)
        EXPECT_EQ(Runs(r.line), r.runs) << "line: " << r.line;
}

TEST(DefaultHighlighting, LogFilesAndOtherFiles)
{
    struct Row {
        const char* file;
        const char* line;
        const char* runs;
    };
    // The same characters give different runs by file type: \foo, % and $x$ stay plain in a log,
    // and nothing is styled in notes.txt. The exclamation mark counts as an error only in the
    // first column.
    const Row rows[] = {
        {"paper.log", "! Undefined control sequence.", "[error|! Undefined control sequence.]"},
        {"paper.log", "l.12 \\foo % $x$", "[line|l.]12 \\foo % $x$"},
        {"paper.log", "LaTeX Warning: Reference `x' undefined", "[message|LaTeX Warning:] Reference `x' undefined"},
        {"paper.log", "Overfull \\hbox (1.0pt too wide) at lines 3--4", "[message|Overfull] \\hbox (1.0pt too wide) at lines 3--4"},
        {"paper.log", "  ! not at the start", "  ! not at the start"},
        {"notes.txt", "\\section{x} % $y$", "\\section{x} % $y$"},
        {"paper.sty", "\\def\\x", "[prim|\\def][cmd|\\x]"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Runs(r.line, r.file), r.runs) << r.file << ": " << r.line;
    EXPECT_EQ(Runs("\\section{x}", nullptr), "[latex|\\section][brace|{]x[brace|}]") << "an unnamed document is TeX";
}

TEST(DefaultHighlighting, ALineOf11111Characters)
{
    const std::string unit = "\\emph{w} $x_1$ \\foo[a] {";
    std::string line;
    // The unit has 24 characters, so 463 copies give 11112 and the cut to 11111 removes only the
    // last brace.
    while (line.size() < 11111)
        line += unit;
    line.resize(11111);
    // The middle copy serves as the reference, because it has a neighbour on both sides like
    // nearly all copies in the long line.
    const std::string three = unit + unit + unit;
    std::vector<HighlightStyle> reference(256);
    ScanHighlightLine(ShippedHighlighting(), nullptr, three.c_str(), reference.data(), 0, static_cast<int>(three.size()));

    std::vector<HighlightStyle> styles(256);
    // The last window ends exactly at the end of the line, since 10856 + 255 = 11111. The other
    // two end inside it.
    for (int first : {0, 5000, 10856}) {
        ScanHighlightLine(ShippedHighlighting(), nullptr, line.c_str(), styles.data(), first, first + 255);
        SCOPED_TRACE(first);
        for (int k = 0; k < 255; ++k) {
            size_t pos = static_cast<size_t>(first + k);
            // The last 24 columns are left out, because the final copy is cut short and has no
            // successor, unlike the reference.
            if (pos + unit.size() >= line.size())
                break;
            // The column is mapped to the same place in the middle copy. For column 5000 the
            // remainder is 8, so the style is compared with reference[32], the blank after
            // \emph{w}.
            ASSERT_EQ(styles[k], reference[unit.size() + pos % unit.size()]) << "column " << pos;
        }
        EXPECT_EQ(styles[255], EndOfHighlightRun);
    }
}

// Real TeX sources, when TeX Live is installed: every line scans into known styles with the
// end mark in place, comment lines are comments throughout, and environment names are shown.
const char* const kTeXLiveFiles[] = {
    "base/sample2e.tex", "base/small2e.tex", "base/latex.ltx", "base/docstrip.tex", "base/ltluatex.tex",
    "l3kernel/expl3-code.tex",
};
const std::filesystem::path kTeXLiveLaTeX = "/usr/share/texlive/texmf-dist/tex/latex";

std::vector<std::string> ReadLines(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as they are on disk. getline then cuts only at the line feed, so
    // the carriage return of a CRLF file is removed below and does not count as a column.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The function returns void because the ASSERT macros need that. A failed one leaves only this
// call, and the caller goes on with the next line. The styles found are added to seen, which the
// caller keeps for the whole file.
void CheckLine(const std::string& file, size_t number, const std::string& line, std::set<HighlightStyle>& seen)
{
    const int length = static_cast<int>(line.size());
    // One of the 256 entries is needed for the end mark, so only the first 255 columns of a longer
    // line are checked.
    const int end = std::min(length, 255);
    // The filler makes columns that the scan does not write stand out in the checks below.
    std::vector<HighlightStyle> styles(256, 0x7777);
    ScanHighlightLine(ShippedHighlighting(), file.c_str(), line.c_str(), styles.data(), 0, end);
    ASSERT_EQ(styles[end], EndOfHighlightRun) << file << ":" << number;
    for (int k = 0; k < end; ++k) {
        ASSERT_TRUE(styles[k] == NoHighlightStyle || DefaultStyleNames().count(styles[k])) << file << ":" << number;
        seen.insert(styles[k]);
    }
    size_t firstNonBlank = line.find_first_not_of(" \t");
    if (firstNonBlank != std::string::npos && line[firstNonBlank] == '%') {
        for (int k = static_cast<int>(firstNonBlank); k < end; ++k)
            ASSERT_EQ(styles[k], DefaultStyle::Comment) << file << ":" << number << " column " << k;
    }
    // The searched text has seven characters, so at + 7 is the first character of the environment
    // name. The loop condition keeps that position within the scanned columns.
    for (size_t at = line.find("\\begin{"); at != std::string::npos && at + 7 < static_cast<size_t>(end);
         at = line.find("\\begin{", at + 1)) {
        // An empty name is passed over too, since the character after the brace is then the
        // closing brace.
        if (styles[at] != DefaultStyle::Environment || line[at + 7] == '}')
            continue;  // inside a comment or verbatim text
        ASSERT_EQ(styles[at + 7], DefaultStyle::EnvironmentName) << file << ":" << number;
    }
}

TEST(DefaultHighlighting, RealTeXSources)
{
    // This one file stands for the whole installation. If it is there but another file of the list
    // is not, only that other file is passed over in the loop.
    if (!std::filesystem::exists(kTeXLiveLaTeX / "base/latex.ltx"))
        GTEST_SKIP() << "TeX Live's LaTeX sources are not installed";
    // The dump is for reading by eye; nothing compares it.
    std::ofstream dump(std::filesystem::path(TARNEL_TEST_OUTPUT) / "highlighted-sample2e.txt");
    for (const char* name : kTeXLiveFiles) {
        std::filesystem::path path = kTeXLiveLaTeX / name;
        if (!std::filesystem::exists(path))
            continue;
        std::vector<std::string> lines = ReadLines(path);
        ASSERT_FALSE(lines.empty()) << path;
        std::set<HighlightStyle> seen;
        for (size_t i = 0; i < lines.size(); ++i) {
            CheckLine(path.string(), i + 1, lines[i], seen);
            if (std::string(name) == "base/sample2e.tex")
                dump << Runs(lines[i], path.c_str()) << "\n";
        }
        // CheckLine accepts unstyled columns, so a scan that styled nothing would pass many lines.
        // Each file must therefore show at least one comment, one command and one brace.
        EXPECT_TRUE(seen.count(DefaultStyle::Comment) && seen.count(DefaultStyle::Command) &&
                    seen.count(DefaultStyle::Brace))
            << name;
    }
}

}  // namespace
