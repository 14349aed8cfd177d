/*
 * Answers spelling questions by walking the configured dictionaries in list order. Each walk asks
 * DictionaryAppliesTo first, which may load a word list on the way, so even a plain query can show
 * the busy state and take time. Lookup stops at the first dictionary that knows the word, while
 * suggestions visit them all and merge each result into the caller's list. All of this works on
 * the global Settings.SpellingConfig, and without it the functions do nothing or report no match.
 */
#include "dialogs/spelling/SpellingServices.h"

#include "core/services/Busy.h"
#include "core/services/FrameWindows.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/SettingsRecords.h"
#include "core/words/DictionaryFile.h"
#include "platform/PathServices.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Window.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

void TellStatusBar(UINT message)
{
    // There may be no status bar, in which case the message is dropped.
    if (StatusBarHandle)
        SendMessage(StatusBarHandle, message, 0, 0);
}

// A file that is there but gave no complete list: the partial list must never replace it.
bool FileIsThere(const std::string& path)
{
    // With the error code, exists() reports a failed query as false where it would otherwise
    // throw.
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error);
}

// Appends the earlier entries (up to the first empty one, at most n + 1) from position n + 1.
void AppendEarlier(const SuggestionList& earlier, SuggestionList& work, std::size_t n)
{
    // Slots 0..n belong to the new entries. With n = 5 the earlier ones land in 6..11, which is
    // why the list needs 2n + 2 slots. Only the pointers are copied.
    for (std::size_t i = 0; i <= n && earlier.Candidates[i]; ++i) {
        work.Candidates[n + 1 + i] = earlier.Candidates[i];
        work.Scores[n + 1 + i] = earlier.Scores[i];
    }
}

// Text and score must both agree; the same word with another score counts as a different entry.
bool MergedAlready(const SuggestionList& s, std::size_t count, LPCSTR text, std::int16_t score)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (s.Scores[i] == score && std::strcmp(s.Candidates[i], text) == 0)
            return true;
    }
    return false;
}

// Merges the new entries (0..n - 1) and the earlier ones (from n + 1) of `work` into s.
void Merge(const SuggestionList& work, SuggestionList& s, std::size_t n)
{
    // s can be cleared because AppendEarlier has already copied its entries into work.
    s.Candidates.fill(nullptr);
    std::size_t fresh = 0, old = n + 1, out = 0;
    const std::size_t oldEnd = 2 * n + 2;
    while (out < n + 2) {
        bool haveOld = old < oldEnd && work.Candidates[old];
        bool haveFresh = fresh < n && work.Candidates[fresh];
        if (!haveOld && !haveFresh)
            break;
        // Lower scores come first, and a tie takes the earlier entry. That order also makes the
        // duplicate check work: an equal earlier entry is already in s when the new one is tested.
        if (haveOld && (!haveFresh || work.Scores[fresh] >= work.Scores[old])) {
            s.Candidates[out] = work.Candidates[old];
            s.Scores[out++] = work.Scores[old++];
            continue;
        }
        LPCSTR text = work.Candidates[fresh];
        std::int16_t score = work.Scores[fresh++];
        if (MergedAlready(s, out, text, score))
            continue;
        s.Candidates[out] = text;
        s.Scores[out++] = score;
    }
    // Slots left unfilled within 0..n + 1 lose the scores of the previous round.
    for (std::size_t i = out; i < n + 2; ++i)
        s.Scores[i] = SuggestionList::NoScore;
}

}  // namespace

std::string_view FileTypeOf(LPCSTR fileName)
{
    return fileName ? PathExtension(fileName) : std::string_view();
}

void LoadDictionaryEntry(DictionaryEntry& entry)
{
    BusyPhase busy;
    TellStatusBar(UM_SB_LOADING_DICTIONARY);
    entry.Words = WordList::Init();
    // Reset first, so that a reload does not keep the mark of an earlier failed read.
    entry.IncompletelyRead = 0;
    if (entry.Words) {
        bool whole = LoadDictionary(entry.FilePath.c_str(), *entry.Words);
        if (!whole && FileIsThere(DictionaryFileToRead(entry.FilePath.c_str())))
            entry.IncompletelyRead = 1;
    }
    TellStatusBar(UM_SB_CLEAR);
}

void LoadStartUpDictionaries()
{
    if (!Settings.SpellingConfig)
        return;
    for (const std::unique_ptr<DictionaryEntry>& entry : Settings.SpellingConfig->Dictionaries) {
        if (entry && entry->LoadOnStart && !entry->Words)
            LoadDictionaryEntry(*entry);
    }
}

bool DictionaryAppliesTo(DictionaryEntry* entry, LPCSTR fileName)
{
    return DictionaryAppliesTo(entry, fileName, DictionaryLoading::OnDemand, nullptr);
}

bool DictionaryAppliesTo(DictionaryEntry* entry, LPCSTR fileName, DictionaryLoading loading, bool* loadWanted)
{
    if (!entry)
        return false;
    auto filterPasses = [&] {
        std::string type(FileTypeOf(fileName));
        return !entry->ApplyFileFilters || MatchFileTypes(entry->FileFilter.c_str(), type.c_str());
    };
    // The load comes before the filter test, so on demand a dictionary is loaded even when its
    // filter then rejects the file.
    if (!entry->Words && !entry->UseOnlyIfLoaded) {
        if (loading == DictionaryLoading::Never) {
            // Only a dictionary the file would use is worth loading later.
            if (loadWanted && filterPasses())
                *loadWanted = true;
            return false;
        }
        LoadDictionaryEntry(*entry);
    }
    // Words can still be null here: the dictionary is "Use Only if Loaded", or no list could be
    // created.
    return entry->Words && filterPasses();
}

LONG LookupWordInDictionaries(LPCSTR word, LPCSTR fileName)
{
    return LookupWordInDictionaries(word ? std::string_view(word) : std::string_view(), fileName,
                                    DictionaryLoading::OnDemand, nullptr);
}

LONG LookupWordInDictionaries(std::string_view word, LPCSTR fileName, DictionaryLoading loading, bool* loadWanted)
{
    if (!Settings.SpellingConfig)
        return -1;
    LONG result = -1;
    for (const std::unique_ptr<DictionaryEntry>& entry : Settings.SpellingConfig->Dictionaries) {
        if (!DictionaryAppliesTo(entry.get(), fileName, loading, loadWanted))
            continue;
        result = LookupWordCaseVariants(word, *entry->Words);
        // A negative result does not end the walk; it is kept in case no later dictionary has the
        // word.
        if (result >= 0)
            return result;
    }
    return result;
}

void CollectSuggestions(LPCSTR word, LPCSTR fileName, SuggestionList& s, bool fullSearch)
{
    s.Candidates.fill(nullptr);
    s.Scores.fill(SuggestionList::NoScore);
    if (!Settings.SpellingConfig)
        return;
    // The merge needs room for 2N + 2 entries.
    s.Wanted = std::clamp<WORD>(s.Wanted, 1, static_cast<WORD>(s.Candidates.size() / 2 - 1));
    // The copy takes over the caller's Wanted and flags, and is reused for every dictionary.
    auto work = std::make_unique<SuggestionList>(s);
    for (const std::unique_ptr<DictionaryEntry>& entry : Settings.SpellingConfig->Dictionaries) {
        if (!DictionaryAppliesTo(entry.get(), fileName))
            continue;
        // Null marks the end of the entries for Merge, so leftovers of the previous dictionary
        // must go first.
        work->Candidates.fill(nullptr);
        SuggestSpellings(word, *work, fullSearch, *entry->Words);
        std::size_t n = work->Wanted;  // SuggestSpellings keeps it within the list's room
        AppendEarlier(s, *work, n);
        Merge(*work, s, n);
        s.Wanted = work->Wanted;
        s.Limit = work->Limit;
    }
}

bool AnyDictionaryTakesNewWords(LPCSTR fileName)
{
    if (!Settings.SpellingConfig)
        return false;
    for (const std::unique_ptr<DictionaryEntry>& entry : Settings.SpellingConfig->Dictionaries) {
        // Stops at the first match, so dictionaries after it are not loaded by this call.
        if (DictionaryAppliesTo(entry.get(), fileName) && entry->AddNewWords)
            return true;
    }
    return false;
}
