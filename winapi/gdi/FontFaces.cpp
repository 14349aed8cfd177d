// The face mapping: Windows faces to installed families.
#include "winapi/gdi/FontFaces.h"

#include "winapi/gdi/Font.h"

#include <QFontDatabase>
#include <QStringList>

#include <initializer_list>

namespace {
using Candidates = std::initializer_list<const char*>;

// Stand-ins in order of preference: metric-compatible families first where the Windows
// face is a printer-like design, the clearest screen family first for screen faces.
constexpr Candidates kCourierLike = {"Liberation Mono", "Cousine", "DejaVu Sans Mono", "Noto Mono",
                                     "Nimbus Mono PS", "FreeMono"};
constexpr Candidates kScreenMono = {"DejaVu Sans Mono", "Liberation Mono", "Noto Mono", "Cousine",
                                    "Nimbus Mono PS", "FreeMono"};
constexpr Candidates kArialLike = {"Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans", "Noto Sans",
                                   "FreeSans"};
constexpr Candidates kScreenSans = {"DejaVu Sans", "Liberation Sans", "Noto Sans", "Arimo", "Nimbus Sans",
                                    "FreeSans"};
constexpr Candidates kTimesLike = {"Liberation Serif", "Tinos", "Nimbus Roman", "DejaVu Serif", "Noto Serif",
                                   "FreeSerif"};
constexpr Candidates kSymbol = {"Standard Symbols PS", "DejaVu Sans"};

// Families only refers to the elements of one of the lists above, whose arrays live as long as the
// program. A brace list built inside a function and stored here would dangle.
struct WellKnownFace {
    const char* Face;
    FaceClass Class;
    Candidates Families;
};

// Names are compared whole, ignoring case, so "Courier" and "Courier New" each need a row. A new
// row must name one of the namespace-scope lists.
const WellKnownFace kWellKnownFaces[] = {
    {"Courier New", FaceClass::Monospace, kCourierLike},
    {"Courier", FaceClass::Monospace, kCourierLike},
    {"Letter Gothic", FaceClass::Monospace, kCourierLike},
    {"Fixedsys", FaceClass::Monospace, kScreenMono},
    {"Terminal", FaceClass::Monospace, kScreenMono},
    {"Lucida Console", FaceClass::Monospace, kScreenMono},
    {"Lucida Sans Typewriter", FaceClass::Monospace, kScreenMono},
    {"Consolas", FaceClass::Monospace, kScreenMono},
    {"Andale Mono", FaceClass::Monospace, kScreenMono},
    {"Arial", FaceClass::Sans, kArialLike},
    {"Helvetica", FaceClass::Sans, kArialLike},
    {"Helv", FaceClass::Sans, kArialLike},
    {"Arial Narrow", FaceClass::Sans, kArialLike},
    {"MS Sans Serif", FaceClass::Sans, kScreenSans},
    {"Microsoft Sans Serif", FaceClass::Sans, kScreenSans},
    {"System", FaceClass::Sans, kScreenSans},
    {"Small Fonts", FaceClass::Sans, kScreenSans},
    {"Tahoma", FaceClass::Sans, kScreenSans},
    {"Verdana", FaceClass::Sans, kScreenSans},
    {"Segoe UI", FaceClass::Sans, kScreenSans},
    {"Times New Roman", FaceClass::Serif, kTimesLike},
    {"Times", FaceClass::Serif, kTimesLike},
    {"Tms Rmn", FaceClass::Serif, kTimesLike},
    {"MS Serif", FaceClass::Serif, kTimesLike},
    {"Roman", FaceClass::Serif, kTimesLike},
    {"Georgia", FaceClass::Serif, kTimesLike},
    {"Symbol", FaceClass::Symbol, kSymbol},
};

const QStringList& InstalledFamilies()
{
    // Read once, on the first call, so families installed later are not seen. The font database
    // needs the Qt application, which RealizeFont ensures before it calls ChooseFamily.
    static const QStringList* families = new QStringList(QFontDatabase::families());  // never destroyed
    return *families;
}

// The installed family's own spelling, empty when it is not installed.
QString InstalledFamily(const QString& name)
{
    for (const QString& family : InstalledFamilies())
        if (family.compare(name, Qt::CaseInsensitive) == 0)
            return family;
    return {};
}

QString FirstInstalled(Candidates families)
{
    // List order is the preference: the first name found wins, in the installed spelling. Empty
    // means that none is installed, and ChooseFamily then tries its next step.
    for (const char* name : families) {
        QString family = InstalledFamily(QString::fromLatin1(name));
        if (!family.isEmpty())
            return family;
    }
    return {};
}

FaceClass ClassByPitchAndFamily(BYTE pitchAndFamily)
{
    // The low two bits hold the pitch, the high four the family: 0x22 splits into VARIABLE_PITCH
    // and FF_SWISS, which gives Sans.
    BYTE pitch = pitchAndFamily & 0x03;
    BYTE family = pitchAndFamily & 0xF0;
    // Fixed pitch is tested first and so beats the family: FIXED_PITCH with FF_ROMAN gives
    // Monospace, not Serif.
    if (pitch == FIXED_PITCH || family == FF_MODERN)
        return FaceClass::Monospace;
    if (family == FF_ROMAN)
        return FaceClass::Serif;
    // Variable pitch alone is enough for Sans. The fallback below is left for a default pitch with
    // no known family.
    if (family == FF_SWISS || family == FF_SCRIPT || family == FF_DECORATIVE || pitch == VARIABLE_PITCH)
        return FaceClass::Sans;
    return FaceClass::Monospace;  // an editor's text: the fallback keeps columns aligned
}

Candidates CandidatesOf(FaceClass c)
{
    switch (c) {
    case FaceClass::Sans: return kScreenSans;
    case FaceClass::Serif: return kTimesLike;
    case FaceClass::Symbol: return kSymbol;
    // Monospace leaves the switch for the common return, which also serves a value outside the
    // enumeration.
    case FaceClass::Monospace: break;
    }
    return kScreenMono;
}
}

// Works through ever looser steps, each tried only while Family is still empty. Class must end up
// describing the family chosen, because RealizeFont reports it in tmPitchAndFamily.
FaceChoice ChooseFamily(const QString& face, BYTE pitchAndFamily)
{
    QString name = face.trimmed();
    FaceChoice choice;
    if (!name.isEmpty()) {
        QString installed = InstalledFamily(name);
        if (!installed.isEmpty()) {
            choice.Family = installed;
            // For an installed face, Qt's own answer on fixed pitch outranks the request. The
            // request then only separates Serif from Sans, so asking for FF_MODERN with a
            // proportional face still gives Sans.
            if (QFontDatabase::isFixedPitch(installed))
                choice.Class = FaceClass::Monospace;
            else
                choice.Class = ClassByPitchAndFamily(pitchAndFamily) == FaceClass::Serif ? FaceClass::Serif
                                                                                         : FaceClass::Sans;
            return choice;
        }
        for (const WellKnownFace& known : kWellKnownFaces) {
            if (name.compare(QLatin1String(known.Face), Qt::CaseInsensitive) != 0)
                continue;
            choice.Family = FirstInstalled(known.Families);
            choice.Class = known.Class;
            break;
        }
    }
    if (choice.Family.isEmpty()) {
        choice.Class = ClassByPitchAndFamily(pitchAndFamily);
        choice.Family = FirstInstalled(CandidatesOf(choice.Class));
    }
    // The list of the requested class had nothing installed, so Class is reset together with the
    // list now searched.
    if (choice.Family.isEmpty()) {
        choice.Class = FaceClass::Monospace;
        choice.Family = FirstInstalled(kScreenMono);
    }
    // Class is already Monospace here, which suits the system's fixed font. If even that has no
    // name, Family stays empty and RealizeFont returns null.
    if (choice.Family.isEmpty())
        choice.Family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    return choice;
}
