/*
 * Finds delimiter partners in two separate ways, both following the rules that ReadDelimiterRules
 * gives for the buffer's file name. The jump turns one line at a time into tokens with
 * ScanMatchTokens, picks the one nearest to the caret and feeds the tokens that follow in the
 * search direction to a MatchSearch, whose stack is empty again once the partner is reached. The
 * flash uses the simpler FlashTokens, which knows single characters but no commands or string
 * pairs, and counts depth instead of keeping a stack. Both stop reading a line at its comment.
 */
#include "editor/delimiters/MatchDelimiter.h"

#include "core/delimiters/LaTeXModeSettings.h"
#include "core/text/CharacterClasses.h"

#include <algorithm>
#include <new>
#include <string>

namespace {
// An index outside 0..LineCount, or a line without text, gives an empty view, so callers can scan
// it like an empty line. LineCount itself is accepted as an index. The view owns nothing and
// points into the buffer's text.
std::string_view TextOf(const TextBuffer& buffer, LONG line)
{
    if (line < 0 || line > buffer.LineCount)
        return {};
    const char* text = buffer.GetLineText(line);
    return text ? std::string_view(text) : std::string_view();
}

// Stores the end and the length; StartCol() works the start out again, so columns 3 to 5 become
// EndCol 5 and Length 2. The character stays 0 for commands and string pairs, which are matched by
// kind alone.
void Add(std::vector<MatchToken>& tokens, LONG start, LONG end, BYTE kind, BYTE flags, char c = 0)
{
    tokens.push_back({static_cast<WORD>(end), static_cast<WORD>(end - start), kind, flags, static_cast<BYTE>(c)});
}

// After \left or \right: the delimiter they take, an escaped name as a whole.
LONG SkipSizedDelimiter(std::string_view text, LONG at)
{
    const LONG end = static_cast<LONG>(text.size());
    if (at >= end)
        return at;
    // With "\left\{" the scan arrives at column 5 and returns 7; with "\left\langle" it runs on to
    // the end of the name. A plain delimiter, or an escape that ends the line, takes one column.
    if (text[at] == TexEscapeCharacter && at + 1 < end) {
        if (!IsLetter(text[at + 1]))
            return at + 2;
        ++at;
        while (at < end && IsLetter(text[at]))
            ++at;
        return at;
    }
    return at + 1;
}

// A command after the escape at `start`; gives the column to go on from.
LONG CommandTokens(const DelimiterRules& rules, std::string_view text, LONG start, std::vector<MatchToken>& tokens)
{
    const LONG end = static_cast<LONG>(text.size());
    const LONG nameStart = start + 1;
    LONG next = nameStart;
    while (next < end && IsLetter(text[next]))
        ++next;
    std::string_view name = text.substr(static_cast<std::size_t>(nameStart), static_cast<std::size_t>(next - nameStart));
    // The braces belong to the token: "\begin{abc}" at column 0 ends at column 11. Without a
    // closing brace the token takes the rest of the line, and without an opening one it ends after
    // the name.
    if (rules.Has(LaTeXEnvironmentDelimiters) && (name == "begin" || name == "end")) {
        if (next < end && text[next] == '{') {
            std::size_t close = text.find('}', static_cast<std::size_t>(next));
            next = close == std::string_view::npos ? end : static_cast<LONG>(close) + 1;
        }
        Add(tokens, start, next, name == "begin" ? MatchBegin : MatchEnd, MatchAfterEscape);
    } else if (rules.Has(TexIfFiDelimiters) && name == "fi") {
        Add(tokens, start, next, MatchFi, MatchAfterEscape);
    } else if (rules.Has(TexIfFiDelimiters) && name.substr(0, 2) == "if") {
        // Any name that begins with "if" opens a conditional, but the token covers just the escape
        // and these two letters. For "\ifnum" at column 0 it ends at column 3, and the scan goes
        // on with "num".
        next = nameStart + 2;
        Add(tokens, start, next, MatchIf, MatchAfterEscape);
    } else if (rules.Has(TexLeftRightDelimiters) && (name == "left" || name == "right")) {
        // The delimiter after \left or \right is swallowed here, so that it isn't scanned again as
        // a token of its own and counted twice.
        next = SkipSizedDelimiter(text, next);
        Add(tokens, start, next, name == "left" ? MatchOpening : MatchClosing, MatchAfterEscape);
    } else if (rules.PairStart[static_cast<BYTE>(text[nameStart])]) {
        // Tried last, for names the rules list as string pairs. The match is made from the first
        // letter, while the token still starts at the escape. If nothing matches, the whole
        // command name is skipped.
        DelimiterMatch m = MatchDelimiterAt(*rules.Table, text.substr(static_cast<std::size_t>(nameStart)),
                                            rules.FileName, TexEscapeCharacter, true);
        if (m) {
            next = nameStart + static_cast<LONG>(m.Length);
            Add(tokens, start, next, m.Kind == MatchedLeftDelimiter ? MatchOpening : MatchClosing,
                MatchAfterEscape | MatchStringPair);
        }
    }
    return next;
}
}

// Each pass through the loop adds at most one token and the limit is tested before the next, so
// the vector never grows beyond MaxMatchTokens + 1 entries.
bool ScanMatchTokens(const DelimiterRules& rules, std::string_view text, LONG startCol, std::vector<MatchToken>& tokens)
{
    tokens.clear();
    const LONG end = static_cast<LONG>(text.size());
    LONG i = std::max<LONG>(startCol, 0);
    while (i < end) {
        if (tokens.size() > MaxMatchTokens)
            return false;
        // A quick filter: a character that can begin neither a token, an escape nor a comment is
        // passed without the costlier tests.
        if (!rules.Starts[static_cast<BYTE>(text[i])]) {
            ++i;
            continue;
        }
        if (rules.IsComment(text.substr(static_cast<std::size_t>(i))))
            break;
        const LONG start = i;
        bool escaped = false;
        if (rules.EscapeOn && text[i] == TexEscapeCharacter) {
            if (i + 1 < end && IsLetter(text[i + 1])) {
                i = CommandTokens(rules, text, start, tokens);
                continue;
            }
            // An escape before a non-letter forms one unit with that character. Stepping onto the
            // character here means that it is consumed below even when it is no delimiter, so an
            // escaped comment sign doesn't end the line.
            escaped = true;
            if (++i >= end)
                break;
        }
        const char c = text[i];
        // String pairs go before single characters, so a longer delimiter wins over its own first
        // character.
        if (rules.PairStart[static_cast<BYTE>(c)]) {
            DelimiterMatch m = MatchDelimiterAt(*rules.Table, text.substr(static_cast<std::size_t>(i)), rules.FileName,
                                                i > 0 ? text[i - 1] : '\0', escaped);
            if (m) {
                i += static_cast<LONG>(m.Length);
                Add(tokens, start, i, m.Kind == MatchedLeftDelimiter ? MatchOpening : MatchClosing,
                    static_cast<BYTE>(MatchStringPair | (escaped ? MatchAfterEscape : 0)));
                continue;
            }
        }
        if (rules.IsActive(c)) {
            const WORD f = rules.Entry(c).Flags;
            // With DelimiterDouble set, "$$" is one token of two columns marked MatchDoubled.
            // Without it, but with DelimiterSingle, the same text gives two tokens of one column.
            // A lone character whose entry lacks DelimiterSingle is no token at all.
            const bool doubled = (f & DelimiterDouble) && i + 1 < end && text[i + 1] == c;
            // An escaped character needs DelimiterControl to count, and an unescaped one needs
            // DelimiterPlain.
            const bool counts = (!escaped || (f & DelimiterControl)) && (doubled || (f & DelimiterSingle))
                && (escaped ? (f & DelimiterControl) : (f & DelimiterPlain));
            if (counts) {
                i += doubled ? 2 : 1;
                BYTE kind = (f & DelimiterToggled) ? MatchToggled : (f & DelimiterRight) ? MatchClosing : MatchOpening;
                Add(tokens, start, i, kind,
                    static_cast<BYTE>((escaped ? MatchAfterEscape : 0) | (doubled ? MatchDoubled : 0)), c);
                continue;
            }
        }
        ++i;
    }
    return tokens.size() <= MaxMatchTokens;
}

namespace {
// The jump's nesting search in one direction.
class MatchSearch {
public:
    MatchSearch(const DelimiterRules& rules, bool forward) : rules_(rules), forward_(forward) {}

    std::vector<MatchToken> Stack;
    const char* Mismatch = nullptr;
    bool Overflow = false;

    // Takes one token; true when it closed the chosen one.
    bool Take(const MatchToken& t)
    {
        // Going backward the roles swap: closing tokens deepen the nesting and opening tokens
        // resolve it.
        const BYTE opens = forward_ ? (MatchBegin | MatchIf | MatchOpening) : (MatchEnd | MatchFi | MatchClosing);
        if (t.Kind & opens)
            return Push(t);
        // A toggled delimiter looks the same at both ends, so the top of the stack decides: it
        // closes a toggled token that agrees with it and otherwise opens a new level.
        if (t.Kind == MatchToggled) {
            if (!Stack.empty() && TogglesWith(Stack.back(), t)) {
                Stack.pop_back();
                return Stack.empty();
            }
            return Push(t);
        }
        // Kinds are compared, not characters. A token that doesn't fit the top leaves the stack as
        // it is and the search goes on; the message is kept for the final warning, where the
        // latest mismatch is the one shown.
        BYTE wanted = Partner(t.Kind);
        if (!Stack.empty() && Stack.back().Kind == wanted) {
            Stack.pop_back();
            return Stack.empty();
        }
        Mismatch = (t.Kind & (MatchBegin | MatchEnd)) ? "\n\r*** \\begin...\\end  ?"
            : (t.Kind & (MatchIf | MatchFi))          ? "\n\r*** \\if...\\fi  ?"
                                                       : "\n\r*** left...right ?";
        return false;
    }
    bool Stopped() const { return Overflow; }

private:
    static BYTE Partner(BYTE kind)
    {
        switch (kind) {
        case MatchBegin: return MatchEnd;
        case MatchEnd: return MatchBegin;
        case MatchIf: return MatchFi;
        case MatchFi: return MatchIf;
        case MatchOpening: return MatchClosing;
        default: return MatchOpening;
        }
    }
    bool TogglesWith(const MatchToken& top, const MatchToken& t) const
    {
        if (top.Kind != MatchToggled || top.Character != t.Character)
            return false;
        // The XOR leaves a flag set where the two tokens differ: one escaped and one plain give
        // MatchAfterEscape, which rules the pair out under this setting.
        if (rules_.Has(StrictControlPlainMatching) && ((top.Flags ^ t.Flags) & MatchAfterEscape))
            return false;
        return !(rules_.Has(StrictDoubleSingleMatching) && ((top.Flags ^ t.Flags) & MatchDoubled));
    }
    // Returns false in both cases, since opening a level can't complete the search. A full stack
    // sets Overflow, which ends it through Stopped().
    bool Push(const MatchToken& t)
    {
        if (Stack.size() >= MaxMatchTokens) {
            Overflow = true;
            return false;
        }
        Stack.push_back(t);
        return false;
    }
    const DelimiterRules& rules_;
    bool forward_;
};

constexpr char NoDelimiterMessage[] = "No delimiter to be matched in this line.\n\rPlease select a delimiter to be matched...";
constexpr char TooManyMessage[] = "Too many Delimiters in a line!";
}

bool JumpToMatchingDelimiter(TextBuffer& b, DelimiterCheckView& view)
{
    const DelimiterRules rules = ReadDelimiterRules(b.FileNameRef);
    // The scans below read through GetLineText, so the current line's LineBuffer has to be put
    // into the text first.
    b.PutLine(b.CurLine, b.LineBuffer);
    std::vector<MatchToken> tokens;
    MatchSearch* search = nullptr;
    try {
        // Reserves the most that a scan can add, so that running out of memory is reported here,
        // before the caret moves.
        tokens.reserve(MaxMatchTokens + 1);
    } catch (const std::bad_alloc&) {
        view.Warn("Not Enough Memory to perform Delimiters Matching Check!");
        return false;
    }
    // With a selection, the scan begins at its start if that lies in the current line: the smaller
    // column when both ends are here, the caret when the anchor is further down. Otherwise the
    // whole line is scanned.
    LONG startCol = 0;
    if (b.SelectionMode == 1 && b.AnchorLine == b.CurLine)
        startCol = std::min(b.CurCol, b.AnchorCol);
    else if (b.SelectionMode == 1 && b.AnchorLine > b.CurLine)
        startCol = b.CurCol;
    LONG line = b.CurLine;
    if (!ScanMatchTokens(rules, TextOf(b, line), startCol, tokens)) {
        view.Warn(TooManyMessage);
        return false;
    }
    // A line without delimiters falls back to the line above and then to the one below. For the
    // line above the caret goes to its end, which makes its last token the nearest.
    if (tokens.empty() && line > 0) {
        if (ScanMatchTokens(rules, TextOf(b, line - 1), 0, tokens) && !tokens.empty()) {
            --line;
            b.MoveTo(static_cast<LONG>(TextOf(b, line).size()), line);
        }
    }
    if (tokens.empty() && line < b.LineCount) {
        if (ScanMatchTokens(rules, TextOf(b, line + 1), 0, tokens) && !tokens.empty())
            ++line;
    }
    if (tokens.empty()) {
        view.Warn(NoDelimiterMessage);
        return false;
    }
    const LONG caretCol = b.CurCol;
    std::size_t chosen = 0;
    LONG best = -1;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        LONG s = tokens[i].StartCol(), e = tokens[i].EndCol;
        // The distance is 0 from the token's start to just after its end. On a tie the leftmost
        // token stays chosen: in "()" with the caret at column 1 both are at distance 0, and "("
        // wins.
        LONG d = caretCol >= s && caretCol <= e ? 0 : caretCol < s ? s - caretCol : caretCol - e;
        if (best < 0 || d < best) {
            best = d;
            chosen = i;
        }
    }
    // A copy, because the search refills the token vector with other lines.
    const MatchToken first = tokens[chosen];
    // A toggled delimiter has no direction of its own, so the caret decides. For "$" in columns 4
    // to 5, a caret at 4 searches forward and a caret at 5 backward.
    const bool forward = (first.Kind & (MatchBegin | MatchIf | MatchOpening))
        || (first.Kind == MatchToggled && caretCol < first.EndCol);
    MatchSearch s(rules, forward);
    search = &s;
    s.Stack.reserve(MaxMatchTokens);
    s.Stack.push_back(first);
    b.SelectionMode = 0;
    b.MoveTo(forward ? first.EndCol : first.StartCol(), line);
    view.CaretChanged();
    view.Repaint(b.CurCol, line, 0, true);
    // The delay is capped at 65535 so that it doesn't wrap in the WORD.
    view.Pause(static_cast<WORD>(std::min(2 * rules.Table->SlowModeDelay, 65535)));

    bool found = false, tooMany = false, cancelled = false;
    MatchToken partner{};
    LONG partnerLine = line;
    auto takeAll = [&](std::size_t from, std::size_t to) {  // [from, to) in the search's order
        for (std::size_t k = from; k < to && !found && !search->Stopped(); ++k) {
            const MatchToken& t = forward ? tokens[k] : tokens[tokens.size() - 1 - k];
            if (search->Take(t)) {
                found = true;
                partner = t;
                partnerLine = line;
            }
        }
    };
    // Starts just beyond the chosen token. Backward, index k stands for tokens[size - 1 - k], so
    // with 5 tokens and number 3 chosen the search starts at k = 2, which is token 2.
    takeAll(forward ? chosen + 1 : tokens.size() - chosen, tokens.size());
    while (!found && !s.Stopped() && !tooMany) {
        line += forward ? 1 : -1;
        if (line < 0 || line > b.LineCount)
            break;
        if (view.Cancelled()) {
            cancelled = true;
            break;
        }
        // A line with too many tokens ends the search without any of them being taken, since a
        // partial line could give a wrong partner.
        tooMany = !ScanMatchTokens(rules, TextOf(b, line), 0, tokens);
        if (!tooMany)
            takeAll(0, tokens.size());
    }
    if (found) {
        // The caret lands on the far side of the partner, so that the pair lies between its old
        // and new position. When nothing is found it stays at the chosen delimiter, and a
        // cancelled search shows no warning.
        b.MoveTo(forward ? partner.EndCol : partner.StartCol(), partnerLine);
    } else if (!cancelled) {
        std::string message = std::string("Matching Delimiter not Found ") + (forward ? "(forward)..." : "(backward)...");
        if (s.Mismatch)
            message += s.Mismatch;
        if (s.Overflow)
            message += "\n\rDelimiters Stack Overflow: Too many nested delimiters!";
        else if (tooMany)
            message += std::string("\n\r") + TooManyMessage;
        view.Warn(message);
    }
    view.CaretChanged();
    view.RepaintAll();
    return found;
}

namespace {
// The flash's delimiter characters of a line before `endCol` (a comment ends the line).
struct FlashToken {
    LONG Col, Length;
    char Character;
    bool Escaped, Doubled;
};

// An escape and its character are read together, so "\{" at column 3 gives Col 3 and Length 2. A
// doubled token needs both characters before `endCol`, which keeps the typed token out of a
// backward search.
std::vector<FlashToken> FlashTokens(const DelimiterRules& rules, std::string_view text, LONG fromCol, LONG endCol)
{
    std::vector<FlashToken> tokens;
    endCol = std::min<LONG>(endCol, static_cast<LONG>(text.size()));
    for (LONG i = std::max<LONG>(fromCol, 0); i < endCol; ++i) {
        char c = text[i];
        if (!rules.Starts[static_cast<BYTE>(c)])
            continue;
        if (rules.IsComment(text.substr(static_cast<std::size_t>(i))))
            break;
        bool escaped = false;
        if (rules.EscapeOn && c == TexEscapeCharacter) {
            if (++i >= endCol)
                break;
            c = text[i];
            escaped = true;
        }
        if (!rules.IsActive(c))
            continue;
        const WORD f = rules.Entry(c).Flags;
        if (escaped && !(f & DelimiterControl))
            continue;
        bool doubled = (f & DelimiterDouble) && i + 1 < endCol && text[i + 1] == c;
        if (!doubled && !(f & DelimiterSingle))
            continue;
        LONG start = escaped ? i - 1 : i;
        if (doubled)
            ++i;
        tokens.push_back({start, i + 1 - start, c, escaped, doubled});
    }
    return tokens;
}

// The column where the line's first comment begins, or its length.
LONG CommentColumn(const DelimiterRules& rules, std::string_view text)
{
    for (LONG i = 0; i < static_cast<LONG>(text.size()); ++i) {
        // Skips the escaped character too, so that an escaped comment sign isn't taken for the
        // start of a comment.
        if (rules.EscapeOn && text[i] == TexEscapeCharacter) {
            ++i;
            continue;
        }
        if (rules.IsComment(text.substr(static_cast<std::size_t>(i))))
            return i;
    }
    return static_cast<LONG>(text.size());
}

bool Fits(const DelimiterRules& rules, char typed, bool escaped, bool doubled, const FlashToken& partner)
{
    // It is enough that one of the two entries names the other as its partner; the pair fails only
    // when neither does.
    if (rules.Has(StrictLeftRightMatching) && rules.Entry(typed).Partner != static_cast<BYTE>(partner.Character)
        && rules.Entry(partner.Character).Partner != static_cast<BYTE>(typed))
        return false;
    if (rules.Has(StrictControlPlainMatching) && escaped != partner.Escaped)
        return false;
    return !(rules.Has(StrictDoubleSingleMatching) && doubled != partner.Doubled);
}
}

FlashResult FindFlashPartner(const TextBuffer& buffer, LONG line, LONG col, LONG pageLines)
{
    FlashResult r;
    const DelimiterRules rules = ReadDelimiterRules(buffer.FileNameRef);
    std::string_view text = TextOf(buffer, line);
    if (col < 0 || col >= static_cast<LONG>(text.size()) || !rules.IsActive(text[col]))
        return r;
    const char c = text[col];
    const DelimiterCharEntry& entry = rules.Entry(c);
    LONG start = col;
    // The caret stands after the typed character, so a doubled token reaches to the left: typing
    // the second "$" of "$$" at column 1 gives a token from column 0 with length 2.
    bool doubled = col > 0 && text[col - 1] == c && (entry.Flags & DelimiterDouble);
    if (doubled)
        start = col - 1;
    else if (!(entry.Flags & DelimiterSingle))
        return r;
    bool escaped = rules.EscapeOn && start > 0 && text[start - 1] == TexEscapeCharacter;
    if (escaped && (entry.Flags & DelimiterControl)) {
        --start;
    } else if (escaped) {
        // The escape belongs to the first of the two characters, so the typed one stands alone. In
        // "\$$" without DelimiterControl, the token is just the plain "$" at column 2.
        if (!doubled || !(entry.Flags & DelimiterSingle))
            return r;
        doubled = escaped = false;
        start = col;
    }
    if (start >= CommentColumn(rules, text))
        return r;
    r.TokenCol = start;
    r.TokenLength = col + 1 - start;

    // A page of 25 lines gives a reach of 110 lines in the search direction; a negative page
    // height counts as 0 and leaves 10.
    const LONG reach = 4 * std::max<LONG>(pageLines, 0) + 10;
    const bool limits = rules.Has(ApplyLineLimits);
    auto found = [&](const FlashToken& t, LONG at) {
        r.Found = true;
        r.Fits = Fits(rules, c, escaped, doubled, t);
        r.PartnerCol = t.Col;
        r.PartnerLength = t.Length;
        r.PartnerLine = at;
    };
    const WORD kind = entry.Flags;
    if ((kind & (DelimiterRight | DelimiterLeft)) && !rules.Has(AutoMatchLeftRight))
        return r;
    if (kind & DelimiterRight) {
        r.Counts = true;
        int depth = 0;
        for (LONG l = line; l >= 0 && line - l <= reach; --l) {
            if (limits && line - l > entry.LineLimit)
                break;
            // The typed line is read only up to the token itself, or the token would be found as
            // its own neighbour. 1 << 30 stands for the whole line, as FlashTokens cuts it to the
            // length.
            std::vector<FlashToken> tokens = FlashTokens(rules, TextOf(buffer, l), 0, l == line ? start : 1 << 30);
            for (auto t = tokens.rbegin(); t != tokens.rend(); ++t) {
                WORD f = rules.Entry(t->Character).Flags;
                if (f & DelimiterRight)
                    ++depth;
                else if ((f & DelimiterLeft) && depth-- == 0)
                    return found(*t, l), r;
            }
        }
    } else if (kind & DelimiterLeft) {
        // The mirror image of the search above: it starts after the typed character and runs
        // downward, with left delimiters raising the depth.
        r.Counts = true;
        int depth = 0;
        for (LONG l = line; l <= buffer.LineCount && l - line <= reach; ++l) {
            std::vector<FlashToken> tokens = FlashTokens(rules, TextOf(buffer, l), l == line ? col + 1 : 0, 1 << 30);
            for (const FlashToken& t : tokens) {
                WORD f = rules.Entry(t.Character).Flags;
                if (f & DelimiterLeft)
                    ++depth;
                else if ((f & DelimiterRight) && depth-- == 0)
                    return found(t, l), r;
            }
        }
    } else if ((kind & DelimiterToggled) && rules.Has(AutoMatchToggled)
               && !(col + 1 < static_cast<LONG>(text.size()) && text[col + 1] == c)) {
        // Bounded like the other searches, so that a typed "$" never reads the whole text.
        r.Counts = true;
        for (LONG l = line; l >= 0 && line - l <= reach; --l) {
            if (limits && line - l > entry.LineLimit)
                break;
            std::vector<FlashToken> tokens = FlashTokens(rules, TextOf(buffer, l), 0, l == line ? start : 1 << 30);
            for (auto t = tokens.rbegin(); t != tokens.rend(); ++t) {
                if (t->Character != c)
                    continue;
                if (rules.Has(StrictControlPlainMatching) && t->Escaped != escaped)
                    continue;
                if (rules.Has(StrictDoubleSingleMatching) && t->Doubled != doubled)
                    continue;
                return found(*t, l), r;
            }
        }
    }
    return r;
}
