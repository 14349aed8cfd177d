// Reading the delimiter checker's tokens (the document window's DelimiterToken): the rules
// of a check taken once from the settings, the line scanner that reads tokens, the
// judging of a right token against an open one, and the texts the reports show.
// Everything here is plain data over the settings' delimiter table, which it only observes.
#pragma once

#include "core/delimiters/DelimiterTable.h"
#include "editor/DelimiterToken.h"
#include "winapi/base/Types.h"

#include <array>
#include <string>
#include <string_view>

enum DelimiterTokenKind : BYTE {
    TokenSingle = 0,
    TokenBegin = 1,
    TokenEnd = 2,
    TokenIf = 4,
    TokenFi = 8,
    TokenLeft = 16,
    TokenRight = 32,
    TokenPair = 128,
};

// A token's flags are its delimiter table entry's: left opens, right closes.
constexpr WORD TokenOpens = DelimiterLeft;
constexpr WORD TokenCloses = DelimiterRight;
constexpr WORD TokenControl = DelimiterControl;
constexpr WORD TokenDouble = DelimiterDouble;
constexpr WORD TokenIgnoreUnmatched = DelimiterIgnoreInMath;
constexpr WORD TokenCompared = DelimiterBeingCompared;

std::string_view TokenName(const DelimiterToken& token);
void SetTokenName(DelimiterToken& token, std::string_view name);
void AppendTokenName(DelimiterToken& token, char c);
inline const DelimiterPair* TokenPairOf(const DelimiterToken& token)
{
    return static_cast<const DelimiterPair*>(token.Pair);
}

// The settings a check reads, gathered once per check for the document's name, so that the
// scanner asks no filter at every character.
struct DelimiterRules {
    const DelimiterTable* Table = nullptr;
    LPCSTR FileName = nullptr;
    DWORD Options = 0;
    bool EscapeOn = false;
    std::string CommentString;  // empty: no comments
    std::array<bool, 256> Active{};     // IsDelimiterCharActive for each character
    std::array<bool, 256> PairStart{};  // some pair string may begin with the character
    std::array<bool, 256> Starts{};     // the character may begin a token, a command or a comment

    bool Has(DWORD option) const { return (Options & option) != 0; }
    const DelimiterCharEntry& Entry(char c) const { return Table->Entries[static_cast<BYTE>(c)]; }
    bool IsActive(char c) const { return Active[static_cast<BYTE>(c)]; }
    bool IsComment(std::string_view text) const;
};

// From Settings.DelimiterTable and Settings.LaTeXModeSettings; a missing table gives rules
// that recognise nothing.
DelimiterRules ReadDelimiterRules(LPCSTR fileName);

// The open entries a toggled character is decided against, innermost last.
struct DelimiterStackView {
    const DelimiterToken* Entries = nullptr;  // entries[1..Depth]
    int Depth = 0;
};

enum class TokenScan { None, Token, SyntaxError };

// Reads the next token of `text` (already cut at the end column) from `scan` on. On a token,
// `scan` stands after it; on a syntax error `error` holds the text after "Delimiters Syntax
// Error: \n\r" and the token is the one that failed.
TokenScan NextDelimiterToken(const DelimiterRules& rules, std::string_view text, LONG line, LONG& scan,
                             const DelimiterStackView& stack, DelimiterToken& token, std::string& error);

// Judging a right token against the open top entry: -1 the kinds do not belong together, 0 the
// environment names differ, else 1 plus MatchOtherPair, MatchControlDiffers, MatchDoubleDiffers
// and MatchNameInserted. A nameless \end that Auto Insert completes is judged 1 | NameToInsert,
// and the caller inserts the name (then reports MatchNameInserted).
enum MatchBits : int {
    MatchOtherPair = 2,
    MatchControlDiffers = 4,
    MatchDoubleDiffers = 8,
    NameToInsert = 16,
    MatchNameInserted = 32,
};
int MatchDelimiterTokens(const DelimiterRules& rules, const DelimiterToken& right, const DelimiterToken& top);

// The texts of the reports (without the double quotes that enclose them).
std::string RightTokenText(const DelimiterRules& rules, const DelimiterToken& token);
std::string OpeningTextFor(const DelimiterRules& rules, const DelimiterToken& token);
std::string EntryText(const DelimiterToken& entry);
std::string ClosingText(const DelimiterRules& rules, const DelimiterToken& entry);
