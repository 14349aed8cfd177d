// Menus from their resource text, and LoadMenu.
#include "winapi/menu/MenuTemplate.h"

#include "winapi/menu/Menu.h"
#include "winapi/resources/ResourceTable.h"
#include "winapi/resources/ResourceText.h"

#include <vector>

namespace {
struct Option {
    const char* Word;
    UINT Flag;
};
constexpr Option kOptions[] = {{"GRAYED", MF_GRAYED},          {"INACTIVE", MF_DISABLED},
                               {"CHECKED", MF_CHECKED},        {"MENUBREAK", MF_MENUBREAK},
                               {"MENUBARBREAK", MF_MENUBARBREAK}, {"HELP", MF_HELP}};

std::string At(const ResourceLine& line, const std::string& what)
{
    return "line " + std::to_string(line.number) + ": " + what;
}

// Reads the tokens from index `from` to the line's end as options and adds their flags to *flags,
// so GRAYED HELP adds 0x4001. An unknown word stops the reading, and the callers then give up the
// whole template.
bool ReadOptions(const ResourceLine& line, std::size_t from, UINT* flags, std::string* error)
{
    for (std::size_t i = from; i < line.tokens.size(); ++i) {
        const ResourceToken& t = line.tokens[i];
        bool known = false;
        for (const Option& o : kOptions) {
            if (t.IsWord(o.Word)) {
                *flags |= o.Flag;
                known = true;
            }
        }
        if (!known) {
            *error = At(line, "unknown menu option \"" + t.text + "\"");
            return false;
        }
    }
    return true;
}

bool ReadItem(const ResourceLine& line, HMENU menu, std::string* error)
{
    const std::vector<ResourceToken>& t = line.tokens;
    if (t.size() == 2 && t[1].IsWord("SEPARATOR"))
        return AppendMenu(menu, MF_SEPARATOR, 0, nullptr) != 0;
    // The size is tested before t[2] is touched; a missing or unreadable number leaves `id` empty
    // and is reported below.
    std::optional<long> id = t.size() >= 3 ? t[2].Number() : std::nullopt;
    // The upper limit matches MenuItem::Id, a 16-bit WORD that a larger id would not fit.
    if (t.size() < 3 || t[1].kind != ResourceToken::Kind::String || !id || *id < 0 || *id > 0xFFFF) {
        *error = At(line, "MENUITEM needs a quoted text and an id from 0 to 65535");
        return false;
    }
    UINT flags = MF_STRING;
    return ReadOptions(line, 3, &flags, error) && AppendMenu(menu, flags, static_cast<UINT>(*id), t[1].text.c_str());
}

// The statements from `next` into `menu`, up to END (inside a popup) or the end of the text.
bool ReadList(const std::vector<ResourceLine>& lines, std::size_t& next, HMENU menu, bool inPopup, std::string* error)
{
    // `next` is shared with the nested calls: a popup's call consumes lines through its own END,
    // and the outer loop goes on with the line after it. Each line must hold at least one token.
    while (next < lines.size()) {
        const ResourceLine& line = lines[next++];
        const ResourceToken& head = line.tokens[0];
        if (head.IsWord("END")) {
            if (inPopup)
                return true;
            *error = At(line, "END without POPUP");
            return false;
        }
        if (head.IsWord("MENUITEM")) {
            if (!ReadItem(line, menu, error))
                return false;
        } else if (head.IsWord("POPUP")) {
            if (line.tokens.size() < 2 || line.tokens[1].kind != ResourceToken::Kind::String) {
                *error = At(line, "POPUP needs a quoted text");
                return false;
            }
            UINT flags = MF_POPUP | MF_STRING;
            HMENU popup = CreatePopupMenu();
            // The order matters: the popup is filled completely before AppendMenu hands it to
            // `menu`. If any step fails it still belongs to this call, which destroys it together
            // with the popups already nested in it.
            if (!ReadOptions(line, 2, &flags, error) || !ReadList(lines, next, popup, true, error) ||
                !AppendMenu(menu, flags, popup, line.tokens[1].text.c_str())) {
                DestroyMenu(popup);
                return false;
            }
        } else {
            *error = At(line, "expected MENUITEM, POPUP or END, not \"" + head.text + "\"");
            return false;
        }
    }
    // The text ran out before END. At the outermost level the end of the text is the normal
    // finish.
    if (inPopup) {
        *error = "a POPUP lacks its END";
        return false;
    }
    return true;
}
}

// Splits the text into lines first, then builds the menu recursively. `error` may be null, in
// which case the messages go to a local string.
HMENU ReadMenuTemplate(std::string_view text, std::string* error)
{
    std::string ignored;
    if (!error)
        error = &ignored;
    std::optional<ResourceTextError> textError;
    std::vector<ResourceLine> lines = ReadResourceLines(text, &textError);
    if (textError) {
        *error = "line " + std::to_string(textError->line) + ": " + textError->message;
        return 0;
    }
    HMENU menu = CreateMenu();
    std::size_t next = 0;
    if (!ReadList(lines, next, menu, false, error)) {
        // Also destroys the popups already attached, so a failed read leaves no partial menu
        // behind.
        DestroyMenu(menu);
        return 0;
    }
    return menu;
}

HMENU LoadMenu(HINSTANCE instance, LPCSTR name)
{
    std::optional<std::string_view> bytes = FindResourceBytes(instance, ResourceKind::Menu, name);
    // No error string is passed, so a caller gets the same 0 for a missing resource and for one
    // that does not parse; ReadMenuTemplate gives the reason when called directly.
    return bytes ? ReadMenuTemplate(*bytes, nullptr) : 0;
}
