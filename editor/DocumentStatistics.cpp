/*
 * Counts the characters, words, commands, formulas and quotes of a text or a selection and works
 * out their percentages. EditorDocument::ComputeStatistics picks the range and stores the caret
 * line, then CountStatistics cuts each line to the range and hands it to one StatisticsScanner.
 * The scanner splits the line into tokens and adds each to its class, and all but comments also to
 * the surrounding context: displayed math, inline math, quote or plain text. That context lasts
 * from line to line, so lines must be scanned in order by the same scanner. The shares come last,
 * from the corrected total.
 */
#include "editor/DocumentStatistics.h"

#include "core/delimiters/LaTeXModeSettings.h"
#include "core/delimiters/TexPredicates.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/CharacterClasses.h"
#include "core/services/Busy.h"
#include "editor/CaretMoves.h"
#include "editor/EditorDocument.h"
#include "winapi/user/Cursor.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// The opening and closing kinds change the scanner's context; the others only add to counts.
enum TokenKind : int {
    OtherToken = 0,
    WordToken = 1,
    NumberToken = 2,
    PunctuationToken = 3,
    SymbolToken = 4,
    CommandToken = 5,
    CommentToken = 6,
    InlineOpen = 7,
    InlineClose = 8,
    DisplayOpen = 9,
    DisplayClose = 10,
    QuoteOpen = 11,
    QuoteClose = 12,
};

// The document's TeX options, looked up once for the count rather than at every character.
struct TexOptions {
    bool Escapes = false;
    bool DollarMath = false;
    bool LaTeXMath = false;
    bool Quotes = false;
    bool SkipParameters = false;
    std::string_view Comment;  // empty: comments are not recognised
    const std::vector<std::string>* MathEnvironments = nullptr;

    // The comment string and the environment list are not copied but point into the settings,
    // which must stay unchanged while the scanner lives.
    explicit TexOptions(LPCSTR fileName)
    {
        Escapes = IsTexEscape(TexEscapeCharacter, fileName);
        DollarMath = IsDollarMathOn(fileName);
        LaTeXMath = IsLaTeXMathOn(fileName);
        Quotes = IsTexQuotesOn(fileName);
        SkipParameters = IsSkipParametersOn(fileName);
        if (const LaTeXModeSettings* s = Settings.LaTeXModeSettings.get()) {
            if (IsTexComment(s->CommentString, fileName))
                Comment = s->CommentString;
            if (s->Options[MathEnvironmentsOption])
                MathEnvironments = &s->MathEnvironments;
        }
    }
};

bool IsPunctuation(char c) { return c != '\0' && std::strchr("!,.:;?", c) != nullptr; }
bool IsSymbol(char c) { return c != '\0' && std::strchr("\"@#$%&'()*+-/<=>[\\]^`{|}~", c) != nullptr; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class StatisticsScanner {
public:
    StatisticsScanner(LPCSTR fileName, DocumentStatistics& s)
        : options_(fileName), names_(CharClasses().NameCharSet), s_(s)
    {
    }

    void ScanLine(std::string_view text)
    {
        text_ = text;
        pos_ = 0;
        while (pos_ < text_.size()) {
            LONG length = 0;
            int kind = NextToken(length);
            // Every token is at least one character long, so a zero length can only mean the end
            // of the line, and the loop always advances.
            if (length == 0)
                break;  // only blanks were left
            Count(kind, static_cast<DWORD>(length));
        }
    }

    // A line end or blanks belong to the class around them.
    void AddToContext(DWORD n)
    {
        // Math goes before quotes, so a formula inside a quotation counts as math only.
        if (displayMath_)
            s_.DisplayedMathCharacters += n;
        else if (inlineMath_)
            s_.TextEquationCharacters += n;
        else if (quoteDepth_ > 0)
            s_.QuoteCharacters += n;
        else
            s_.TextCharacters += n;
    }

    // To be called once, after the last line: a formula still open then is an error, and the
    // quotes still open are reported.
    void Finish()
    {
        if (inlineMath_)
            ++s_.TextEquationErrors;
        if (displayMath_)
            ++s_.DisplayedMathErrors;
        s_.OpenQuotes = static_cast<DWORD>(std::max(quoteDepth_, 0L));
    }

private:
    // Gives NUL past the end, which lets the scanner look ahead freely.
    char At(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
    bool IsName(char c) const { return c != '\0' && names_.Contains(c); }
    bool Follows(std::size_t at, std::string_view word) const { return text_.substr(at, word.size()) == word; }

    // Passes one group that opens with `open` at pos_ and closes within the line.
    void SkipGroup(char open, char close)
    {
        if (At(pos_) != open)
            return;
        int depth = 0;
        for (std::size_t i = pos_; i < text_.size(); ++i) {
            if (text_[i] == open)
                ++depth;
            else if (text_[i] == close && --depth == 0) {
                // Nested groups are passed whole: "{a{b}c}" ends behind the last brace. If the
                // group does not close on this line, pos_ stays put and its text is scanned as
                // usual.
                pos_ = i + 1;
                return;
            }
        }
    }

    // After \begin or \end: a braced argument whose text begins with a math environment.
    bool MathEnvironmentFollows() const
    {
        if (!options_.MathEnvironments)
            return false;
        std::size_t i = pos_;
        while (At(i) == ' ')
            ++i;
        if (At(i) != '{')
            return false;
        return StartsWithListedWord(text_.substr(i + 1), *options_.MathEnvironments);
    }

    int Command(std::size_t start, LONG& length)
    {
        // Passes the escape character; what follows decides the kind.
        ++pos_;
        int kind = CommandToken;
        char c = At(pos_);
        if (options_.LaTeXMath && (c == '[' || c == ']' || c == '(' || c == ')')) {
            kind = c == '[' ? DisplayOpen : c == ']' ? DisplayClose : c == '(' ? InlineOpen : InlineClose;
            ++pos_;
        } else if (IsName(c)) {
            while (IsName(At(pos_)))
                ++pos_;
            std::string_view name = text_.substr(start + 1, pos_ - start - 1);
            if (options_.LaTeXMath && (name == "begin" || name == "end") && MathEnvironmentFollows()) {
                kind = name == "begin" ? DisplayOpen : DisplayClose;
            } else if (options_.SkipParameters) {
                // Each call does nothing unless its bracket comes next, so arguments are passed in
                // this order only. "\section[x]{y}" becomes one command of 14 characters, and the
                // words inside it are not counted as words.
                SkipGroup('{', '}');
                SkipGroup('[', ']');
                SkipGroup('{', '}');
            }
        } else if (pos_ < text_.size()) {
            // An escape before any other character takes just that one, as in "\%"; an escape at
            // the line's end is a command of length 1.
            ++pos_;
        }
        length = static_cast<LONG>(pos_ - start);
        return kind;
    }

    int NextToken(LONG& length)
    {
        std::size_t blanks = 0;
        while (At(pos_) == ' ') {
            ++pos_;
            ++blanks;
        }
        // Blanks are counted here and not as a token, both as white space and for their context.
        if (blanks) {
            s_.WhiteSpace += static_cast<DWORD>(blanks);
            AddToContext(static_cast<DWORD>(blanks));
        }
        length = 0;
        if (pos_ >= text_.size())
            return OtherToken;
        const std::size_t start = pos_;
        const char c = text_[pos_];
        // Tested before the dollar sign, so that an escaped dollar is a command and opens no
        // formula.
        if (options_.Escapes && c == TexEscapeCharacter)
            return Command(start, length);
        int kind = OtherToken;
        if (options_.DollarMath && c == '$') {
            if (At(pos_ + 1) == '$') {
                // Opening and closing look the same, so the current state decides which it is.
                kind = displayMath_ ? DisplayClose : DisplayOpen;
                pos_ += 2;
            } else {
                kind = inlineMath_ ? InlineClose : InlineOpen;
                ++pos_;
            }
        } else if (options_.Quotes && !displayMath_ && !inlineMath_ && c == '`' && At(pos_ + 1) == '`') {
            // Only outside math, where two apostrophes may be a double prime. A closing pair needs
            // an open quote; without one it falls through to the symbols, so the depth never drops
            // below 0.
            kind = QuoteOpen;
            pos_ += 2;
        } else if (options_.Quotes && !displayMath_ && !inlineMath_ && quoteDepth_ > 0 && c == '\''
                   && At(pos_ + 1) == '\'') {
            kind = QuoteClose;
            pos_ += 2;
        } else if (!options_.Comment.empty() && Follows(pos_, options_.Comment)) {
            // A comment takes the rest of the line.
            kind = CommentToken;
            pos_ = text_.size();
        } else if (IsName(c)) {
            while (IsName(At(pos_)))
                ++pos_;
            // A name character standing alone counts as a symbol, not as a word.
            kind = pos_ - start > 1 ? WordToken : SymbolToken;
        } else if (IsDigit(c)) {
            // Commas and full stops belong to the number only between digits: "2024." ends
            // with a full stop of the sentence.
            ++pos_;
            // "1,234.5." gives a number of 7 characters and leaves the last full stop as
            // punctuation.
            while (IsDigit(At(pos_)) || ((At(pos_) == ',' || At(pos_) == '.') && IsDigit(At(pos_ + 1))))
                ++pos_;
            kind = NumberToken;
        } else if (IsPunctuation(c)) {
            kind = PunctuationToken;
            ++pos_;
        } else if (IsSymbol(c)) {
            kind = SymbolToken;
            ++pos_;
            // Repeated dashes and quote characters form one symbol: "---" counts once, with 3
            // characters.
            if (c == '-' || c == '`' || c == '\'')
                while (At(pos_) == c)
                    ++pos_;
        } else {
            ++pos_;
        }
        length = static_cast<LONG>(pos_ - start);
        return kind;
    }

    // Class totals and context totals overlap: a word in a quote adds to both. Comments are kept
    // out of every context.
    void Count(int kind, DWORD n)
    {
        switch (kind) {
        case WordToken: ++s_.Words; s_.WordCharacters += n; AddToContext(n); break;
        case NumberToken: ++s_.Numbers; s_.NumberCharacters += n; AddToContext(n); break;
        case PunctuationToken: ++s_.Punctuation; s_.PunctuationCharacters += n; AddToContext(n); break;
        case SymbolToken: ++s_.Symbols; s_.SymbolCharacters += n; AddToContext(n); break;
        case CommandToken: ++s_.Commands; s_.CommandCharacters += n; AddToContext(n); break;
        case CommentToken: ++s_.Comments; s_.CommentCharacters += n; break;
        case InlineOpen:
            // Opening what is already open is an error, but the formula is still counted and stays
            // open until the next close. The displayed kind below works alike.
            if (inlineMath_)
                ++s_.TextEquationErrors;
            inlineMath_ = true;
            ++s_.TextEquations;
            s_.TextEquationCharacters += n;
            break;
        case InlineClose:
            s_.TextEquationCharacters += n;
            if (inlineMath_)
                inlineMath_ = false;
            else
                ++s_.TextEquationErrors;
            break;
        case DisplayOpen:
            if (displayMath_)
                ++s_.DisplayedMathErrors;
            displayMath_ = true;
            ++s_.DisplayedMath;
            s_.DisplayedMathCharacters += n;
            break;
        case DisplayClose:
            s_.DisplayedMathCharacters += n;
            if (displayMath_)
                displayMath_ = false;
            else
                ++s_.DisplayedMathErrors;
            break;
        case QuoteOpen: ++quoteDepth_; ++s_.TextQuotes; s_.QuoteCharacters += n; break;
        case QuoteClose: s_.QuoteCharacters += n; --quoteDepth_; break;
        default: AddToContext(n); break;
        }
    }

    TexOptions options_;
    const CharacterSet& names_;
    DocumentStatistics& s_;
    std::string_view text_;
    std::size_t pos_ = 0;
    bool displayMath_ = false, inlineMath_ = false;
    long quoteDepth_ = 0;
};

// In 64 bits: a class of a 12 MB text times 100 passes 32 bits.
DWORD Share(DWORD part, DWORD total)
{
    const std::uint64_t d = std::max<DWORD>(total, 1);
    const std::uint64_t share = (std::uint64_t(part) * 100 + d / 2) / d;
    return static_cast<DWORD>(std::min<std::uint64_t>(share, 100));
}

void ComputeShares(DocumentStatistics& s)
{
    const DWORD d = s.Characters;
    s.WhiteSpaceShare = Share(s.WhiteSpace, d);
    s.TextShare = Share(s.TextCharacters, d);
    s.WordShare = Share(s.WordCharacters, d);
    s.NumberShare = Share(s.NumberCharacters, d);
    s.PunctuationShare = Share(s.PunctuationCharacters, d);
    s.SymbolShare = Share(s.SymbolCharacters, d);
    s.CommandShare = Share(s.CommandCharacters, d);
    s.CommentShare = Share(s.CommentCharacters, d);
    s.DisplayedMathShare = Share(s.DisplayedMathCharacters, d);
    s.TextEquationShare = Share(s.TextEquationCharacters, d);
    s.QuoteShare = Share(s.QuoteCharacters, d);
}

bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

StatisticsRange WholeTextStatisticsRange(const TextBuffer& b)
{
    StatisticsRange r;
    r.FirstLine = 0;
    r.LastLine = b.LineCount;
    return r;
}

StatisticsRange SelectionStatisticsRange(const TextBuffer& b)
{
    StatisticsRange r;
    r.Selection = true;
    r.FirstLine = std::min(b.CurLine, b.AnchorLine);
    r.LastLine = std::max(b.CurLine, b.AnchorLine);
    // A column block within one line is the same as a stream selection and is treated as one.
    if (b.ColumnBlock && b.AnchorLine != b.CurLine) {
        r.ColumnBlock = true;
        r.StartCol = std::min(b.CurCol, b.AnchorCol);
        r.EndCol = std::max(b.CurCol, b.AnchorCol);
        return r;
    }
    // The columns follow the ends in text order, so EndCol may be smaller than StartCol when the
    // lines differ.
    bool anchorFirst = b.AnchorLine < b.CurLine || (b.AnchorLine == b.CurLine && b.AnchorCol < b.CurCol);
    r.StartCol = anchorFirst ? b.AnchorCol : b.CurCol;
    r.EndCol = anchorFirst ? b.CurCol : b.AnchorCol;
    return r;
}

bool CountStatistics(const TextBuffer& b, const StatisticsRange& range, LPCSTR fileName, DocumentStatistics& s,
                     const std::function<bool()>& poll)
{
    s = DocumentStatistics{};
    // The last byte is never written and stays 0 from the reset, so a long name is cut but
    // terminated.
    if (fileName)
        std::strncpy(s.FileName, fileName, StatisticsFileNameLength - 1);
    StatisticsScanner scanner(fileName, s);
    bool inParagraph = false, completed = true;
    const LONG last = std::min(range.LastLine, b.LineCount);
    for (LONG line = std::max<LONG>(range.FirstLine, 0); line <= last; ++line) {
        const char* raw = b.GetLineText(line);
        std::string_view text = raw ? std::string_view(raw) : std::string_view();
        // The end is cut before the start, because both columns count from the line's beginning:
        // "abcdef" from 2 to 4 becomes "abcd", then "cd". A column block cuts every line, a stream
        // only its first and last.
        if (line == last || range.ColumnBlock)
            text = text.substr(0, static_cast<std::size_t>(std::clamp<LONG>(range.EndCol, 0, static_cast<LONG>(text.size()))));
        if (line == range.FirstLine || range.ColumnBlock)
            text.remove_prefix(std::min(text.size(), static_cast<std::size_t>(std::max<LONG>(range.StartCol, 0))));
        const bool blank = Blank(text);
        // A blank last line is what remains after the final line end, so it counts neither as a
        // line nor, below, as a blank one.
        if (!(line == b.LineCount && blank))
            ++s.Lines;
        // Two characters for the line end, on every line.
        s.Characters += 2;
        if (!text.empty()) {
            if (!blank && !inParagraph) {
                ++s.Paragraphs;
                inParagraph = true;
            }
            // Added before the line is scanned, so it goes to the context in force at the line's
            // start. An empty line adds to no context.
            scanner.AddToContext(2);
        }
        if (blank) {
            if (line < b.LineCount)
                ++s.BlankLines;
            inParagraph = false;
        } else {
            scanner.ScanLine(text);
            s.Characters += static_cast<DWORD>(text.size());
        }
        // Asked once per line; a null poll never cancels. After a cancel the partial counts still
        // get their shares and the closing checks.
        if (poll && poll()) {
            completed = false;
            break;
        }
    }
    // The selection's last line has no line end of its own, so its two characters come off again.
    // The test keeps the unsigned total from wrapping.
    if (range.Selection && s.Characters > 1)
        s.Characters -= 2;
    // Must follow the correction above, as every share is taken from this total.
    ComputeShares(s);
    scanner.Finish();
    return completed;
}

bool EditorDocument::ComputeStatistics(DocumentStatistics& statistics)
{
    // Cleared first, so a document that is not live reports zeros.
    statistics = DocumentStatistics{};
    if (!Live())
        return true;
    TextBuffer& b = Buffer;
    // Only a selection of mode 1 limits the count; any other is cleared and the whole text is
    // counted.
    if (b.SelectionMode != 1)
        ClearSelection();
    StatisticsRange range = b.SelectionMode == 1 ? SelectionStatisticsRange(b) : WholeTextStatisticsRange(b);
    bool completed = true;
    {
        BusyPhase busy;
        BusyUndoHint = false;
        // Brings the caret line's edits into the stored lines, which are what CountStatistics
        // reads.
        StoreCaretLine(b);
        b.TableOnly = true;
        completed = CountStatistics(b, range, FileName.c_str(), statistics, [this] {
            // Runs after every line, keeping the wait cursor up while this is the active child and
            // passing a cancel on to the count.
            if (ActiveChild)
                SetCursor(LoadCursor(0, IDC_WAIT));
            return PollCancel();
        });
        // Reset on completion and on cancel alike, before the caret line is loaded again.
        b.TableOnly = false;
        b.LoadLine(b.CurLine);
    }
    UpdateCaret();
    UpdateStatus(false);
    return completed;
}
