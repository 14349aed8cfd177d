// The sections of the initialization file that this build reads and writes: one row per
// section with its reader and writer. A settings area adds its sections here.
#pragma once

#include "core/initfile/InitFile.h"

#include <vector>

const std::vector<InitFileSection>& BuiltInInitFileSections();
