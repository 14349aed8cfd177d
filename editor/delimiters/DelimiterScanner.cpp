/*
 * Turns a line of text into delimiter tokens, judges a closing token against an open one, and
 * spells tokens back as text. ReadDelimiterRules has to run first, since the scan relies on its
 * per-character tables. NextDelimiterToken then passes over characters that start nothing and
 * tries a command name, a pair string and a single active character, in that order. The open stack
 * is read for toggled characters, whose role depends on what is already open. Nothing is kept
 * between calls: the caller holds scan, stack and token.
 */
#include "editor/delimiters/DelimiterScanner.h"

#include "core/delimiters/FileFilter.h"
#include "core/delimiters/LaTeXModeSettings.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/CharacterClasses.h"

#include <algorithm>
#include <cstring>

namespace {
// Used when no table is configured, so rules.Table can be dereferenced without a null check.
const DelimiterTable EmptyTable{};

bool NameChar(char c) { return IsLetter(c) || c == '*'; }

std::string Escape(const DelimiterToken& t) { return (t.Flags & TokenControl) ? "\\" : ""; }

std::string Twice(const DelimiterToken& t, char c)
{
    std::string s(1, c);
    if (t.Flags & TokenDouble)
        s += c;
    return s;
}

std::string Braced(const DelimiterToken& t) { return "{" + std::string(TokenName(t)) + "}"; }

char PartnerOf(const DelimiterRules& rules, char c) { return static_cast<char>(rules.Entry(c).Partner); }

// The braced name after \begin or \end; `required` makes a missing "{" an error.
bool ReadBracedName(std::string_view text, LONG& scan, DelimiterToken& token, bool required, std::string& error)
{
    LONG end = static_cast<LONG>(text.size());
    if (scan >= end || text[scan] != '{') {
        // A bare \end passes with an empty name, which MatchDelimiterTokens may answer with
        // NameToInsert.
        if (required)
            error = "\"{<name>}\" missing.";
        return !required;
    }
    ++scan;
    // The name ends at the first character that is neither a letter nor a star; the rest up to the
    // brace is skipped. {my-env} is thus kept as my, and compared and reported that way.
    while (scan < end && NameChar(text[scan]))
        AppendTokenName(token, text[scan++]);
    while (scan < end && text[scan] != '}')
        ++scan;
    // The text is a single line, so a brace closed on a later line counts as missing.
    if (scan >= end) {
        error = "\"}\" missing.";
        return false;
    }
    ++scan;
    return true;
}

// The delimiter after \left or \right.
bool ReadSizedDelimiter(const DelimiterRules& rules, std::string_view text, LONG& scan, DelimiterToken& token,
                        std::string& error)
{
    LONG end = static_cast<LONG>(text.size());
    const char* missing = token.Kind == TokenLeft ? "Left Delimiter Missing." : "Right Delimiter Missing.";
    // \left\{ stores { as Character with the control flag; \left\langle stores langle as the name
    // and leaves Character at 0, which is how the text functions tell the two apart.
    if (scan < end && rules.EscapeOn && text[scan] == TexEscapeCharacter && scan + 1 < end) {
        token.Flags |= TokenControl;
        char c = text[++scan];
        if (IsLetter(c)) {
            while (scan < end && IsLetter(text[scan]))
                AppendTokenName(token, text[scan++]);
        } else {
            token.Character = static_cast<BYTE>(c);
            ++scan;
        }
        return true;
    }
    // An escape at the very end of the line also arrives here, since the branch above needs a
    // character after it.
    if (scan >= end || text[scan] == '{' || text[scan] == '}' || (rules.EscapeOn && text[scan] == TexEscapeCharacter)) {
        error = missing;
        return false;
    }
    token.Character = static_cast<BYTE>(text[scan++]);
    return true;
}

// A command after the escape: true when it is a delimiter command (token filled in).
bool CommandToken(const DelimiterRules& rules, std::string_view name, std::string_view text, LONG& scan,
                  DelimiterToken& token, std::string& error, bool& failed)
{
    auto is = [&](std::string_view word) { return name == word; };
    if (rules.Has(LaTeXEnvironmentDelimiters) && (is("begin") || is("end"))) {
        token.Kind = is("begin") ? TokenBegin : TokenEnd;
        token.Flags |= is("begin") ? TokenOpens : TokenCloses;
        failed = !ReadBracedName(text, scan, token, token.Kind == TokenBegin, error);
        return true;
    }
    if (rules.Has(TexIfFiDelimiters) && is("fi")) {
        token.Kind = TokenFi;
        token.Flags |= TokenCloses;
        return true;
    }
    // Any name beginning with if opens a conditional: \ifnum is stored with the name num, and
    // EntryText puts \if back in front.
    if (rules.Has(TexIfFiDelimiters) && name.size() >= 2 && name.substr(0, 2) == "if") {
        token.Kind = TokenIf;
        token.Flags |= TokenOpens;
        SetTokenName(token, name.substr(2));
        return true;
    }
    if (rules.Has(TexLeftRightDelimiters) && (is("left") || is("right"))) {
        token.Kind = is("left") ? TokenLeft : TokenRight;
        token.Flags |= is("left") ? TokenOpens : TokenCloses;
        failed = !ReadSizedDelimiter(rules, text, scan, token, error);
        return true;
    }
    return false;
}

// A toggled character closes when an open single character of the same kind waits for it.
bool ToggleCloses(const DelimiterRules& rules, const DelimiterToken& token, const DelimiterStackView& stack)
{
    // The search goes through the whole stack, not just the top: with a toggled $ and then ( open,
    // another $ still closes. Under the strict options an entry that differs in escape or doubling
    // is passed over, so $ after an open $$ opens a new one.
    for (int i = stack.Depth; i >= 1; --i) {
        const DelimiterToken& e = stack.Entries[i];
        if (e.Kind != TokenSingle || e.Character != token.Character)
            continue;
        if (rules.Has(StrictControlPlainMatching) && ((e.Flags ^ token.Flags) & TokenControl))
            continue;
        if (rules.Has(StrictDoubleSingleMatching) && ((e.Flags ^ token.Flags) & TokenDouble))
            continue;
        return true;
    }
    return false;
}

// Step 4 of the scan: an active character at `scan`; true when it makes a token.
bool CharacterToken(const DelimiterRules& rules, std::string_view text, LONG& scan, const DelimiterStackView& stack,
                    DelimiterToken& token)
{
    LONG end = static_cast<LONG>(text.size());
    char c = text[scan];
    const DelimiterCharEntry& entry = rules.Entry(c);
    token.Character = static_cast<BYTE>(c);
    token.Flags |= entry.Flags & DelimiterIgnoreInMath;
    bool control = token.Flags & TokenControl;
    // An escaped character counts only if its entry allows the control form; otherwise scan stays
    // on it and the caller steps past.
    if (control && !(entry.Flags & DelimiterControl))
        return false;
    LONG at = scan;
    if ((entry.Flags & DelimiterDouble) && at + 1 < end && text[at + 1] == c) {
        token.Flags |= TokenDouble;
        ++at;
    }
    if (entry.Flags & DelimiterToggled)
        token.Flags |= ToggleCloses(rules, token, stack) ? TokenCloses : TokenOpens;
    else
        token.Flags |= (entry.Flags & DelimiterLeft) ? TokenOpens : TokenCloses;
    bool counts = ((token.Flags & TokenDouble) || (entry.Flags & DelimiterSingle))
        && (control || (entry.Flags & DelimiterPlain));
    // A rejected character leaves scan on the last character examined, and the caller's step
    // passes it. Unless a command name came directly before, a rejected $$ at column 4 leaves 5,
    // then 6, so its second half is not read again.
    scan = at;
    if (counts)
        ++scan;
    return counts;
}
}

std::string_view TokenName(const DelimiterToken& token)
{
    return {token.Name, strnlen(token.Name, DelimiterNameLength)};
}

void SetTokenName(DelimiterToken& token, std::string_view name)
{
    // Longer names are cut, and the terminator at n requires Name to hold DelimiterNameLength + 1
    // characters. MatchDelimiterTokens compares the cut names.
    std::size_t n = std::min<std::size_t>(name.size(), DelimiterNameLength);
    std::copy_n(name.data(), n, token.Name);
    token.Name[n] = '\0';
}

void AppendTokenName(DelimiterToken& token, char c)
{
    std::size_t n = strnlen(token.Name, DelimiterNameLength);
    if (n < DelimiterNameLength) {
        token.Name[n] = c;
        token.Name[n + 1] = '\0';
    }
}

bool DelimiterRules::IsComment(std::string_view text) const
{
    return !CommentString.empty() && text.size() >= CommentString.size()
        && text.compare(0, CommentString.size(), CommentString) == 0;
}

DelimiterRules ReadDelimiterRules(LPCSTR fileName)
{
    DelimiterRules rules;
    // The rules keep bare pointers to the file name and the table, so both have to outlive them.
    rules.FileName = fileName;
    rules.Table = Settings.DelimiterTable ? Settings.DelimiterTable.get() : &EmptyTable;
    rules.Options = rules.Table->Options;
    // Without these settings EscapeOn stays false and the comment string empty, so no commands are
    // read and comments are scanned like other text.
    if (const LaTeXModeSettings* mode = Settings.LaTeXModeSettings.get()) {
        rules.EscapeOn = LaTeXOptionApplies(*mode, TexCommandsOption, fileName);
        if (LaTeXOptionApplies(*mode, TexCommentsOption, fileName))
            rules.CommentString = mode->CommentString;
    }
    // Character 0 is left out and so starts nothing. PairStart ignores the file name;
    // MatchDelimiterAt receives it when a pair is tried.
    for (int c = 1; c < 256; ++c) {
        rules.Active[static_cast<std::size_t>(c)] = IsDelimiterCharActive(static_cast<char>(c), fileName);
        rules.PairStart[static_cast<std::size_t>(c)] = !rules.Table->Index[static_cast<std::size_t>(c)].empty();
        rules.Starts[static_cast<std::size_t>(c)] = rules.Active[static_cast<std::size_t>(c)]
            || rules.PairStart[static_cast<std::size_t>(c)];
    }
    // The fast skip in NextDelimiterToken looks at Starts alone, so an escape or comment lead not
    // marked here would be passed unseen.
    if (rules.EscapeOn)
        rules.Starts[static_cast<BYTE>(TexEscapeCharacter)] = true;
    if (!rules.CommentString.empty())
        rules.Starts[static_cast<BYTE>(rules.CommentString[0])] = true;
    return rules;
}

TokenScan NextDelimiterToken(const DelimiterRules& rules, std::string_view text, LONG line, LONG& scan,
                             const DelimiterStackView& stack, DelimiterToken& token, std::string& error)
{
    const LONG end = static_cast<LONG>(text.size());
    while (scan < end) {
        // Most characters start nothing; they are passed without building a token.
        while (scan < end && !rules.Starts[static_cast<BYTE>(text[scan])])
            ++scan;
        if (scan >= end)
            break;
        // Tested before an escape is consumed: with % as the comment string, \% is passed as an
        // escaped character and starts no comment.
        if (rules.IsComment(text.substr(static_cast<std::size_t>(scan))))
            break;
        token = DelimiterToken{};
        token.Line = line;
        token.Col = scan;
        bool nameRead = false, found = false;
        if (rules.EscapeOn && text[scan] == TexEscapeCharacter) {
            ++scan;
            if (scan < end && IsLetter(text[scan])) {
                LONG start = scan;
                while (scan < end && IsLetter(text[scan]))
                    ++scan;
                nameRead = true;
                bool failed = false;
                found = CommandToken(rules, text.substr(start, scan - start), text, scan, token, error, failed);
                if (failed) {
                    token.Length = static_cast<WORD>(scan - token.Col);
                    return TokenScan::SyntaxError;
                }
                // A pair whose string is a command name (\begingroup) is that command: the
                // name is tried as a control string before it counts as any other command.
                if (!found && rules.PairStart[static_cast<BYTE>(text[start])]) {
                    // Col stays on the escape: \begingroup at column 3 gives start 4, a match of
                    // 10, scan 14 and length 11. The match may be shorter than the name read, so
                    // scan is set from start.
                    DelimiterMatch m = MatchDelimiterAt(*rules.Table, text.substr(start), rules.FileName,
                                                        TexEscapeCharacter, true);
                    if (m) {
                        token.Kind = TokenPair;
                        token.Pair = m.Pair;
                        SetTokenName(token, text.substr(start, m.Length));
                        token.Flags |= TokenControl | (m.Kind == MatchedLeftDelimiter ? TokenOpens : TokenCloses);
                        scan = start + static_cast<LONG>(m.Length);
                        found = true;
                    }
                }
            } else {
                token.Flags |= TokenControl;
            }
        }
        // Reached for plain text, for the character after a lone escape, and for the one right
        // after a command that made no token. In the last case Col moves to scan, as the command
        // is no part of the token.
        if (!found && scan < end && rules.PairStart[static_cast<BYTE>(text[scan])]) {
            char before = scan > 0 ? text[scan - 1] : '\0';
            DelimiterMatch m = MatchDelimiterAt(*rules.Table, text.substr(scan), rules.FileName, before,
                                                (token.Flags & TokenControl) != 0);
            if (m) {
                if (nameRead)
                    token.Col = scan;
                token.Kind = TokenPair;
                token.Pair = m.Pair;
                SetTokenName(token, text.substr(scan, m.Length));
                token.Flags |= m.Kind == MatchedLeftDelimiter ? TokenOpens : TokenCloses;
                scan += static_cast<LONG>(m.Length);
                found = true;
            }
        }
        if (!found && scan < end && rules.IsActive(text[scan])) {
            if (nameRead)
                token.Col = scan;
            found = CharacterToken(rules, text, scan, stack, token);
        }
        if (found) {
            token.Length = static_cast<WORD>(scan - token.Col);
            return TokenScan::Token;
        }
        // After a name, scan already stands on an unread character, which may be an escape or
        // start a comment; stepping here would lose the second command in \alpha\beta. In the
        // other cases the step keeps the loop from standing still.
        if (!nameRead && scan < end)
            ++scan;
    }
    scan = end;
    return TokenScan::None;
}

int MatchDelimiterTokens(const DelimiterRules& rules, const DelimiterToken& right, const DelimiterToken& top)
{
    switch (right.Kind) {
    case TokenFi:
        return top.Kind == TokenIf ? 1 : -1;
    case TokenRight:
        return top.Kind == TokenLeft ? 1 : -1;
    case TokenPair: {
        if (top.Kind != TokenPair)
            return -1;
        // Each bit is added at most once, so the sum works like a bitwise or: 1 + 2 + 4 = 7 for
        // another pair that also differs in its escape. Pairs sharing their left or right string
        // do not count as different.
        int result = 1;
        if (rules.Has(StrictLeftRightMatching) && top.Pair != right.Pair && TokenPairOf(top)->Left != TokenPairOf(right)->Left
            && TokenPairOf(top)->Right != TokenPairOf(right)->Right)
            result += MatchOtherPair;
        if (rules.Has(StrictControlPlainMatching) && ((top.Flags ^ right.Flags) & TokenControl))
            result += MatchControlDiffers;
        return result;
    }
    case TokenEnd:
        if (top.Kind != TokenBegin)
            return -1;
        // Comes before the name test, where an empty name would give 0 against a named \begin. The
        // result is 17.
        if (TokenName(right).size() == 0 && rules.Has(AutoInsertEndName))
            return 1 | NameToInsert;
        if (rules.Has(MatchEnvironmentNames) && TokenName(right) != TokenName(top))
            return 0;
        return 1;
    case TokenSingle: {
        if (top.Kind != TokenSingle)
            return -1;
        int result = 1;
        char tokenPartner = PartnerOf(rules, static_cast<char>(right.Character));
        char entryPartner = PartnerOf(rules, static_cast<char>(top.Character));
        // Both directions must disagree, and a character without a partner raises nothing. If the
        // table partners ( with ) and [ with ], a ] against an open ( compares [ with ( and ) with
        // ], which gives 1 + 2 = 3.
        if (rules.Has(StrictLeftRightMatching) && tokenPartner && top.Character
            && tokenPartner != static_cast<char>(top.Character) && entryPartner && right.Character
            && entryPartner != static_cast<char>(right.Character))
            result += MatchOtherPair;
        if (rules.Has(StrictControlPlainMatching) && ((top.Flags ^ right.Flags) & TokenControl))
            result += MatchControlDiffers;
        if (rules.Has(StrictDoubleSingleMatching) && ((top.Flags ^ right.Flags) & TokenDouble))
            result += MatchDoubleDiffers;
        return result;
    }
    default:
        return -1;
    }
}

std::string RightTokenText(const DelimiterRules& /*rules*/, const DelimiterToken& t)
{
    switch (t.Kind) {
    case TokenEnd:
        return "\\end" + Braced(t);
    case TokenFi:
        return "\\fi";
    case TokenPair:
        return Escape(t) + std::string(TokenName(t));
    case TokenRight:
        if (TokenName(t).size())
            return "\\right" + Escape(t) + std::string(TokenName(t));
        return "\\right" + Escape(t) + (t.Character ? std::string(1, static_cast<char>(t.Character)) : ".");
    default:
        return Escape(t) + Twice(t, static_cast<char>(t.Character));
    }
}

std::string OpeningTextFor(const DelimiterRules& rules, const DelimiterToken& t)
{
    switch (t.Kind) {
    case TokenEnd:
        return "\\begin" + Braced(t);
    case TokenFi:
        return "\\if";
    case TokenPair:
        return Escape(t) + TokenPairOf(t)->Left;
    case TokenRight:
        // A named delimiter such as \rangle has no Character to look up, so the null delimiter
        // takes the place of its partner.
        if (t.Character && rules.IsActive(static_cast<char>(t.Character)))
            return "\\left" + Escape(t) + std::string(1, PartnerOf(rules, static_cast<char>(t.Character)));
        return "\\left.";
    default:
        return Escape(t) + Twice(t, PartnerOf(rules, static_cast<char>(t.Character)));
    }
}

std::string EntryText(const DelimiterToken& t)
{
    switch (t.Kind) {
    case TokenBegin:
        return "\\begin" + Braced(t);
    case TokenLeft:
        if (TokenName(t).size())
            return "\\left" + Escape(t) + std::string(TokenName(t));
        return "\\left" + Escape(t) + (t.Character ? std::string(1, static_cast<char>(t.Character)) : ".");
    case TokenIf:
        return "\\if" + std::string(TokenName(t));
    case TokenPair:
        return Escape(t) + std::string(TokenName(t));
    default:
        return Escape(t) + Twice(t, static_cast<char>(t.Character));
    }
}

std::string ClosingText(const DelimiterRules& rules, const DelimiterToken& t)
{
    switch (t.Kind) {
    case TokenBegin:
        return "\\end" + Braced(t);
    case TokenIf:
        return "\\fi";
    case TokenPair:
        // The escape is carried over: an open \begingroup whose pair ends in endgroup yields
        // \endgroup.
        return Escape(t) + TokenPairOf(t)->Right;
    case TokenLeft:
        // \left\{ is closed by \right\} when { is active with } as its partner. A named or
        // inactive delimiter gets the null delimiter, which TeX accepts against any \left.
        if (t.Character && rules.IsActive(static_cast<char>(t.Character)))
            return "\\right" + Escape(t) + std::string(1, PartnerOf(rules, static_cast<char>(t.Character)));
        return "\\right.";
    default:
        return Escape(t) + Twice(t, PartnerOf(rules, static_cast<char>(t.Character)));
    }
}
