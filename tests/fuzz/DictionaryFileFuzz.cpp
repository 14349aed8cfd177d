// Dictionary files: whatever the bytes, the entries read are written back and read again to
// the same entries, and the written file is those entries, one a line.
#include "tests/fuzz/FuzzSupport.h"

#include "core/words/DictionaryFile.h"

#include <vector>

namespace {
// Walks the list by index, skipping null results but keeping empty strings, so a caller comparing
// against the written file has to drop the empty ones itself.
std::vector<std::string> Entries(const WordList& list)
{
    std::vector<std::string> entries;
    for (LONG i = 0; i < list.Count(); ++i)
        if (LPCSTR entry = list.Get(i))
            entries.emplace_back(entry);
    return entries;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Prepare();
    // The comma expression runs FreshSettings for the first input only; later inputs share the
    // records it made.
    static bool settings = (fuzz::FreshSettings(), true);
    (void)settings;
    std::string path = fuzz::WriteScratch("words.dic", fuzz::Bytes(data, size));
    std::unique_ptr<WordList> list = WordList::Init();
    if (!ReadDictionaryFile(path.c_str(), *list))
        fuzz::Fail("a dictionary file that exists is read");
    std::vector<std::string> first = Entries(*list);
    std::string copy = fuzz::ScratchPath("copy.dic");
    // Starts false, so a writer that returns success without setting it still counts as a failure.
    bool written = false;
    if (!WriteDictionary(copy.c_str(), *list, &written) || !written)
        fuzz::Fail("the entries read are written");
    // Empty entries get no line: the entries a, empty, b must come out as just a and b, each ended
    // by a line feed.
    std::string expected;
    for (const std::string& entry : first)
        if (!entry.empty())
            expected += entry + "\n";
    if (fuzz::ReadFile(copy) != expected)
        fuzz::Fail("the written file is the entries, one a line");
    std::unique_ptr<WordList> again = WordList::Init();
    if (!ReadDictionaryFile(copy.c_str(), *again))
        fuzz::Fail("the written file is read");
    std::vector<std::string> nonEmpty;
    for (const std::string& entry : first)
        if (!entry.empty())
            nonEmpty.push_back(entry);
    if (Entries(*again) != nonEmpty)
        fuzz::Fail("the written file reads back to the same entries");
    // The answer is ignored; the call only has to get through whatever entries the input produced.
    LONG wrong = -1;
    IsInDictionaryOrder(*list, &wrong);
    return 0;
}
