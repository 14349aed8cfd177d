/*
 * Works out, for one file name, what each of the 256 characters may start and where a run of one
 * style ends, so that a scan need not test file filters as it goes. PrepareFilePlan drives the
 * steps in a fixed order: the filter step assigns the kind bits, words and switches add theirs,
 * and the quick tests and run stops are derived from the result. Everything goes into the plan
 * held by the scan tables, and the switch strings in it point into those tables.
 */
#include "core/highlight/HighlightFilePlan.h"

#include "core/highlight/HighlightScanTables.h"
#include "platform/PathServices.h"


namespace {

// Whether each entry lets the file through; the tables are built from the entries, which
// stay as they are until the next build.
template <typename Entries>
std::vector<std::uint8_t> FilterPasses(const Entries& entries, size_t count, LPCSTR fileType)
{
    std::vector<std::uint8_t> passes(count, 0);
    for (size_t i = 0; i < count; ++i) {
        const auto* e = entries[i].get();
        // A null entry lets no file through; an entry without a file filter lets each one through.
        passes[i] = e && (!e->ApplyFileFilter || MatchFileTypes(e->FileFilter.c_str(), fileType));
    }
    return passes;
}

// Assigns Kind, while the word and switch steps only add bits to it, so this step must run first.
void PlanFilters(FilePlan& plan, const ScanTables& t, const std::vector<std::uint8_t>& passes)
{
    for (unsigned c = 0; c < 256; ++c) {
        BYTE f = t.FilterByChar[c];
        // The NoHighlightEntry test has to come before f is used as an index.
        bool applies = f != NoHighlightEntry && t.Filters[f].Enabled && passes[f];
        plan.FilterOf[c] = applies ? f : -1;
        plan.FixedStyle[c] = applies ? t.Filters[f].Style : NoHighlightStyle;
        plan.Kind[c] = applies ? KindFilter : 0;
    }
}

// Takes passes by value because it narrows them to lists that exist and are enabled, then moves
// them into the plan.
void PlanWords(FilePlan& plan, const ScanTables& t, const HighlightingSet& set, std::vector<std::uint8_t> passes)
{
    for (size_t i = 0; i < t.Lists.size(); ++i)
        passes[i] = passes[i] && t.Lists[i].Exists && t.Lists[i].Enabled;
    plan.ListApplies = std::move(passes);
    for (unsigned c = 0; c < 256; ++c)
        for (const ReservedWordNode& node : set.ReservedWordChains[c])
            if (plan.ListApplies[node.ListIndex]) {
                plan.Kind[c] |= KindWord;
                break;
            }
}

// Begin is used as an index unchecked, so the caller tests Usable first. A negative End leaves
// HasEnd false.
PlanSwitch MakePlanSwitch(const ScanTables& t, const ScanSwitch& s)
{
    PlanSwitch p;
    const ScanFilter& begin = t.Filters[static_cast<size_t>(s.Begin)];
    p.BeginBefore = begin.BeforeState;
    p.BeginAfter = begin.AfterState;
    if (s.End >= 0) {
        const ScanFilter& end = t.Filters[static_cast<size_t>(s.End)];
        p.HasEnd = true;
        p.EndBefore = end.BeforeState;
        p.EndAfter = end.AfterState;
    }
    p.HighPriority = s.HighPriority;
    p.IncludeOff = s.IncludeOff;
    p.CaseSensitive = s.CaseSensitive;
    p.Style = s.Style;
    p.SwitchString = s.SwitchString.c_str();
    p.SwitchStringLength = static_cast<int>(s.SwitchString.size());
    return p;
}

// The candidates of each character that let the file through, in the order they are tried.
void PlanSwitches(FilePlan& plan, const ScanTables& t, const std::vector<std::uint8_t>& passes)
{
    plan.SwitchOrder.clear();
    plan.Switches.assign(t.Switches.size(), PlanSwitch{});
    // A switch may be a candidate of several characters. It then stands in SwitchOrder once for
    // each of them but is built once.
    std::vector<std::uint8_t> planned(t.Switches.size(), 0);
    for (unsigned c = 0; c < 256; ++c) {
        plan.SwitchesFrom[c] = static_cast<std::uint16_t>(plan.SwitchOrder.size());
        for (BYTE s : t.SwitchCandidates[c]) {
            if (!passes[s] || !t.Switches[s].Usable())
                continue;
            plan.SwitchOrder.push_back(s);
            if (!planned[s]) {
                plan.Switches[s] = MakePlanSwitch(t, t.Switches[s]);
                planned[s] = 1;
            }
        }
        if (plan.SwitchOrder.size() > plan.SwitchesFrom[c])
            plan.Kind[c] |= KindSwitch;
    }
    // Closes the range of character 255, so SwitchesFrom[c + 1] can be read for every c.
    plan.SwitchesFrom[256] = static_cast<std::uint16_t>(plan.SwitchOrder.size());
}

// A test that lets some candidate begin after nearly every pair of characters is not worth
// making (as for a backslash, after which a control symbol may begin almost always).
bool TurnsDownAlmostNothing(const SwitchPrefilter& filter)
{
    for (unsigned c = 1; c < 256; ++c)
        if (!filter.Previous.Contains(static_cast<unsigned char>(c)))
            return false;
    int fullRows = 0;
    // Row x1 holds four 64-bit words, one bit for each of the 256 characters that may come second,
    // and is full when all are set. Up to 15 of the 255 rows may fall short (255 - 240) and the
    // test is still dropped.
    for (unsigned x1 = 1; x1 < 256; ++x1) {
        bool full = true;
        for (unsigned word = 0; word < 4; ++word)
            full = full && filter.NextTwo[x1 * 4 + word] == ~std::uint64_t{0};
        fullRows += full;
    }
    return filter.AtLineStart && fullRows >= 240;
}

// Characters with the same candidates share one test. The tests are 8 KB each, so their
// number is bounded; characters past the bound try their candidates without one.
void PlanPrefilters(FilePlan& plan, const ScanTables& t)
{
    // At 8 KB each, 64 tests take at most 512 KB.
    constexpr size_t kMaxCandidates = 16, kMaxPrefilters = 64;
    plan.PrefilterOf.fill(-1);
    plan.Prefilters.clear();
    auto candidates = [&](unsigned c) {
        return std::vector<BYTE>(plan.SwitchOrder.begin() + plan.SwitchesFrom[c],
                                 plan.SwitchOrder.begin() + plan.SwitchesFrom[c + 1]);
    };
    for (unsigned c = 0; c < 256; ++c) {
        std::vector<BYTE> mine = candidates(c);
        if (mine.empty() || mine.size() > kMaxCandidates)
            continue;
        // The candidate lists must agree in order too. Sharing is tried before the bound is
        // checked, so a character can still take an earlier test once 64 exist.
        for (unsigned earlier = 0; earlier < c && plan.PrefilterOf[c] < 0; ++earlier)
            if (plan.PrefilterOf[earlier] >= 0 && candidates(earlier) == mine)
                plan.PrefilterOf[c] = plan.PrefilterOf[earlier];
        if (plan.PrefilterOf[c] >= 0 || plan.Prefilters.size() >= kMaxPrefilters)
            continue;
        SwitchPrefilter& filter = plan.Prefilters.emplace_back();
        for (BYTE s : mine)
            AddToPrefilter(filter, t, plan.Switches[s]);
        if (TurnsDownAlmostNothing(filter))
            plan.Prefilters.pop_back();
        else
            plan.PrefilterOf[c] = static_cast<std::int16_t>(plan.Prefilters.size() - 1);
    }
}

// A filter set whose context always holds styles every character it claims.
bool HasFixedStyle(const FilePlan& plan, const ScanTables& t, unsigned c)
{
    std::int16_t f = plan.FilterOf[c];
    return f >= 0 && t.Filters[static_cast<size_t>(f)].BeforeState == EdgeHoldsState &&
           t.Filters[static_cast<size_t>(f)].AfterState == EdgeHoldsState;
}

// Why character c stops a run: mayStart when something may start there.
BYTE RunStopOf(const FilePlan& plan, const ScanTables& t, unsigned c, bool inEndSet, bool mayStart)
{
    if (c == 0 || inEndSet)
        return static_cast<BYTE>((c == 0 ? StopAtTerminator : 0) | (inEndSet ? StopInEndSet : 0) |
                                 (mayStart ? StopMayStart : 0));
    if (!mayStart)
        return 0;
    BYTE kind = plan.Kind[c];
    bool quickSwitch = (kind & KindSwitch) && plan.PrefilterOf[c] >= 0;
    // A word, or a switch without a quick test, needs the full decision, so the finer bits are
    // left out.
    if (((kind & KindSwitch) && !quickSwitch) || (kind & KindWord))
        return StopMayStart;
    BYTE filter = (kind & KindFilter) ? (HasFixedStyle(plan, t, c) ? StopFixedStyle : StopFilterInRun) : 0;
    // A character that may begin a quick-tested switch and has a fixed style gets 8 | 16 = 24:
    // when the test turns the switch down, the style is already known.
    return static_cast<BYTE>((quickSwitch ? StopUnlessPrefiltered : 0) | filter);
}

void PlanRunStops(FilePlan& plan, const ScanTables& t)
{
    for (unsigned c = 0; c < 256; ++c)
        plan.RunStops[c] = RunStopOf(plan, t, c, false, plan.Kind[c] != 0);
    for (size_t i = 0; i < t.Switches.size(); ++i) {
        PlanSwitch& s = plan.Switches[i];
        if (!t.Switches[i].Usable())
            continue;
        std::int16_t end = t.Switches[i].End;
        for (unsigned c = 0; c < 256; ++c) {
            bool inEndSet = end >= 0 && t.Filters[static_cast<size_t>(end)].Set.Contains(static_cast<unsigned char>(c));
            // In a high-priority switch mayStart is false, so only the terminator and the end set
            // stop its run.
            s.RunStops[c] = RunStopOf(plan, t, c, inEndSet, !s.HighPriority && plan.Kind[c]);
        }
    }
}

}  // namespace

void PrepareFilePlan(const ScanTables& t, const HighlightingSet& set, LPCSTR fileName)
{
    FilePlan& plan = t.Plan;
    plan.Valid = true;
    plan.NullName = fileName == nullptr;
    plan.CaseSensitive = Platform().NamesCaseSensitive;
    // A null and an empty name both store "" here; NullName tells them apart in FilePlanFits.
    plan.Name = fileName ? fileName : "";
    // The file filters hold types; the type is taken from the name's last component.
    std::string type = fileName ? std::string(PathExtension(fileName)) : std::string();
    // Points into type, which must outlive the three FilterPasses calls below.
    LPCSTR fileType = fileName ? type.c_str() : nullptr;
    PlanFilters(plan, t, FilterPasses(set.FilterSets, t.Filters.size(), fileType));
    PlanWords(plan, t, set, FilterPasses(set.ReservedWordLists, t.Lists.size(), fileType));
    PlanSwitches(plan, t, FilterPasses(set.LineSwitches, t.Switches.size(), fileType));
    // Must precede PlanRunStops, which reads PrefilterOf to tell quick-tested switches from the
    // others.
    PlanPrefilters(plan, t);
    PlanRunStops(plan, t);
}
