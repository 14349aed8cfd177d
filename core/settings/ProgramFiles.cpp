/*
 * Creates the record with both paths empty, to be filled later.
 */
#include "core/settings/ProgramFiles.h"

std::unique_ptr<ProgramFiles> NewProgramFiles() { return std::make_unique<ProgramFiles>(); }

