/*
 * Fills a new configuration with the default character block and builds the classes from it.
 */
#include "tests/editor/CharacterDefaults.h"

#include "core/settings/MainConfiguration.h"

DefaultCharacterClasses::DefaultCharacterClasses()
{
    auto configuration = NewMainConfiguration();
    SetDefaultCharacterBlock(*configuration);
    BuildCharClasses(*configuration);
}
