// Printer DCs on QPrinter, and the escapes mapped onto the job's painter: STARTDOC begins
// it, NEWFRAME starts the next page, ENDDOC ends it and gives a PDF file its name,
// ABORTDOC cancels the job and removes what was written.
#include "winapi/print/Printing.h"

#include "winapi/gdi/DeviceContext.h"
#include "winapi/gdi/Font.h"
#include "winapi/host/AnsiQt.h"
#include "winapi/host/QtApplication.h"
#include "winapi/print/PrinterJob.h"

#include <QFile>
#include <QPrinterInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <vector>

namespace {
constexpr int kPdfResolution = 300;

// Empty until SetPrintFileName is called.
std::string& PrintFile()
{
    static std::string file;
    return file;
}

int SpoolerResult(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return SP_OUTOFDISK;
    case ENOMEM: return SP_OUTOFMEMORY;
    default: return SP_ERROR;
    }
}

// "a.pdf" gives ".", "/a.pdf" gives "/" and "/home/a.pdf" gives "/home", so a slash and a name can
// always be appended.
std::string FolderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The job's printer was left in error or aborted.
int PrinterStateResult(const QPrinter& printer)
{
    switch (printer.printerState()) {
    case QPrinter::Aborted: return SP_USERABORT;
    case QPrinter::Error: return SP_ERROR;
    default: return 1;
    }
}

// A printer's own font: 10 points of a fixed-pitch face at the printer's resolution, made
// once per resolution and kept, as stock objects are.
HFONT PrinterDefaultFont(int dpi)
{
    static std::map<int, HFONT> fonts;
    // A new entry starts as 0, so a font that could not be made is tried again at the next call.
    HFONT& font = fonts[dpi];
    if (!font) {
        LOGFONT log;
        // Adding 36, half of 72, rounds to the nearest pixel: 300 dpi gives 3036 / 72 = 42. The
        // minus sign asks for character height instead of cell height.
        log.lfHeight = static_cast<std::int16_t>(-(10 * dpi + 36) / 72);
        log.lfWeight = FW_NORMAL;
        log.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        std::strcpy(log.lfFaceName, "Courier New");
        font = CreateFontIndirect(&log);
    }
    return font;
}

// Forgets the name as well, so calling it again does nothing.
void RemoveTemp(PrinterJob& job)
{
    if (!job.TempFile.empty())
        ::unlink(job.TempFile.c_str());
    job.TempFile.clear();
}
}  // namespace

// A job still open here never reached ENDDOC, so it is cancelled and its partial file removed.
PrinterJob::~PrinterJob()
{
    if (Active())
        Abort();
    RemoveTemp(*this);
}

int PrinterJob::Start(const std::string& documentName)
{
    if (Active())
        return SP_ERROR;
    Printer->setDocName(AnsiToQString(documentName.c_str()));
    if (!PdfFile.empty()) {
        // The pages go to a hidden file beside the target, renamed over it on success.
        std::string pattern = FolderOf(PdfFile) + "/." + NameOf(PdfFile) + ".XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        // mkstemp writes the chosen name over the X's, hence the writable, terminated copy of the
        // pattern.
        int fd = ::mkstemp(name.data());
        if (fd < 0)
            return SpoolerResult(errno);
        // mkstemp creates the file for its owner alone, and the finished PDF should have ordinary
        // permissions: umask 022 gives 0644. The mask can only be read by setting it, so it is put
        // back at once.
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        ::close(fd);
        TempFile = name.data();
        Printer->setOutputFileName(QFile::decodeName(QByteArray(TempFile.c_str())));
    }
    PageEnded = false;
    PendingError = 0;
    // The output file name must be set before this, since begin opens the output.
    if (!Painter.begin(Printer.get())) {
        RemoveTemp(*this);
        return SP_ERROR;
    }
    return 1;
}

// Qt opens the next page at once, a spooler only when it is drawn on: the page ended last
// is followed by no empty page.
int PrinterJob::NewPage()
{
    if (!Active())
        return SP_ERROR;
    // A page ended earlier and never drawn on is opened now, so two NEWFRAMEs in a row do give a
    // blank page between them.
    TouchPage();
    // The failure of a deferred page comes before the printer's present state and is reported
    // once.
    int result = PendingError < 0 ? PendingError : PrinterStateResult(*Printer);
    PendingError = 0;
    PageEnded = result > 0;
    return result;
}

// Drawing has no way to return a spooler result, so a failure waits in PendingError for the next
// NEWFRAME or ENDDOC. The flag is cleared first: one NEWFRAME opens one page at most.
void PrinterJob::TouchPage()
{
    if (!PageEnded || !Active())
        return;
    PageEnded = false;
    if (!Printer->newPage())
        PendingError = PrinterStateResult(*Printer) < 0 ? PrinterStateResult(*Printer) : SP_ERROR;
}

int PrinterJob::End()
{
    if (!Active())
        return SP_ERROR;
    // Ending the painter completes the output, so it comes before the printer's state and the file
    // are examined.
    bool ended = Painter.end();
    int result = PendingError < 0 ? PendingError : PrinterStateResult(*Printer);
    PendingError = 0;
    PageEnded = false;
    if (!ended && result > 0)
        result = SP_ERROR;
    if (result > 0 && !TempFile.empty()) {
        struct stat st {};
        int fd = ::open(TempFile.c_str(), O_RDONLY);
        // The data must be on disk before the rename, or a crash could leave the final name on an
        // incomplete file. An empty file is reported as a full disk.
        if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size == 0 || ::fsync(fd) != 0)
            result = SpoolerResult(fd < 0 || st.st_size != 0 ? errno : ENOSPC);
        if (fd >= 0)
            ::close(fd);
        // Both names are in one folder, so the rename replaces an existing target in a single
        // step. If it fails, the old target stays and the temporary file is removed below.
        if (result > 0 && ::rename(TempFile.c_str(), PdfFile.c_str()) != 0)
            result = SpoolerResult(errno);
        if (result > 0)
            TempFile.clear();
    }
    RemoveTemp(*this);
    return result;
}

// Succeeds even without an open job. For a PDF only the painter is ended, and removing the
// temporary file does the cancelling.
int PrinterJob::Abort()
{
    if (Active()) {
        if (PdfFile.empty())
            Printer->abort();
        Painter.end();
    }
    RemoveTemp(*this);
    return 1;
}

int Escape(HDC h, int escape, int count, LPCSTR inData, void*)
{
    DeviceContext* dc = FindDC(h);
    if (!dc || dc->Type != DcType::Printer || !dc->Job)
        return 0;
    PrinterJob& job = *dc->Job;
    switch (escape) {
    case STARTDOC: {
        std::string name;
        // With a positive count the name need not be terminated; otherwise it runs to its null
        // character.
        if (inData)
            name = count > 0 ? std::string(inData, static_cast<std::size_t>(count)) : std::string(inData);
        return job.Start(name);
    }
    case NEWFRAME: return job.NewPage();
    case ENDDOC: return job.End();
    case ABORTDOC: return job.Abort();
    default: return 0;
    }
}

// A printer name takes precedence, and `pdfFile` is then ignored.
HDC CreatePrinterDC(const std::string& printer, const std::string& pdfFile)
{
    EnsureQtApplication();
    auto job = std::make_shared<PrinterJob>();
    if (printer.empty()) {
        if (pdfFile.empty())
            return 0;
        job->Printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        job->Printer->setOutputFormat(QPrinter::PdfFormat);
        job->Printer->setResolution(kPdfResolution);
        job->PdfFile = pdfFile;
    } else {
        QPrinterInfo info = QPrinterInfo::printerInfo(AnsiToQString(printer.c_str()));
        if (info.isNull())
            return 0;
        job->Printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    // Read after the resolution is set, because width and height are in pixels at that resolution:
    // 8 inches at 300 dpi are 2400. It also has to happen before the job is moved into the DC.
    DeviceMetrics metrics;
    metrics.Width = job->Printer->width();
    metrics.Height = job->Printer->height();
    metrics.DpiX = job->Printer->resolution();
    metrics.DpiY = job->Printer->resolution();
    metrics.BitsPixel = 24;
    metrics.Technology = DT_RASPRINTER;
    if (metrics.Width <= 0 || metrics.Height <= 0 || metrics.DpiY <= 0)
        return 0;
    HDC dc = NewPrinterDC(std::move(job), metrics);
    if (HFONT font = PrinterDefaultFont(metrics.DpiY))
        SelectObject(dc, font);
    return dc;
}

std::string DefaultPrinterName()
{
    EnsureQtApplication();
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    return info.isNull() ? std::string() : QStringToAnsi(info.printerName());
}

void SetPrintFileName(const std::string& path) { PrintFile() = path; }
std::string PrintFileName() { return PrintFile(); }
