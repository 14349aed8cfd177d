/*
 * Creates the enumerate settings record with its default values, owned by the caller.
 */
#include "core/EnumerateSettings.h"

std::unique_ptr<EnumerateSettings> NewEnumerateSettings() { return std::make_unique<EnumerateSettings>(); }
