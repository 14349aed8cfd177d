/*
 * Reads a macro text one command at a time, moving a single cursor, pos_, through it. ParseCommand
 * finds the keyword, has ParseString and ParseNumber store the arguments in Args, and leaves the
 * cursor at the next command. Any error goes through ReportError, which sets failed_; from then on
 * SkipBlanks returns false, so parsing cannot continue by accident.
 */
#include "shell/macros/MacroParser.h"

#include "core/services/MessageBoxes.h"
#include "core/settings/SettingsRecords.h"
#include "core/startup/DataFile.h"
#include "core/text/CharacterClasses.h"

#include <cstdint>

namespace {

constexpr std::size_t ReportLimit = 2500;

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

BYTE Upper(char c) { return CharClasses().UpperCase[static_cast<unsigned char>(c)]; }

// The text at pos begins with the name, ignoring case; a name ending in a letter must not be
// followed by one.
bool NameMatches(const std::string& text, std::size_t pos, const std::string& name)
{
    // pos must not be beyond the end, or the unsigned subtraction would wrap; the name must not be
    // empty, as back() is used below.
    if (text.size() - pos < name.size())
        return false;
    for (std::size_t k = 0; k < name.size(); ++k)
        if (Upper(text[pos + k]) != Upper(name[k]))
            return false;
    std::size_t after = pos + name.size();
    return !(IsLetter(name.back()) && after < text.size() && IsLetter(text[after]));
}


}

// True means that Current() may be read and nothing has failed. Line breaks and other control
// characters count as blanks.
bool MacroRun::SkipBlanks()
{
    while (!AtEnd() && IsBlank(Current()))
        ++pos_;
    return !AtEnd() && !failed_;
}

void MacroRun::SkipSeparators()
{
    while (SkipBlanks() && Current() == ';')
        ++pos_;
}

int MacroRun::ParseCommand()
{
    if (!SkipBlanks())
        return -1;
    const MacroKeyword* keyword = nullptr;
    // The first keyword in the chain that fits wins, so the chain's order matters when names share
    // a beginning.
    if (const std::vector<MacroKeyword>* chain = FindKeywordChain(Current())) {
        for (const MacroKeyword& k : *chain) {
            if (!k.Name.empty() && NameMatches(text_, pos_, k.Name)
                && KeywordFitsCommand(k.Code, k.LastArgument, k.Numeric)) {
                keyword = &k;
                break;
            }
        }
    }
    if (!keyword) {
        ReportError(10);
        return -1;
    }
    pos_ += keyword->Name.size();
    bool stop = keyword->Code == MacroStop;
    bool more = SkipBlanks();
    // Empty parentheses are accepted after a command without arguments, since the loop then runs
    // zero times.
    if (more && Current() == '(' && !stop) {
        ++pos_;
        for (int i = 0; i <= keyword->LastArgument && !failed_; ++i) {
            std::size_t s = static_cast<std::size_t>(i);
            if (keyword->Numeric[s])
                ParseNumber(i, keyword->LastArgument, keyword->Minimum[s], keyword->Maximum[s]);
            else
                ParseString(i, keyword->LastArgument);
        }
        if (failed_)
            return -1;
        if (!SkipBlanks() || Current() != ')') {
            ReportError(7);
            return -1;
        }
        ++pos_;
        if (SkipBlanks() && Current() != ';') {
            ReportError(6);
            return -1;
        }
    } else if (keyword->LastArgument < 0 || stop) {
        // "Center" and "Center;" pass, while "Center 5" gives error 8.
        if (more && !stop && Current() != ';') {
            ReportError(8);
            return -1;
        }
    } else {
        ReportError(9);
        return -1;
    }
    if (!stop)
        SkipSeparators();
    Args.Code = keyword->Code;
    return keyword->Code;
}

bool MacroRun::ParseString(int i, int last)
{
    if (!SkipBlanks()) {
        ReportError(2);
        return false;
    }
    // Whatever character comes first is the delimiter, so |say "hi"| works as well as quotes.
    // There is no escape: the text ends at the next occurrence.
    char delimiter = Current();
    std::size_t start = ++pos_;
    std::size_t end = text_.find(delimiter, start);
    if (end == std::string::npos) {
        pos_ = text_.size();
        ReportError(2);
        return false;
    }
    Args.Strings[static_cast<std::size_t>(i)] = text_.substr(start, end - start);
    pos_ = end + 1;
    SkipBlanks();
    // After the last argument the cursor is left for ParseCommand, which expects the ")".
    if (i == last)
        return true;
    if (AtEnd() || Current() != ',') {
        ReportError(1);
        return false;
    }
    ++pos_;
    SkipBlanks();
    return true;
}

bool MacroRun::ParseNumber(int i, int last, std::int32_t minimum, std::int32_t maximum)
{
    if (!SkipBlanks() || !IsDigit(Current())) {
        ReportError(5);
        return false;
    }
    // 64 bits, so that the step past a maximum near the 32-bit limit cannot overflow.
    std::int64_t value = 0;
    // Reading stops as soon as the maximum is passed: with a maximum of 100, "1234" stops at 123
    // and the error marker stands after the 3. A sign is not accepted.
    while (!AtEnd() && IsDigit(Current()) && value <= maximum) {
        value = value * 10 + (Current() - '0');
        ++pos_;
    }
    if (value > maximum || value < minimum) {
        // Must be set before ReportError, which puts it in place of each "?" in the message.
        errorArgument_ = std::to_string(minimum) + " ... " + std::to_string(maximum);
        ReportError(4);
        return false;
    }
    Args.Numbers[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(value);
    SkipBlanks();
    if (i == last)
        return true;
    if (AtEnd() || Current() != ',') {
        ReportError(3);
        return false;
    }
    ++pos_;
    SkipBlanks();
    return true;
}

void MacroRun::ReportError(int number)
{
    failed_ = true;
    const char* message = FindMacroMessage(number);
    std::string report;
    for (const char* p = message ? message : "???"; *p; ++p) {
        if (*p == '?')
            report += errorArgument_;
        else
            report += *p;
    }
    std::size_t at = pos_ < text_.size() ? pos_ : text_.size();
    report += "\r\n\r\n";
    report.append(text_, 0, at);
    report += " ^^^";
    report.append(text_, at, std::string::npos);
    // A long macro is cut around the marker, so that the place of the error stays in view.
    if (report.size() > ReportLimit) {
        std::size_t marker = report.find(" ^^^", report.find("\r\n\r\n"));
        std::size_t head = report.find("\r\n\r\n") + 4;
        std::size_t keep = ReportLimit / 2;
        std::string cut = report.substr(0, head);
        // Keeps 1250 characters on either side of the marker. With head 40 and the marker at 3000,
        // the cut runs from 1750 to 4250. The comparison also prevents an unsigned subtraction
        // below zero.
        std::size_t from = marker > head + keep ? marker - keep : head;
        if (from > head)
            cut += "...";
        cut.append(report, from, marker - from + keep);
        if (marker + keep < report.size())
            cut += "...";
        report = cut;
    }
    // Cleared so that a later message does not show this range.
    errorArgument_.clear();
    ShowWarning(report.c_str());
}
