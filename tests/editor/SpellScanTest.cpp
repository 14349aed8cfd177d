// Which words of a line the spell check looks at, and which of them it finds unknown, under
// the shipped rules over a small dictionary.
#include "editor/SpellScan.h"

#include "tests/dialogs/spelling/SpellingFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The unknown words of a line as the run finds them, in order.
std::string Unknown(const char* text)
{
    SpellRules rules = SpellRules::For("paper.tex", DictionaryLoading::OnDemand);
    LONG pos = 0, length = static_cast<LONG>(std::strlen(text));
    std::string out;
    for (;;) {
        ScanHit hit = NextWord(rules, text, length, pos);
        if (hit.Stop != ScanHit::Word)
            break;
        SpellLookup look = LookupSpelling(rules, text + hit.Start, hit.Length, LookupUse::Run);
        if (look.Length < hit.Length)
            pos = hit.Start + look.Length;
        if (!look.Known)
            out += (out.empty() ? "" : " ") + std::string(text + hit.Start, static_cast<std::size_t>(look.Length));
    }
    return out;
}

TEST(SpellScanTest, WhatTheShippedRulesCheck)
{
    ShippedSpelling spelling;
    spelling.UseDictionaries({{"don", "the", "word", "section", "Knuth"}});
    Settings.MainConfiguration->ApostropheInWords = 1;
    struct Case {
        const char* text;
        const char* unknown;
    } cases[] = {
        {"\\section{wurd}", "wurd"},                // a control word is not checked, its argument is
        {"\\\\wurd", ""},                           // after an escaped backslash too
        {"don't", ""},                              // "don" known: the scan goes on at the apostrophe
        {"won't", "won't"},                         // neither whole nor before the apostrophe
        {"'the' 'wurd'", "'wurd'"},                 // quotes around words
        {"x_wurd a9wurd wurd@x", ""},               // joined by a containing character
        {"\\cite{wurd} \\ref{wurd} \\label{wurd}", ""},
        {"$wurd$ \\[ wurd \\] \\verb|wurd| wurd", "wurd"},
        {"\\$wurd$", "wurd"},                       // an escaped dollar opens no math
        {"Knuth KNUTH knuth", "knuth"},             // case variants of a capitalised word only
        {"a I x", ""},                              // shorter than the minimal length
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.unknown, Unknown(c.text)) << c.text;
    Settings.MainConfiguration->ApostropheInWords = 0;
    EXPECT_EQ("won", Unknown("won't")) << "without the apostrophe option 'won' and 't' are words";
}

}  // namespace
