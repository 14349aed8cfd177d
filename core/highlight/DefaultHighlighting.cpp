/*
 * Fills a highlighting set with the shipped definitions, held here as three constant tables:
 * character sets, line switches and word lists. FillDefaultHighlighting empties the set, turns
 * each row into an owned entry through one Make function per table, and then has the lookup tables
 * built. Rows refer to character sets by name, in their own before and after columns and in the
 * begin and end columns of the switches, so renaming a character set means changing each row that
 * mentions it. Row order becomes entry order, which decides between switches that share a begin
 * character.
 */
#include "core/highlight/DefaultHighlighting.h"

#include "core/highlight/SetDefinition.h"

#include <initializer_list>

// The types are separated by semicolons, each with its dot. SetFilter copies the list into the
// entries meant for TeX files, so an edit here reaches styled character sets, switches and word
// lists together.
const char* const DefaultTeXFileTypes = ".tex;.ltx;.sty;.cls;.dtx;.ins;.def;.fd;.clo;.cfg;.bib;.bbl;.aux";
const char* const DefaultLogFileTypes = ".log";

namespace {

enum class Files { Any, TeX, Log };

// Writes both outputs in each case. TeX gives true and the TeX list, Log gives true and ".log",
// Any gives false and an empty string: with the flag off the filter is not tested at all.
void SetFilter(Files files, bool& apply, std::string& filter)
{
    apply = files != Files::Any;
    filter = files == Files::TeX ? DefaultTeXFileTypes : files == Files::Log ? DefaultLogFileTypes : "";
}

// One character set: the characters it claims, its style, and the sets its neighbours on either
// side must belong to. An empty before or after name asks nothing of that neighbour.
struct FilterRow {
    const char* Name;
    const char* Definition;
    HighlightStyle Style;  // -1: a set used only as a condition or a switch boundary (disabled)
    const char* Before;
    const char* After;
    // Whether the set applies at column 0 and at the last character. On, unless its before
    // (after) set names a character that must be there: a chain of conditions reaching the
    // line's end takes the flag of the set it stops at.
    bool AtLineStart = true;
    // Escape Before Double Underscore shows a chain: the backslash needs a Double Underscore after
    // it, which itself needs an Underscore after it, so of all backslashes only one that starts
    // "\__" qualifies. Neither set can hold at the last character, hence false in both rows.
    // Escape Before Symbol keeps true, so a backslash that ends the line still counts.
    bool AtLineEnd = true;
};

// Nothing is the empty set, so no character can satisfy it as a before condition; with AtLineStart
// left on, Bang At Line Start holds at column 0 and nowhere else. Math Dollar has no context and
// catches dollars that begin no switch: in "$$a$$" Display Math begins at column 0 and ends at
// column 3, and the dollar at column 4 has a dollar before it and none after it, so neither math
// switch can begin there and this set styles it.
const FilterRow kFilterSets[] = {
    // Sets used only as conditions and switch boundaries.
    {"Command Letter", "Text+[@]", -1, "", ""},
    {"Not Name Char", "~(Text+[@_:])", -1, "", ""},
    {"Underscore", "[_]", -1, "", ""},
    {"Double Underscore", "[_]", -1, "", "Underscore", true, false},
    {"Open Paren", "[(]", -1, "", ""},
    {"Open Bracket", "[[]", -1, "", ""},
    {"Escape Sign", "[\\]", -1, "", ""},
    {"Dollar Sign", "[$]", -1, "", ""},
    {"Not Dollar", "~[$]", -1, "", ""},
    {"Hash", "[#]", -1, "", ""},
    {"Open Brace", "[{]", -1, "", ""},
    {"Close Brace", "[}]", -1, "", ""},
    {"Percent", "[%]", -1, "", ""},
    {"Verb Delimiter", "[|!+/\"]", -1, "", ""},
    {"Any Character", "Full", -1, "", ""},
    {"Nothing", "Empty", -1, "", ""},
    {"Not Close Delimiter", "~[)]]]", -1, "", ""},
    {"Digit", "[0..9]", -1, "", ""},
    {"Escape Before Letter", "[\\]", -1, "", "Command Letter", true, false},
    {"Escape Before Double Underscore", "[\\]", -1, "", "Double Underscore", true, false},
    {"Escape Before Symbol", "[\\]", -1, "", "Not Close Delimiter"},
    {"Escape Before Paren", "[\\]", -1, "", "Open Paren", true, false},
    {"Escape Before Bracket", "[\\]", -1, "", "Open Bracket", true, false},
    {"Close Paren After Escape", "[)]", -1, "Escape Sign", "", false, true},
    {"Close Bracket After Escape", "[]]]", -1, "Escape Sign", "", false, true},
    {"Single Dollar", "[$]", -1, "Not Dollar", "Not Dollar"},
    {"Double Dollar", "[$]", -1, "", "Dollar Sign", true, false},
    {"Loose Underscore", "[_]", -1, "", "Not Name Char"},
    {"Subscript Letter", "Text", -1, "", "Not Name Char"},
    {"Underscore Before Letter", "[_]", -1, "", "Subscript Letter", true, false},
    {"Bang At Line Start", "[!]", -1, "Nothing", ""},
    // Styled characters of TeX files.
    {"Braces", "[{}]", DefaultStyle::Brace, "", ""},
    {"Brackets", "[[]]]", DefaultStyle::Bracket, "", ""},
    {"Math Dollar", "[$]", DefaultStyle::Math, "", ""},
    {"Special", "[&~]", DefaultStyle::Special, "", ""},
    {"Parameter", "[#]", DefaultStyle::Parameter, "", ""},
    {"Parameter Number", "[1..9]", DefaultStyle::Parameter, "Hash", "", false, true},
};

// A style that begins at a character of the Begin set and runs until one of the End set. The
// before and after conditions of those two sets must hold as well, which is how "\(" and "\)" are
// told from plain parentheses.
struct SwitchRow {
    const char* Name;
    // Must stand directly before the begin character; empty asks for nothing. Only its own length
    // is compared, so "ref" serves "\ref{", "\pageref{" and "\eqref{" alike, and "cite" also
    // serves "\nocite{".
    const char* SwitchString;
    const char* Begin;
    // An empty name gives a switch without an end set, which runs to the end of the line, as
    // Comment and Log Error do. Any Character ends a switch at the very next character, so Control
    // Symbol covers just the pair in "\%".
    const char* End;
    // When on, nothing else starts inside the switch, so a command within a comment keeps the
    // comment style. The math switches leave it off so that commands, braces and subscripts in a
    // formula can still get their own styles.
    bool HighPriority;
    // Whether the end character belongs to the switch. Inline Math takes its closing dollar;
    // Environment Name leaves the closing brace to the Braces set. Subscript Letter leaves it out
    // too: in "x_i+1" it begins at "_", since "i" is followed by a character outside names, covers
    // "i" and stops before "+".
    bool IncludeOff;
    HighlightStyle Style;
    Files Applies;
};

// The order matters where switches share a begin character: the one with the highest index
// is tried first, the others then in index order. For "\" that is control word, internal
// control word, "\(" math, "\[" math and control symbol last.
const SwitchRow kLineSwitches[] = {
    {"Comment", "", "Percent", "", true, false, DefaultStyle::Comment, Files::TeX},
    {"Verbatim", "\\verb", "Verb Delimiter", "Verb Delimiter", true, true, DefaultStyle::Verbatim, Files::TeX},
    {"Verbatim*", "\\verb*", "Verb Delimiter", "Verb Delimiter", true, true, DefaultStyle::Verbatim, Files::TeX},
    {"Environment Name", "\\begin", "Open Brace", "Close Brace", false, false, DefaultStyle::EnvironmentName, Files::TeX},
    {"Environment End Name", "\\end", "Open Brace", "Close Brace", false, false, DefaultStyle::EnvironmentName, Files::TeX},
    {"Label Key", "label", "Open Brace", "Close Brace", false, false, DefaultStyle::Key, Files::TeX},
    {"Reference Key", "ref", "Open Brace", "Close Brace", false, false, DefaultStyle::Key, Files::TeX},
    {"Citation Key", "cite", "Open Brace", "Close Brace", false, false, DefaultStyle::Key, Files::TeX},
    {"Display Math", "", "Double Dollar", "Double Dollar", false, true, DefaultStyle::Math, Files::TeX},
    {"Inline Math", "", "Single Dollar", "Dollar Sign", false, true, DefaultStyle::Math, Files::TeX},
    {"Internal Control Word", "", "Escape Before Double Underscore", "Not Name Char", false, false, DefaultStyle::Command,
     Files::TeX},
    {"Inline Math \\(", "", "Escape Before Paren", "Close Paren After Escape", false, true, DefaultStyle::Math, Files::TeX},
    {"Display Math \\[", "", "Escape Before Bracket", "Close Bracket After Escape", false, true, DefaultStyle::Math, Files::TeX},
    {"Control Symbol", "", "Escape Before Symbol", "Any Character", true, true, DefaultStyle::Command, Files::TeX},
    {"Control Word", "", "Escape Before Letter", "Not Name Char", false, false, DefaultStyle::Command, Files::TeX},
    {"Subscript", "", "Loose Underscore", "Any Character", true, false, DefaultStyle::Math, Files::TeX},
    {"Subscript Letter", "", "Underscore Before Letter", "Not Name Char", true, false, DefaultStyle::Math, Files::TeX},
    {"Log Error", "", "Bang At Line Start", "", true, false, DefaultStyle::LogError, Files::Log},
};

// Fixed words that share one style. The after set prevents a match inside a longer name: with Not
// Name Char, "\section" is not found in "\sectionmark", because "m" is a name character.
struct WordListRow {
    const char* Name;
    HighlightStyle Style;
    const char* Before;
    const char* After;
    // Off for "l.", which needs a digit after it, as in "l.42", and so cannot be the end of a
    // line.
    bool AtLineEnd;  // whether a word may end the line
    Files Applies;
    // An initializer_list does not own its words. They last as long as kWordLists because the rows
    // are written in place at namespace scope; a row copied from a temporary would point to an
    // array that is gone.
    std::initializer_list<const char*> Words;
};

// The two log lists have the empty set Nothing as their before set, so their words match at column
// 0 only: "Overfull" opening a line is styled, the same word further in is not. Matching is case
// sensitive, which keeps "\large", "\Large" and "\LARGE" apart.
const WordListRow kWordLists[] = {
    {"LaTeX Commands", DefaultStyle::LaTeXCommand, "Not Dollar", "Not Name Char", true, Files::TeX,
     {"\\documentclass", "\\usepackage", "\\RequirePackage", "\\ProvidesPackage", "\\ProvidesClass",
      "\\ProvidesFile", "\\NeedsTeXFormat", "\\LoadClass", "\\LoadClassWithOptions", "\\DeclareOption",
      "\\ProcessOptions", "\\ExecuteOptions", "\\PassOptionsToPackage", "\\PassOptionsToClass",
      "\\AtBeginDocument", "\\AtEndDocument", "\\AtEndOfPackage", "\\AtEndOfClass", "\\newcommand",
      "\\renewcommand", "\\providecommand", "\\DeclareRobustCommand", "\\newenvironment", "\\renewenvironment",
      "\\newtheorem", "\\newcounter", "\\setcounter", "\\addtocounter", "\\stepcounter", "\\refstepcounter",
      "\\value", "\\arabic", "\\roman", "\\Roman", "\\alph", "\\Alph", "\\newlength", "\\setlength",
      "\\addtolength", "\\settowidth", "\\settoheight", "\\settodepth", "\\newsavebox", "\\sbox", "\\savebox",
      "\\usebox", "\\title", "\\author", "\\date", "\\thanks", "\\and", "\\maketitle", "\\tableofcontents",
      "\\listoffigures", "\\listoftables", "\\part", "\\chapter", "\\section", "\\subsection",
      "\\subsubsection", "\\paragraph", "\\subparagraph", "\\appendix", "\\frontmatter", "\\mainmatter",
      "\\backmatter", "\\item", "\\label", "\\ref", "\\pageref", "\\eqref", "\\cite", "\\nocite",
      "\\bibliography", "\\bibliographystyle", "\\bibitem", "\\footnote", "\\footnotemark", "\\footnotetext",
      "\\marginpar", "\\caption", "\\includegraphics", "\\graphicspath", "\\input", "\\include",
      "\\includeonly", "\\textbf", "\\textit", "\\textrm", "\\textsf", "\\texttt", "\\textsc", "\\textsl",
      "\\textup", "\\textmd", "\\textnormal", "\\emph", "\\underline", "\\hspace", "\\vspace", "\\hfill",
      "\\vfill", "\\newline", "\\linebreak", "\\nolinebreak", "\\newpage", "\\clearpage", "\\cleardoublepage",
      "\\pagebreak", "\\nopagebreak", "\\noindent", "\\indent", "\\centering", "\\raggedright",
      "\\raggedleft", "\\par", "\\smallskip", "\\medskip", "\\bigskip", "\\quad", "\\qquad", "\\tiny",
      "\\scriptsize", "\\footnotesize", "\\small", "\\normalsize", "\\large", "\\Large", "\\LARGE", "\\huge",
      "\\Huge", "\\rmfamily", "\\sffamily", "\\ttfamily", "\\bfseries", "\\mdseries", "\\itshape",
      "\\slshape", "\\scshape", "\\upshape", "\\normalfont", "\\selectfont", "\\fontsize", "\\fontfamily",
      "\\fontseries", "\\fontshape", "\\fontencoding", "\\usefont", "\\makeatletter", "\\makeatother",
      "\\protect", "\\today", "\\LaTeX", "\\LaTeXe", "\\TeX", "\\pagestyle", "\\thispagestyle",
      "\\pagenumbering", "\\markboth", "\\markright", "\\mbox", "\\makebox", "\\fbox", "\\framebox",
      "\\parbox", "\\raisebox", "\\rule", "\\hline", "\\cline", "\\multicolumn", "\\tabularnewline",
      "\\makeindex", "\\index", "\\printindex", "\\glossary", "\\ensuremath", "\\typeout", "\\IfFileExists",
      "\\InputIfFileExists", "\\PackageWarning", "\\PackageError", "\\PackageInfo", "\\ClassWarning",
      "\\ClassError", "\\ClassInfo", "\\DeclareMathOperator", "\\url", "\\href", "\\hyperref", "\\listfiles",
      "\\onecolumn", "\\twocolumn", "\\flushbottom", "\\raggedbottom", "\\verb"}},
    {"TeX Primitives", DefaultStyle::Primitive, "Not Dollar", "Not Name Char", true, Files::TeX,
     {"\\def", "\\edef", "\\gdef", "\\xdef", "\\let", "\\futurelet", "\\expandafter", "\\noexpand", "\\relax",
      "\\csname", "\\endcsname", "\\string", "\\number", "\\romannumeral", "\\the", "\\if", "\\ifx", "\\ifcat",
      "\\ifnum", "\\ifdim", "\\ifodd", "\\ifvmode", "\\ifhmode", "\\ifmmode", "\\ifinner", "\\ifvoid",
      "\\ifhbox", "\\ifvbox", "\\ifeof", "\\iftrue", "\\iffalse", "\\ifcase", "\\ifdefined", "\\ifcsname",
      "\\iffontchar", "\\unless", "\\else", "\\fi", "\\or", "\\advance", "\\multiply", "\\divide", "\\global",
      "\\long", "\\outer", "\\protected", "\\catcode", "\\lccode", "\\uccode", "\\sfcode", "\\mathcode",
      "\\delcode", "\\count", "\\dimen", "\\skip", "\\muskip", "\\toks", "\\box", "\\setbox", "\\copy",
      "\\hbox", "\\vbox", "\\vtop", "\\vcenter", "\\wd", "\\ht", "\\dp", "\\lastbox", "\\unhbox", "\\unvbox",
      "\\unhcopy", "\\unvcopy", "\\begingroup", "\\endgroup", "\\bgroup", "\\egroup", "\\afterassignment",
      "\\aftergroup", "\\immediate", "\\write", "\\message", "\\errmessage", "\\endinput", "\\openin",
      "\\openout", "\\closein", "\\closeout", "\\read", "\\readline", "\\jobname", "\\show", "\\showthe",
      "\\showbox", "\\meaning", "\\uppercase", "\\lowercase", "\\char", "\\chardef", "\\mathchardef",
      "\\countdef", "\\dimendef", "\\skipdef", "\\toksdef", "\\font", "\\hskip", "\\vskip", "\\kern",
      "\\penalty", "\\hfil", "\\hss", "\\vfil", "\\vss", "\\newcount", "\\newdimen", "\\newskip", "\\newtoks",
      "\\newbox", "\\newif", "\\newread", "\\newwrite", "\\everypar", "\\everymath", "\\everydisplay",
      "\\everyhbox", "\\everyvbox", "\\everyjob", "\\hsize", "\\vsize", "\\parindent", "\\parskip",
      "\\baselineskip", "\\lineskip", "\\leftskip", "\\rightskip", "\\tolerance", "\\pretolerance",
      "\\hbadness", "\\vbadness", "\\numexpr", "\\dimexpr", "\\glueexpr", "\\muexpr", "\\detokenize",
      "\\unexpanded", "\\scantokens", "\\ignorespaces", "\\endlinechar", "\\escapechar", "\\newlinechar",
      "\\errorcontextlines", "\\tracingmacros", "\\tracingonline", "\\showlists", "\\special", "\\mark",
      "\\insert", "\\vadjust", "\\halign", "\\valign", "\\noalign", "\\omit", "\\span", "\\cr", "\\crcr"}},
    {"Environments", DefaultStyle::Environment, "Not Dollar", "Not Name Char", true, Files::TeX, {"\\begin", "\\end"}},
    {"Math Delimiters", DefaultStyle::Math, "", "", true, Files::TeX, {"\\(", "\\["}},
    {"Log Messages", DefaultStyle::LogMessage, "Nothing", "", true, Files::Log,
     {"LaTeX Warning:", "LaTeX Font Warning:", "LaTeX Info:", "Package", "Class", "Overfull", "Underfull",
      "Missing character:", "Runaway argument?"}},
    {"Log Line Numbers", DefaultStyle::LogLine, "Nothing", "Digit", false, Files::Log, {"l."}},
};

// The style column decides three things: -1 gives a disabled set with style 0 and no file filter,
// any other value an enabled set limited to TeX files. A styled character set for log files would
// need a Files column, as the other two tables have.
std::unique_ptr<FilterSet> MakeFilterSet(const FilterRow& row)
{
    auto f = std::make_unique<FilterSet>();
    f->Name = row.Name;
    f->Definition = row.Definition;
    CompileSetDefinition(row.Definition, f->Set, nullptr);
    f->Enabled = row.Style != -1;
    f->Style = f->Enabled ? row.Style : 0;
    // Condition sets carry no filter of their own. Bang At Line Start, for one, serves a log
    // switch, and that switch brings its filter.
    SetFilter(f->Enabled ? Files::TeX : Files::Any, f->ApplyFileFilter, f->FileFilter);
    f->BeforeName = row.Before;
    f->AfterName = row.After;
    f->BeginningOfLine = row.AtLineStart;
    f->EndOfLine = row.AtLineEnd;
    return f;
}

// Begin and End are stored as names and not looked up here, so a misspelt name in a row goes
// unnoticed at this point.
std::unique_ptr<LineSwitch> MakeLineSwitch(const SwitchRow& row)
{
    auto s = std::make_unique<LineSwitch>();
    s->Name = row.Name;
    s->SwitchString = row.SwitchString;
    s->CaseSensitive = true;
    SetFilter(row.Applies, s->ApplyFileFilter, s->FileFilter);
    s->HighPriority = row.HighPriority;
    s->IncludeOff = row.IncludeOff;
    s->Style = row.Style;
    s->BeginName = row.Begin;
    s->EndName = row.End;
    return s;
}

std::unique_ptr<ReservedWordList> MakeWordList(const WordListRow& row)
{
    auto l = std::make_unique<ReservedWordList>();
    l->Name = row.Name;
    SetFilter(row.Applies, l->ApplyFileFilter, l->FileFilter);
    // Lets a word open the line, where there is no character to test against the before set. For
    // the lists that use Nothing it is the only way to match.
    l->BeginningOfLine = true;
    l->EndOfLine = row.AtLineEnd;
    l->CaseSensitive = true;
    l->Style = row.Style;
    l->BeforeName = row.Before;
    l->AfterName = row.After;
    l->Words.assign(row.Words.begin(), row.Words.end());
    return l;
}

}  // namespace

void FillDefaultHighlighting(HighlightingSet& set)
{
    // Emptied first so that entry indexes start at 0 and equal the row numbers.
    FreeHighlightingSet(set);
    for (const FilterRow& row : kFilterSets)
        set.FilterSets.push_back(MakeFilterSet(row));
    // The order of trying rests on these indexes. A new switch on the backslash placed below
    // Control Word would be tried before it.
    for (const SwitchRow& row : kLineSwitches)
        set.LineSwitches.push_back(MakeLineSwitch(row));
    for (const WordListRow& row : kWordLists)
        set.ReservedWordLists.push_back(MakeWordList(row));
    // Comes last because names can be matched only to entries already in the set.
    BuildHighlightingTables(set);
}
