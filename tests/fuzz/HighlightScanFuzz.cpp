// The highlighting scanner on sets and lines made from the input: it gives the same styles as
// the reference scanner written straight from the rules, in every window a painter, a
// snapshot or a printer asks for.
#include "tests/fuzz/FuzzSupport.h"

#include "core/highlight/HighlightingSet.h"
#include "core/highlight/SetDefinition.h"
#include "tests/core/highlight/ReferenceHighlightScanner.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// Reads the input front to back; past its end every byte is 0.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    unsigned Byte() { return at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_++]) : 0; }
    bool Bit() { return Byte() & 1; }
    // The first byte sets the length, modulo longest + 1: with longest 16, a byte of 20 asks for 3
    // characters. NULs are then removed, so the text can come out shorter but survives being
    // passed as a C string.
    std::string Text(unsigned longest)
    {
        std::size_t length = std::min<std::size_t>(Byte() % (longest + 1), bytes_.size() - std::min(at_, bytes_.size()));
        std::string text(bytes_.substr(at_, length));
        at_ += length;
        text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
        return text;
    }
    std::string_view Rest() { return at_ < bytes_.size() ? bytes_.substr(at_) : std::string_view(); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// Picks a reference to a filter set: none, one that no set bears, or one of F0 to F(filters - 1).
// With 4 filters, byte 7 gives F3. The name may belong to the set being built, a later one or a
// slot left null, so odd references get scanned too. The count must not be 0.
std::string Name(ByteReader& in, int filters)
{
    unsigned b = in.Byte();
    if (b % 5 == 0)
        return "";
    if (b % 5 == 1)
        return "Missing";
    return "F" + std::to_string(b % static_cast<unsigned>(filters));
}

void FileFilter(ByteReader& in, bool& apply, std::string& filter)
{
    unsigned b = in.Byte();
    // One byte value in eight turns the file filter on, and bit 16 picks its pattern
    // independently: 16 applies .tex, 8 applies .log;.txt, and 17 stores .tex without applying it.
    apply = b % 8 == 0;
    filter = b & 16 ? ".tex" : ".log;.txt";
}

// Builds up to 8 filter sets, 5 line switches and 3 word lists, consuming bytes in a fixed order
// so that an input always gives the same set. Exhausted input reads as zeros: an empty one gives a
// single null filter set and no switches or lists.
HighlightingSet MakeSet(ByteReader& in)
{
    HighlightingSet set;
    int filters = 1 + static_cast<int>(in.Byte() % 8);
    for (int i = 0; i < filters; ++i) {
        if (in.Byte() % 20 == 0) {
            // The null keeps its place in the list, so the name F2 still belongs to index 2 and
            // both scanners have to cope with the gap.
            set.FilterSets.push_back(nullptr);
            continue;
        }
        auto f = std::make_unique<FilterSet>();
        f->Name = "F" + std::to_string(i);
        f->Definition = in.Text(16);
        if (!CompileSetDefinition(f->Definition.c_str(), f->Set).Compiled()) {
            // A definition that does not compile is not dropped: the filter set stays in the list
            // with its set cleared, so names that refer to it still resolve.
            f->Set.Clear();
            f->Definition = "Empty";
        }
        unsigned flags = in.Byte();
        f->Enabled = flags & 1;
        f->BeginningOfLine = flags & 2;
        f->EndOfLine = flags & 4;
        // Each kind of rule has its own range of styles: filter sets 0x100 to 0x800, switches
        // 0x20000 to 0x60000, word lists 0x2000010 to 0x4000010. A mismatch report therefore shows
        // which rule won in each scanner.
        f->Style = 0x100 * (i + 1);
        f->BeforeName = Name(in, filters);
        f->AfterName = Name(in, filters);
        FileFilter(in, f->ApplyFileFilter, f->FileFilter);
        set.FilterSets.push_back(std::move(f));
    }
    for (int i = static_cast<int>(in.Byte() % 6); i > 0; --i) {
        auto s = std::make_unique<LineSwitch>();
        s->Name = "S" + std::to_string(i);
        s->BeginName = Name(in, filters);
        s->EndName = Name(in, filters);
        unsigned flags = in.Byte();
        s->Enabled = flags & 1;
        s->HighPriority = flags & 2;
        s->IncludeOff = flags & 4;
        s->CaseSensitive = flags & 8;
        s->SwitchString = in.Text(3);
        s->Style = 0x10000 * (i + 1);
        FileFilter(in, s->ApplyFileFilter, s->FileFilter);
        set.LineSwitches.push_back(std::move(s));
    }
    for (int i = static_cast<int>(in.Byte() % 4); i > 0; --i) {
        auto l = std::make_unique<ReservedWordList>();
        l->Name = "W" + std::to_string(i);
        for (int k = static_cast<int>(in.Byte() % 8); k > 0; --k)
            l->Words.push_back(in.Text(5));
        unsigned flags = in.Byte();
        l->Enabled = flags & 1;
        l->CaseSensitive = flags & 2;
        l->BeginningOfLine = flags & 4;
        l->EndOfLine = flags & 8;
        l->BeforeName = Name(in, filters);
        l->AfterName = Name(in, filters);
        l->Style = 0x1000000 * (i + 1) + 0x10;
        FileFilter(in, l->ApplyFileFilter, l->FileFilter);
        set.ReservedWordLists.push_back(std::move(l));
    }
    // Comes after the three lists are complete, since the tables are built from them.
    BuildHighlightingTables(set);
    return set;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Prepare();
    ByteReader in(fuzz::Bytes(data, size));
    HighlightingSet set = MakeSet(in);
    ReferenceHighlighter reference(set);
    const char* files[] = {"/d/x.tex", "/d/x.log", "/d/x.txt", nullptr};
    const char* file = files[in.Byte() % 4];
    unsigned shift = in.Byte();
    std::string line(in.Rest());
    // Replaced rather than removed, so the C string both scanners get is exactly as long as the
    // length used for the windows below.
    std::replace(line.begin(), line.end(), '\0', ' ');
    int length = static_cast<int>(line.size());
    // The first window starts at the line's beginning; the second starts at 0 to 255 whatever the
    // length, so it may lie wholly past the end. Lines over 255 get a third across their end:
    // length 300 gives 100 to 355. No window spans more than 255, which fits the 256 cells.
    std::vector<std::pair<int, int>> windows = {{0, std::min(length, 255)}, {static_cast<int>(shift), static_cast<int>(shift) + 255}};
    if (length > 255)
        windows.push_back({length - 200, length + 55});
    for (auto [first, end] : windows) {
        // Both buffers start with a value that no rule in the set uses, and all 256 cells are
        // compared. A cell written by only one scanner, even outside the window, thus shows up as
        // a difference.
        std::vector<HighlightStyle> expected(256, 0x7777), actual(256, 0x7777);
        reference.Scan(file, line.c_str(), expected.data(), first, end);
        ScanHighlightLine(set, file, line.c_str(), actual.data(), first, end);
        for (int k = 0; k < 256; ++k)
            if (expected[k] != actual[k])
                fuzz::Fail("the scanner agrees with the reference scanner",
                           "window " + std::to_string(first) + ".." + std::to_string(end) + ", column " +
                               std::to_string(first + k) + ": expected " + std::to_string(expected[k]) + ", got " +
                               std::to_string(actual[k]));
    }
    return 0;
}
