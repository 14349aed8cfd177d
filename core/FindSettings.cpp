/*
 * Makes a default-constructed FindSettings on the heap, owned by the caller.
 */
#include "core/FindSettings.h"

std::unique_ptr<FindSettings> NewFindSettings() { return std::make_unique<FindSettings>(); }
