/*
 * Splits a comma-separated pattern into words, scans the buffer's lines for matching lines or
 * delimited parts, and sends each find to a dialog. UMGatherItems drives this: it announces the
 * start, runs GatherItems with one callback that sends items and one that polls for cancelling,
 * then announces the end, after a cancelled scan too.
 */
#include "editor/ListGathering.h"

#include "core/services/Busy.h"
#include "core/services/PrivateMessages.h"
#include "editor/CaretMoves.h"
#include "editor/DocumentRequests.h"
#include "editor/DocumentWindow.h"
#include "editor/TextBuffer.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <cstring>

namespace {

std::size_t SkipBlanks(std::string_view line, std::size_t p)
{
    while (p < line.size() && line[p] == ' ')
        ++p;
    return p;
}

// Here p may equal the line's size, where only an empty word matches, but must not exceed it, or
// substr throws.
bool At(std::string_view line, std::size_t p, const std::string& word) { return line.substr(p, word.size()) == word; }

}  // namespace

// Empty words are dropped and later ones move up: "a,,b" gives two words, with b as W1.
std::vector<std::string> SplitGatherSpec(std::string_view pattern)
{
    std::vector<std::string> words;
    while (!pattern.empty()) {
        std::size_t comma = pattern.find(',');
        std::string_view word = pattern.substr(0, comma);
        if (!word.empty())
            words.emplace_back(word);
        // The last word has no comma after it; npos + 1 would wrap to 0, remove nothing and loop
        // forever.
        pattern.remove_prefix(comma == std::string_view::npos ? pattern.size() : comma + 1);
    }
    return words;
}

bool LineStartsWithWord(std::string_view line, const std::vector<std::string>& words)
{
    for (const std::string& w : words)
        if (At(line, 0, w))
            return true;
    return false;
}

// Four words name an optional opener W3 without its closer: they are taken as if the optional
// part were absent, and no word that was not given is read.
std::vector<std::string> DelimitedItems(std::string_view line, const std::vector<std::string>& w)
{
    std::vector<std::string> items;
    if (w.empty())
        return items;
    const bool blanksAllowed = w.size() >= 6 && !w[5].empty() && w[5][0] == '?';
    std::size_t p = 0;
    while (p < line.size()) {
        const std::size_t s = line.find(w[0], p);
        if (s == std::string_view::npos)
            break;
        p = s + w[0].size();
        if (w.size() == 1) {
            items.emplace_back(line.substr(s, p - s));
            continue;
        }
        if (blanksAllowed)
            p = SkipBlanks(line, p);
        if (w.size() >= 5 && At(line, p, w[3])) {
            p += w[3].size();
            // Several optional parts may follow each other: with the words cite { } [ ] the line
            // "cite[x][y]{k}" passes both brackets and yields k.
            while (p < line.size() && !At(line, p, w[1])) {
                const std::size_t close = line.find(w[4], p);
                if (close == std::string_view::npos) {
                    // At the line's end W1 cannot match, so an unclosed optional part ends the
                    // search in this line.
                    p = line.size();
                    break;
                }
                p = close + w[4].size();
            }
        }
        if (blanksAllowed)
            p = SkipBlanks(line, p);
        if (!At(line, p, w[1]))
            break;
        p += w[1].size();
        if (w.size() == 2) {
            items.emplace_back(line.substr(s, p - s));
            continue;
        }
        // With the words ref { } the line "ref{a} ref{b}" has p = 4 and end = 5 here, giving "a";
        // the search resumes at 6 and finds "b".
        const std::size_t end = line.find(w[2], p);
        items.emplace_back(line.substr(p, (end == std::string_view::npos ? line.size() : end) - p));
        p = end == std::string_view::npos ? line.size() : end + w[2].size();
    }
    return items;
}

bool GatherItems(TextBuffer& b, GatherMode mode, const std::vector<std::string>& words,
                 const std::function<void(const std::string&, LONG)>& item, const std::function<bool()>& poll)
{
    StoreCaretLine(b);
    b.TableOnly = true;
    bool completed = true;
    // LineCount is the index of the final line, so the loop includes it.
    for (LONG line = 0; line <= b.LineCount; ++line) {
        const char* raw = b.GetLineText(line);
        // A line without stored text comes back as null and counts as empty; a string_view must
        // not be built from null.
        std::string_view text = raw ? std::string_view(raw) : std::string_view();
        if (mode == GatherMode::WholeLines) {
            if (LineStartsWithWord(text, words))
                item(std::string(text), line);
        } else {
            for (const std::string& found : DelimitedItems(text, words))
                item(found, line);
        }
        if (poll && poll()) {
            completed = false;
            break;
        }
    }
    // A cancelled scan leaves by break rather than return, so that it also passes through here.
    b.TableOnly = false;
    b.LoadLine(b.CurLine);
    return completed;
}

// Each item goes to the dialog as a copy of its own, so that nothing the dialog does while it
// takes the item sees a changed line.
void DocumentWindow::UMGatherItems(Message& msg)
{
    msg.Result = 0;
    LPCSTR pattern = reinterpret_cast<LPCSTR>(msg.LParam);
    if (!pattern || !Live())
        return;
    const std::vector<std::string> words = SplitGatherSpec(std::string_view(pattern, strnlen(pattern, LineBufferSize)));
    if (words.empty())
        return;
    // Read once, so that the begin, item and end messages go to the same window even if the member
    // changes meanwhile.
    const HWND dialog = MacroDialog;
    SendMessage(dialog, UM_GATHER_BEGIN, 0, 0);
    {
        BusyPhase busy;
        const GatherMode mode = msg.WParam == 1 ? GatherMode::Delimited : GatherMode::WholeLines;
        GatherItems(
            Buffer, mode, words,
            [dialog](const std::string& text, LONG line) {
                // The record and its text live only during this call. SendMessage returns after
                // the dialog has handled the message, so the dialog must copy what it wants to
                // keep.
                GatheredItem record{text.c_str(), line};
                SendMessage(dialog, UM_GATHER_ITEMS, 0, reinterpret_cast<LPARAM>(&record));
            },
            [] { return PollCancel(); });
    }
    SendMessage(dialog, UM_GATHER_END, 0, 0);
}
