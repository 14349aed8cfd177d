/*
 * Checks the highlighting engine on small sets written by hand, one rule at a time. SetBuilder
 * collects filter sets, line switches and word lists, its Build makes the lookup tables, and a
 * scan of a line is then compared as bracketed text, or slot by slot where window edges and end
 * marks matter. A set has to be built before it is scanned, and again after entries are added. One
 * test instead compares random filter chains with a plain recursive matcher. The character classes
 * and the platform's file name flag are global, so the tests that change them set them again
 * before they end.
 */
#include "core/highlight/HighlightingSet.h"

#include "tests/core/highlight/HighlightRuns.h"
#include "core/text/CharacterClasses.h"
#include "core/highlight/SetDefinition.h"
#include "platform/PlatformFlags.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr HighlightStyle A = 0x000010, B = 0x000020, C = 0x000030, S = 0x000040, W = 0x000050;
const StyleNames kNames = {{A, "A"}, {B, "B"}, {C, "C"}, {S, "S"}, {W, "W"}};

// Designated initializers must name members in declaration order, so moving one breaks the calls
// below. The defaults set no context, allow a match at both line ends and leave file filtering
// off.
struct FilterOptions {
    const char* Before = "";
    const char* After = "";
    bool BeginningOfLine = true;
    bool EndOfLine = true;
    bool Enabled = true;
    const char* FileFilter = nullptr;
};

// An empty End lets the switch run to the end of the line; IncludeOff makes the ending character
// part of the run instead of leaving it to the next step.
struct SwitchOptions {
    const char* End = "";
    bool HighPriority = false;
    bool IncludeOff = false;
    const char* SwitchString = "";
    bool CaseSensitive = true;
    bool Enabled = true;
};

struct WordOptions {
    const char* Before = "";
    const char* After = "";
    bool CaseSensitive = true;
    bool BeginningOfLine = true;
    bool EndOfLine = true;
};

// Builds small sets entry by entry; definitions are compiled as they are added.
class SetBuilder {
public:
    // The order of the calls gives each entry its index, and among enabled filter sets the highest
    // index claims a character. The definition is compiled at once, under the character classes
    // then in force.
    SetBuilder& Filter(const char* name, const char* definition, HighlightStyle style, FilterOptions o = {})
    {
        auto f = std::make_unique<FilterSet>();
        f->Name = name;
        f->Definition = definition;
        EXPECT_TRUE(CompileSetDefinition(definition, f->Set, nullptr)) << definition;
        f->Style = style;
        f->BeforeName = o.Before;
        f->AfterName = o.After;
        f->BeginningOfLine = o.BeginningOfLine;
        f->EndOfLine = o.EndOfLine;
        f->Enabled = o.Enabled;
        if (o.FileFilter) {
            f->ApplyFileFilter = true;
            f->FileFilter = o.FileFilter;
        }
        set_.FilterSets.push_back(std::move(f));
        return *this;
    }

    SetBuilder& Switch(const char* name, const char* begin, HighlightStyle style, SwitchOptions o = {})
    {
        auto s = std::make_unique<LineSwitch>();
        s->Name = name;
        s->BeginName = begin;
        s->EndName = o.End;
        s->Style = style;
        s->HighPriority = o.HighPriority;
        s->IncludeOff = o.IncludeOff;
        s->SwitchString = o.SwitchString;
        s->CaseSensitive = o.CaseSensitive;
        s->Enabled = o.Enabled;
        set_.LineSwitches.push_back(std::move(s));
        return *this;
    }

    SetBuilder& Words(const char* name, HighlightStyle style, std::vector<std::string> words, WordOptions o = {})
    {
        auto l = std::make_unique<ReservedWordList>();
        l->Name = name;
        l->Style = style;
        l->Words = std::move(words);
        l->BeforeName = o.Before;
        l->AfterName = o.After;
        l->CaseSensitive = o.CaseSensitive;
        l->BeginningOfLine = o.BeginningOfLine;
        l->EndOfLine = o.EndOfLine;
        set_.ReservedWordLists.push_back(std::move(l));
        return *this;
    }

    // Returns the builder's own set, so the builder has to outlive its use. Names are resolved
    // here and not as entries are added, so an entry may name one that is added later.
    HighlightingSet& Build()
    {
        BuildHighlightingTables(set_);
        return set_;
    }

private:
    HighlightingSet set_;
};

std::string Runs(const HighlightingSet& set, const std::string& line, const char* file = nullptr)
{
    return DescribeRuns(set, file, line, kNames);
}

struct LineCase {
    std::string line;
    std::string runs;
};

void ExpectRuns(const HighlightingSet& set, const std::vector<LineCase>& cases)
{
    for (const LineCase& c : cases)
        EXPECT_EQ(Runs(set, c.line), c.runs) << "line: " << c.line;
}

TEST(HighlightFilterSets, OnlyTheHighestIndexClaimsACharacter)
{
    SetBuilder b;
    // Y is disabled and so claims nothing, yet it still serves as the context of the last entry.
    b.Filter("Y", "[y]", C, {.Enabled = false}).Filter("Plain x", "[x]", A).Filter("x after y", "[x]", B, {.Before = "Y"});
    ExpectRuns(b.Build(), {
                              {"yx", "y[B|x]"},
                              {"ax", "ax"},  // the later set's context fails; the earlier one is not tried
                          });
}

TEST(HighlightFilterSets, LineEndFlags)
{
    SetBuilder off;
    off.Filter("ab", "[ab]", A, {.BeginningOfLine = false, .EndOfLine = false});
    ExpectRuns(off.Build(), {{"aba", "a[A|b]a"}, {"a", "a"}});
    SetBuilder on;
    on.Filter("ab", "[ab]", A);
    ExpectRuns(on.Build(), {{"aba", "[A|aba]"}, {"a", "[A|a]"}});
}

TEST(HighlightFilterSets, BeforeAndAfterChains)
{
    SetBuilder b;
    b.Filter("Letter", "Text", -1, {.Enabled = false})
        .Filter("Escape", "[\\]", -1, {.Enabled = false})
        .Filter("Digit after escaped letter", "Numeric", A, {.Before = "Letter"})
        .Filter("Letter after escape", "Text", -1, {.Before = "Escape", .Enabled = false});
    // "Digit after escaped letter" needs a letter before it; the letter's own conditions are
    // those of "Letter" (none), so any letter will do.
    ExpectRuns(b.Build(), {{"a1 \\b2 3", "a[A|1] \\b[A|2] 3"}});

    SetBuilder chain;
    // In \a1 the digit needs the letter, and the letter needs the backslash; in the next a1 a
    // space stands before the letter. The comma passes with 5 and % after it and fails with 5 and
    // a space.
    chain.Filter("Escape", "[\\]", -1, {.Enabled = false})
        .Filter("Escaped letter", "Text", -1, {.Before = "Escape", .Enabled = false})
        .Filter("Digit", "Numeric", A, {.Before = "Escaped letter"})
        .Filter("Percent", "[%]", -1, {.Enabled = false})
        .Filter("Digit before percent", "Numeric", -1, {.After = "Percent", .Enabled = false})
        .Filter("Comma", "[,]", B, {.After = "Digit before percent"});
    // A chain constrains several characters: the digit needs "\" two to its left, the comma
    // a digit and "%" to its right.
    ExpectRuns(chain.Build(), {{"\\a1 a1 ,5% ,5 x", "\\a[A|1] a1 [B|,]5% ,5 x"}});
}

TEST(HighlightFilterSets, SelfReferencingChainsReachTheLineStart)
{
    SetBuilder b;
    // Each letter asks that the one before it match in the same way, down to column 0, where
    // BeginningOfLine settles it. The d of abc d has a space before it and fails.
    b.Filter("Run", "Text", A, {.Before = "Run"});
    HighlightingSet& set = b.Build();
    ExpectRuns(set, {{"abc d", "[A|abc] d"}, {"x", "[A|x]"}});

    std::string longLine(11111, 'q');
    std::vector<HighlightStyle> styles(256);
    // The window stores 211 columns, but the answer for column 10900 depends on column 0: with a 1
    // there, no later q has an unbroken run of letters back to the start.
    ScanHighlightLine(set, nullptr, longLine.c_str(), styles.data(), 10900, 11111);
    for (int k = 0; k < 211; ++k)
        ASSERT_EQ(styles[k], A) << k;
    EXPECT_EQ(styles[211], EndOfHighlightRun);
    longLine[0] = '1';
    ScanHighlightLine(set, nullptr, longLine.c_str(), styles.data(), 10900, 11111);
    EXPECT_EQ(styles[0], NoHighlightStyle) << "the chain fails at column 0";
}

// The scanner against a plain recursive reading of the context rules, on random lines and
// random chains (cycles included), for sets of filter sets alone.
struct ReferenceFilter {
    CharacterSet set;
    int before, after;
    bool bol, eol, enabled;
    HighlightStyle style;
};

// Decides whether the text left of position p fits the chain starting at filter b, where -1 means
// no condition. The line start is tested before b, so flag decides at column 0 even where there is
// no context. Each call moves one column left, so cyclic chains end too. For the text ab with p =
// 1 and b standing for [a], the a fits and the result is the bol of that filter.
bool RefBefore(const std::vector<ReferenceFilter>& f, const std::string& t, int b, bool flag, int p)
{
    if (p - 1 < 0)
        return flag;
    if (b < 0)
        return true;
    return f[b].set.Contains(t[p - 1]) && RefBefore(f, t, f[b].before, f[b].bol, p - 1);
}

// The mirror image to the right, except that q is itself the first position tested; the caller
// passes p + 1.
bool RefAfter(const std::vector<ReferenceFilter>& f, const std::string& t, int a, bool flag, int q)
{
    if (q >= static_cast<int>(t.size()))
        return flag;
    if (a < 0)
        return true;
    return f[a].set.Contains(t[q]) && RefAfter(f, t, f[a].after, f[a].eol, q + 1);
}

TEST(HighlightFilterSets, MatchesAPlainReadingOfTheContextRules)
{
    std::mt19937 random(20240611);
    const char* definitions[] = {"[a]", "[b]", "[ab]", "[a c]", "~[b]"};
    for (int round = 0; round < 200; ++round) {
        SetBuilder b;
        std::vector<ReferenceFilter> ref;
        std::deque<std::string> names;  // the builder copies them; they only need to outlive each call
        const int n = 4;
        for (int i = 0; i < n; ++i) {
            // Gives -1 to 3: five outcomes for four filters, with -1 for none. A filter can name
            // itself or a later one, which is how cycles arise.
            int before = static_cast<int>(random() % (n + 1)) - 1, after = static_cast<int>(random() % (n + 1)) - 1;
            // On a deque, emplace_back leaves references to earlier elements valid, so name and
            // beforeName hold while the next strings are added.
            const std::string& name = names.emplace_back("F" + std::to_string(i));
            const std::string& beforeName = names.emplace_back(before < 0 ? "" : "F" + std::to_string(before));
            const std::string& afterName = names.emplace_back(after < 0 ? "" : "F" + std::to_string(after));
            const char* def = definitions[random() % 5];
            bool bol = random() % 2, eol = random() % 2, enabled = random() % 3 != 0;
            HighlightStyle style = 0x100 * (i + 1);
            b.Filter(name.c_str(), def, style,
                     {.Before = beforeName.c_str(), .After = afterName.c_str(), .BeginningOfLine = bol,
                      .EndOfLine = eol, .Enabled = enabled});
            CharacterSet set;
            CompileSetDefinition(def, set, nullptr);
            ref.push_back({set, before, after, bol, eol, enabled, style});
        }
        HighlightingSet& set = b.Build();
        std::string line;
        for (int k = static_cast<int>(random() % 40); k > 0; --k)
            line += "ab c"[random() % 4];
        std::vector<HighlightStyle> styles(256);
        ScanHighlightLine(set, nullptr, line.c_str(), styles.data(), 0, static_cast<int>(line.size()));
        for (int p = 0; p < static_cast<int>(line.size()); ++p) {
            // The loop goes on to the end, so the last enabled filter that contains the character
            // wins; when its context fails, no lower one is tried.
            int claimant = -1;
            for (int i = 0; i < n; ++i)
                if (ref[i].enabled && ref[i].set.Contains(line[p]))
                    claimant = i;
            HighlightStyle expected = NoHighlightStyle;
            if (claimant >= 0 && RefBefore(ref, line, ref[claimant].before, ref[claimant].bol, p) &&
                RefAfter(ref, line, ref[claimant].after, ref[claimant].eol, p + 1))
                expected = ref[claimant].style;
            ASSERT_EQ(styles[p], expected) << "round " << round << " line '" << line << "' position " << p;
        }
    }
}

TEST(HighlightReservedWords, FirstApplicableWordInChainOrder)
{
    SetBuilder b;
    // In \section{x} the word \sec comes first but a t follows it, so its After condition fails
    // and \section is taken. In \sect neither fits.
    b.Filter("Non-letter", "~Text", -1, {.Enabled = false})
        .Words("Commands", W, {"\\sec", "\\section"}, {.After = "Non-letter"})
        .Words("Prefix first", A, {"ab"})
        .Words("Longer later", B, {"abc"});
    ExpectRuns(b.Build(), {
                              {"\\section{x}", "[W|\\section]{x}"},
                              {"\\sec x", "[W|\\sec] x"},
                              {"\\sect", "\\sect"},
                              {"abc", "[A|ab]c"},  // no preference for the longest word
                          });
}

TEST(HighlightReservedWords, CaseRules)
{
    SetBuilder b;
    b.Words("Any case", A, {"begin", "\xC4pfel"}, {.CaseSensitive = false}).Words("Exact", B, {"end"});
    HighlightingSet& set = b.Build();
    ExpectRuns(set, {
                        {"begin Begin BEGIN", "[A|begin] [A|Begin] [A|BEGIN]"},
                        {"end End", "[B|end] End"},
                        // The other-case chain and the comparison fold alike.
                        {"\xE4pfel \xC4PFEL", "[A|\xE4pfel] [A|\xC4PFEL]"},
                    });
    // A word of a list that ignores case is filed under both forms of its first letter; end is
    // case-sensitive, so E stays empty.
    EXPECT_EQ(set.ReservedWordChains['b'].size(), 1u);
    EXPECT_EQ(set.ReservedWordChains['B'].size(), 1u);
    EXPECT_EQ(set.ReservedWordChains['E'].size(), 0u);
}

TEST(HighlightReservedWords, AWordIsCutAtTheEndColumn)
{
    SetBuilder b;
    b.Words("W", W, {"\\section"});
    std::vector<HighlightStyle> styles(256);
    ScanHighlightLine(b.Build(), nullptr, "\\section", styles.data(), 0, 4);
    EXPECT_EQ(DescribeStyles(styles.data(), "\\section", kNames, 0), "[W|\\sec]");
}

TEST(HighlightLineSwitches, CommentToTheEndOfTheLine)
{
    SetBuilder plain;
    plain.Filter("Percent", "[%]", -1, {.Enabled = false}).Switch("Comment", "Percent", S);
    ExpectRuns(plain.Build(), {{"a % b %", "a [S|% b %]"}});

    SetBuilder styledPercent;
    // An enabled filter set keeps its own style on the begin character, and the switch takes over
    // after it; HighPriority below turns that round.
    styledPercent.Filter("Percent", "[%]", A).Switch("Comment", "Percent", S);
    ExpectRuns(styledPercent.Build(), {{"a % b", "a [A|%][S| b]"}});

    SetBuilder highPriority;
    highPriority.Filter("Percent", "[%]", A).Switch("Comment", "Percent", S, {.HighPriority = true});
    ExpectRuns(highPriority.Build(), {{"a % b", "a [S|% b]"}});
}

TEST(HighlightLineSwitches, DollarToDollar)
{
    SetBuilder open;
    // In a $x$ b the second $ ends one switch and begins another, which finds no end and runs on
    // over b; equal styles join into one run.
    open.Filter("Dollar", "[$]", -1, {.Enabled = false}).Switch("Math", "Dollar", S, {.End = "Dollar"});
    // The closing "$" is left to the next step, which begins a new switch there.
    ExpectRuns(open.Build(), {{"a $x$ b", "a [S|$x$ b]"}, {"$x", "[S|$x]"}});

    SetBuilder included;
    included.Filter("Dollar", "[$]", -1, {.Enabled = false})
        .Switch("Math", "Dollar", S, {.End = "Dollar", .IncludeOff = true});
    ExpectRuns(included.Build(), {{"a $x$ b $y", "a [S|$x$] b [S|$y]"}, {"$$", "[S|$$]"}});
}

TEST(HighlightLineSwitches, SwitchStringMustStandBeforeTheBeginCharacter)
{
    SetBuilder b;
    // The string is tested but not styled: verb stays plain and the run begins at the bar. The bar
    // before z has a space before it, so no switch begins there.
    b.Filter("Punctuation", "[|!]", -1, {.Enabled = false})
        .Switch("Verbatim", "Punctuation", S,
                {.End = "Punctuation", .HighPriority = true, .IncludeOff = true, .SwitchString = "verb"});
    ExpectRuns(b.Build(), {{"verb|x|y |z|", "verb[S||x|]y |z|"}, {"|", "|"}, {"VERB|x|", "VERB|x|"}});

    SetBuilder anyCase;
    anyCase.Filter("Punctuation", "[|]", -1, {.Enabled = false})
        .Switch("Verbatim", "Punctuation", S, {.End = "Punctuation", .IncludeOff = true, .SwitchString = "verb", .CaseSensitive = false});
    ExpectRuns(anyCase.Build(), {{"VeRb|x|", "VeRb[S||x|]"}});
}

TEST(HighlightLineSwitches, OtherSwitchesAreTriedWhenTheTableCandidateFails)
{
    SetBuilder b;
    // Switches are numbered in the order of adding: Generic 0, After b 1, After a 2. In b(x the
    // table's candidate After a fails, Generic accepts, and After b is not reached.
    b.Filter("Open", "[(]", -1, {.Enabled = false})
        .Filter("Open after a", "[(]", -1, {.Before = "A", .Enabled = false})
        .Filter("Open after b", "[(]", -1, {.Before = "B", .Enabled = false})
        .Filter("A", "[a]", -1, {.Enabled = false})
        .Filter("B", "[b]", -1, {.Enabled = false})
        .Switch("Generic", "Open", C, {.HighPriority = true})
        .Switch("After b", "Open after b", B, {.HighPriority = true})
        .Switch("After a", "Open after a", A, {.HighPriority = true});
    // The table names "After a" for "("; then "Generic" comes before "After b" by index.
    ExpectRuns(b.Build(), {{"a(x", "a[A|(x]"}, {"b(x", "b[C|(x]"}});
}

TEST(HighlightLineSwitches, NestedSwitchesAndWordsInsideASwitch)
{
    SetBuilder b;
    // The second ( opens an inner group and the first ) closes just that one, so if, the space and
    // 1 are still inside the outer group. The word and the digit keep their own styles, and the
    // last ) ends the outer group.
    b.Filter("Open", "[(]", -1, {.Enabled = false})
        .Filter("Close", "[)]", -1, {.Enabled = false})
        .Filter("Digit", "Numeric", A)
        .Switch("Group", "Open", S, {.End = "Close", .IncludeOff = true})
        .Words("W", W, {"if"});
    HighlightingSet& set = b.Build();
    ExpectRuns(set, {{"x(a(b)if 1)y", "x[S|(a(b)][W|if][S| ][A|1][S|)]y"}});

    // A line of openings nests 11,111 deep without exhausting the stack.
    std::string deep(11111, '(');
    std::vector<HighlightStyle> styles(256);
    ScanHighlightLine(set, nullptr, deep.c_str(), styles.data(), 11000, 11111);
    EXPECT_EQ(styles[0], S);
    EXPECT_EQ(styles[111], EndOfHighlightRun);
}

TEST(HighlightLineSwitches, AReservedWordAfterTheBeginCharacterVetoesAnOrdinarySwitch)
{
    SetBuilder b;
    // In $x y the reserved word x directly follows the $, so Math does not begin and the $ stays
    // plain. In $y x the word comes later and only interrupts the switch.
    b.Filter("Dollar", "[$]", -1, {.Enabled = false}).Switch("Math", "Dollar", S).Words("W", W, {"x"});
    ExpectRuns(b.Build(), {{"$x y", "$[W|x] y"}, {"$y x", "[S|$y ][W|x]"}});
}

TEST(HighlightScanWindow, ColumnsBeforeTheFirstAreScannedButNotStored)
{
    SetBuilder b;
    b.Filter("Percent", "[%]", -1, {.Enabled = false}).Switch("Comment", "Percent", S, {.HighPriority = true});
    HighlightingSet& set = b.Build();
    // The % is at column 10, far before the window 300..310, so the style in slots 0 to 9 depends
    // on scanning from the start of the line.
    std::string line = std::string(10, 'x') + "%" + std::string(400, 'y');
    std::vector<HighlightStyle> styles(256, 0x7777);
    ScanHighlightLine(set, nullptr, line.c_str(), styles.data(), 300, 310);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(styles[k], S) << k;
    EXPECT_EQ(styles[10], EndOfHighlightRun);
    EXPECT_EQ(styles[11], 0x7777) << "nothing after the end mark is touched";

    ScanHighlightLine(set, nullptr, line.c_str(), styles.data(), 0, 255);
    EXPECT_EQ(styles[9], NoHighlightStyle);
    EXPECT_EQ(styles[254], S);
    EXPECT_EQ(styles[255], EndOfHighlightRun);

    ScanHighlightLine(set, nullptr, "ab", styles.data(), 0, 5);
    EXPECT_EQ(styles[2], NoHighlightStyle) << "columns past the text have no style";
    EXPECT_EQ(styles[4], NoHighlightStyle);
    EXPECT_EQ(styles[5], EndOfHighlightRun);

    // A null line gives the end mark at once, whatever the window asked for, unlike a short line,
    // whose missing columns are filled up.
    ScanHighlightLine(set, nullptr, nullptr, styles.data(), 0, 80);
    EXPECT_EQ(styles[0], EndOfHighlightRun);
}

TEST(HighlightTables, AnEmptyOrUnbuiltSetStylesNothing)
{
    HighlightingSet empty;  // no section was read
    EXPECT_EQ(empty.LastFilterSetIndex(), -1);
    BuildHighlightingTables(empty);
    EXPECT_EQ(Runs(empty, "\\x $y$"), "\\x $y$");

    SetBuilder b;
    b.Filter("x", "[x]", A);
    HighlightingSet& built = b.Build();
    HighlightingSet copy = built;
    EXPECT_EQ(Runs(copy, "axa"), "axa") << "a copy has no tables until it is built";
    BuildHighlightingTables(copy);
    EXPECT_EQ(Runs(copy, "axa"), "a[A|x]a");

    FreeHighlightingSet(built);
    EXPECT_EQ(Runs(built, "axa"), "axa");
    EXPECT_TRUE(built.FilterSets.empty());
}

TEST(HighlightTables, NamesResolvePastNullEntriesAndOnlyTheFirst255EntriesCount)
{
    SetBuilder b;
    b.Filter("Y", "[y]", -1, {.Enabled = false});
    HighlightingSet& set = b.Build();
    // These entries go straight into a set already built, so its tables are out of date until the
    // second build. Y is 0, the null entry 1, and the loop fills 2 to 255: 256 entries in all.
    set.FilterSets.push_back(nullptr);
    for (int i = 2; i < 256; ++i) {
        auto f = std::make_unique<FilterSet>();
        f->Name = "F" + std::to_string(i);
        CompileSetDefinition(i == 255 ? "[z]" : "[x]", f->Set, nullptr);
        f->Style = i == 255 ? B : A;
        // Entry 254 is the highest that counts and so claims x; in ax its context fails, and
        // entries 2 to 253 with the same definition are not tried.
        f->BeforeName = i == 254 ? "Y" : "";
        f->BeginningOfLine = f->EndOfLine = true;
        set.FilterSets.push_back(std::move(f));
    }
    BuildHighlightingTables(set);
    EXPECT_EQ(FindFilterSetByName(set, "F254"), 254);
    EXPECT_EQ(FindFilterSetByName(set, "F255"), -1) << "the 256th entry is left out";
    EXPECT_EQ(FindFilterSetByName(set, "f254"), -1);
    EXPECT_EQ(FindFilterSetByName(set, ""), -1);
    EXPECT_EQ(set.FilterSets[254]->BeforeIndex, 0);
    EXPECT_EQ(set.FilterSetByChar['x'], 254);
    EXPECT_EQ(set.FilterSetByChar['z'], NoHighlightEntry);
    EXPECT_EQ(Runs(set, "yx z ax"), "y[A|x] z ax");
}

TEST(HighlightTables, StoredStylesCannotPoseAsTheRunMarks)
{
    SetBuilder b;
    // Storing masks the style: -1 is 0xFFFFFFFF and comes out as 0x3EFFFFFF, -2 as 0x3EFFFFFE. A
    // value with no bits outside the mask, like 0x2A123456, is unchanged.
    b.Filter("x", "[x]", -1).Filter("y", "[y]", -2);
    HighlightingSet& set = b.Build();
    std::vector<HighlightStyle> styles(256);
    ScanHighlightLine(set, nullptr, "xy", styles.data(), 0, 2);
    EXPECT_EQ(styles[0], 0x3EFFFFFF);
    EXPECT_EQ(styles[1], 0x3EFFFFFE);
    EXPECT_EQ(styles[2], EndOfHighlightRun);
    EXPECT_EQ(MaskHighlightStyle(0x2A123456u), 0x2A123456);
}

TEST(HighlightTables, FileFiltersTestTheTypeOfTheLastPathComponent)
{
    SetBuilder b;
    b.Filter("x", "[x]", A, {.FileFilter = ".tex;.sty"});
    HighlightingSet& set = b.Build();
    struct Row {
        const char* file;
        bool styled;
    };
    // A name without a type passes, as MatchFileTypes passes an empty type.
    const Row rows[] = {{"/home/u/paper.tex", true}, {"paper.TEX", true},     {"/home/u/paper.txt", false},
                        {"/a.tex/notes.txt", false}, {nullptr, true},         {"/x/style.sty", true},
                        {"/a.txt/README", true}};
    for (const Row& r : rows)  // alternating names also exercise the per-name cache
        EXPECT_EQ(Runs(set, "x", r.file), r.styled ? "[A|x]" : "x") << (r.file ? r.file : "(null)");
    // The flag is global, and the answer for a name already tested has to change with it without a
    // new build. It ends up false again so that later tests see names compared without case.
    Platform().NamesCaseSensitive = true;
    EXPECT_EQ(Runs(set, "x", "paper.TEX"), "x");
    Platform().NamesCaseSensitive = false;
    EXPECT_EQ(Runs(set, "x", "paper.TEX"), "[A|x]");

    SetBuilder all;
    all.Filter("x", "[x]", A, {.FileFilter = "*"});
    EXPECT_EQ(Runs(all.Build(), "x", "/x/notes.txt"), "[A|x]");
}

}  // namespace

namespace {

TEST(HighlightTables, RecompilingFollowsTheCharacterClasses)
{
    SetBuilder b;
    b.Filter("Letters", "Text", A);
    HighlightingSet& set = b.Build();
    EXPECT_EQ(Runs(set, "ab1"), "[A|ab]1");
    CharacterSettings custom;
    custom.UseCustomAlphabet = true;
    custom.Alphabet = "Aa";
    BuildCharClasses(custom);
    // With the alphabet Aa, b is no longer a letter. Recompiling reads the kept definition text
    // again under the new classes, and the set can then be scanned without a separate build.
    EXPECT_TRUE(RecompileHighlightingSet(set));
    EXPECT_EQ(Runs(set, "ab1"), "[A|a]b1");
    // Puts the default classes back before the last check, since they are shared with the other
    // tests.
    BuildCharClasses(CharacterSettings{});
    // The + has no right operand, so the definition does not compile.
    set.FilterSets[0]->Definition = "Text+";
    EXPECT_FALSE(RecompileHighlightingSet(set)) << "a definition that no longer compiles is reported";
}

}  // namespace
