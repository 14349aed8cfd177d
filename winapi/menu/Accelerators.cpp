// Accelerator tables: their records, their resource text and the translation of keys.
#include "winapi/menu/Accelerators.h"

#include "winapi/base/HandleTable.h"
#include "winapi/menu/Menu.h"
#include "winapi/resources/ResourceTable.h"
#include "winapi/resources/ResourceText.h"
#include "winapi/user/Keyboard.h"
#include "winapi/user/Messages.h"
#include "winapi/user/Queue.h"
#include "winapi/user/VirtualKeys.h"
#include "winapi/user/Window.h"

#include <cctype>
#include <vector>

namespace {
// Turns key messages into WM_COMMAND messages by way of accelerator tables held behind handles.
// Resource text is split into lines, each line is parsed into an ACCEL, and the finished list goes
// through CreateAcceleratorTable like one built by a caller. TranslateAccelerator then looks the
// table up by handle and scans its entries in order against the message and the current key state.
// Before sending, it asks the window's menu whether the command is enabled, so this code relies on
// the menu calls for state but never changes a menu.
struct AcceleratorTable {
    std::vector<ACCEL> Entries;
};

// Never destroyed: tables may outlive statics.
HandleTable<AcceleratorTable>& Tables()
{
    static auto* tables = new HandleTable<AcceleratorTable>;
    return *tables;
}

struct KeyName {
    const char* Name;
    WORD Key;
};
constexpr KeyName kKeyNames[] = {
    {"VK_BACK", VK_BACK},       {"VK_TAB", VK_TAB},         {"VK_RETURN", VK_RETURN},   {"VK_ESCAPE", VK_ESCAPE},
    {"VK_SPACE", VK_SPACE},     {"VK_PRIOR", VK_PRIOR},     {"VK_NEXT", VK_NEXT},       {"VK_END", VK_END},
    {"VK_HOME", VK_HOME},       {"VK_LEFT", VK_LEFT},       {"VK_UP", VK_UP},           {"VK_RIGHT", VK_RIGHT},
    {"VK_DOWN", VK_DOWN},       {"VK_INSERT", VK_INSERT},   {"VK_DELETE", VK_DELETE},   {"VK_PAUSE", VK_PAUSE},
    {"VK_F1", VK_F1},           {"VK_F2", VK_F2},           {"VK_F3", VK_F3},           {"VK_F4", VK_F4},
    {"VK_F5", VK_F5},           {"VK_F6", VK_F6},           {"VK_F7", VK_F7},           {"VK_F8", VK_F8},
    {"VK_F9", VK_F9},           {"VK_F10", VK_F10},         {"VK_F11", VK_F11},         {"VK_F12", VK_F12},
    {"VK_ADD", VK_ADD},         {"VK_SUBTRACT", VK_SUBTRACT}, {"VK_MULTIPLY", VK_MULTIPLY}, {"VK_DIVIDE", VK_DIVIDE},
    {"VK_OEM_MINUS", VK_OEM_MINUS}, {"VK_OEM_PLUS", VK_OEM_PLUS},
};

struct Option {
    const char* Word;
    BYTE Flag;
};
constexpr Option kOptions[] = {{"VIRTKEY", FVIRTKEY}, {"ASCII", 0},        {"NOINVERT", FNOINVERT},
                               {"SHIFT", FSHIFT},     {"CONTROL", FCONTROL}, {"ALT", FALT}};

// Tries a quoted character first, then the VK_ names, then a number from 0 to 65535. `key` is
// written only on success. The byte cast for a single character stops sign extension: byte 0xE9
// gives 0x00E9, not 0xFFE9.
bool ReadKey(const ResourceToken& t, WORD* key)
{
    if (t.kind == ResourceToken::Kind::String) {
        if (t.text.size() == 1) {
            *key = static_cast<BYTE>(t.text[0]);
            return true;
        }
        // "^C" or "^c" gives 'C' - 'A' + 1 = 3. A lone "^" has size 1 and was already taken above
        // as the character itself.
        if (t.text.size() == 2 && t.text[0] == '^' && std::isalpha(static_cast<unsigned char>(t.text[1]))) {
            *key = static_cast<WORD>(std::toupper(static_cast<unsigned char>(t.text[1])) - 'A' + 1);
            return true;
        }
        return false;
    }
    for (const KeyName& k : kKeyNames) {
        if (t.IsWord(k.Name)) {
            *key = k.Key;
            return true;
        }
    }
    std::optional<long> n = t.Number();
    if (!n || *n < 0 || *n > 0xFFFF)
        return false;
    *key = static_cast<WORD>(*n);
    return true;
}

// Parses one line into `entry`; on failure `error` names the line and `entry` may be half filled,
// so the caller must drop it.
bool ReadEntry(const ResourceLine& line, ACCEL* entry, std::string* error)
{
    auto fail = [&](const std::string& what) {
        *error = "line " + std::to_string(line.number) + ": " + what;
        return false;
    };
    const std::vector<ResourceToken>& t = line.tokens;
    // The size test guards t[1]; a line with a single token leaves the id empty and fails just
    // below.
    std::optional<long> id = t.size() >= 2 ? t[1].Number() : std::nullopt;
    if (t.size() < 2 || !ReadKey(t[0], &entry->key))
        return fail("an accelerator needs a key and an id");
    if (!id || *id < 0 || *id > 0xFFFF)
        return fail("the id must be a number from 0 to 65535");
    entry->cmd = static_cast<WORD>(*id);
    entry->fVirt = 0;
    for (std::size_t i = 2; i < t.size(); ++i) {
        bool known = false;
        for (const Option& o : kOptions) {
            if (t[i].IsWord(o.Word)) {
                // Options add up in any order: VIRTKEY CONTROL SHIFT gives 0x01 | 0x08 | 0x04 =
                // 0x0D. ASCII is a known word with no bit, so it passes without changing the
                // flags.
                entry->fVirt |= o.Flag;
                known = true;
            }
        }
        if (!known)
            return fail("unknown accelerator option \"" + t[i].text + "\"");
    }
    // A quoted letter with VIRTKEY names the key, which is the upper-case letter.
    if ((entry->fVirt & FVIRTKEY) && t[0].kind == ResourceToken::Kind::String && entry->key < 0x80)
        entry->key = static_cast<WORD>(std::toupper(entry->key));
    return true;
}

// Tests one entry against one message. Shift and Ctrl come from the key state, where a negative
// value means held, while Alt comes from the message's own lParam.
bool Matches(const ACCEL& a, const MSG& msg)
{
    bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    bool alt = (msg.lParam & KF_ALTDOWN_BIT) != 0;
    if (a.fVirt & FVIRTKEY) {
        if ((msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) || msg.wParam != a.key)
            return false;
        // Equality, not a subset test: an entry for Ctrl+A does not fire on Ctrl+Shift+A.
        return shift == ((a.fVirt & FSHIFT) != 0) && ctrl == ((a.fVirt & FCONTROL) != 0) && alt == ((a.fVirt & FALT) != 0);
    }
    if ((msg.message != WM_CHAR && msg.message != WM_SYSCHAR) || msg.wParam != a.key)
        return false;
    // Shift and Ctrl are not compared here, as the character code already reflects them.
    return alt == ((a.fVirt & FALT) != 0);
}
}

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count)
{
    if (!entries || count <= 0)
        return 0;
    auto table = std::make_unique<AcceleratorTable>();
    table->Entries.assign(entries, entries + count);
    return Tables().Add(std::move(table));
}

BOOL DestroyAcceleratorTable(HACCEL table) { return Tables().Remove(table); }

int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count)
{
    // A table of 5 entries and a count of 3 copies the first 3 and returns 3.
    AcceleratorTable* t = Tables().Find(table);
    if (!t)
        return 0;
    int n = static_cast<int>(t->Entries.size());
    if (!entries)
        return n;
    int copied = std::min(n, count);
    for (int i = 0; i < copied; ++i)
        entries[i] = t->Entries[static_cast<std::size_t>(i)];
    return copied;
}

HACCEL ReadAcceleratorTemplate(std::string_view text, std::string* error)
{
    // Gives the parsing below a string to write to when the caller wants no reason.
    std::string ignored;
    if (!error)
        error = &ignored;
    std::optional<ResourceTextError> textError;
    std::vector<ResourceLine> lines = ReadResourceLines(text, &textError);
    if (textError) {
        *error = "line " + std::to_string(textError->line) + ": " + textError->message;
        return 0;
    }
    std::vector<ACCEL> entries;
    for (const ResourceLine& line : lines) {
        ACCEL entry;
        // One bad line rejects the whole table; no handle exists yet, so nothing has to be undone.
        if (!ReadEntry(line, &entry, error))
            return 0;
        entries.push_back(entry);
    }
    if (entries.empty()) {
        *error = "the table has no entries";
        return 0;
    }
    return CreateAcceleratorTable(entries.data(), static_cast<int>(entries.size()));
}

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name)
{
    std::optional<std::string_view> bytes = FindResourceBytes(instance, ResourceKind::Accelerators, name);
    return bytes ? ReadAcceleratorTemplate(*bytes, nullptr) : 0;
}

// Returns 1 when the key was taken, even if no command was sent, and 0 when the caller should go
// on handling the message.
int TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg)
{
    AcceleratorTable* t = Tables().Find(table);
    if (!t || !msg || !IsWindow(hwnd))
        return 0;
    UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_CHAR && m != WM_SYSCHAR)
        return 0;
    // The first matching entry wins, so the order of the table decides between duplicates.
    for (const ACCEL& a : t->Entries) {
        if (!Matches(a, *msg))
            continue;
        UINT state = GetMenuState(GetMenu(hwnd), a.cmd, MF_BYCOMMAND);
        // kNoMenuItem is a marker and not a set of flags, so it is ruled out before the bits are
        // tested. A command with no menu item is still sent.
        if (state != kNoMenuItem && (state & (MF_GRAYED | MF_DISABLED)))
            return 1;
        // The handler runs inside this call and might destroy the table, so neither `a` nor `t` is
        // used afterwards.
        SendMessage(hwnd, WM_COMMAND, a.cmd, MAKELPARAM(0, 1));
        return 1;
    }
    return 0;
}
