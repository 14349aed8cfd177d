// The character classes in force: which codes are letters, digits, upper or lower case, and
// each code's case partner. While no user classes are in force (neither the custom alphabet
// nor 16-bit characters is on) the fixed cp1252 functions of the system layer answer;
// otherwise a class table built from the user's alphabet does. The derived character sets of
// word moves, searching and delimiter checking are rebuilt with the classes.
// One process-wide instance, owned here and rebuilt only by BuildCharClasses.
#pragma once

#include "core/text/CharacterSet.h"
#include "winapi/base/Types.h"

#include <array>
#include <string>

struct MainConfiguration;

// The character fields of the main configuration that the classes are built from.
struct CharacterSettings {
    bool Korean16BitChars = false;
    bool UseCustomAlphabet = false;
    std::string Alphabet;  // pairs: upper-case character, then lower-case character
    std::string LeftSeparators;
    std::string LeftSeparatorsExtra;
    std::string RightSeparators;
    std::string RightSeparatorsExtra;
};

enum CharClassBit : BYTE { ClassLetter = 1, ClassUpper = 2, ClassLower = 4, ClassDigit = 8 };

struct CharClassEntry {
    BYTE Class = 0;    // ClassLetter | ClassUpper | ClassLower | ClassDigit
    BYTE Partner = 0;  // the other-case form; the character itself when it has none
};

struct CharacterClasses {
    bool UserClassesInForce = false;
    // The user class table; consulted only while UserClassesInForce.
    std::array<CharClassEntry, 256> CharClassTable{};

    CharacterSet NameCharSet;
    CharacterSet PrintableCharSet;
    CharacterSet WordBreakCharSet;
    CharacterSet LeftSeparatorSet;
    CharacterSet RightSeparatorSet;
    CharacterSet LeftExtraSet;
    CharacterSet RightExtraSet;

    // The answers of the classes in force, one lookup per character.
    std::array<BYTE, 256> Classes{};      // class bits as IsLetter & co. see them
    std::array<BYTE, 256> UpperCase{};    // AnsiUpperUser of one character
    std::array<BYTE, 256> LowerCase{};    // AnsiLowerUser of one character
    // The partner that case-insensitive word matching accepts: the user partner, or the
    // cp1252 other-case form.
    std::array<BYTE, 256> CasePartner{};
};

// The classes in force. Before the first BuildCharClasses they are those of default settings.
const CharacterClasses& CharClasses();

// Rebuilds the class table, the derived sets and the lookups from the settings; false when
// the alphabet has an odd length (its unpaired last character becomes a letter of no case).
// Also switches the system layer's double-byte stepping with the 16-bit-characters flag.
bool BuildCharClasses(const CharacterSettings& settings);
// From the character block of a main configuration; with no configuration allocated, from
// default (empty) settings.
CharacterSettings CharacterSettingsOf(const MainConfiguration& configuration);
bool BuildCharClasses(const MainConfiguration& configuration);
// From Settings.MainConfiguration: after section 12 is read and the Advanced Options confirmed.
bool BuildCharClasses();

bool IsLetter(char c);
bool IsUpper(char c);
bool IsLower(char c);
bool IsLetterOrDigit(char c);

// In place; return the text. Null texts are left alone.
LPSTR AnsiUpperUser(LPSTR text);
LPSTR AnsiLowerUser(LPSTR text);
// The first n characters; with user classes in force at most up to the terminator.
LPSTR AnsiUpperBuffUser(LPSTR text, UINT n);
LPSTR AnsiLowerBuffUser(LPSTR text, UINT n);

// Without user classes only the case of 'a'..'z' is ignored; with them, a character of a
// matches the same character of b or its case partner. A null text counts as empty.
bool SameTextIgnoreCase(LPCSTR a, LPCSTR b);
bool SamePrefixIgnoreCase(LPCSTR a, LPCSTR b, UINT n);
