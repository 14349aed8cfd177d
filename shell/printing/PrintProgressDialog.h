// The modal "Printing" dialog: prepares the printer fonts, header and page metrics, then
// prints one page per 99 ms step from the lines the document hands out, showing the page
// and the status; Cancel aborts the job, a spooler error stops it and stays shown.
#pragma once

#include "core/highlight/HighlightingSet.h"
#include "framework/Dialog.h"

#include <array>
#include <string>
#include <vector>

class DocumentWindow;

// Spooler result of a printer that cannot be used (no metrics).
constexpr int PrinterInitializationError = -99;

// The status shown for a negative spooler result.
std::string SpoolerErrorText(int result);
// The line number printed for line index i with the given width in digits.
std::string PrintedLineNumber(LONG index, int width, bool leadingZeros);

class PrintProgressDialog : public Dialog {
public:
    PrintProgressDialog(DocumentWindow* document, const std::string& name, HDC dc, LONG leftMargin, LONG topMargin,
                        LONG bottomMargin, LONG lineSpacing, bool selectionOnly);
    ~PrintProgressDialog() override;

    void SetupWindow() override;
    bool CanClose() override;

    static const HandlerTable& ClassHandlers();
    const HandlerTable& Handlers() const override { return ClassHandlers(); }

    // Read by tests.
    int LineHeight() const { return lineHeight_; }
    int LeftMargin() const { return leftMargin_; }
    int TopMargin() const { return topMargin_; }
    int CharWidth() const { return charWidth_; }
    int NumberWidth() const { return numberWidth_; }
    int HeaderHeight() const { return header_.bottom; }
    bool HeaderShowsName() const { return headerName_; }
    int LastResult() const { return lastResult_; }
    bool Done() const { return done_; }
    LONG PageNumber() const { return page_; }

protected:
    void WMTimer(Message& msg);
    void UMPrintNextPage(Message& msg);
    void WMDestroy(Message& msg);

private:
    void Init(LONG leftMargin, LONG topMargin, LONG bottomMargin, LONG lineSpacing);
    void CreatePrinterFonts();
    void LayOutHeader();
    void StartPage();
    void DrawHeader();
    void EndPage();
    bool PageFull() const;
    void PrintNumber(LONG index);
    void PrintLine(LPCSTR text, LONG length);
    void PrintPlain(LPCSTR text, LONG length);
    void PrintHighlighted(LPCSTR text, LONG length);
    void PrintRuns(LPCSTR text, LONG length, const std::vector<HighlightStyle>& styles);
    void ContinueLine();
    void FormFeed();
    void SelectStyle(HighlightStyle style);
    void Report();
    void SetStatus(const std::string& text);
    void Sync();
    void Cleanup();
    bool Failed() const { return lastResult_ < 0; }

    DocumentWindow* document_;
    std::string dateText_;
    std::string name_;
    RECT header_{};  // left, top, width, height
    HDC dc_ = 0;
    HBRUSH headerBrush_ = 0;
    HFONT headerFont_ = 0;
    std::array<HFONT, 8> variants_{};
    HFONT baseFont_ = 0;
    bool pageEnded_ = false, pageInProgress_ = false, pageTimer_ = false, closingTimer_ = false;
    bool headerName_ = false, selectionOnly_ = false;
    int leftMargin_ = 0, topMargin_ = 0, bottomMargin_ = 0, charWidth_ = 0, lineHeight_ = 0;
    int pageHeight_ = 0, pageWidth_ = 0;
    LONG page_ = 1;
    int numberWidth_ = 0;
    int reportedError_ = 0, lastResult_ = 0;
    bool done_ = false, cleaned_ = false, pageOpen_ = false, closing_ = false;
    int lineCounter_ = 0;
    COLORREF bodyColor_ = 0;
};
