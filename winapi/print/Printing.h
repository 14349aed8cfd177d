// Printer device contexts and the printing escapes. A printer DC draws on one print job:
// the printer configured in CUPS, or a PDF file. The job's pages are drawn in printer
// pixels (GetDeviceCaps and the text metrics of fonts made for it are in printer pixels).
//
// A PDF file is written under a temporary name in its own folder and takes its name only
// when ENDDOC succeeds; an aborted or failed job, or a DC deleted before ENDDOC, removes it,
// so a half-written file never looks complete.
#pragma once

#include "winapi/base/Types.h"

#include <string>

// Escape codes.
constexpr int NEWFRAME = 1;
constexpr int ABORTDOC = 2;
constexpr int STARTDOC = 10;
constexpr int ENDDOC = 11;

// Spooler results (negative = error).
constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;
constexpr int SP_OUTOFMEMORY = -5;

// STARTDOC (inData the document name, count its length), NEWFRAME, ENDDOC, ABORTDOC on a
// printer DC; a positive result on success, an SP_ value on failure, 0 for an escape that
// is not known or a DC that is not a printer's.
int Escape(HDC dc, int escape, int count, LPCSTR inData, void* outData);

// A DC on the named CUPS printer, or, with an empty name, on the PDF file `pdfFile`;
// 0 when the printer is not known or no file is named.
HDC CreatePrinterDC(const std::string& printer, const std::string& pdfFile);

// The CUPS default printer, empty when there is none.
std::string DefaultPrinterName();

// The PDF file the print dialog offers (and PD_RETURNDEFAULT uses without a printer).
void SetPrintFileName(const std::string& path);
std::string PrintFileName();
