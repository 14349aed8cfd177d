#include "winapi/comdlg/FontFaceList.h"

#include "winapi/host/AnsiQt.h"
#include "winapi/host/QtApplication.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

std::vector<std::string> InstalledFaces(bool fixedPitchOnly)
{
    EnsureQtApplication();  // the font database needs the application object
    std::vector<std::string> faces;
    for (const QString& listed : QFontDatabase::families()) {
        // A family that two foundries provide is listed as "Name [Foundry]"; the plain name
        // selects it all the same and is the one a user knows.
        QString family = listed;
        const qsizetype bracket = family.lastIndexOf(QStringLiteral(" ["));
        if (bracket > 0 && family.endsWith(QLatin1Char(']')))
            family.truncate(bracket);
        std::string ansi = QStringToAnsi(family);
        if (std::find(faces.begin(), faces.end(), ansi) != faces.end())
            continue;
        if (ansi.empty() || ansi.size() >= 32 || AnsiToQString(ansi.c_str()) != family)
            continue;  // no exact cp1252 name: it could not be named in a LOGFONT
        if (fixedPitchOnly && !QFontDatabase::isFixedPitch(listed))
            continue;
        faces.push_back(ansi);
    }
    return faces;
}
