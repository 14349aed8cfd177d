// Active strings: the derived lengths, the matching before the caret and at a double-click,
// and the macro sent to the frame with the wildcard's text as the current item text.
#include "tests/core/FrameFixture.h"
#include "tests/core/delimiters/ExactText.h"

#include "core/delimiters/ActiveStrings.h"
#include "core/services/CurrentItemText.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"

#include <string>
#include <vector>

namespace {
// What the frame saw while a macro ran.
struct MacroRun {
    std::string Macro;
    std::string ItemText;
    // The level in force while the handler ran, not the one before or after the macro.
    int YieldLevel = -1;
    bool operator==(const MacroRun&) const = default;
};

class ActiveStringsTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        // A starting level of 7 differs from the 0 that the typing tests expect inside the
        // handler, so both the lowering and the later restoring can be seen.
        Settings.ConfigurationSettings->ExtraYieldOn = 1;
        Settings.ConfigurationSettings->ExtraYieldLevel = 7;
        // The text and the level are copied while the message is being handled. Reading them after
        // the call would be too late, because the item text is expected to be empty again by then.
        windows.On(frame, UM_RUN_ACTIVE_STRING, [this](HWND, WPARAM wParam, LPARAM lParam) -> LRESULT {
            EXPECT_EQ(0u, wParam);
            runs.push_back(MacroRun{reinterpret_cast<LPCSTR>(lParam), CurrentItemText,
                               Settings.ConfigurationSettings->ExtraYieldLevel});
            return 0;
        });
    }

    // An entry armed for typing and double-clicks in every document.
    ActiveString& Add(const std::string& pattern, const std::string& action, const std::string& doubleClick = "")
    {
        auto e = std::make_unique<ActiveString>();
        e->Pattern = pattern;
        e->Action = action;
        e->DoubleClickAction = doubleClick;
        e->OnTyping = 1;
        e->OnDoubleClick = 1;
        // The table holds its entries by pointer, so the reference returned below stays valid when
        // later entries are added.
        Table().Entries.push_back(std::move(e));
        // The derived lengths and trigger characters come from this step. A test that changes a
        // pattern afterwards has to prepare the table again.
        PrepareActiveStrings(Table());
        return *Table().Entries.back();
    }
    static ActiveStringTable& Table() { return *Settings.ActiveStringTable; }

    // Types the text's last character: the caret stands after it.
    bool Typed(const std::string& line, ActiveStringMode mode = ActiveStringMode::Typed, const char* file = "a.tex")
    {
        ExactText text(line);
        // The caret column equals the line's length, so the whole line counts as the text before
        // the caret.
        return RunActiveString(file, text.View(), static_cast<LONG>(line.size()), mode);
    }
    bool DoubleClick(const std::string& line, LONG column, const char* file = "a.tex")
    {
        ExactText text(line);
        return RunActiveString(file, text.View(), column, ActiveStringMode::DoubleClick);
    }

    // One element for each message the frame handled, in order; tests with several cases clear it
    // between them.
    std::vector<MacroRun> runs;
};
}

TEST_F(ActiveStringsTest, PreparingDerivesTheWildcardAndTheTriggers)
{
    struct Case {
        const char* pattern;
        bool wildcard;
        int prefix, suffix, suffixStart;
    };
    // In "\\begin{?}" the text before the wildcard is 7 characters long, so the "?" stands at
    // index 7 and the suffix "}" starts at 8 with length 1. Without a wildcard the whole pattern
    // counts as the suffix, which is why "\\beg" has prefix 0 and suffix 4.
    const Case cases[] = {
        {"\\beg", false, 0, 4, 0},
        {"\\begin{?}", true, 7, 1, 8},
        {"?.", true, 0, 1, 1},
        {"\\ref{?", true, 5, 0, 6},
        {"a?b?c", true, 1, 3, 2},  // a later "?" is an ordinary character
    };
    for (const Case& c : cases) {
        const ActiveString& e = Add(c.pattern, "m");
        EXPECT_EQ(c.wildcard, e.HasWildcard != 0) << c.pattern;
        EXPECT_EQ(c.prefix, e.PrefixLength) << c.pattern;
        EXPECT_EQ(c.suffix, e.SuffixLength) << c.pattern;
        EXPECT_EQ(c.suffixStart, e.SuffixStart) << c.pattern;
    }
    Add("", "m");
    CharacterSet expected;
    // These are the last characters of the five patterns above. "\\ref{?" has no suffix, so its
    // trigger is the "?" itself.
    for (char c : {'g', '}', '.', '?', 'c'})
        expected.Add(static_cast<unsigned char>(c));
    EXPECT_EQ(expected, Table().TriggerChars) << "an empty pattern adds no trigger";
    const ActiveString& empty = *Table().Entries.back();
    EXPECT_EQ(0, empty.PrefixLength + empty.SuffixLength + empty.SuffixStart + empty.HasWildcard);
}

TEST_F(ActiveStringsTest, TypingThePatternsLastCharacterRunsItsMacro)
{
    Add("", "empty pattern");  // never runs, and does not stand in the way
    Add("\\beg", "env");
    Add("\\begin{?}", "close %?");
    // Two entries share one pattern, so that the case "f(x)" can show that table order decides and
    // that a single macro runs.
    Add("(?)", "paren");
    Add("(?)", "second (never runs)");

    struct Case {
        const char* name;
        std::string line;
        std::vector<MacroRun> runs;
    };
    // Matching works backwards from the caret. In "\\begin{array}{ll}" the wildcard would have to
    // be "array}{ll", which contains the suffix "}", so nothing runs. In "\\begin}" prefix and
    // suffix together need 8 characters and the line has 7.
    const Case cases[] = {
        {"the whole pattern", "x \\beg", {{"env", "", 0}}},
        {"inside a longer word, without a word boundary", "a\\beg", {{"env", "", 0}}},
        {"a typed character that triggers nothing", "\\bex", {}},
        {"a trigger character without its pattern", "xg", {}},
        {"a wildcard between prefix and suffix", "\\begin{itemize}", {{"close %?", "itemize", 0}}},
        {"an empty wildcard", "\\begin{}", {{"close %?", "", 0}}},
        {"the first entry in table order", "f(x)", {{"paren", "x", 0}}},
        {"the wildcard never holds the suffix", "\\begin{array}{ll}", {}},
        {"a prefix longer than the text before the caret", "{}", {}},
        {"a prefix that would overlap the suffix", "\\begin}", {}},
        {"only the suffix", "}", {}},
    };
    for (const Case& c : cases) {
        runs.clear();
        // The return value has to agree with the frame's record: true exactly when a macro is
        // expected to arrive.
        EXPECT_EQ(!c.runs.empty(), Typed(c.line)) << c.name;
        EXPECT_EQ(c.runs, runs) << c.name;
        // The item text lasts only as long as the macro, so it must be empty after a match as well
        // as after a miss.
        EXPECT_TRUE(CurrentItemText.empty()) << c.name;
    }
    EXPECT_EQ(7, Settings.ConfigurationSettings->ExtraYieldLevel) << "the level is back";
    EXPECT_EQ(1, Settings.ConfigurationSettings->ExtraYieldOn);
}

TEST_F(ActiveStringsTest, TheCaretColumnAndTheLineLimitTheMatch)
{
    Add("\\beg", "env");
    ExactText line("\\beg and more");
    // The four characters before column 4 are "\\beg"; what follows the caret plays no part.
    EXPECT_TRUE(RunActiveString("a.tex", line.View(), 4, ActiveStringMode::Typed)) << "in the middle of the line";
    EXPECT_FALSE(RunActiveString("a.tex", line.View(), 0, ActiveStringMode::Typed));
    // The line has 13 characters, so column 40 must be refused and not shortened to the line's
    // end.
    EXPECT_FALSE(RunActiveString("a.tex", line.View(), 40, ActiveStringMode::Typed)) << "a caret beyond the line's end";
    EXPECT_FALSE(RunActiveString("a.tex", line.View(), -1, ActiveStringMode::Typed));
    EXPECT_FALSE(DoubleClick("\\beg", 60));

    // Long prefixes and suffixes against short lines read nothing outside them.
    Add("\\verylongprefix{?}", "long", "long double-click");
    Add("?\\verylongsuffix}", "long suffix");
    // Some of these lines end in the trigger "}" but are shorter than the patterns, so a match
    // that computes its start without checking the length would reach in front of the line.
    for (const char* text : {"}", "x}", "{}", "\\v{}", "a}"}) {
        EXPECT_FALSE(Typed(text)) << text;
        for (LONG column = 0; column <= 4; ++column)
            EXPECT_FALSE(DoubleClick(text, column)) << text << " at " << column;
    }
    // The one run is the successful call at column 4; none of the refused calls sent a macro.
    EXPECT_EQ(1u, runs.size());
}

TEST_F(ActiveStringsTest, ADoubleClickRunsTheMatchAtTheColumn)
{
    // This entry has a double-click macro and its switch is on, so the missing wildcard is the
    // sole reason for it not to run.
    ActiveString& noWildcard = Add("\\input", "typed", "never: no prefix before a wildcard");
    Add("\\ref{?}", "", "find %?");
    Add("\\label{?", "", "to the end %?");
    ActiveString& off = Add("\\cite{?}", "", "cite");
    off.OnDoubleClick = 0;

    struct Case {
        const char* name;
        std::string line;
        LONG column;
        std::vector<MacroRun> runs;
    };
    // The prefix must start exactly at the column. In the first case "\\ref{" covers columns 4 to
    // 8, the wildcard starts at 9 and ends before the next "}", giving "sec:a". From column 5 the
    // same text does not match. A pattern without a suffix takes the rest of the line, as "x} y"
    // shows.
    const Case cases[] = {
        {"prefix at the column, suffix after it", "see \\ref{sec:a} and \\ref{b}", 4, {{"find %?", "sec:a", -1}}},
        {"the first suffix after the prefix", "\\ref{a}{b}", 0, {{"find %?", "a", -1}}},
        {"an empty wildcard", "\\ref{}", 0, {{"find %?", "", -1}}},
        {"not at the column", "see \\ref{sec:a}", 5, {}},
        {"without the suffix", "\\ref{sec:a", 0, {}},
        {"without a suffix, to the line's end", "\\label{x} y", 0, {{"to the end %?", "x} y", -1}}},
        {"the prefix at the line's end", "\\label{", 0, {{"to the end %?", "", -1}}},
        {"a pattern without a wildcard", "\\input{a}", 0, {}},
        {"double-click switched off", "\\cite{k}", 0, {}},
    };
    for (const Case& c : cases) {
        runs.clear();
        // The handler is expected to see this -1 unchanged, whereas the typing cases expect 0 from
        // a starting level of 7.
        Settings.ConfigurationSettings->ExtraYieldLevel = -1;
        EXPECT_EQ(!c.runs.empty(), DoubleClick(c.line, c.column)) << c.name;
        EXPECT_EQ(c.runs, runs) << c.name;
        EXPECT_TRUE(CurrentItemText.empty()) << c.name;
    }
    // The whole of "\\input" is suffix, which leaves a double-click no prefix to find at the
    // column.
    EXPECT_EQ(0, noWildcard.PrefixLength);
}

TEST_F(ActiveStringsTest, FileTypesAndSwitchesDecideWhereAnEntryRuns)
{
    ActiveString& e = Add("\\beg", "env", "dbl");
    ActiveString& d = Add("\\x{?}", "x", "dbl %?");
    // Both entries get the same filter, so typing and double-clicking are tested against the same
    // file types.
    for (ActiveString* entry : {&e, &d}) {
        entry->UseFileTypes = 1;
        entry->FileTypes = ".tex;.sty";
    }
    EXPECT_TRUE(Typed("\\beg", ActiveStringMode::Typed, "/home/u/a.sty"));
    EXPECT_FALSE(Typed("\\beg", ActiveStringMode::Typed, "a.log"));
    EXPECT_FALSE(DoubleClick("\\x{k}", 0, "a.log"));
    EXPECT_TRUE(DoubleClick("\\x{k}", 0, "a.tex"));
    // The same line and file type failed above in Typed mode, so the mode alone makes the
    // difference.
    EXPECT_TRUE(Typed("\\beg", ActiveStringMode::Request, "a.log")) << "a request ignores the file types";
    e.OnTyping = 0;
    EXPECT_FALSE(Typed("\\beg"));
    EXPECT_TRUE(Typed("\\beg", ActiveStringMode::Request)) << "and the typing switch";
    e.Action.clear();
    EXPECT_FALSE(Typed("\\beg", ActiveStringMode::Request)) << "an entry without a macro never runs";

    // Without a frame nothing is sent, and nothing counts as run.
    runs.clear();
    // The same double-click on "a.tex" ran a moment ago, so a refusal now can come only from the
    // missing frame.
    FrameAlive = false;
    EXPECT_FALSE(DoubleClick("\\x{k}", 0));
    EXPECT_TRUE(runs.empty());
}

TEST_F(ActiveStringsTest, CopiesAreDeepAndFreedEntriesAreSkipped)
{
    ActiveString& e = Add("\\beg", "env");
    std::unique_ptr<ActiveString> copy;
    // Copying from null is allowed and leaves the target null.
    CopyActiveString(nullptr, copy);
    EXPECT_EQ(nullptr, copy);
    CopyActiveString(&e, copy);
    ASSERT_NE(nullptr, copy);
    // Changing the source after the copy shows that the two share no text. The derived lengths
    // travel with the copy, which is not prepared again.
    e.Action = "changed";
    EXPECT_EQ("env", copy->Action);
    EXPECT_EQ(4, copy->SuffixLength);

    // Freeing empties the slot but leaves it in the table, so preparing and matching must both
    // step over null entries. The reference e is dangling from here on.
    FreeActiveString(Table().Entries.front());
    EXPECT_EQ(nullptr, Table().Entries.front());
    PrepareActiveStrings(Table());
    EXPECT_FALSE(Typed("\\beg"));
}
