#include "winapi/comdlg/FontFaceList.h"

#include "winapi/host/AnsiQt.h"
#include "winapi/host/QtApplication.h"

#include <QFontDatabase>
#include <QStringList>

std::vector<std::string> InstalledFaces(bool fixedPitchOnly)
{
    EnsureQtApplication();  // the font database needs the application object
    std::vector<std::string> faces;
    for (const QString& family : QFontDatabase::families()) {
        std::string ansi = QStringToAnsi(family);
        if (ansi.empty() || ansi.size() >= 32 || AnsiToQString(ansi.c_str()) != family)
            continue;  // no exact cp1252 name: it could not be named in a LOGFONT
        if (fixedPitchOnly && !QFontDatabase::isFixedPitch(family))
            continue;
        faces.push_back(ansi);
    }
    return faces;
}
