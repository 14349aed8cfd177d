/*
 * Turns the lParam of a key message into the English name of the key by searching a constant
 * table. GetKeyNameText unpacks the scan code and the extended bit, NameOf looks the pair up, and
 * a second lookup without the extended bit covers extended codes that have no name of their own.
 * Nothing here keeps state, so calls may come in any order.
 */
#include "winapi/user/KeyNames.h"

#include "winapi/base/Text.h"

namespace {
// Scan and Extended form the key together: 0x1C is "Enter" when plain and "Num Enter" when
// extended.
struct KeyName {
    BYTE Scan;
    bool Extended;
    const char* Name;
};

// Each pair of scan code and extended flag occurs once, so the order of the rows does not matter.
// A new row must keep the pair unique, because the search stops at the first match.
constexpr KeyName kKeyNames[] = {
    {0x01, false, "Esc"},         {0x02, false, "1"},           {0x03, false, "2"},
    {0x04, false, "3"},           {0x05, false, "4"},           {0x06, false, "5"},
    {0x07, false, "6"},           {0x08, false, "7"},           {0x09, false, "8"},
    {0x0A, false, "9"},           {0x0B, false, "0"},           {0x0C, false, "-"},
    {0x0D, false, "="},           {0x0E, false, "Backspace"},   {0x0F, false, "Tab"},
    {0x10, false, "Q"},           {0x11, false, "W"},           {0x12, false, "E"},
    {0x13, false, "R"},           {0x14, false, "T"},           {0x15, false, "Y"},
    {0x16, false, "U"},           {0x17, false, "I"},           {0x18, false, "O"},
    {0x19, false, "P"},           {0x1A, false, "["},           {0x1B, false, "]"},
    {0x1C, false, "Enter"},       {0x1D, false, "Ctrl"},        {0x1E, false, "A"},
    {0x1F, false, "S"},           {0x20, false, "D"},           {0x21, false, "F"},
    {0x22, false, "G"},           {0x23, false, "H"},           {0x24, false, "J"},
    {0x25, false, "K"},           {0x26, false, "L"},           {0x27, false, ";"},
    {0x28, false, "'"},           {0x29, false, "`"},           {0x2A, false, "Shift"},
    {0x2B, false, "\\"},          {0x2C, false, "Z"},           {0x2D, false, "X"},
    {0x2E, false, "C"},           {0x2F, false, "V"},           {0x30, false, "B"},
    {0x31, false, "N"},           {0x32, false, "M"},           {0x33, false, ","},
    {0x34, false, "."},           {0x35, false, "/"},           {0x36, false, "Right Shift"},
    {0x37, false, "Num *"},       {0x38, false, "Alt"},         {0x39, false, "Space"},
    {0x3A, false, "Caps Lock"},   {0x3B, false, "F1"},          {0x3C, false, "F2"},
    {0x3D, false, "F3"},          {0x3E, false, "F4"},          {0x3F, false, "F5"},
    {0x40, false, "F6"},          {0x41, false, "F7"},          {0x42, false, "F8"},
    {0x43, false, "F9"},          {0x44, false, "F10"},         {0x45, false, "Pause"},
    {0x46, false, "Scroll Lock"}, {0x47, false, "Num 7"},       {0x48, false, "Num 8"},
    {0x49, false, "Num 9"},       {0x4A, false, "Num -"},       {0x4B, false, "Num 4"},
    {0x4C, false, "Num 5"},       {0x4D, false, "Num 6"},       {0x4E, false, "Num +"},
    {0x4F, false, "Num 1"},       {0x50, false, "Num 2"},       {0x51, false, "Num 3"},
    {0x52, false, "Num 0"},       {0x53, false, "Num Del"},     {0x54, false, "Sys Req"},
    {0x56, false, "\\"},          {0x57, false, "F11"},         {0x58, false, "F12"},
    {0x1C, true, "Num Enter"},    {0x1D, true, "Right Ctrl"},   {0x35, true, "Num /"},
    {0x37, true, "Prnt Scrn"},    {0x38, true, "Right Alt"},    {0x45, true, "Num Lock"},
    {0x46, true, "Break"},        {0x47, true, "Home"},         {0x48, true, "Up"},
    {0x49, true, "Page Up"},      {0x4B, true, "Left"},         {0x4D, true, "Right"},
    {0x4F, true, "End"},          {0x50, true, "Down"},         {0x51, true, "Page Down"},
    {0x52, true, "Ins"},          {0x53, true, "Del"},          {0x5B, true, "Left Windows"},
    {0x5C, true, "Right Windows"}, {0x5D, true, "Application"},
};

// Returns a string literal of the table, which the caller must not free, or null when the exact
// pair is not listed.
const char* NameOf(BYTE scan, bool extended)
{
    for (const KeyName& k : kKeyNames)
        if (k.Scan == scan && k.Extended == extended)
            return k.Name;
    return nullptr;
}
}

// For example, 0x011C0001 gives scan code 0x1C with the extended bit, hence "Num Enter".
// 0x013B0001 finds no extended 0x3B, so the second lookup gives "F1".
int GetKeyNameText(LONG keyCode, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // A key release has bit 31 set; as an unsigned value it shifts without dragging a sign along.
    auto code = static_cast<DWORD>(keyCode);
    auto scan = static_cast<BYTE>((code >> 16) & 0xFF);
    bool extended = (code & (1u << 24)) != 0;
    const char* name = NameOf(scan, extended);
    if (!name && extended)
        name = NameOf(scan, false);
    // A key without a name still goes through the copy, with a text that is not null.
    return CopyTextToBuffer(name ? name : "", buffer, size);
}
