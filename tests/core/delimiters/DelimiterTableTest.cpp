// The delimiter table: entries as the setup dialog stores them, the first-character index
// over the string pairs, and the matching of pair strings only away from words.
#include "tests/core/SettingsTestSupport.h"
#include "tests/core/delimiters/ExactText.h"

#include "core/delimiters/DelimiterTable.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/CharacterClasses.h"

#include <string>
#include <vector>

namespace {
class DelimiterTableTest : public SettingsTest {
protected:
    void TearDown() override
    {
        // Character classes outlive the settings records, so the user classes that one test
        // installs are put back to the defaults here.
        BuildCharClasses(CharacterSettings{});
        SettingsTest::TearDown();
    }
    DelimiterTable& Table() { return *Settings.DelimiterTable; }

    // The (string, kind) of every node of a chain.
    std::vector<std::pair<std::string, WORD>> Chain(char c)
    {
        std::vector<std::pair<std::string, WORD>> nodes;
        // The cast matters for characters above 127: where char is signed, '\xC4' would otherwise
        // be a negative index.
        for (const DelimiterIndexNode& node : Table().Index[static_cast<BYTE>(c)]) {
            // A node's word carries the pair's flags together with the side bit. The mask keeps
            // the side, which tells whether the left or the right string put the node in this
            // chain.
            WORD kind = node.Word & (IndexedLeftString | IndexedRightString);
            nodes.emplace_back(kind == IndexedLeftString ? node.Pair->Left : node.Pair->Right, kind);
        }
        return nodes;
    }
};

constexpr WORD Plain = DelimiterEnabled | DelimiterPlain;
constexpr WORD Control = DelimiterEnabled | DelimiterControl;

}

TEST_F(DelimiterTableTest, TheDialogsEntriesBecomeCharactersOrPairs)
{
    DelimiterTable& t = Table();
    // One call fills two entries, one under each character, with each naming the other as its
    // partner. The right-hand entry is marked DelimiterRight although the call passes
    // DelimiterLeft.
    StoreDelimiterEntry(t, "(", ")", ".tex", 50, Plain | DelimiterLeft | DelimiterSingle);
    // The same character on both sides can have just one entry, so it is marked as toggled instead
    // of left or right.
    StoreDelimiterEntry(t, "$", "$", ".tex", 20, Plain | DelimiterDouble);
    StoreDelimiterEntry(t, "begin", "end", "*", 0, Plain);

    const DelimiterCharEntry& open = t.Entries['('];
    EXPECT_EQ('(', open.Character);
    EXPECT_EQ(')', open.Partner);
    EXPECT_EQ(Plain | DelimiterSingle | DelimiterLeft, open.Flags) << "the side bits of the dialog are its own";
    EXPECT_EQ(50, open.LineLimit);
    EXPECT_EQ(".tex", open.FileFilter);
    const DelimiterCharEntry& close = t.Entries[')'];
    EXPECT_EQ('(', close.Partner);
    EXPECT_EQ(Plain | DelimiterSingle | DelimiterRight, close.Flags);
    EXPECT_EQ(Plain | DelimiterDouble | DelimiterToggled, t.Entries['$'].Flags);
    EXPECT_EQ('$', t.Entries['$'].Partner);
    ASSERT_EQ(1u, t.Pairs.size()) << "only the multi-character pair is a pair";
    EXPECT_EQ("begin", t.Pairs.front().Left);

    // Written straight into the table to get an enabled entry without a side, which the calls
    // above do not produce.
    Settings.DelimiterTable->Entries[']'] = DelimiterCharEntry{"", ']', '[', 0, DelimiterEnabled};  // no side
    EXPECT_TRUE(IsDelimiterCharActive('(', "a.tex"));
    EXPECT_FALSE(IsDelimiterCharActive('(', "a.bib")) << "the filter decides";
    EXPECT_TRUE(IsDelimiterCharActive('$', "a.tex"));
    EXPECT_FALSE(IsDelimiterCharActive(']', "a.tex")) << "enabled but neither left, right nor toggled";
    EXPECT_FALSE(IsDelimiterCharActive('{', "a.tex"));
}

TEST_F(DelimiterTableTest, TheIndexHoldsEveryEnabledStringUnderItsFirstCharacters)
{
    DelimiterTable& t = Table();
    StoreDelimiterEntry(t, "Begin", "End", "", 0, Plain | DelimiterCaseSensitive);
    StoreDelimiterEntry(t, "begin", "end", "", 0, Plain);
    StoreDelimiterEntry(t, "begin", "fin", "", 0, Plain);          // the same left string again
    StoreDelimiterEntry(t, "begin", "stop", ".sty", 0, Plain);     // another filter
    StoreDelimiterEntry(t, "off", "no", "", 0, DelimiterPlain);    // not enabled
    // The chains are built from the stored pairs, so this has to follow the last store.
    IndexDelimiterTable(t);

    using Nodes = std::vector<std::pair<std::string, WORD>>;
    // Four enabled pairs have a left string that fits 'B', but the chain has three nodes: the
    // second "begin" with an empty filter is a repeat, while the one for ".sty" counts as
    // different.
    EXPECT_EQ((Nodes{{"Begin", IndexedLeftString}, {"begin", IndexedLeftString}, {"begin", IndexedLeftString}}),
              Chain('B'))
        << "a case-sensitive string under its own case only; the others under both";
    EXPECT_EQ((Nodes{{"begin", IndexedLeftString}, {"begin", IndexedLeftString}}), Chain('b'))
        << "the repeated string of the same filter is left out, the one of another filter kept";
    EXPECT_EQ((Nodes{{"End", IndexedRightString}, {"end", IndexedRightString}}), Chain('E'));
    // Repeats are judged string by string. The pair "begin" and "fin" lost its left node as a
    // repeat, yet its right string is still indexed.
    EXPECT_EQ((Nodes{{"fin", IndexedRightString}}), Chain('f'));
    EXPECT_TRUE(Chain('o').empty());
    EXPECT_TRUE(Chain('n').empty());
    // The node repeats the pair's flags and adds the side bit.
    EXPECT_EQ(t.Pairs.front().Flags | IndexedLeftString, t.Index['B'].front().Word);

    // With user classes, the other case of a letter outside a..z is theirs.
    ASSERT_TRUE(BuildCharClasses(CharacterSettings{false, true, "\xC4\xE4XxNnDd", "", "", "", ""}));
    FreeDelimiterTable(t);
    StoreDelimiterEntry(t, "\xE4nd", "x\xC4", "", 0, Plain);
    IndexDelimiterTable(t);
    EXPECT_EQ((Nodes{{"\xE4nd", IndexedLeftString}}), Chain('\xC4'));
    EXPECT_EQ((Nodes{{"x\xC4", IndexedRightString}}), Chain('X'));
    // This chain held "end" before the table was freed, and neither of the new strings begins with
    // that letter.
    EXPECT_TRUE(Chain('e').empty()) << "freeing emptied every chain";
}

TEST_F(DelimiterTableTest, PairStringsMatchOnlyAwayFromWords)
{
    DelimiterTable& t = Table();
    StoreDelimiterEntry(t, "begin", "end", ".tex", 0, Plain);
    StoreDelimiterEntry(t, "begingroup", "endgroup", ".tex", 0, Control | DelimiterCaseSensitive);
    StoreDelimiterEntry(t, "<<", ">>", "", 0, DelimiterEnabled);  // neither Plain nor Control
    StoreDelimiterEntry(t, "|(", "|)", "", 0, Plain);
    IndexDelimiterTable(t);
    // The cases compare addresses, so these must refer to the pairs in the table and are taken
    // after the last store. The "<<" pair gets no name because no case expects it to match.
    const DelimiterPair& plain = t.Pairs.front();
    const DelimiterPair& control = *std::next(t.Pairs.begin());
    const DelimiterPair& bars = t.Pairs.back();

    struct Case {
        const char* name;
        std::string text;
        // The character just in front of the text; 0 stands for none.
        char before;
        bool afterEscape;
        const char* file;
        const DelimiterPair* pair;
        int kind;
        std::size_t length;
    };
    // A word character on either side blocks a match: "end" fails after 'b' and before 's', but
    // passes before a full stop with length 3. The dollar sign, the at sign and the underscore
    // block it as well. After the escape only control pairs count, so "begingroup" matches with
    // length 10 while "begin" does not. Without the escape, "endgroup" fails twice over: the
    // control pair is out, and the plain "end" runs into a letter.
    const Case cases[] = {
        {"end in bend", "end", 'b', false, "a.tex", nullptr, 0, 0},
        {"end after a blank, before a full stop", "end.", ' ', false, "a.tex", &plain, MatchedRightDelimiter, 3},
        {"end at the end of the text", "end", ' ', false, "a.tex", &plain, MatchedRightDelimiter, 3},
        {"end before a letter", "ends", ' ', false, "a.tex", nullptr, 0, 0},
        {"end before an underscore", "end_", ' ', false, "a.tex", nullptr, 0, 0},
        {"after a dollar sign", "end", '$', false, "a.tex", nullptr, 0, 0},
        {"after a commercial at", "end", '@', false, "a.tex", nullptr, 0, 0},
        {"ignoring case", "BEGIN{x}", 0, false, "a.tex", &plain, MatchedLeftDelimiter, 5},
        {"another file type", "begin", ' ', false, "a.bib", nullptr, 0, 0},
        {"a control pair after the escape", "begingroup\\x", '\\', true, "a.tex", &control, MatchedLeftDelimiter, 10},
        {"the plain pair is not a control pair", "begin", '\\', true, "a.tex", nullptr, 0, 0},
        {"a case-sensitive control pair", "Endgroup", '\\', true, "a.tex", nullptr, 0, 0},
        {"the control pair without the escape", "endgroup", ' ', false, "a.tex", nullptr, 0, 0},
        {"a pair neither plain nor control", "<< x", ' ', false, "a.tex", nullptr, 0, 0},
        {"a symbol pair right after a letter", "|) ", 'x', false, "a.tex", nullptr, 0, 0},
        {"a symbol pair after a blank", "|) ", ' ', false, "a.tex", &bars, MatchedRightDelimiter, 2},
        {"a symbol pair against a word", "|(word", ' ', false, "a.tex", nullptr, 0, 0},
        {"a text shorter than the string", "beg", ' ', false, "a.tex", nullptr, 0, 0},
        {"an empty text", "", ' ', false, "a.tex", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        ExactText text(c.text);
        DelimiterMatch m = MatchDelimiterAt(text.View(), c.file, c.before, c.afterEscape);
        // A miss must give a null pair, kind 0 and length 0 together, so all three are checked in
        // every case.
        EXPECT_EQ(c.pair, m.Pair) << c.name;
        EXPECT_EQ(c.kind, m.Kind) << c.name;
        EXPECT_EQ(c.length, m.Length) << c.name;
    }
}
