#include "tests/editor/CharacterDefaults.h"

#include "winapi/Text.h"

CharacterSettings DefaultCharacterSettings()
{
    CharacterSettings s;
    s.UseCustomAlphabet = true;
    for (unsigned c = 1; c < 256; ++c) {
        char ch = static_cast<char>(c);
        if (IsCharUpper(ch)) {
            s.Alphabet += ch;
            s.Alphabet += AnsiLower(ch);
        }
    }
    s.Alphabet += "\xDF\xDF";  // sharp s: a letter of no case
    const char* separators = "`~()[]{}<>\\|\"/+-*=&^%$#@_;,.?!:'";
    s.LeftSeparators = separators;
    s.LeftSeparatorsExtra = "\\";
    s.RightSeparators = separators;
    s.RightSeparatorsExtra = " ";
    return s;
}
