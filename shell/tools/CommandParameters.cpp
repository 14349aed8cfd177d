/*
 * Turns a text with % letters into plain text in one pass from left to right, taking values from
 * the context, the settings or a prompt. Every piece goes through one bounded append, so the
 * result keeps to the capacity given. The pass remembers where the first value of each of two
 * letter groups began, and afterwards separators left dangling there by a missing file name can be
 * blanked. Trailing blanks are cut last. The buffer form wraps the string form and adds the NUL.
 */
#include "shell/tools/CommandParameters.h"

#include "core/services/CurrentItemText.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/PathUtils.h"
#include "core/menus/MenuModel.h"
#include "platform/PathServices.h"
#include "shell/tools/DocumentParameters.h"
#include "shell/tools/ToolServices.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t PromptLimit = 287;

// Appends as much of `text` as still fits.
void AppendBounded(std::string& out, std::string_view text, std::size_t capacity)
{
    // Without this test the subtraction would wrap when `out` is already longer than `capacity`.
    // With capacity 5, "abcd" plus "xyz" gives "abcdx".
    if (out.size() < capacity)
        out.append(text.substr(0, capacity - out.size()));
}

std::string FolderWithoutSeparator(const std::string& name)
{
    // The size test keeps the root: "/a/" becomes "/a", but "/" stays "/".
    std::string folder(PathFolder(name));
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string FolderOfFile(const std::string& path)
{
    return path.empty() ? std::string() : FolderWithoutSeparator(path);
}

// strchr also finds the terminating NUL, so a zero character would count in both sets; the
// expander turns it away as unknown before it asks here.
bool CountsForInputFile(char c) { return std::strchr("%0123456789DFINPTdfinpt", c) != nullptr; }
bool CountsForActiveDocument(char c) { return std::strchr("LSWXYswxy", c) != nullptr; }

// Zero counts as a separator so that the backward scan can start one past the end of the text,
// where an empty last value begins.
bool Separator(char c) { return c == 0 || c == '/' || c == ':' || c == '\\'; }

// Blanks the separators in front of an empty file value that begins at `at`.
void BlankSeparatorsAt(std::string& out, std::size_t at)
{
    if (out.size() < at)
        return;
    // Scans from `at` down to the first character that is no separator. For "cmd /%F" without a
    // file, `out` is "cmd /" and `at` is 5: position 5 reads as 0, the slash at 4 is blanked and
    // the blank at 3 stops the scan. A value that is not empty usually stops it at once.
    for (std::size_t i = at + 1; i-- > 0;) {
        char c = i < out.size() ? out[i] : 0;
        if (!Separator(c))
            break;
        if (i < out.size())
            out[i] = ' ';
    }
}

void TrimTrailingBlanks(std::string& out)
{
    // The cast keeps bytes from 0x80 up from being negative where char is signed, which would trim
    // them as blanks. Control characters and line ends are trimmed too.
    while (!out.empty() && static_cast<unsigned char>(out.back()) <= ' ')
        out.pop_back();
}
}

std::string FileParameterValue(char kind, const std::string& name)
{
    if (name.empty())
        return {};
    std::string full = ToLongPathName(name);
    std::string value;
    switch (kind) {
    case 'F': case 'f': value = full; break;
    // The expander does not come here for B and b: it fills them itself from the folders of the
    // two settings files.
    case 'P': case 'p': case 'B': case 'b': value = FolderWithoutSeparator(full); break;
    case 'N': case 'n': value = SplitPath(full).Name; break;
    case 'T': case 't': value = SplitPath(full).Extension; break;
    // There are no drive letters: a path begins with its root.
    case 'D': case 'd': value.clear(); break;
    default: break;
    }
    // A full name that ends in a slash loses it, except for the root itself.
    if (value.size() > 1 && value.back() == '/')
        value.pop_back();
    return value;
}

bool ExpandCommandParameters(std::string_view source, std::string& out, std::size_t capacity,
                             const ExpansionContext& context)
{
    out.clear();
    constexpr std::size_t none = std::string::npos;
    // Where the first value of each letter group starts in `out`; `none` until one is met.
    std::size_t p1 = none, p2 = none;
    const std::string programFolder =
        Settings.ProgramFiles ? FolderOfFile(Settings.ProgramFiles->ProgramPath) : std::string();
    const std::string initFolder =
        Settings.ConfigurationSettings ? FolderOfFile(Settings.ConfigurationSettings->InitFilePath) : std::string();
    std::size_t i = 0;
    while (i < source.size()) {
        char c = source[i];
        if (c != '%') {
            AppendBounded(out, source.substr(i, 1), capacity);
            ++i;
            continue;
        }
        // Any run of modifiers is skipped, so "%~/F" is read as "%F".
        std::size_t at = i + 1;
        while (at < source.size() && (source[at] == '/' || source[at] == '~'))
            ++at;
        char letter = at < source.size() ? source[at] : 0;
        std::size_t begins = out.size();
        std::string value;
        bool known = true;
        if (letter == '%') {
            value = "%";
        } else if (letter >= '0' && letter <= '9') {
            // Without the lists the parameter is still known and expands to nothing.
            if (Settings.StringParameterLists)
                value = CurrentStringParameter(*Settings.StringParameterLists, letter - '0');
        } else if (letter == '?') {
            value = CurrentItemText;
        } else if (std::strchr("FPNTD", letter) && letter) {
            value = FileParameterValue(letter, context.InputFile);
        } else if (std::strchr("fpntd", letter) && letter) {
            value = FileParameterValue(letter, context.ActiveFile);
        } else if (letter == 'B') {
            value = programFolder;
        } else if (letter == 'b') {
            value = initFolder;
        } else if (letter == 'I' || letter == 'i') {
            std::string answer = letter == 'I' && Settings.ConfigurationSettings
                ? Settings.ConfigurationSettings->ApplicationParameters : std::string();
            std::string prompt = letter == 'I' ? "Enter %I:" : "Enter %i:";
            if (!CurrentToolPrompts().AskParameter(prompt, answer, PromptLimit))
                return false;
            if (answer.size() > PromptLimit)
                answer.resize(PromptLimit);
            if (letter == 'I' && Settings.ConfigurationSettings)
                Settings.ConfigurationSettings->ApplicationParameters = answer;
            value = answer;
        } else if (letter && CountsForActiveDocument(letter)) {
            if (context.ActiveDocument)
                value = DocumentParameters().Value(*context.ActiveDocument, letter,
                                                   capacity > out.size() ? capacity - out.size() : 0);
        } else {
            known = false;
        }
        // "%z" stays "%z" and "%~z" becomes "%z". The character at `at` is neither "%" nor a
        // modifier, so the loop moves on; a lone "%" at the end is kept.
        if (!known) {
            // "%" stays, the modifiers go, and the character is read again as ordinary text.
            AppendBounded(out, "%", capacity);
            i = at;
            continue;
        }
        if (CountsForInputFile(letter) && p1 == none)
            p1 = begins;
        if (CountsForActiveDocument(letter) && context.ActiveDocument && p2 == none)
            p2 = begins;
        AppendBounded(out, value, capacity);
        i = at + 1;
    }
    // Document and macro items keep their separators as written; the other kinds have them
    // blanked.
    DWORD kind = context.Flags & MenuItemKindBits;
    if (kind != MenuItemDocument && kind != MenuItemMacro) {
        if (context.InputFile.empty() && p1 != none)
            BlankSeparatorsAt(out, p1);
        // `p2` is set only with an active document, so this is the case of a document that has no
        // file name yet.
        if (context.ActiveFile.empty() && p2 != none)
            BlankSeparatorsAt(out, p2);
    }
    TrimTrailingBlanks(out);
    return true;
}

bool ExpandIntoBuffer(LPCSTR source, LPSTR destination, std::size_t size, const ExpansionContext& context)
{
    if (!destination || size == 0)
        return false;
    std::string out;
    // One byte is held back for the NUL. The partial text of a cancelled prompt is copied too, so
    // the destination is terminated even when false is returned.
    bool done = ExpandCommandParameters(source ? source : "", out, size - 1, context);
    std::memcpy(destination, out.data(), out.size());
    destination[out.size()] = 0;
    return done;
}
