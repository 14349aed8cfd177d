/*
 * Prints a document to a printer DC from a modal dialog, in timer steps so that messages are
 * handled between pages. The constructor measures fonts, margins and header in device pixels, and
 * SetupWindow starts the spool job and the page timer. Each tick sends UM_PRINT_NEXT_PAGE to the
 * document with the dialog's handle; the same message arriving here makes UMPrintNextPage pull
 * lines until the page is full. A negative lastResult_ stops the work and is shown. After the last
 * line a second timer closes the dialog, CanClose ends the job, and Cleanup aborts a job that was
 * not ended.
 */
#include "shell/printing/PrintProgressDialog.h"

#include "core/services/Busy.h"
#include "core/services/MessageBoxes.h"
#include "core/services/PrivateMessages.h"
#include "core/settings/LayoutSettings.h"
#include "core/settings/PageHeaderSettings.h"
#include "core/settings/SettingsRecords.h"
#include "core/text/DateText.h"
#include "editor/DocumentWindow.h"
#include "editor/PrintLines.h"
#include "winapi/dialog/Dialog.h"
#include "winapi/gdi/Font.h"
#include "winapi/gdi/Gdi.h"
#include "winapi/print/Printing.h"
#include "winapi/user/MessageBox.h"
#include "winapi/user/Queue.h"
#include "winapi/user/Timer.h"
#include "winapi/user/Window.h"
#include "winapi/user/WindowPaint.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {
constexpr int kStatus = 111, kName = 112, kPage = 113;
constexpr UINT kPageTimer = 1, kClosingTimer = 2;
// Milliseconds: the pause before each page, and how long "Printing Completed" stays up before the
// dialog closes itself.
constexpr UINT kPageStep = 99, kClosingDelay = 999;
// The constructor cuts longer names, so the dialog, the page header and the spooler get the same
// shortened text.
constexpr std::size_t kNameLength = 286;

// Falls back to a default record when none is loaded, so callers can use the reference without a
// null test.
const LayoutSettings& Layout()
{
    static const LayoutSettings none{};
    return Settings.LayoutSettings ? *Settings.LayoutSettings : none;
}

const PageHeaderSettings& Header()
{
    static const PageHeaderSettings none{};
    return Settings.PageHeaderSettings ? *Settings.PageHeaderSettings : none;
}

// 1234 gives 4; zero and negative counts give 0, which PrintedLineNumber takes as "no fixed
// width".
int Digits(LRESULT count)
{
    int digits = 0;
    for (LRESULT n = count; n > 0; n /= 10)
        ++digits;
    return digits;
}

// A name shown in the header is a saved file's: an absolute path.
bool IsSavedFileName(const std::string& name) { return !name.empty() && name[0] == '/'; }

// The hour is not padded: five past nine in the morning gives "9:05".
std::string TimeText()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", local.tm_hour, local.tm_min);
    return text;
}

// Measures with the font selected in dc at that moment, so the caller has to select the right one
// first.
SIZE Extent(HDC dc, const std::string& text)
{
    SIZE size{};
    GetTextExtentPoint(dc, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

// The text's width divided by its length, rounded.
int AverageWidth(const SIZE& size, std::size_t length)
{
    return length ? static_cast<int>(std::lround(static_cast<double>(size.cx) / static_cast<double>(length))) : 0;
}

HFONT ScaledFont(LOGFONT log, int printerDpi, int screenDpi)
{
    // The stored height fits the screen's resolution. A height of -13 at 96 dpi becomes -81 on a
    // 600 dpi printer (-81.25 rounded); the sign is kept because it tells character height from
    // cell height.
    log.lfHeight = static_cast<std::int16_t>(std::lround(static_cast<double>(printerDpi) * log.lfHeight / screenDpi));
    return CreateFontIndirect(&log);
}
}  // namespace

std::string SpoolerErrorText(int result)
{
    switch (result) {
    case PrinterInitializationError: return "Printer Initialization Error";
    case SP_OUTOFMEMORY: return "No memory space for spooling";
    case SP_OUTOFDISK: return "No disk space for spooling";
    case SP_USERABORT: return "Printing Terminated by User";
    case SP_ERROR: return "General Printer Error";
    // Codes are negative here and shown without the sign: -7 reads "Error Code: 7".
    default: return "Printing Halted - Error Code: " + std::to_string(-static_cast<long>(result));
    }
}

// The index is zero-based. With width 4 and leading zeros, index 41 gives "0042"; with width 3,
// index 12344 gives "345", as only the last digits are kept. Width 0 leaves the number whole.
std::string PrintedLineNumber(LONG index, int width, bool leadingZeros)
{
    std::string text = std::to_string(static_cast<long>(index) + 1);
    if (width > 0 && static_cast<int>(text.size()) > width)
        text.erase(0, text.size() - static_cast<std::size_t>(width));
    if (leadingZeros && static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

PrintProgressDialog::PrintProgressDialog(DocumentWindow* document, const std::string& name, HDC dc, LONG leftMargin,
                                         LONG topMargin, LONG bottomMargin, LONG lineSpacing, bool selectionOnly)
    : Dialog(document, 2025), document_(document), dc_(dc), selectionOnly_(selectionOnly)
{
    name_ = name.substr(0, std::min(name.size(), kNameLength));
    Init(leftMargin, topMargin, bottomMargin, lineSpacing);
}

// Covers a dialog whose window never got WM_DESTROY; after one that did, cleaned_ makes this call
// do nothing.
PrintProgressDialog::~PrintProgressDialog() { Cleanup(); }

void PrintProgressDialog::Init(LONG leftMargin, LONG topMargin, LONG bottomMargin, LONG lineSpacing)
{
    const LayoutSettings& layout = Layout();
    const PageHeaderSettings& header = Header();
    if (HWND owner = GetMessageOwnerWindow())
        SendMessage(owner, UM_PRINT_BEGIN, selectionOnly_ ? 1 : 0, 0);
    // The document's answer is used as its line count, which fixes the digits of the number
    // column. Cleanup sends the matching UM_PRINT_END.
    LRESULT lines = document_ && document_->Handle
                        ? SendMessage(document_->Handle, UM_PRINT_BEGIN, selectionOnly_ ? 1 : 0, 0)
                        : 0;
    numberWidth_ = Digits(lines);
    // The metrics then stay 0, and SetupWindow reports the printer as unusable.
    if (!dc_)
        return;
    if (header.HeaderBackground != -1)
        headerBrush_ = CreateSolidBrush(static_cast<COLORREF>(header.HeaderBackground));

    CreatePrinterFonts();
    // The print font has to be selected before GetTextMetrics, because margins and line height are
    // derived from its size.
    HFONT oldFont = baseFont_ ? static_cast<HFONT>(SelectObject(dc_, baseFont_)) : 0;
    bodyColor_ = static_cast<COLORREF>(layout.PrintFont.Color);
    COLORREF oldColor = layout.PrintInColors ? SetTextColor(dc_, bodyColor_) : 0;

    pageHeight_ = GetDeviceCaps(dc_, VERTRES);
    pageWidth_ = GetDeviceCaps(dc_, HORZRES);
    TEXTMETRIC tm{};
    GetTextMetrics(dc_, &tm);
    charWidth_ = tm.tmAveCharWidth;
    lineHeight_ = tm.tmHeight + tm.tmExternalLeading;
    leftMargin_ = static_cast<int>(leftMargin) * charWidth_;
    topMargin_ = static_cast<int>(topMargin) * lineHeight_;
    // Runs before the number column widens the left margin, so the header starts at the plain
    // margin, above the numbers.
    if (layout.PrintPageHeaders)
        LayOutHeader();
    bottomMargin_ = static_cast<int>(bottomMargin) * lineHeight_;
    page_ = 1;
    // Applied after the margins, which thus count lines of the font's own height: a spacing of
    // 1200 turns a line of 100 into 120, while a top margin of 2 lines stays 200.
    if (lineSpacing > 0)
        lineHeight_ = static_cast<int>(std::lround(static_cast<double>(lineHeight_) * lineSpacing / 1000.0));
    // Room for the digits and two empty columns: 4 digits at a character width of 50 move the text
    // 300 to the right.
    if (layout.PrintLineNumbers)
        leftMargin_ += (numberWidth_ + 2) * charWidth_;
    dateText_ = "Printed on " + FormatCurrentDate() + " at " + TimeText();

    if (oldFont)
        SelectObject(dc_, oldFont);
    if (layout.PrintInColors)
        SetTextColor(dc_, oldColor);
}

void PrintProgressDialog::CreatePrinterFonts()
{
    const LayoutSettings& layout = Layout();
    const PageHeaderSettings& header = Header();
    HDC screen = GetDC(0);
    // At least 1, since ScaledFont divides by it.
    int screenDpi = std::max(1, GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(0, screen);
    int printerDpi = GetDeviceCaps(dc_, LOGPIXELSY);
    if (header.HeaderCustomFont)
        headerFont_ = ScaledFont(header.HeaderFont.LogFont, printerDpi, screenDpi);
    // baseFont_ and the variants then stay null, and the text is printed in whatever font the DC
    // has.
    if (!layout.PrintUseCustomFont)
        return;
    baseFont_ = ScaledFont(layout.PrintFont.LogFont, printerDpi, screenDpi);
    // The index is a sum of style bits: 1 underlined, 2 italic, 4 bold, so 5 is bold and
    // underlined. PrintNumber builds its index the same way.
    for (int i = 0; i < static_cast<int>(variants_.size()); ++i) {
        LOGFONT log = layout.PrintFont.LogFont;
        log.lfWeight = (i & 4) ? 700 : 400;
        log.lfItalic = (i & 2) ? 1 : 0;
        log.lfUnderline = (i & 1) ? 1 : 0;
        variants_[static_cast<std::size_t>(i)] = ScaledFont(log, printerDpi, screenDpi);
    }
}

void PrintProgressDialog::LayOutHeader()
{
    const PageHeaderSettings& header = Header();
    HFONT font = headerFont_ ? headerFont_ : baseFont_;
    HFONT old = font ? static_cast<HFONT>(SelectObject(dc_, font)) : 0;
    SIZE mj = Extent(dc_, " Mj ");
    headerName_ = header.HeaderFileName && IsSavedFileName(name_);
    // Name and date together take two rows with half a row above and below, hence three heights; a
    // single row gets two.
    header_.bottom = (headerName_ && header.HeaderDateTime) ? 3 * mj.cy : 2 * mj.cy;
    header_.left = std::max(leftMargin_ - mj.cx / 4, 0);
    header_.right = pageWidth_;
    header_.top = header.TopMargin * mj.cy;
    // Replaces the top margin of the request. A header 80 high placed 40 down, with 2 lines of 50
    // after it, puts the first text line at 220.
    topMargin_ = header_.bottom + header.LinesAfterHeader * lineHeight_ + header_.top;
    if (old)
        SelectObject(dc_, old);
}

void PrintProgressDialog::SetupWindow()
{
    Dialog::SetupWindow();
    if (dc_ && charWidth_ > 0 && lineHeight_ > 0) {
        SetDlgItemText(Handle, kName, name_.c_str());
        SetStatus("Printing...");
        // STARTDOC has to precede all page output. When it fails no page timer is set, so nothing
        // is printed.
        lastResult_ = Escape(dc_, STARTDOC, static_cast<int>(name_.size()), name_.c_str(), nullptr);
        if (Failed()) {
            Report();
            return;
        }
        KillTimer(Handle, kPageTimer);
        SetTimer(Handle, kPageTimer, kPageStep, nullptr);
        pageTimer_ = true;
    } else {
        // This value is negative like the spooler's own errors, so Failed() holds from here on and
        // page requests are refused.
        lastResult_ = PrinterInitializationError;
        Report();
    }
}

void PrintProgressDialog::WMTimer(Message& msg)
{
    if (msg.WParam == kPageTimer) {
        // Each timer is used once: UMPrintNextPage sets the page timer again after its page, so
        // ticks cannot pile up behind a slow one.
        KillTimer(Handle, kPageTimer);
        pageTimer_ = false;
        if (!pageInProgress_ && document_ && document_->Handle) {
            // Set before the send and cleared by UMPrintNextPage, so a tick that arrives during a
            // page does not request another.
            pageInProgress_ = true;
            SendMessage(document_->Handle, UM_PRINT_NEXT_PAGE, Handle, 0);
        }
    } else if (msg.WParam == kClosingTimer) {
        KillTimer(Handle, kClosingTimer);
        closingTimer_ = false;
        CloseWindow(IDOK);
    }
}

void PrintProgressDialog::Sync()
{
    if (document_ && document_->Handle)
        SendMessage(document_->Handle, UM_SYNC, 0, 0);
}

void PrintProgressDialog::SetStatus(const std::string& text) { SetDlgItemText(Handle, kStatus, text.c_str()); }

// Remembers the code it showed, so callers can avoid reporting the same error twice. With both
// timers stopped, a failed job neither goes on printing nor closes its dialog by itself.
void PrintProgressDialog::Report()
{
    reportedError_ = lastResult_;
    SetStatus(SpoolerErrorText(lastResult_));
    KillTimer(Handle, kPageTimer);
    KillTimer(Handle, kClosingTimer);
    pageTimer_ = closingTimer_ = false;
    Sync();
}

void PrintProgressDialog::UMPrintNextPage(Message& msg)
{
    msg.Result = 0;
    Sync();
    // A pending closing timer means the last line is already out, so a late request must not open
    // another page.
    if (closing_ || Failed() || msg.WParam == 0 || closingTimer_) {
        pageInProgress_ = false;
        return;
    }
    int oldMode = SetBkMode(dc_, TRANSPARENT);
    PrintLineText line;
    // Fetched before a page is opened, to know whether one is needed. For an empty document
    // pageEnded_ is still false, so one page goes out all the same.
    bool more = GetNextPrintLine(*document_, line);
    // The last page ended with the last line: no page of a header alone follows.
    if (more || !pageEnded_)
        StartPage();
    // EndPage clears pageOpen_, which ends this step after a full page. Wrapped lines and form
    // feeds reopen a page themselves and carry on within the step.
    while (more && pageOpen_ && !Failed()) {
        if (Layout().PrintLineNumbers)
            PrintNumber(line.Line);
        // Something is about to be put on this page, so it still needs a NEWFRAME.
        pageEnded_ = false;
        PrintLine(line.Text, line.Length);
        if (Failed())
            break;
        ++lineCounter_;
        if (PageFull())
            EndPage();
        else
            more = GetNextPrintLine(*document_, line);
    }
    if (Failed() && reportedError_ != lastResult_)
        Report();
    pageInProgress_ = false;
    // A page still open here means the lines ran out or the spooler failed. When the last line
    // exactly fills its page, more is still true: the timer runs once again, that step finds no
    // line and completes the job without a new page.
    if (pageOpen_ || !more || Failed()) {
        KillTimer(Handle, kPageTimer);
        pageTimer_ = false;
        if (!Failed()) {
            SetStatus("Printing Completed");
            SetTimer(Handle, kClosingTimer, kClosingDelay, nullptr);
            closingTimer_ = true;
            Sync();
        }
    } else {
        SetTimer(Handle, kPageTimer, kPageStep, nullptr);
        pageTimer_ = true;
    }
    SetBkMode(dc_, oldMode);
}

// Tells whether the row numbered lineCounter_ would reach into the bottom margin. With a page
// height of 3000, top margin 200, bottom margin 100 and lines of 100, rows 0 to 26 fit and row 27
// makes the page full.
bool PrintProgressDialog::PageFull() const
{
    return topMargin_ + lineCounter_ * lineHeight_ > pageHeight_ - lineHeight_ - bottomMargin_;
}

// Ejects the page and leaves none open; page_ already counts the next one, which StartPage shows.
void PrintProgressDialog::EndPage()
{
    pageEnded_ = true;
    lastResult_ = Escape(dc_, NEWFRAME, 0, nullptr, nullptr);
    ++page_;
    pageOpen_ = false;
}

void PrintProgressDialog::StartPage()
{
    const LayoutSettings& layout = Layout();
    pageInProgress_ = true;
    SetBkMode(dc_, TRANSPARENT);
    SetDlgItemText(Handle, kPage, ("Page  " + std::to_string(static_cast<long>(page_))).c_str());
    // Repaints at once, because the printing loop does not return to the message queue before the
    // page is done.
    UpdateWindow(Handle);
    pageOpen_ = true;
    lineCounter_ = 0;
    if (Failed() && reportedError_ != lastResult_)
        Report();
    if (layout.PrintPageHeaders && !Failed())
        DrawHeader();
    // Init gave the DC its former font and colour back, so the print font and body colour are
    // selected here, ahead of any line measuring.
    if (baseFont_)
        SelectObject(dc_, baseFont_);
    if (layout.PrintInColors)
        SetTextColor(dc_, bodyColor_);
}

void PrintProgressDialog::DrawHeader()
{
    const LayoutSettings& layout = Layout();
    const PageHeaderSettings& header = Header();
    COLORREF oldColor = GetTextColor(dc_);
    // The header text colour is the header font's own when it has one, else the body's.
    if (header.HeaderCustomFont && header.HeaderFont.Color != -1)
        SetTextColor(dc_, static_cast<COLORREF>(header.HeaderFont.Color));
    else if (layout.PrintInColors)
        SetTextColor(dc_, bodyColor_);
    HBRUSH oldBrush = headerBrush_ ? static_cast<HBRUSH>(SelectObject(dc_, headerBrush_)) : 0;
    HFONT font = headerFont_ ? headerFont_ : baseFont_;
    HFONT oldFont = font ? static_cast<HFONT>(SelectObject(dc_, font)) : 0;
    const int left = header_.left, top = header_.top, width = header_.right, height = header_.bottom;
    // PATCOPY fills with the brush selected just above. Without a header background there is no
    // brush and nothing is filled.
    if (headerBrush_)
        PatBlt(dc_, left, top, width, height, PATCOPY);
    if (header.HeaderPageNumbers) {
        std::string text = header.PageLabel + std::to_string(static_cast<long>(page_));
        if (!text.empty()) {
            SIZE size = Extent(dc_, text);
            // Right-aligned with one average character left free: 7 characters 210 wide on a page
            // of 2400 start at 2400 - 210 - 30 = 2160.
            int x = pageWidth_ - size.cx - AverageWidth(size, text.size());
            TextOut(dc_, x, top + (height - size.cy) / 2, text.data(), static_cast<int>(text.size()));
        }
    }
    if (headerName_ && header.HeaderDateTime) {
        SIZE size = Extent(dc_, dateText_);
        int x = left + AverageWidth(size, dateText_.size()) + 1;
        // With text 40 high the date goes 60 below the header's top and the name 20 below it,
        // inside the 120 that LayOutHeader reserved.
        TextOut(dc_, x, top + static_cast<int>(std::lround(3.0 * size.cy / 2)), dateText_.data(),
                static_cast<int>(dateText_.size()));
        TextOut(dc_, x, top + static_cast<int>(std::lround(size.cy / 2.0)), name_.data(),
                static_cast<int>(name_.size()));
    } else if (headerName_ || header.HeaderDateTime) {
        const std::string& text = headerName_ ? name_ : dateText_;
        SIZE size = Extent(dc_, text);
        TextOut(dc_, left + AverageWidth(size, text.size()) + 1, top + (height - size.cy) / 2, text.data(),
                static_cast<int>(text.size()));
    }
    if (oldFont)
        SelectObject(dc_, oldFont);
    if (oldBrush)
        SelectObject(dc_, oldBrush);
    SetTextColor(dc_, oldColor);
}

void PrintProgressDialog::PrintNumber(LONG index)
{
    const LayoutSettings& layout = Layout();
    const PageHeaderSettings& header = Header();
    std::string text = PrintedLineNumber(index, numberWidth_, header.LeadingZeros != 0);
    COLORREF oldColor = GetTextColor(dc_);
    // A number colour of -1 means none was chosen, and the body colour is used.
    if (layout.PrintInColors)
        SetTextColor(dc_, header.NumberDefaultColor || header.NumberColor == -1
                              ? bodyColor_
                              : static_cast<COLORREF>(header.NumberColor));
    if (baseFont_ && !header.NumberDefaultFont) {
        int variant = (header.NumberUnderlined ? 1 : 0) + (header.NumberItalic ? 2 : 0) + (header.NumberBold ? 4 : 0);
        if (HFONT font = variants_[static_cast<std::size_t>(variant)])
            SelectObject(dc_, font);
    }
    SIZE size = Extent(dc_, text);
    // The number ends two character widths before the text: with the text at 400, a character
    // width of 50 and a number 200 wide, it runs from 100 to 300.
    TextOut(dc_, leftMargin_ - 2 * charWidth_ - size.cx, topMargin_ + lineCounter_ * lineHeight_, text.data(),
            static_cast<int>(text.size()));
    // Plain lines select no font of their own, so a number's bold or italic would otherwise carry
    // over into the text.
    if (baseFont_)
        SelectObject(dc_, baseFont_);
    SetTextColor(dc_, oldColor);
}

// An empty line prints nothing here, yet UMPrintNextPage still counts its row, so it shows as a
// blank line.
void PrintProgressDialog::PrintLine(LPCSTR text, LONG length)
{
    if (!text || length < 1)
        return;
    if (Layout().PrintHighlighting)
        PrintHighlighted(text, length);
    else
        PrintPlain(text, length);
}

void PrintProgressDialog::PrintPlain(LPCSTR text, LONG length)
{
    std::vector<HighlightStyle> none;
    PrintRuns(text, length, none);
}

void PrintProgressDialog::PrintHighlighted(LPCSTR text, LONG length)
{
    // Styles for the whole line, however long: every character is printed.
    std::string line(text, static_cast<std::size_t>(length));
    std::vector<HighlightStyle> styles(line.size(), NoHighlightStyle);
    const HighlightingSet* set = Settings.HighlightingSet.get();
    if (set) {
        HighlightStyle piece[256];
        const char* fileName = document_ ? document_->ShortName.c_str() : nullptr;
        // Scanned in pieces of at most 255 to fit the buffer, each with the whole line and its own
        // range: 600 characters go as 0-255, 255-510 and 510-600.
        for (LONG from = 0; from < length; from += 255) {
            LONG to = std::min<LONG>(length, from + 255);
            ScanHighlightLine(*set, fileName, line.c_str(), piece, from, to);
            std::copy(piece, piece + (to - from), styles.begin() + from);
        }
    }
    PrintRuns(line.c_str(), length, styles);
    // Puts the body colour and font back, so the next line or number does not start in the last
    // run's style.
    SelectStyle(NoHighlightStyle);
}

void PrintProgressDialog::SelectStyle(HighlightStyle style)
{
    const LayoutSettings& layout = Layout();
    if (layout.PrintInColors) {
        bool body = style == NoHighlightStyle || (style & StyleDefaultColor);
        SetTextColor(dc_, body ? bodyColor_ : static_cast<COLORREF>(style & 0xFFFFFF));
    }
    if (baseFont_) {
        HFONT font = baseFont_;
        // A variant that could not be created is null, and the base font serves instead.
        if (style != NoHighlightStyle && !(style & StyleDefaultFont))
            if (HFONT variant = variants_[static_cast<std::size_t>(VariantIndexOfStyle(style))])
                font = variant;
        SelectObject(dc_, font);
    }
}

// Counts the row just finished when a line wraps. The line's last row is counted by
// UMPrintNextPage, so a line of three rows adds two here and one there.
void PrintProgressDialog::ContinueLine()
{
    ++lineCounter_;
    if (!PageFull())
        return;
    EndPage();
    if (!Failed())
        StartPage();
}

// Unlike EndPage it opens the next page at once, so the rest of the same line goes to the top of
// that page.
void PrintProgressDialog::FormFeed()
{
    pageEnded_ = true;
    lastResult_ = Escape(dc_, NEWFRAME, 0, nullptr, nullptr);
    ++page_;
    if (!Failed())
        StartPage();
    // The page just opened counts as unfinished even if no text follows the form feed.
    pageEnded_ = false;
}

// Prints text[0..length) from the left margin in runs of one style (all one run without
// styles), each ending before a form feed, where the style changes, or as soon as it passes
// the page width. A run that passed the width gives its last character to the next line
// when wrapping (a line always keeps at least one); without wrapping the rest is dropped.
void PrintProgressDialog::PrintRuns(LPCSTR text, LONG length, const std::vector<HighlightStyle>& styles)
{
    const bool wrap = Layout().PrintWrapLongLines != 0;
    const bool highlighted = !styles.empty();
    int x = leftMargin_;
    LONG pos = 0;
    while (pos < length && !Failed()) {
        if (text[pos] == '\f') {
            ++pos;
            FormFeed();
            x = leftMargin_;
            continue;
        }
        const HighlightStyle style = highlighted ? styles[static_cast<std::size_t>(pos)] : NoHighlightStyle;
        // Selected before measuring, since a bold character may be wider, and again for each run,
        // since a new page resets font and colour.
        if (highlighted)
            SelectStyle(style);
        const LONG start = pos;
        int width = 0;
        bool overflow = false;
        while (pos < length && text[pos] != '\f' && (!highlighted || styles[static_cast<std::size_t>(pos)] == style)) {
            SIZE size = Extent(dc_, std::string(1, text[pos]));
            width += size.cx;
            ++pos;
            if (x + width > pageWidth_) {
                overflow = true;
                break;
            }
        }
        // With the margin at 100, characters 50 wide and a page width of 1000, the 19th character
        // reaches 1050 and is handed back, so 18 are printed. A run whose first character does not
        // fit beside earlier text moves over whole. At the left margin that character is kept, or
        // the loop would never advance.
        if (overflow && wrap && (pos - start > 1 || x > leftMargin_))
            --pos;
        const int count = static_cast<int>(pos - start);
        if (count > 0) {
            TextOut(dc_, x, topMargin_ + lineCounter_ * lineHeight_, text + start, count);
            // Advances by the width of the run measured as a whole, which may differ from the sum
            // of its single characters.
            x += Extent(dc_, std::string(text + start, static_cast<std::size_t>(count))).cx;
        }
        if (!overflow)
            continue;
        if (!wrap)
            return;
        ContinueLine();
        x = leftMargin_;
    }
}

bool PrintProgressDialog::CanClose()
{
    // The timers go first, because the delay below handles messages and a tick could start another
    // page.
    KillTimer(Handle, kPageTimer);
    KillTimer(Handle, kClosingTimer);
    pageTimer_ = closingTimer_ = false;
    DelayWithMessages(9);
    // While messages were handled the window may have gone or another close may have finished the
    // job, so the state is checked again.
    if (!Handle || done_)
        return done_;
    if (Failed()) {
        if (reportedError_ != lastResult_)
            Report();
        return false;
    }
    // Makes UMPrintNextPage refuse requests while the job is being ended.
    closing_ = true;
    // With pageEnded_ set the NEWFRAME has been sent already, and another would add an empty page.
    if (!pageEnded_)
        lastResult_ = Escape(dc_, NEWFRAME, 0, nullptr, nullptr);
    if (!Failed())
        lastResult_ = Escape(dc_, ENDDOC, 0, nullptr, nullptr);
    if (Failed()) {
        // The job did not complete: the error stays shown until the dialog is cancelled.
        Report();
        closing_ = false;
        return false;
    }
    // Tells Cleanup that ENDDOC went through, so it does not send ABORTDOC.
    done_ = true;
    return true;
}

void PrintProgressDialog::WMDestroy(Message& msg)
{
    // Done while Handle still names the window, so that its timers can be killed.
    Cleanup();
    DefaultProcessing(msg);
}

void PrintProgressDialog::Cleanup()
{
    if (cleaned_)
        return;
    cleaned_ = true;
    if (HWND owner = GetMessageOwnerWindow())
        SendMessage(owner, UM_PRINT_END, 0, 0);
    if (document_ && document_->Handle)
        SendMessage(document_->Handle, UM_PRINT_END, 0, 0);
    if (Handle) {
        KillTimer(Handle, kPageTimer);
        KillTimer(Handle, kClosingTimer);
    }
    pageTimer_ = closingTimer_ = false;
    if (!dc_)
        return;
    // Reached without done_ after a cancel or an error: the spooler is told to drop the job.
    if (!done_)
        Escape(dc_, ABORTDOC, 0, nullptr, nullptr);
    // GDI objects must not be deleted while selected in a DC, so stock ones take their place
    // first. The DC itself is left to PrintDocument, which deletes it.
    SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    SelectObject(dc_, GetStockObject(WHITE_BRUSH));
    for (HFONT& font : variants_)
        if (font)
            DeleteObject(font), font = 0;
    if (baseFont_)
        DeleteObject(baseFont_), baseFont_ = 0;
    if (headerFont_)
        DeleteObject(headerFont_), headerFont_ = 0;
    if (headerBrush_)
        DeleteObject(headerBrush_), headerBrush_ = 0;
}

const HandlerTable& PrintProgressDialog::ClassHandlers()
{
    static const HandlerTable table{Dialog::ClassHandlers(),
                                    {On(WM_TIMER, &PrintProgressDialog::WMTimer, "page step and closing delay"),
                                     On(UM_PRINT_NEXT_PAGE, &PrintProgressDialog::UMPrintNextPage, "print one page"),
                                     On(WM_DESTROY, &PrintProgressDialog::WMDestroy, "end or abort the job")}};
    return table;
}
