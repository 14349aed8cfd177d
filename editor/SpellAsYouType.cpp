// Spell-as-you-type: the words of a painted line that no dictionary knows get the error
// style over their highlighting; and the document commands of spelling.
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "editor/DocumentWindow.h"
#include "editor/EditorWindow.h"
#include "editor/SpellCheck.h"
#include "editor/SpellScan.h"
#include "platform/PathServices.h"
#include "winapi/user/Queue.h"

#include <algorithm>
#include <cstring>
#include <string>

void TextBuffer::MarkMisspelledWords(LPCSTR text, HighlightStyle* styles, LONG firstColumn, LONG endColumn,
                                     bool onCaretLine)
{
    const SpellingConfig* config = Settings.SpellingConfig.get();
    // The view re-marks the words the caret leaves only while the option is on.
    ViewSettings.IgnoreUncompletedCurrentWord = config && config->IgnoreUncompletedWord;
    if (!SpellAsYouType || !config || !text || !styles || endColumn <= firstColumn)
        return;
    // This runs while a line is painted, so nothing is loaded here; a dictionary that is wanted is
    // noted in LoadWanted and asked for after the loop.
    SpellRules rules = SpellRules::For(SecondNameRef, DictionaryLoading::Never);
    LONG length = static_cast<LONG>(strnlen(text, LineBufferSize - 1));
    bool skipCaretWord = config->IgnoreUncompletedWord && onCaretLine;
    LONG pos = 0;
    while (pos < length) {
        ScanHit hit = NextWord(rules, text, length, pos);
        if (hit.Stop != ScanHit::Word)
            break;
        if (hit.Start >= endColumn)
            break;
        // NextWord has already moved pos behind the word, so a continue goes on with the following
        // one.
        if (hit.Length < config->MinimalWordLength)
            continue;
        // A word that ends exactly at the caret may still be being typed.
        if (skipCaretWord && hit.Start + hit.Length == CurCol)
            continue;
        // Words wholly left of the painted columns are not looked up.
        if (hit.Start + hit.Length <= firstColumn)
            continue;
        SpellLookup look = LookupSpelling(rules, text + hit.Start, hit.Length, LookupUse::AsYouType);
        // The lookup judged just the part before an apostrophe; the scan resumes at the
        // apostrophe, so the rest is looked up as a word of its own.
        if (look.Length < hit.Length)
            pos = hit.Start + look.Length;
        if (look.Known)
            continue;
        // styles[0] belongs to firstColumn. With firstColumn 10, a word at column 8 of length 5
        // styles entries 0 to 2. A shortened part that ends left of firstColumn leaves the loop
        // empty.
        LONG from = std::max(hit.Start, firstColumn), to = std::min(hit.Start + look.Length, endColumn);
        for (LONG c = from; c < to; ++c)
            styles[c - firstColumn] = config->ErrorStyle;
    }
    // The flag keeps repeated paints from posting a message each; UMLoadDictionaries clears it.
    if (rules.LoadWanted && !DictionaryLoadQueued && OwnerWindow) {
        DictionaryLoadQueued = true;
        PostMessage(OwnerWindow, UM_LOAD_DICTIONARIES, 0, 0);
    }
}

void EditorDocument::ScanLineStyles(LPCSTR text, LONG firstColumn, LONG count, HighlightStyle* styles)
{
    EditorWindow::ScanLineStyles(text, firstColumn, count, styles);
    // The buffer's address, not the text, tells the caret line. The marking follows the
    // highlighter, since it overwrites the highlighter's styles.
    Buffer.MarkMisspelledWords(text, styles, firstColumn, firstColumn + count, text == Buffer.LineBuffer);
}

void DocumentWindow::CMSpellCheck(Message&)
{
    if (!Live() || SpellCheckRunning)
        return;
    // The run opens boxes and a dialog, during which the command could arrive again; the flag
    // refuses a second run.
    SpellCheckRunning = true;
    SpellCheckDocument(*this, ActionRunning);
    SpellCheckRunning = false;
}

void DocumentWindow::UMLoadDictionaries(Message&)
{
    // Cleared before the early return, or later paints could never ask again.
    Buffer.DictionaryLoadQueued = false;
    if (!Live() || !Settings.SpellingConfig)
        return;
    for (const std::unique_ptr<DictionaryEntry>& entry : Settings.SpellingConfig->Dictionaries)
        DictionaryAppliesTo(entry.get(), Buffer.SecondNameRef);
    // Lines painted before the dictionaries were there get their marks now.
    RepaintAll();
}

bool SpellAsYouTypeApplies(const std::string& shortName)
{
    const SpellingConfig* c = Settings.SpellingConfig.get();
    if (!c || !c->AutoCheckFiles)
        return false;
    std::string type(PathExtension(shortName));
    if (!MatchFileTypes(c->AutoCheckTypes.c_str(), type.c_str()))
        return false;
    // The exclusion wins when a type is in both lists.
    return !(c->DontCheckFiles && MatchFileTypes(c->DontCheckTypes.c_str(), type.c_str()));
}
