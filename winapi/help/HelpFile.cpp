/*
 * Turns the text of a help file into pages and answers lookups on them. ReadHelpFile loads the
 * bytes and passes them to ParseHelpText, which walks them line by line and fills HelpFile::Pages
 * by way of ParsePageLine and ParseKeys. The lookups scan Pages in file order on each call and
 * cache nothing, so they follow any change to it. Page names compare exactly, keywords only after
 * Lower.
 */
#include "winapi/help/HelpFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace {
std::string_view Trim(std::string_view s)
{
    // The cast matters: isspace is undefined for negative values, which bytes above 0x7F have
    // where char is signed.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool LessIgnoringCase(const HelpIndexEntry& a, const HelpIndexEntry& b)
{
    std::string la = Lower(a.Keyword), lb = Lower(b.Keyword);
    // Equal keywords fall back to the page name, because std::sort keeps no order among equals and
    // the list would otherwise vary.
    return la != lb ? la < lb : a.Page < b.Page;
}

// "@page NAME TITLE" -> name and title.
bool ParsePageLine(std::string_view rest, HelpPage& page)
{
    // From " intro  Getting started" the name is "intro" and the title "Getting started"; "intro"
    // alone has no blank and fails.
    rest = Trim(rest);
    std::size_t blank = rest.find_first_of(" \t");
    if (blank == std::string_view::npos)
        return false;
    page.Name = std::string(rest.substr(0, blank));
    page.Title = std::string(Trim(rest.substr(blank)));
    return !page.Title.empty();
}

void ParseKeys(std::string_view rest, HelpPage& page)
{
    while (!rest.empty()) {
        // " copy; ;paste" yields "copy" and "paste": blank pieces are dropped, and the last piece
        // needs no semicolon because substr accepts npos as its length.
        std::size_t semi = rest.find(';');
        std::string_view key = Trim(rest.substr(0, semi));
        if (!key.empty())
            page.Keywords.emplace_back(key);
        if (semi == std::string_view::npos)
            break;
        rest.remove_prefix(semi + 1);
    }
}
}  // namespace

const HelpPage* HelpFile::FindPage(std::string_view name) const
{
    // The result points into Pages, so it is valid only until Pages is changed or the HelpFile is
    // moved or destroyed.
    for (const HelpPage& page : Pages)
        if (page.Name == name)
            return &page;
    return nullptr;
}

const HelpPage* HelpFile::FindKeyword(std::string_view keyword) const
{
    std::string wanted = Lower(Trim(keyword));
    if (wanted.empty())
        return nullptr;
    // When several pages share a keyword, the first in file order wins.
    for (const HelpPage& page : Pages)
        for (const std::string& key : page.Keywords)
            if (Lower(key) == wanted)
                return &page;
    return nullptr;
}

std::vector<HelpIndexEntry> HelpFile::Index() const
{
    std::vector<HelpIndexEntry> index;
    for (const HelpPage& page : Pages)
        for (const std::string& key : page.Keywords)
            index.push_back({key, page.Name});
    std::sort(index.begin(), index.end(), LessIgnoringCase);
    return index;
}

std::vector<HelpIndexEntry> HelpFile::Search(std::string_view text) const
{
    std::string wanted = Lower(Trim(text));
    std::vector<HelpIndexEntry> starting, containing;
    for (HelpIndexEntry& entry : Index()) {
        // An empty search text is found at 0 in every keyword, so the whole index lands in the
        // first group with its order kept.
        std::size_t at = Lower(entry.Keyword).find(wanted);
        if (at == 0)
            starting.push_back(std::move(entry));
        else if (at != std::string::npos)
            containing.push_back(std::move(entry));
    }
    starting.insert(starting.end(), containing.begin(), containing.end());
    return starting;
}

bool ParseHelpText(std::string_view text, HelpFile& file, std::string& error)
{
    // Pages are added as they are read, so after a failure the file may hold those before the bad
    // line; go by the return value.
    file.Pages.clear();
    std::size_t lineNumber = 0;
    bool signed_ = false;
    HelpPage* page = nullptr;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline. Adding 1 to npos would wrap to 0, remove nothing and
        // loop forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++lineNumber;
        if (!signed_) {
            if (Trim(line) != HelpFileSignature) {
                error = "it does not begin with \"" + std::string(HelpFileSignature) + "\"";
                return false;
            }
            signed_ = true;
        } else if (line.starts_with("@page")) {
            HelpPage next;
            if (!ParsePageLine(line.substr(5), next)) {
                error = "line " + std::to_string(lineNumber) + ": a page needs a name and a title";
                return false;
            }
            if (file.FindPage(next.Name)) {
                error = "line " + std::to_string(lineNumber) + ": the page \"" + next.Name + "\" is there twice";
                return false;
            }
            file.Pages.push_back(std::move(next));
            // Taken afresh after each push_back, which may reallocate Pages and leave the former
            // pointer dangling.
            page = &file.Pages.back();
        } else if (page && line.starts_with("@keys")) {
            ParseKeys(line.substr(5), *page);
        } else if (page) {
            // Lines are joined with '\n' whatever ending they had, since the '\r' is already gone.
            page->Body.append(line).push_back('\n');
        }
    }
    if (!signed_) {
        error = "it is empty";
        return false;
    }
    return true;
}

bool ReadHelpFile(const std::string& path, HelpFile& file, std::string& error)
{
    // Binary mode leaves the line endings to ParseHelpText, which strips the '\r' itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "it cannot be opened";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = "it cannot be read";
        return false;
    }
    return ParseHelpText(text.str(), file, error);
}

std::vector<std::string> HelpPageLinks(const HelpPage& page)
{
    std::vector<std::string> links;
    const std::string& body = page.Body;
    for (std::size_t at = body.find("href=\""); at != std::string::npos; at = body.find("href=\"", at)) {
        // Skips the six characters of href=" so that at stands on the value: <a href="intro">
        // gives "intro". A value without a closing quote ends the scan.
        at += 6;
        std::size_t end = body.find('"', at);
        if (end == std::string::npos)
            break;
        links.push_back(body.substr(at, end - at));
        at = end;
    }
    return links;
}
