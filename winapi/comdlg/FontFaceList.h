// The faces the font dialog offers (internal to winapi/comdlg): the installed families whose
// names have a cp1252 form that reads back the same, fixed-pitch ones only when asked.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> InstalledFaces(bool fixedPitchOnly);
