#include "tests/editor/CharacterDefaults.h"

#include "core/MainConfiguration.h"

DefaultCharacterClasses::DefaultCharacterClasses()
{
    auto configuration = NewMainConfiguration();
    SetDefaultCharacterBlock(*configuration);
    BuildCharClasses(*configuration);
}
