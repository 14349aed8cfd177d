// Test support: the character classes of the program's default character block (the custom
// alphabet on, every cp1252 upper-case letter paired with its lower case, and the default
// word separators), in force while an object of this class lives.
#pragma once

#include "core/text/CharacterClasses.h"

class DefaultCharacterClasses {
public:
    DefaultCharacterClasses();
    ~DefaultCharacterClasses() { BuildCharClasses(CharacterSettings{}); }
    DefaultCharacterClasses(const DefaultCharacterClasses&) = delete;
    DefaultCharacterClasses& operator=(const DefaultCharacterClasses&) = delete;
};
