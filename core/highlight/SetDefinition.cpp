/*
 * Turns a set definition into a CharacterSet by recursive descent and words the errors found.
 * CompileSetDefinition runs one Parser over the text; its rules call each other from Expression
 * down to Primary, share one read position and return the set each part stands for. Nothing is
 * thrown: Fail records an error in the shared result, and the rules test Failed before going on.
 * "~" binds tightest, then "*", then "+" and "-" from left to right.
 */
#include "core/highlight/SetDefinition.h"

#include "core/text/CharacterClasses.h"
#include "winapi/user/MessageBox.h"

#include <cstring>

namespace {

struct StandardSet {
    const char* Name;
    bool (*Holds)(char c);
};

// Chosen by their first letter; matched exactly, case included.
const StandardSet kStandardSets[] = {
    {"AlphaNumeric", [](char c) { return IsLetterOrDigit(c); }},
    {"Empty", [](char) { return false; }},
    {"Full", [](char) { return true; }},
    {"LowerCase", [](char c) { return IsLetter(c) && IsLower(c); }},
    {"Numeric", [](char c) { return IsLetterOrDigit(c) && !IsLetter(c); }},
    {"Space", [](char c) { return c == ' '; }},
    {"Text", [](char c) { return IsLetter(c); }},
    {"UpperCase", [](char c) { return IsLetter(c) && IsUpper(c); }},
};

// The first letters in the table differ, so a letter picks at most one set; an entry reusing an
// earlier one's letter would not be found. The letter also decides which name a misspelling is
// reported against: "Txt" is answered with "Text".
const StandardSet* StandardSetByLetter(char c)
{
    for (const StandardSet& s : kStandardSets)
        if (s.Name[0] == c)
            return &s;
    return nullptr;
}

CharacterSet MakeStandardSet(const StandardSet& s)
{
    CharacterSet set;
    // Code 0 is left out even of "Full", which matches the range 1..255 that "#{n}" accepts. The
    // counter is wider than a char so that the loop can end.
    for (unsigned c = 1; c < 256; ++c)
        if (s.Holds(static_cast<char>(c)))
            set.Add(static_cast<unsigned char>(c));
    return set;
}

// Recursive descent over the definition. The first error stops the parse: every rule returns
// at once once an error is set, except the check for a surplus ")" outside all parentheses,
// which runs at the end of every expression and operand and so overrides an earlier error.
class Parser {
public:
    // Keeps the pointer and the reference, so the text and the result must outlive the parser.
    Parser(const char* text, SetDefinitionResult& result)
        : text_(text), length_(std::strlen(text)), result_(result) {}

    CharacterSet Parse()
    {
        CharacterSet set = Expression();
        SkipBlanks();
        // Expression stops at whatever is no operator, so text left over means one is missing:
        // "Text Numeric" fails at position 5.
        if (!Failed() && pos_ < length_)
            Fail(SetDefinitionError::OperatorExpected, pos_);
        return set;
    }

private:
    // Reads past the end as a NUL, which matches no symbol of the language, so looking one
    // character ahead needs no bounds check.
    char At(size_t i) const { return i < length_ ? text_[i] : '\0'; }
    char Current() const { return At(pos_); }
    bool Failed() const { return result_.Error != SetDefinitionError::None; }

    void SkipBlanks()
    {
        while (Current() == ' ')
            ++pos_;
    }

    void Fail(SetDefinitionError error, size_t at, std::string expected = {})
    {
        if (error == SetDefinitionError::ExtraParenthesis && result_.Error == error && result_.Position == at)
            return;  // the same surplus ")" seen again on the way out
        // A later error replaces the earlier one but both count: ")" alone fails first as a
        // missing set name, then as a surplus parenthesis, so ErrorsFound is 2.
        result_.Error = error;
        result_.Position = at;
        result_.ExpectedName = std::move(expected);
        ++result_.ErrorsFound;
    }

    void CheckSurplusParenthesis()
    {
        // Inside parentheses a ")" belongs to the Primary that opened them, which consumes it.
        if (depth_ > 0)
            return;
        SkipBlanks();
        if (Current() == ')')
            Fail(SetDefinitionError::ExtraParenthesis, pos_);
    }

    CharacterSet Expression()
    {
        // One running set is changed from left to right: "[A..C]-[B]+[B]" ends as A, B and C,
        // because B is added back after it was taken out.
        CharacterSet set = Term();
        for (;;) {
            SkipBlanks();
            char op = Current();
            if (Failed() || (op != '+' && op != '-'))
                break;
            ++pos_;
            CharacterSet term = Term();
            if (op == '+')
                set |= term;
            else
                set -= term;
        }
        CheckSurplusParenthesis();
        return set;
    }

    CharacterSet Term()
    {
        CharacterSet set = Factor();
        for (;;) {
            SkipBlanks();
            if (Failed() || Current() != '*')
                break;
            ++pos_;
            set &= Factor();
        }
        return set;
    }

    CharacterSet Factor()
    {
        CharacterSet set;
        SkipBlanks();
        if (Failed())
            return set;
        if (pos_ >= length_) {
            // Also reached when an operator has nothing behind it: "Text+" fails at position 5.
            Fail(SetDefinitionError::DefinitionMissing, length_);
        } else if (Current() == '~') {
            ++pos_;
            // Calling Factor and not Term ties "~" to the next operand alone: "~[A]*[B]"
            // complements only the A.
            set = Complement(Factor());
        } else {
            set = Primary();
        }
        CheckSurplusParenthesis();
        return set;
    }

    CharacterSet Primary()
    {
        char c = Current();
        if (c == '(') {
            ++pos_;
            ++depth_;
            CharacterSet set = Expression();
            // Lowered before the error test, so the outer rules have the right depth after a
            // failure too.
            --depth_;
            if (Failed())
                return set;
            SkipBlanks();
            if (Current() == ')')
                ++pos_;
            else
                Fail(SetDefinitionError::ParenthesisExpected, pos_);
            return set;
        }
        if (c == '[') {
            ++pos_;
            return List();
        }
        const StandardSet* standard = StandardSetByLetter(c);
        size_t nameLength = standard ? std::strlen(standard->Name) : 0;
        // Only the name's own length is compared, so "Textual" passes as "Text" and then fails at
        // the "u", position 4, for want of an operator.
        if (!standard || std::strncmp(text_ + pos_, standard->Name, nameLength) != 0) {
            Fail(SetDefinitionError::SetNameExpected, pos_, standard ? standard->Name : " ");
            return {};
        }
        pos_ += nameLength;
        return MakeStandardSet(*standard);
    }

    // Inside the brackets every character counts, blanks included.
    CharacterSet List()
    {
        CharacterSet set;
        for (;;) {
            if (pos_ >= length_) {
                Fail(SetDefinitionError::BracketExpected, length_);
                return set;
            }
            // In a run of "]" only the last one closes the list: "[a]]" holds "a" and "]", while
            // "[]" holds nothing.
            if (Current() == ']' && At(pos_ + 1) != ']') {
                ++pos_;
                return set;
            }
            unsigned char low = 0;
            if (!Item(low))
                return set;
            set.Add(low);
            // A loop, so that ranges can chain: in "A..F..K" the end F becomes the start of the
            // next range.
            while (Current() == '.' && At(pos_ + 1) == '.') {
                pos_ += 2;
                if (pos_ >= length_) {
                    Fail(SetDefinitionError::RangeEndMissing, length_);
                    return set;
                }
                unsigned char high = 0;
                if (!Item(high))
                    return set;
                set.AddRange(low, high);
                low = high;
            }
        }
    }

    // A character code "#{n}" or any other single character ("]" of a "]]" included).
    bool Item(unsigned char& code)
    {
        if (Current() != '#' || At(pos_ + 1) != '{') {
            code = static_cast<unsigned char>(Current());
            ++pos_;
            return true;
        }
        pos_ += 2;
        SkipBlanks();
        unsigned value = 0;
        size_t digitsEnd = pos_;
        // Stopping at 255 keeps a long number from overflowing. "#{300}" reads 3, 30, 300 and is
        // out of range; "#{2550}" stops at 255 and fails on the "0", where "}" is expected.
        while (value < 255 && Current() >= '0' && Current() <= '9') {
            value = value * 10 + static_cast<unsigned>(Current() - '0');
            digitsEnd = ++pos_;
        }
        SkipBlanks();
        if (value == 0 || value > 255) {
            // Points at the last digit read, not at blanks after it; without digits, at the
            // character before the place where one was expected.
            Fail(SetDefinitionError::CodeOutOfRange, digitsEnd - 1);
            return false;
        }
        if (Current() != '}') {
            Fail(SetDefinitionError::BraceExpected, pos_ < length_ ? pos_ : length_);
            return false;
        }
        ++pos_;
        code = static_cast<unsigned char>(value);
        return true;
    }

    const char* text_;
    size_t length_;
    SetDefinitionResult& result_;
    size_t pos_ = 0;
    int depth_ = 0;
};

void BeepForError() { MessageBeep(0); }

}  // namespace

SetDefinitionResult CompileSetDefinition(LPCSTR definition, CharacterSet& set)
{
    SetDefinitionResult result;
    Parser parser(definition ? definition : "", result);
    // Assigned on failure too, so a caller that must keep its old set has to compile into another
    // one.
    set = parser.Parse();
    return result;
}

bool CompileSetDefinition(LPCSTR definition, CharacterSet& set, std::string* errorText)
{
    SetDefinitionResult result = CompileSetDefinition(definition, set);
    if (result.Compiled())
        return true;
    for (int i = 0; i < result.ErrorsFound; ++i)
        BeepForError();
    if (errorText)
        *errorText = SetDefinitionErrorReport(definition, result);
    return false;
}

std::string SetDefinitionErrorMessage(const SetDefinitionResult& result)
{
    switch (result.Error) {
    case SetDefinitionError::Syntax: return "Syntax Error";
    case SetDefinitionError::CodeOutOfRange: return "Character Code out of Range: 1..255";
    case SetDefinitionError::BraceExpected: return "\"}\" expected - assumed missing";
    case SetDefinitionError::RangeEndMissing: return "End of interval \"[A..B]\" missing";
    case SetDefinitionError::BracketExpected: return "\"]\" expected - assumed missing";
    case SetDefinitionError::SetNameExpected: return "Standard Set Name expected: " + result.ExpectedName + "?";
    case SetDefinitionError::DefinitionMissing: return "Set Definition Missing";
    case SetDefinitionError::ParenthesisExpected: return "\")\" expected - assumed missing";
    case SetDefinitionError::OperatorExpected: return "Operator  \"+\", \"-\", or \"*\"  expected";
    case SetDefinitionError::ExtraParenthesis: return "Extra \")\" or forgotten \"(\"";
    default: return "Expression cannot be compiled";
    }
}

std::string SetDefinitionErrorReport(LPCSTR definition, const SetDefinitionResult& result)
{
    std::string marked = definition ? definition : "";
    // The cap puts the mark last for an error at the end and keeps insert from throwing.
    // "Textual", failing at 4, is shown as "Textu*****al".
    size_t at = result.Position < marked.size() ? result.Position + 1 : marked.size();
    marked.insert(at, "*****");
    return "Syntax Error in Set Definition...\r\n\n" + marked + "\r\n ***  " + SetDefinitionErrorMessage(result);
}
