// Internal to winapi/ (includes Qt): which installed family stands in for a LOGFONT's face.
#pragma once

#include "winapi/base/Types.h"

#include <QString>

enum class FaceClass : BYTE { Monospace, Sans, Serif, Symbol };

struct FaceChoice {
    QString Family;       // empty when nothing usable is installed
    FaceClass Class = FaceClass::Monospace;
};

// The face itself when installed; else the stand-in of a well-known Windows face; else
// a family of the class that lfPitchAndFamily asks for; else a monospace family.
FaceChoice ChooseFamily(const QString& face, BYTE pitchAndFamily);
