// The program's help file: HTML pages, each with a name that links address, a title and the
// keywords that open it, read from one text file. Pages link to each other by name
// (<a href="name">). Holds no Qt; the viewer (HelpViewer.h) shows what it reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct HelpPage {
    std::string Name;                   // the address other pages link to
    std::string Title;
    std::vector<std::string> Keywords;  // what HELP_KEY and the index find it by
    std::string Body;                   // HTML
};

// An entry of the keyword index: a keyword and the page it opens.
struct HelpIndexEntry {
    std::string Keyword;
    std::string Page;
};

struct HelpFile {
    std::vector<HelpPage> Pages;

    // The page of that name; null when there is none.
    const HelpPage* FindPage(std::string_view name) const;
    // The page a keyword opens (compared without regard to case and surrounding blanks);
    // null when no page has it.
    const HelpPage* FindKeyword(std::string_view keyword) const;
    // Every keyword with its page, in alphabetical order (case ignored).
    std::vector<HelpIndexEntry> Index() const;
    // The index entries whose keyword contains the text (case ignored): those that begin
    // with it first, each group in alphabetical order. An empty or blank text gives all.
    std::vector<HelpIndexEntry> Search(std::string_view text) const;
};

// The first line every help file begins with.
constexpr std::string_view HelpFileSignature = "Tarnel help file";
constexpr std::string_view HelpContentsPage = "contents";
constexpr std::string_view HelpOnHelpPage = "help-on-help";

// Reads a help file's text: the signature line, free text up to the first page, then pages,
// each begun by "@page NAME TITLE" and optionally "@keys KEY; KEY; ...", followed by its HTML
// up to the next "@page". False, with the reason, for a text that is no help file, a page
// without name or title, or a name used twice.
bool ParseHelpText(std::string_view text, HelpFile& file, std::string& error);
// The same for a file; false, with the reason, when it cannot be read.
bool ReadHelpFile(const std::string& path, HelpFile& file, std::string& error);

// The targets of the page's links (the href values), in order of appearance.
std::vector<std::string> HelpPageLinks(const HelpPage& page);
