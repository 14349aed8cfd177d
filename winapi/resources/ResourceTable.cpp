#include "winapi/resources/ResourceTable.h"

#include "winapi/base/ResourceId.h"

#include <map>
#include <string>
#include <utility>

// Written by the build from resources/ (cmake/CompileResources.cmake).
extern const CompiledResource kCompiledResources[];
extern const unsigned long kCompiledResourceCount;

namespace {

std::string NumberKey(unsigned long number)
{
    std::string key(1, '#');
    key += std::to_string(number);
    return key;
}

std::string Key(std::string_view name)
{
    std::string key(name);
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    // "#0042" and "42" name the same number.
    std::string_view digits = key;
    if (!digits.empty() && digits.front() == '#')
        digits.remove_prefix(1);
    if (!digits.empty() && digits.size() <= 5 && digits.find_first_not_of("0123456789") == std::string_view::npos) {
        const unsigned long number = std::stoul(std::string(digits));
        if (number <= 0xFFFF)
            return NumberKey(number);
    }
    return key;
}

// Registered resources own their bytes; compiled-in ones point into the program image.
// Kept on the heap and never destroyed, so a late lookup during shutdown stays valid.
std::map<std::pair<ResourceKind, std::string>, std::string_view>& Table()
{
    static auto* table = [] {
        auto* t = new std::map<std::pair<ResourceKind, std::string>, std::string_view>;
        for (unsigned long i = 0; i < kCompiledResourceCount; ++i) {
            const CompiledResource& r = kCompiledResources[i];
            (*t)[{r.kind, Key(r.name)}] =
                std::string_view(reinterpret_cast<const char*>(r.bytes), r.size);
        }
        return t;
    }();
    return *table;
}

}  // namespace

std::optional<std::string_view> FindResourceBytes(HINSTANCE, ResourceKind kind, LPCSTR name)
{
    if (name == nullptr)
        return std::nullopt;
    const std::string key = IS_INTRESOURCE(name) ? NumberKey(ResourceNumber(name)) : Key(name);
    auto& table = Table();
    auto it = table.find({kind, key});
    if (it == table.end())
        return std::nullopt;
    return it->second;
}

void RegisterResource(ResourceKind kind, std::string_view name, std::string_view bytes)
{
    // Registered bytes live for the run, like the compiled-in ones; a replaced resource
    // reuses its slot.
    static auto* owned = new std::map<std::pair<ResourceKind, std::string>, std::string>;
    const std::pair<ResourceKind, std::string> key{kind, Key(name)};
    std::string& copy = (*owned)[key];
    copy.assign(bytes);
    Table()[key] = copy;
}
