/*
 * Builds the tables that classify characters and change or ignore their case, and answers queries
 * from them. A build runs in three steps that feed each other: the user class table, the
 * per-character lookups, then the derived sets. The result replaces the single instance behind
 * Current(), which the query and conversion functions read. The case conversions and comparisons
 * hand over to the system text functions while no user classes are in force, whereas IsLetter and
 * its relatives use the lookups in both cases.
 */
#include "core/text/CharacterClasses.h"

#include "core/settings/MainConfiguration.h"
#include "core/settings/SettingsRecords.h"
#include "winapi/base/Text.h"

#include <cstring>

namespace {

inline unsigned char U(char c) { return static_cast<unsigned char>(c); }

CharacterClasses BuildFrom(const CharacterSettings& settings, bool& evenAlphabet);

// The instance is built on first use from default settings, so queries work before any
// BuildCharClasses call. It goes through BuildFrom directly and therefore leaves the system
// layer's double-byte switch alone.
CharacterClasses& Current()
{
    static CharacterClasses classes = [] {
        bool even = true;
        return BuildFrom(CharacterSettings{}, even);
    }();
    return classes;
}

// Steps 1 to 3: the user class table.
void BuildClassTable(CharacterClasses& cc, const CharacterSettings& settings, bool& evenAlphabet)
{
    for (unsigned c = 0; c < 256; ++c) {
        char ch = static_cast<char>(c);
        // A digit is what the system calls alphanumeric but not alphabetic. Each code starts as
        // its own partner, which lets the comparisons do without a special case for characters
        // that have none.
        cc.CharClassTable[c] = {static_cast<BYTE>(IsCharAlphaNumeric(ch) && !IsCharAlpha(ch) ? ClassDigit : 0),
                                static_cast<BYTE>(c)};
    }
    if (settings.Korean16BitChars)
        for (unsigned c = 128; c < 256; ++c)
            cc.CharClassTable[c].Class = ClassLetter;

    // The alphabet is a zero-terminated field: a NUL in it ends it, so code 0 never gets a
    // class or a partner.
    const char* alphabet = settings.Alphabet.c_str();
    size_t length = std::strlen(alphabet);
    evenAlphabet = length % 2 == 0;
    // For the alphabet "AaBbc" the pairs start at 0 and 2, and the loop stops at 4, leaving 'c' to
    // the odd-length branch below. A character listed in several pairs keeps the class and partner
    // of the last one.
    for (size_t k = 0; k + 1 < length; k += 2) {
        unsigned char upper = U(alphabet[k]), lower = U(alphabet[k + 1]);
        cc.CharClassTable[upper].Partner = lower;
        cc.CharClassTable[lower].Partner = upper;
        // A pair of two equal characters declares a letter without case, so neither case bit is
        // set and case conversion leaves it as it is.
        if (upper == lower) {
            cc.CharClassTable[upper].Class = ClassLetter;
        } else {
            cc.CharClassTable[upper].Class = ClassLetter | ClassUpper;
            cc.CharClassTable[lower].Class = ClassLetter | ClassLower;
        }
    }
    if (!evenAlphabet) {
        // An unpaired last character is a letter without case, not a partner of the terminator.
        unsigned char last = U(alphabet[length - 1]);
        cc.CharClassTable[last] = {ClassLetter, last};
    }
}

// The per-character answers of the classes in force.
void BuildLookups(CharacterClasses& cc)
{
    const unsigned char* systemClass = CharClassTable();
    const unsigned char* systemUpper = CharUpperTable();
    const unsigned char* systemLower = CharLowerTable();
    for (unsigned c = 0; c < 256; ++c) {
        const CharClassEntry& e = cc.CharClassTable[c];
        if (cc.UserClassesInForce) {
            cc.Classes[c] = e.Class;
            // Partner alone does not tell the direction: for an upper-case letter it is the
            // lower-case form. The class bit decides whether the partner is the wanted form,
            // otherwise the character stays.
            cc.UpperCase[c] = (e.Class & ClassLower) ? e.Partner : static_cast<BYTE>(c);
            cc.LowerCase[c] = (e.Class & ClassUpper) ? e.Partner : static_cast<BYTE>(c);
            cc.CasePartner[c] = e.Partner;
        } else {
            cc.Classes[c] = systemClass[c];
            cc.UpperCase[c] = systemUpper[c];
            cc.LowerCase[c] = systemLower[c];
            // The system tables have no partner column, so it is derived: 'a' differs from its
            // upper case and gets 'A', 'A' does not and gets its lower case 'a', and '1' ends up
            // as its own partner.
            cc.CasePartner[c] = systemUpper[c] != c ? systemUpper[c] : systemLower[c];
        }
    }
}

// Steps 4 to 6: the derived sets.
void BuildDerivedSets(CharacterClasses& cc, const CharacterSettings& settings)
{
    cc.LeftSeparatorSet.Clear();
    // Codes 0 to 32 separate on both sides whatever the user enters, so control characters, the
    // blank and the end of the text count without being listed.
    cc.LeftSeparatorSet.AddRange(0, 32);
    IncludeChars(cc.LeftSeparatorSet, settings.LeftSeparators.c_str());
    cc.RightSeparatorSet.Clear();
    cc.RightSeparatorSet.AddRange(0, 32);
    IncludeChars(cc.RightSeparatorSet, settings.RightSeparators.c_str());
    cc.LeftExtraSet.Clear();
    IncludeChars(cc.LeftExtraSet, settings.LeftSeparatorsExtra.c_str());
    cc.RightExtraSet.Clear();
    IncludeChars(cc.RightExtraSet, settings.RightSeparatorsExtra.c_str());

    cc.NameCharSet.Clear();
    IncludeChars(cc.NameCharSet, "@_");
    cc.PrintableCharSet.Clear();
    cc.PrintableCharSet.AddRange(32, 126);
    // Codes above 126 become printable only as letters or digits of the classes in force. Digits
    // do not enter NameCharSet.
    for (unsigned c = 0; c < 256; ++c) {
        if (cc.Classes[c] & ClassLetter)
            cc.NameCharSet.Add(static_cast<unsigned char>(c));
        if (cc.Classes[c] & (ClassLetter | ClassDigit))
            cc.PrintableCharSet.Add(static_cast<unsigned char>(c));
    }

    // Starting from all 256 codes, this takes away the name characters, codes 1 to 31 and the
    // digits. Code 0 stays a member because the excluded range starts at 1. '@' and '_' are
    // removed along with NameCharSet, which is why they are added again at the end.
    cc.WordBreakCharSet.Bits.fill(0xFF);
    cc.WordBreakCharSet -= cc.NameCharSet;
    CharacterSet excluded;
    excluded.AddRange(1, 31);
    excluded.AddRange('0', '9');
    cc.WordBreakCharSet -= excluded;
    IncludeChars(cc.WordBreakCharSet, "@_");
}

CharacterClasses BuildFrom(const CharacterSettings& settings, bool& evenAlphabet)
{
    CharacterClasses cc;
    // Either option switches to the user table. The table is built in any case, but without one of
    // them the lookups take the system's answers instead.
    cc.UserClassesInForce = settings.Korean16BitChars || settings.UseCustomAlphabet;
    // The order matters: the lookups read the class table, and the derived sets read the Classes
    // lookup.
    BuildClassTable(cc, settings, evenAlphabet);
    BuildLookups(cc);
    BuildDerivedSets(cc, settings);
    return cc;
}

}  // namespace

const CharacterClasses& CharClasses() { return Current(); }

bool BuildCharClasses(const CharacterSettings& settings)
{
    bool even = true;
    // The new classes are complete before they are assigned into the existing instance, so a
    // reference obtained from CharClasses() stays valid and shows the new values.
    Current() = BuildFrom(settings, even);
    SetDoubleByteCharacters(settings.Korean16BitChars);
    return even;
}

CharacterSettings CharacterSettingsOf(const MainConfiguration& configuration)
{
    CharacterSettings s;
    s.Korean16BitChars = configuration.Korean16BitChars != 0;
    s.UseCustomAlphabet = configuration.UseCustomAlphabet != 0;
    s.Alphabet = configuration.Alphabet;
    s.LeftSeparators = configuration.LeftSeparators;
    s.LeftSeparatorsExtra = configuration.LeftSeparatorsExtra;
    s.RightSeparators = configuration.RightSeparators;
    s.RightSeparatorsExtra = configuration.RightSeparatorsExtra;
    return s;
}

bool BuildCharClasses(const MainConfiguration& configuration)
{
    return BuildCharClasses(CharacterSettingsOf(configuration));
}

bool BuildCharClasses()
{
    return Settings.MainConfiguration ? BuildCharClasses(*Settings.MainConfiguration)
                                      : BuildCharClasses(CharacterSettings{});
}

bool IsLetter(char c) { return Current().Classes[U(c)] & ClassLetter; }
bool IsUpper(char c) { return Current().Classes[U(c)] & ClassUpper; }
bool IsLower(char c) { return Current().Classes[U(c)] & ClassLower; }
bool IsLetterOrDigit(char c) { return Current().Classes[U(c)] & (ClassLetter | ClassDigit); }

LPSTR AnsiUpperUser(LPSTR text)
{
    const CharacterClasses& cc = Current();
    if (!cc.UserClassesInForce)
        return text ? AnsiUpper(text) : text;
    for (char* p = text; p && *p; ++p)
        *p = static_cast<char>(cc.UpperCase[U(*p)]);
    return text;
}

LPSTR AnsiLowerUser(LPSTR text)
{
    const CharacterClasses& cc = Current();
    if (!cc.UserClassesInForce)
        return text ? AnsiLower(text) : text;
    for (char* p = text; p && *p; ++p)
        *p = static_cast<char>(cc.LowerCase[U(*p)]);
    return text;
}

LPSTR AnsiUpperBuffUser(LPSTR text, UINT n)
{
    const CharacterClasses& cc = Current();
    if (!text)
        return text;
    if (!cc.UserClassesInForce) {
        AnsiUpperBuff(text, n);
        return text;
    }
    // The NUL test keeps the loop inside a text shorter than n.
    for (UINT i = 0; i < n && text[i]; ++i)
        text[i] = static_cast<char>(cc.UpperCase[U(text[i])]);
    return text;
}

LPSTR AnsiLowerBuffUser(LPSTR text, UINT n)
{
    const CharacterClasses& cc = Current();
    if (!text)
        return text;
    if (!cc.UserClassesInForce) {
        AnsiLowerBuff(text, n);
        return text;
    }
    for (UINT i = 0; i < n && text[i]; ++i)
        text[i] = static_cast<char>(cc.LowerCase[U(text[i])]);
    return text;
}

bool SameTextIgnoreCase(LPCSTR a, LPCSTR b)
{
    a = a ? a : "";
    b = b ? b : "";
    const CharacterClasses& cc = Current();
    if (!cc.UserClassesInForce)
        return StrICmpAscii(a, b) == 0;
    for (size_t i = 0;; ++i) {
        unsigned char x = U(a[i]), y = U(b[i]);
        if (x != y && x != cc.CharClassTable[y].Partner)
            return false;
        // Code 0 is its own partner and no other code's, so getting here with one NUL means that
        // both texts have ended together.
        if (!x || !y)
            return true;
    }
}

bool SamePrefixIgnoreCase(LPCSTR a, LPCSTR b, UINT n)
{
    a = a ? a : "";
    b = b ? b : "";
    const CharacterClasses& cc = Current();
    if (!cc.UserClassesInForce)
        return StrNICmpAscii(a, b, n) == 0;
    for (UINT i = 0; i < n; ++i) {
        unsigned char x = U(a[i]), y = U(b[i]);
        if (x != y && x != cc.CharClassTable[y].Partner)
            return false;
        // Texts that both end before n characters count as equal; without this test the loop would
        // read past their terminators.
        if (!x || !y)
            return true;
    }
    return true;
}
