// Test support for document windows: a plain frame that records what the documents report
// to it, the settings with a real monospace font drawn without antialiasing (so that every
// ink pixel has the exact text colour), and reading the cells of a document's backing image.
#pragma once

#include "core/settings/FileHistoryEntry.h"
#include "editor/DocumentWindow.h"
#include "framework/Application.h"
#include "framework/MdiFrame.h"
#include "framework/Window.h"
#include "tests/support/WindowsTest.h"

#include <memory>
#include <string>
#include <vector>

struct FrameMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
};

// Stands in for the program's frame: records the private messages the documents send it
// (a remembered-file entry is copied, its address lives only while it is sent).
class RecordingFrame : public Window {
public:
    RecordingFrame();
    void DefaultProcessing(Message& msg) override;
    std::vector<FrameMessage> Received(UINT message) const;
    void Clear() { messages_.clear(); }
    std::vector<FileHistoryEntry> RememberedFiles;

private:
    std::vector<FrameMessage> messages_;
};

// The ink of one row of cells, read from the backing image.
struct CellPixels {
    int Width = 0, Height = 0;
    std::vector<COLORREF> Pixels;  // row by row
    COLORREF At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
};

class DocumentFixture : public WindowsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A document window of the given client size in cells (plus the margin), holding the text.
    template <typename T = DocumentWindow, typename... Args>
    T* OpenDocument(const char* fileName, const std::string& text, int columns, int rows, Args&&... args)
    {
        T* doc = frame->MakeChild<T>(WORD(1), fileName, std::forward<Args>(args)...);
        SizeAndCreate(*doc, columns, rows, text);
        return doc;
    }
    void SizeAndCreate(DocumentWindow& doc, int columns, int rows, const std::string& text);
    // Repaints the whole client area through the message loop.
    void Repaint(DocumentWindow& doc);

    // Pixels of the client area: a rectangle of cells, or of pixels.
    CellPixels ReadCells(DocumentWindow& doc, LONG col, LONG line, LONG columns, LONG lines = 1) const;
    CellPixels ReadPixels(HWND hwnd, int x, int y, int width, int height) const;
    int CellX(const DocumentWindow& doc, LONG col) const;  // client x of a column's cell
    int CellY(const DocumentWindow& doc, LONG line) const;

    std::unique_ptr<RecordingFrame> frame;
    int cellWidth = 0, lineHeight = 0;
    static constexpr int Margin = 3;
};

// Makes the application with the shipped editing keys and the frame as its visible main
// window of 900 x 700 pixels, and publishes the frame and its MDI client as the program's.
// False when the frame could not be created.
bool StartMdiApplication(std::unique_ptr<Application>& app, std::unique_ptr<MdiFrame> frame);
// Ends what StartMdiApplication made.
void StopMdiApplication(std::unique_ptr<Application>& app);

// The count of pixels of a colour, and of pixels that differ from it.
int CountColour(const CellPixels& cells, COLORREF colour);
int CountOther(const CellPixels& cells, COLORREF colour);
