/*
 * Runs the log navigation without windows: documents are files read into text buffers, and the
 * frame notes opened names and warnings in lists that the tests compare. A test loads the
 * settings, fills a folder, usually runs pdflatex there, opens the source and then issues one
 * command at a time. After each command, NextStop reads the resulting place from the navigation's
 * own state, which is shared by the whole process and therefore has to be released before a
 * document goes away. The table of expected stops belongs to the paper fixture.
 */
#include "tests/shell/log/LogTestSupport.h"

#include "core/initfile/InitFile.h"
#include "core/settings/SettingsRecords.h"
#include "editor/BufferSettings.h"
#include "editor/TextSearch.h"
#include "shell/log/LogScanState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace fs = std::filesystem;

// Splits at line feeds and drops one carriage return before each. A final line feed starts no
// further line: "a\nb\n" gives two lines.
void LoadText(TextBuffer& buffer, std::string_view text)
{
    buffer.TableOnly = true;
    LONG line = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view piece = text.substr(0, end);
        if (!piece.empty() && piece.back() == '\r')
            piece.remove_suffix(1);
        buffer.PutLineLen(line, piece.data(), static_cast<LONG>(piece.size()));
        buffer.LineCount = ++line;
        // Without a line feed, end + 1 would wrap to 0 and the loop would never finish, so the
        // whole rest is removed.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    buffer.TableOnly = false;
    buffer.CurLine = 0;
    buffer.CurCol = 0;
    buffer.LoadLine(0);
    // Cleared last, so that loading does not count as a change to the text.
    buffer.ChangeBits = 0;
}

FakeDocument::FakeDocument(std::string fileName, bool readOnly) : ReadOnly(readOnly), fileName_(std::move(fileName)) {}

// Returns false, with the earlier buffer and stamp kept, when the name is no regular file. Success
// replaces the buffer object, so references to the old one dangle.
bool FakeDocument::Read()
{
    std::error_code error;
    if (!fs::is_regular_file(fileName_, error))
        return false;
    // Taken before the text is read: a write in between then shows up as a change instead of being
    // missed.
    stamp_ = fs::last_write_time(fileName_, error);
    buffer_ = std::make_unique<TextBuffer>(0, DefaultMaxLineLength);
    LoadText(*buffer_, ScratchFolder::Read(fileName_));
    return true;
}

bool FakeDocument::FileChangedOnDisk() const
{
    std::error_code error;
    // Any difference counts, an older time too. For a file that has vanished the call yields the
    // minimum time, which also differs from the stamp.
    return fs::last_write_time(fileName_, error) != stamp_;
}

bool FakeDocument::ReloadReadOnly()
{
    ReadOnly = true;
    return Read();
}

void FakeDocument::FindNext() { FindText(*buffer_, *Settings.FindSettings); }

std::string FakeDocument::CaretText() const
{
    const char* text = buffer_->GetLineText(buffer_->CurLine);
    return text ? text : "";
}

// Covers a selection within one line, in either direction; one that spans lines gives an empty
// string, and a column past the end is cut to the line.
std::string FakeDocument::SelectedText() const
{
    std::string line = CaretText();
    LONG from = std::min(buffer_->CurCol, buffer_->AnchorCol);
    LONG to = std::max(buffer_->CurCol, buffer_->AnchorCol);
    if (buffer_->AnchorLine != buffer_->CurLine || from >= static_cast<LONG>(line.size()))
        return {};
    return line.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

FakeFrame::~FakeFrame() { ForgetLogDocument(nullptr); }

NavigationDocument* FakeFrame::FindDocumentByFileName(const std::string& name) { return Document(name); }

// Compares names character by character, so callers need the spelling under which the document was
// opened.
FakeDocument* FakeFrame::Document(const std::string& name)
{
    for (auto& document : documents_)
        if (document->FileName() == name)
            return document.get();
    return nullptr;
}

// A failed read leaves the list, Opened and the active document as they were.
NavigationDocument* FakeFrame::OpenDocument(const std::string& name, const OpenDocumentOptions& options)
{
    auto document = std::make_unique<FakeDocument>(name, options.ReadOnly);
    if (!document->Read())
        return nullptr;
    Opened.push_back(name);
    documents_.push_back(std::move(document));
    active_ = documents_.back().get();
    return active_;
}

bool FakeFrame::ConfirmOpenCopy(const std::string& name)
{
    std::error_code error;
    if (fs::is_regular_file(name, error))
        return true;
    Warnings.push_back("Cannot open " + name);
    return false;
}

// With the base folder /tmp/x, "./chapters/results" becomes /tmp/x/chapters/results.tex.
// Normalising matters because documents are found by exact name.
std::string FakeFrame::ResolveDocumentFileName(const std::string& name)
{
    fs::path path(name);
    if (!path.has_extension())
        path += ".tex";
    if (path.is_relative())
        path = fs::path(baseFolder_) / path;
    return path.lexically_normal().string();
}

FakeDocument& FakeFrame::Open(const std::string& name)
{
    NavigationDocument* document = OpenDocument(name, {});
    EXPECT_TRUE(document) << name;
    return *static_cast<FakeDocument*>(document);
}

void FakeFrame::Close(const std::string& name)
{
    for (auto it = documents_.begin(); it != documents_.end(); ++it) {
        if ((*it)->FileName() != name)
            continue;
        // Must come before the erase, while the document still exists.
        ForgetLogDocument(it->get());
        if (active_ == it->get())
            active_ = nullptr;
        documents_.erase(it);
        return;
    }
}

// Starts by freeing the records, so it can be called again. A failed ASSERT leaves only this
// function; the calling SetUp goes on.
void LoadShippedSettings()
{
    FreeSettingsRecords();
    AllocateFirstSettingsRecords();
    AllocateRemainingSettingsRecords();
    BufferSettings = TextBufferSettings();
    InitTextBufferUnit();
    std::string ini = (fs::path(TARNEL_PROGRAM).parent_path() / "tarnel.ini").string();
    ASSERT_TRUE(CheckInitFileHeader(ini, {}));
    ASSERT_TRUE(LoadInitFile(ini));
}

// Copies what the fixture folder contains, not the folder itself, so paper.tex lands directly in
// the scratch folder.
void CopyFixture(const std::string& name, const ScratchFolder& folder)
{
    fs::copy(fs::path(TARNEL_SOURCE_DIR) / "tests/shell/log/fixtures" / name, folder.Path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

bool PdfLaTeXAvailable() { return std::system("pdflatex --version >/dev/null 2>&1") == 0; }

// The hooks are read before the main file in the same job. The explicit job name makes the log
// paper.log for paper.tex, and the large max_print_line keeps TeX from breaking log lines at its
// usual width.
std::string RunPdfLaTeX(const ScratchFolder& folder, const std::string& main, const std::string& options,
                        const std::string& hooksFolder)
{
    fs::path hooks = (hooksFolder.empty() ? fs::path(TARNEL_PROGRAM).parent_path() : fs::path(hooksFolder)) / "tarnel-hooks";
    std::string base = fs::path(main).stem().string();
    // The command of the shipped pdflatex item, run in the document's folder.
    std::string command = "cd '" + folder.Path() + "' && pdflatex -interaction=nonstopmode"
        " -cnf-line=max_print_line=10000 " + options + " -jobname='" + base + "' '\\input{" + hooks.string() +
        "}\\input{" + main + "}' </dev/null >/dev/null 2>&1";
    // The status is ignored, since pdflatex also reports failure for documents with errors, which
    // these fixtures contain on purpose.
    std::system(command.c_str());
    return folder / (base + ".log");
}

NavigationStop NextStop(FakeFrame& frame, const ScratchFolder& folder)
{
    std::size_t infos = frame.Infos.size();
    FindNextLogError(frame);
    // Both conditions are needed: a restart also adds an info, but leaves the log document set.
    // The empty File returned here tells callers that the navigation ended.
    if (frame.Infos.size() > infos && !LogDocument)
        return {};
    NavigationDocument* source = LogSourceDocument();
    // The placeholder is not empty, so loops that wait for an empty File do not take it for the
    // end.
    if (!source)
        return {"(no source)", 0, 0, "", 0, frame.LineBuffer()};
    auto& document = static_cast<FakeDocument&>(*source);
    TextBuffer& b = document.Buffer();
    std::string file = document.FileName().substr(folder.Path().size() + 1);
    // Buffer lines count from 0, stops from 1.
    return {file, b.CurLine + 1, b.AnchorLine + 1, document.SelectedText(), b.SelectionMode, frame.LineBuffer()};
}

// The stops over paper.tex and its included chapter, in log order. A type IV message leaves
// the caret and selection where the previous stop put them.
const std::vector<Stop>& PaperStops()
{
    // Each row gives file, caret line, anchor line, selected text, mode and the first 24
    // characters of the log line. The five "l." rows are the report's 5 errors, the other twelve
    // its 12 warnings. Tests address rows by index, so an inserted row shifts them.
    static const std::vector<Stop> stops = {
        {"paper.tex", 1, 1, "", 0, "! Undefined control sequ"},
        {"paper.tex", 4, 4, "mistypedmacro", 10, "l.4 Some text with an un"},
        {"paper.tex", 4, 4, "mistypedmacro", 10, "! Missing $ inserted."},
        {"paper.tex", 6, 6, "mc^", 10, "l.6 The energy is E = mc"},
        {"paper.tex", 6, 6, "mc^", 10, "! Missing $ inserted."},
        {"paper.tex", 7, 7, "", 10, "l.7"},  // the reader drops trailing blanks
        {"paper.tex", 8, 8, "", 11, "Overfull \\hbox (133.5558"},
        {"paper.tex", 10, 12, "", 11, "Overfull \\hbox (283.4726"},
        {"paper.tex", 13, 15, "", 11, "Underfull \\hbox (badness"},
        {"paper.tex", 16, 16, "sec:missing", 2, "LaTeX Warning: Reference"},
        {"paper.tex", 16, 16, "knuth:texbook", 2, "LaTeX Warning: Citation "},
        {"chapters/results.tex", 1, 1, "", 0, "! Undefined control sequ"},
        {"chapters/results.tex", 2, 2, "undefinedinchapter", 10, "l.2 The results are in \\"},
        // Back in paper.tex: placing it below the log again removed its selection.
        {"paper.tex", 16, 16, "knuth:texbook", 0, "! LaTeX Error: \\begin{qu"},
        {"paper.tex", 22, 22, "end{center}", 10, "l.22 \\end{center}"},
        {"paper.tex", 22, 22, "end{center}", 10, "LaTeX Warning: There wer"},
        {"paper.tex", 22, 22, "end{center}", 10, "LaTeX Warning: Label(s) "},
    };
    return stops;
}

void ExpectStop(const Stop& expected, const Stop& actual, std::size_t index)
{
    SCOPED_TRACE("stop " + std::to_string(index + 1) + ": " + expected.LogStart);
    EXPECT_EQ(expected.File, actual.File);
    EXPECT_EQ(expected.CaretLine, actual.CaretLine);
    EXPECT_EQ(expected.AnchorLine, actual.AnchorLine);
    EXPECT_EQ(expected.Selected, actual.Selected);
    EXPECT_EQ(expected.Mode, actual.Mode);
    EXPECT_EQ(expected.LogStart, actual.LogStart);
}
