// What the name of the file being scanned makes of the scan tables: which entries' file
// filters let it through, and with that what each character may start, which switches are
// tried there, and where runs of one style end. Kept by the scan tables for the file last
// scanned; only the highlighting engine includes this header.
#pragma once

#include "core/text/CharacterSet.h"
#include "core/highlight/HighlightSwitchPrefilter.h"
#include "core/highlight/HighlightingSet.h"
#include "platform/PlatformFlags.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct ScanTables;

// What a character may start; a character with none of these is passed over at once.
enum ScanCharKind : BYTE { KindSwitch = 1, KindWord = 2, KindFilter = 4 };

// Why a character ends a run of one style. The first three always need a decision. A
// character that can only begin a line switch with a quick test continues the run when the
// test turns it down; one that can only be styled by a filter set whose context always holds
// has a fixed style; one that can only be styled by a filter set with a context takes the
// set's style where the context holds and the run's elsewhere. (A character of several kinds
// has their bits.)
enum RunStop : BYTE {
    StopAtTerminator = 1,
    StopInEndSet = 2,
    StopMayStart = 4,
    StopUnlessPrefiltered = 8,
    StopFixedStyle = 16,
    StopFilterInRun = 32,
};
constexpr BYTE kDecidingStops = StopAtTerminator | StopInEndSet | StopMayStart;

// A line switch that may begin in this file, with what its tests need at hand.
struct PlanSwitch {
    std::int16_t BeginBefore = 0;  // the begin set's own context
    std::int16_t BeginAfter = 0;
    bool HasEnd = false;
    std::int16_t EndBefore = 0;  // the end set's own context
    std::int16_t EndAfter = 0;
    bool HighPriority = false;
    bool IncludeOff = false;
    bool CaseSensitive = false;
    HighlightStyle Style = 0;
    const char* SwitchString = nullptr;  // the text that must stand before the begin character
    int SwitchStringLength = 0;
    // What ends a run of its own style: the terminator, the characters of its end set and,
    // unless it is high priority, those that may start something in this file.
    std::array<BYTE, 256> RunStops{};  // RunStop bits
};

struct FilePlan {
    bool Valid = false;
    bool NullName = false;
    bool CaseSensitive = false;
    std::string Name;

    std::vector<std::uint8_t> ListApplies;  // per list: it exists, is enabled and lets the file through
    std::array<BYTE, 256> Kind{};           // ScanCharKind bits
    std::array<BYTE, 256> RunStops{};       // RunStop bits for the text outside switches
    std::array<std::int16_t, 256> FilterOf{};  // the filter set that may style the character, -1 for none
    std::array<HighlightStyle, 256> FixedStyle{};  // for characters marked StopFixedStyle
    // The switches tried at character c, in order: SwitchOrder[SwitchesFrom[c] .. SwitchesFrom[c + 1]).
    std::array<std::uint16_t, 257> SwitchesFrom{};
    std::vector<BYTE> SwitchOrder;
    std::vector<PlanSwitch> Switches;  // by switch index; filled for those in SwitchOrder
    // The quick test of the candidates of character c, -1 for none (a character with many
    // candidates, or past the number of tests kept, tries them all).
    std::array<std::int16_t, 256> PrefilterOf{};
    std::vector<SwitchPrefilter> Prefilters;
};

// Whether the plan was made for this file name (checked before every scan).
inline bool FilePlanFits(const FilePlan& plan, LPCSTR fileName)
{
    if (!plan.Valid || plan.CaseSensitive != Platform().NamesCaseSensitive || plan.NullName != (fileName == nullptr))
        return false;
    return !fileName || std::strcmp(plan.Name.c_str(), fileName) == 0;
}

// Makes the tables' plan fit the file name (a null name passes every file filter).
void PrepareFilePlan(const ScanTables& tables, const HighlightingSet& set, LPCSTR fileName);
