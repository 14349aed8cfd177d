/*
 * Builds word lists from texts, reads them back, and checks an index by building a second list
 * from the same entries, rebuilding its index and comparing the two length by length.
 */
#include "tests/core/words/WordListSupport.h"

std::unique_ptr<WordList> ListOf(const std::vector<std::string>& texts)
{
    std::unique_ptr<WordList> list = WordList::Init();
    for (const std::string& text : texts)
        list->Append(text);
    return list;
}

std::vector<std::string> Entries(const WordList& list)
{
    std::vector<std::string> entries;
    for (LONG i = 0; i < list.Count(); ++i)
        entries.emplace_back(list.Get(i) ? list.Get(i) : "");
    return entries;
}

std::string IndexDifference(const WordList& list)
{
    std::unique_ptr<WordList> copy = ListOf(Entries(list));
    copy->CommentCount = list.CommentCount;
    copy->RebuildIndexes();
    for (std::size_t length = 0; length < WordList::IndexLengths; ++length) {
        if (copy->LengthStart(length) != list.LengthStart(length) ||
            copy->LengthCount(length) != list.LengthCount(length))
            return "length " + std::to_string(length);
        for (unsigned c = 0; c < 256; ++c) {
            unsigned char ch = static_cast<unsigned char>(c);
            // Starts and counts by first character are compared only for a length that has words;
            // for an empty length they may differ without being reported.
            if (copy->LengthCount(length) &&
                (copy->FirstCharStart(length, ch) != list.FirstCharStart(length, ch) ||
                 copy->FirstCharCount(length, ch) != list.FirstCharCount(length, ch)))
                return "length " + std::to_string(length) + ", first character " + std::to_string(c);
        }
    }
    return {};
}
