// The partner of one delimiter without checking the whole text: the jump from the delimiter
// nearest to the caret to its partner (with a nesting stack, as far as needed), and the flash
// after a typed delimiter (within a few screens). Both read the text buffer they are given
// and the settings' delimiter rules.
#pragma once

#include "editor/TextBuffer.h"
#include "editor/delimiters/DelimiterChecker.h"

#include <vector>

enum MatchTokenKind : BYTE {
    MatchBegin = 1,
    MatchEnd = 2,
    MatchIf = 4,
    MatchFi = 8,
    MatchOpening = 16,
    MatchClosing = 32,
    MatchToggled = 64,
};

enum MatchTokenFlag : BYTE {
    MatchAfterEscape = 0x10,
    MatchDoubled = 0x40,
    MatchStringPair = 0x80,
};

struct MatchToken {
    WORD EndCol = 0;  // just after the token
    WORD Length = 0;  // 16 bits: an environment name with its braces may pass 255 characters
    BYTE Kind = 0;
    BYTE Flags = 0;
    BYTE Character = 0;
    LONG StartCol() const { return static_cast<LONG>(EndCol) - Length; }
};

constexpr std::size_t MaxMatchTokens = 3333;

// The jump's tokens of one line from `startCol`; false when the line holds more than
// MaxMatchTokens (the tokens found so far are kept).
bool ScanMatchTokens(const DelimiterRules& rules, std::string_view text, LONG startCol, std::vector<MatchToken>& tokens);

// CM_MATCH_DELIMITER on the buffer: moves the caret to the partner of the delimiter nearest
// to it, or shows why not. True when the partner was reached.
bool JumpToMatchingDelimiter(TextBuffer& buffer, DelimiterCheckView& view);

// What the flash after a typed delimiter found.
struct FlashResult {
    bool Counts = false;     // the character is a delimiter the flash looks at
    LONG TokenCol = 0;       // the typed token: from here up to the caret
    LONG TokenLength = 0;
    bool Found = false;      // a partner was found
    bool Fits = false;       // and it fits the typed one
    LONG PartnerCol = 0, PartnerLength = 0, PartnerLine = 0;
};

// The flash for the character at `col` of the buffer's line `line` (the caret stands after
// it); `pageLines` is the window's page height in lines.
FlashResult FindFlashPartner(const TextBuffer& buffer, LONG line, LONG col, LONG pageLines);
