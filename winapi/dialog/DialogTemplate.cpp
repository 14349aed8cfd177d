/*
 * Turns the text of a dialog resource into a DialogTemplate record, stopping at the first
 * statement it cannot accept. LoadDialogTemplate fetches the resource bytes and hands them to
 * ParseDialogTemplate, which has them split into lines of tokens and picks the handling by each
 * line's first word. STYLE and CONTROL lines share one style parser, which looks names up in a
 * constant table and falls back to numbers. Helpers report a short reason and the top level puts
 * the line number in front of it. Nothing is kept between calls.
 */
#include "winapi/dialog/DialogTemplate.h"

#include "winapi/controls/ControlStyles.h"
#include "winapi/dialog/DialogStyles.h"
#include "winapi/resources/ResourceTable.h"
#include "winapi/resources/ResourceText.h"
#include "winapi/user/WindowStyles.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {
struct NamedStyle {
    const char* Name;
    DWORD Value;
};

// A style missing from this table can only be written as a number. Names are not tied to a control
// class: a BS_ name on an edit control is accepted and contributes its bare bits, whatever they
// mean there.
constexpr NamedStyle kStyles[] = {
    {"WS_OVERLAPPED", WS_OVERLAPPED}, {"WS_POPUP", WS_POPUP}, {"WS_CHILD", WS_CHILD},
    {"WS_MINIMIZE", WS_MINIMIZE}, {"WS_VISIBLE", WS_VISIBLE}, {"WS_DISABLED", WS_DISABLED},
    {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS}, {"WS_CLIPCHILDREN", WS_CLIPCHILDREN}, {"WS_MAXIMIZE", WS_MAXIMIZE},
    {"WS_CAPTION", WS_CAPTION}, {"WS_BORDER", WS_BORDER}, {"WS_DLGFRAME", WS_DLGFRAME},
    {"WS_VSCROLL", WS_VSCROLL}, {"WS_HSCROLL", WS_HSCROLL}, {"WS_SYSMENU", WS_SYSMENU},
    {"WS_THICKFRAME", WS_THICKFRAME}, {"WS_GROUP", WS_GROUP}, {"WS_TABSTOP", WS_TABSTOP},
    {"WS_MINIMIZEBOX", WS_MINIMIZEBOX}, {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
    {"DS_ABSALIGN", DS_ABSALIGN}, {"DS_SYSMODAL", DS_SYSMODAL}, {"DS_LOCALEDIT", DS_LOCALEDIT},
    {"DS_SETFONT", DS_SETFONT}, {"DS_MODALFRAME", DS_MODALFRAME}, {"DS_NOIDLEMSG", DS_NOIDLEMSG},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON}, {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON}, {"BS_CHECKBOX", BS_CHECKBOX},
    {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX}, {"BS_RADIOBUTTON", BS_RADIOBUTTON}, {"BS_3STATE", BS_3STATE},
    {"BS_AUTO3STATE", BS_AUTO3STATE}, {"BS_GROUPBOX", BS_GROUPBOX}, {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
    {"BS_OWNERDRAW", BS_OWNERDRAW}, {"BS_LEFTTEXT", BS_LEFTTEXT},
    {"ES_LEFT", ES_LEFT}, {"ES_CENTER", ES_CENTER}, {"ES_RIGHT", ES_RIGHT}, {"ES_MULTILINE", ES_MULTILINE},
    {"ES_UPPERCASE", ES_UPPERCASE}, {"ES_LOWERCASE", ES_LOWERCASE}, {"ES_PASSWORD", ES_PASSWORD},
    {"ES_AUTOVSCROLL", ES_AUTOVSCROLL}, {"ES_AUTOHSCROLL", ES_AUTOHSCROLL}, {"ES_NOHIDESEL", ES_NOHIDESEL},
    {"ES_OEMCONVERT", ES_OEMCONVERT}, {"ES_READONLY", ES_READONLY}, {"ES_WANTRETURN", ES_WANTRETURN},
    {"SS_LEFT", SS_LEFT}, {"SS_CENTER", SS_CENTER}, {"SS_RIGHT", SS_RIGHT}, {"SS_ICON", SS_ICON},
    {"SS_BLACKRECT", SS_BLACKRECT}, {"SS_GRAYRECT", SS_GRAYRECT}, {"SS_WHITERECT", SS_WHITERECT},
    {"SS_BLACKFRAME", SS_BLACKFRAME}, {"SS_GRAYFRAME", SS_GRAYFRAME}, {"SS_WHITEFRAME", SS_WHITEFRAME},
    {"SS_SIMPLE", SS_SIMPLE}, {"SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP}, {"SS_NOPREFIX", SS_NOPREFIX},
    {"LBS_NOTIFY", LBS_NOTIFY}, {"LBS_SORT", LBS_SORT}, {"LBS_NOREDRAW", LBS_NOREDRAW},
    {"LBS_MULTIPLESEL", LBS_MULTIPLESEL}, {"LBS_OWNERDRAWFIXED", LBS_OWNERDRAWFIXED},
    {"LBS_HASSTRINGS", LBS_HASSTRINGS}, {"LBS_USETABSTOPS", LBS_USETABSTOPS},
    {"LBS_NOINTEGRALHEIGHT", LBS_NOINTEGRALHEIGHT}, {"LBS_WANTKEYBOARDINPUT", LBS_WANTKEYBOARDINPUT},
    {"LBS_DISABLENOSCROLL", LBS_DISABLENOSCROLL}, {"LBS_STANDARD", LBS_STANDARD},
    {"CBS_SIMPLE", CBS_SIMPLE}, {"CBS_DROPDOWN", CBS_DROPDOWN}, {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
    {"CBS_OWNERDRAWFIXED", CBS_OWNERDRAWFIXED}, {"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL},
    {"CBS_OEMCONVERT", CBS_OEMCONVERT}, {"CBS_SORT", CBS_SORT}, {"CBS_HASSTRINGS", CBS_HASSTRINGS},
    {"CBS_NOINTEGRALHEIGHT", CBS_NOINTEGRALHEIGHT},
};

// The sizes are compared first because this form of std::equal takes its length from a alone and
// would read past a shorter b.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // toupper is undefined for negative arguments, which a plain char above 0x7F can
               // be, hence the casts.
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// Wraps the word in a token so that a number inside a style list is read by the same rules as a
// number standing alone on a line.
std::optional<long> NumberOf(std::string_view word)
{
    ResourceToken t;
    t.text = std::string(word);
    return t.Number();
}

// A "|"-joined style; false with the offending part in *bad.
bool ParseStyle(std::string_view text, DWORD* style, std::string* bad)
{
    // Parts apply from left to right onto the value already in *style. Starting from WS_CHILD |
    // WS_VISIBLE, "~WS_VISIBLE|WS_TABSTOP" ends as WS_CHILD | WS_TABSTOP. On failure the parts
    // before the bad one have already been applied.
    while (!text.empty()) {
        std::size_t bar = text.find('|');
        std::string_view part = text.substr(0, bar);
        text = bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1);
        // Empty parts, as in "A||B" or after a trailing bar, are skipped and not refused.
        if (part.empty())
            continue;
        bool remove = part[0] == '~';
        if (remove)
            part.remove_prefix(1);
        // Being found and being nonzero are different things: WS_OVERLAPPED is 0 and still counts
        // as a known name, so the tests below ask the optional and not the value.
        std::optional<DWORD> value = StyleValue(part);
        if (!value) {
            if (auto n = NumberOf(part))
                value = static_cast<DWORD>(*n);
        }
        if (!value) {
            *bad = std::string(part);
            return false;
        }
        *style = remove ? (*style & ~*value) : (*style | *value);
    }
    return true;
}

// Demands that exactly count numbers run from token `from` to the end of the line. With from 1 and
// count 4 the line must have 5 tokens; a missing or extra one fails before anything is written to
// out.
bool Numbers(const ResourceLine& line, std::size_t from, int* out, int count)
{
    if (line.tokens.size() != from + static_cast<std::size_t>(count))
        return false;
    for (int i = 0; i < count; ++i) {
        const ResourceToken& t = line.tokens[from + static_cast<std::size_t>(i)];
        // A quoted string is refused here even when its text would read as a number.
        auto n = t.kind == ResourceToken::Kind::Word ? t.Number() : std::nullopt;
        if (!n)
            return false;
        out[i] = static_cast<int>(*n);
    }
    return true;
}

// Puts a STYLE list that was split into several tokens back together for ParseStyle. No separator
// is added, so two names without a bar between them fuse into one unknown name.
std::string JoinWords(const ResourceLine& line, std::size_t from)
{
    std::string joined;
    for (std::size_t i = from; i < line.tokens.size(); ++i)
        joined += line.tokens[i].text;
    return joined;
}

// Checks the fields from left to right and reports the first bad one. *item may be partly filled
// by then; the caller drops it.
bool ParseControl(const ResourceLine& line, DialogItem* item, std::string* why)
{
    const auto& t = line.tokens;
    // Nine tokens are the word CONTROL, id, class, text, style and four numbers. The style has to
    // be a single token here, unlike on a STYLE line, where the pieces are joined.
    if (t.size() != 9 || t[3].kind != ResourceToken::Kind::String) {
        *why = "CONTROL wants: id class \"text\" style x y cx cy";
        return false;
    }
    auto id = t[1].Number();
    // Ids are limited to what fits in a 16-bit word.
    if (!id || *id < 0 || *id > 0xFFFF) {
        *why = "bad control id";
        return false;
    }
    item->Id = static_cast<int>(*id);
    item->Class = t[2].text;
    item->Text = t[3].text;
    // Set before ParseStyle runs, so that a "~" part can still take these bits away.
    item->Style = WS_CHILD | WS_VISIBLE;
    std::string bad;
    if (!ParseStyle(t[4].text, &item->Style, &bad)) {
        *why = "unknown style " + bad;
        return false;
    }
    int r[4];
    if (!Numbers(line, 5, r, 4)) {
        *why = "bad control rectangle";
        return false;
    }
    item->X = r[0];
    item->Y = r[1];
    item->Cx = r[2];
    item->Cy = r[3];
    return true;
}
}

std::optional<DWORD> StyleValue(std::string_view name)
{
    for (const NamedStyle& s : kStyles) {
        if (EqualNoCase(name, s.Name))
            return s.Value;
    }
    return std::nullopt;
}

// Statements may come in any order. A repeated DIALOG, CAPTION or FONT replaces the earlier one,
// STYLE lines add to each other and CONTROL lines append. error may be null.
std::optional<DialogTemplate> ParseDialogTemplate(std::string_view text, std::string* error)
{
    std::optional<ResourceTextError> textError;
    std::vector<ResourceLine> lines = ReadResourceLines(text, &textError);
    auto fail = [error](int line, const std::string& why) {
        if (error)
            *error = "line " + std::to_string(line) + ": " + why;
        return std::nullopt;
    };
    if (textError)
        return fail(textError->line, textError->message);
    DialogTemplate dlg;
    bool sized = false;
    for (const ResourceLine& line : lines) {
        const ResourceToken& head = line.tokens[0];
        if (head.IsWord("DIALOG")) {
            int r[4];
            if (!Numbers(line, 1, r, 4))
                return fail(line.number, "DIALOG wants: x y cx cy");
            dlg.X = r[0];
            dlg.Y = r[1];
            dlg.Cx = r[2];
            dlg.Cy = r[3];
            sized = true;
        } else if (head.IsWord("CAPTION")) {
            if (line.tokens.size() != 2 || line.tokens[1].kind != ResourceToken::Kind::String)
                return fail(line.number, "CAPTION wants one string");
            dlg.Caption = line.tokens[1].text;
        } else if (head.IsWord("STYLE")) {
            std::string bad;
            if (line.tokens.size() < 2 || !ParseStyle(JoinWords(line, 1), &dlg.Style, &bad))
                return fail(line.number, "unknown style " + bad);
        } else if (head.IsWord("FONT")) {
            // size stays empty unless the line has 3 tokens, and the next test looks at size
            // first, so tokens[2] is read only when it exists.
            auto size = line.tokens.size() == 3 ? line.tokens[1].Number() : std::nullopt;
            if (!size || line.tokens[2].kind != ResourceToken::Kind::String || *size <= 0)
                return fail(line.number, "FONT wants: points \"face\"");
            dlg.PointSize = static_cast<int>(*size);
            dlg.Face = line.tokens[2].text;
            // A FONT line implies the bit, so the template need not name it; a later STYLE line
            // with ~DS_SETFONT would clear it again.
            dlg.Style |= DS_SETFONT;
        } else if (head.IsWord("CONTROL")) {
            DialogItem item;
            std::string why;
            if (!ParseControl(line, &item, &why))
                return fail(line.number, why);
            dlg.Items.push_back(std::move(item));
        } else {
            return fail(line.number, "unknown statement " + head.text);
        }
    }
    if (!sized)
        return fail(1, "no DIALOG statement");
    return dlg;
}

std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE instance, LPCSTR name, std::string* error)
{
    std::optional<std::string_view> bytes = FindResourceBytes(instance, ResourceKind::Dialog, name);
    if (!bytes) {
        if (error)
            *error = "no such dialog resource";
        return std::nullopt;
    }
    return ParseDialogTemplate(*bytes, error);
}
