// Conversion tables made from the input applied to text: the converted text stays within the
// buffer and its terminator, the text after the converted part moves with it unchanged (a
// string pair may take characters past it), and
// a table of nothing but the identity leaves the text as it was.
#include "tests/fuzz/FuzzSupport.h"

#include "core/text/ConversionTables.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// Takes a table from the front of the input: options, map entries, character strings and
// pairs, each a length byte and the bytes; the rest is the text.
ConversionTable TableFrom(std::string_view& in)
{
    auto byte = [&in]() -> unsigned {
        if (in.empty())
            return 0;
        unsigned b = static_cast<unsigned char>(in.front());
        in.remove_prefix(1);
        return b;
    };
    auto text = [&](unsigned longest) {
        std::size_t n = std::min<std::size_t>(byte() % (longest + 1), in.size());
        std::string t(in.substr(0, n));
        in.remove_prefix(n);
        t.erase(std::remove(t.begin(), t.end(), '\0'), t.end());
        return t;
    };
    ConversionTable table;
    for (int c = 0; c < 256; ++c)
        table.CharMap[static_cast<std::size_t>(c)] = static_cast<BYTE>(c);
    unsigned options = byte();
    table.AnsiToOemBefore = options & 1;
    table.OemToAnsiBefore = (options >> 1) & 1;
    table.CharMapOn = (options >> 2) & 1;
    table.CharStringOn = (options >> 3) & 1;
    table.StringPairsOn = (options >> 4) & 1;
    table.AnsiToOemAfter = (options >> 5) & 1;
    table.OemToAnsiAfter = (options >> 6) & 1;
    for (unsigned n = byte() % 8; n > 0; --n) {
        unsigned from = byte();
        table.CharMap[from] = static_cast<BYTE>(1 + byte() % 255);  // no table maps to NUL
    }
    for (unsigned n = byte() % 8; n > 0; --n) {
        unsigned from = byte();
        table.CharStrings[from] = text(12);
    }
    for (unsigned n = byte() % 8; n > 0; --n) {
        ConversionPair pair;
        pair.Source = text(6);
        pair.Target = text(12);
        if (!pair.Source.empty())
            table.Pairs.push_back(pair);
    }
    IndexConversionTable(table);
    return table;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Prepare();
    std::string_view in = fuzz::Bytes(data, size);
    unsigned limit = in.empty() ? 0 : static_cast<unsigned char>(in.front());
    if (!in.empty())
        in.remove_prefix(1);
    ConversionTable table = TableFrom(in);
    std::string text(in);
    text = text.substr(0, text.find('\0'));
    int maxLength = static_cast<int>(text.size()) + 1 + static_cast<int>(limit % 64);
    int length = text.empty() ? 0 : static_cast<int>(limit % (text.size() + 1));
    std::vector<char> buffer(static_cast<std::size_t>(maxLength) + 16, '\x55');  // a guard past the end
    std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
    int converted = ApplyConversionTable(buffer.data(), length, maxLength, table);
    for (std::size_t k = static_cast<std::size_t>(maxLength); k < buffer.size(); ++k)
        if (buffer[k] != '\x55')
            fuzz::Fail("the conversion stays within the buffer");
    std::size_t end = std::strlen(buffer.data());
    if (end >= static_cast<std::size_t>(maxLength) || converted < 0 || static_cast<std::size_t>(converted) > end)
        fuzz::Fail("the converted part lies within the terminated text",
                   "length " + std::to_string(length) + " of " + std::to_string(text.size()) + ", converted " +
                       std::to_string(converted) + ", text now " + std::to_string(end) + " of at most " +
                       std::to_string(maxLength - 1));
    // A string pair may match across the end of the converted part (its source need only fit
    // before the end of the whole text); without pairs the rest moves unchanged.
    if (!table.StringPairsOn && std::string_view(buffer.data() + converted, end - converted) != std::string_view(text).substr(length))
        fuzz::Fail("the text after the converted part moves unchanged",
                   "length " + std::to_string(length) + " of \"" + text + "\" converted to " + std::to_string(converted) +
                       " in \"" + std::string(buffer.data(), end) + "\"");
    if (!table.Active && std::string_view(buffer.data(), end) != text)
        fuzz::Fail("an inactive table changes nothing");
    return 0;
}
