// Test support: the character settings as the program's defaults give them (the custom
// alphabet on, every cp1252 upper-case letter paired with its lower case, and the default
// word separators), built into the classes in force.
#pragma once

#include "core/CharacterClasses.h"

CharacterSettings DefaultCharacterSettings();

// Builds the default classes for its lifetime and the plain cp1252 ones afterwards.
class DefaultCharacterClasses {
public:
    DefaultCharacterClasses() { BuildCharClasses(DefaultCharacterSettings()); }
    ~DefaultCharacterClasses() { BuildCharClasses(CharacterSettings{}); }
    DefaultCharacterClasses(const DefaultCharacterClasses&) = delete;
    DefaultCharacterClasses& operator=(const DefaultCharacterClasses&) = delete;
};
