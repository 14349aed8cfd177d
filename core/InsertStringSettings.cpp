/*
 * Creates an insert-string settings record holding its type's default values.
 */
#include "core/InsertStringSettings.h"

std::unique_ptr<InsertStringSettings> NewInsertStringSettings() { return std::make_unique<InsertStringSettings>(); }
