// The undo log: 1,000,000 single-character insertions spread over a 100,000-line document
// (each its own record), then Undo All and Redo All, with the time and the memory per record.

#include "editor/BufferSettings.h"
#include "editor/TextBuffer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {
// Times a million scattered insertions, then undoing and redoing them, and checks that both
// directions restore the text. Checksum is taken on the untouched document, after the edits, after
// the undo and after the redo; the first must equal the third, and the second the last. These
// checksums lie outside the timed spans. The record list is counted before undoing, and that count
// divides the undo, redo and memory figures.
long RssKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

double Seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

std::uint64_t Checksum(TextBuffer& buffer)
{
    // The line being edited is held in LineBuffer, so it is stored first; the loop below reads
    // stored lines and would otherwise miss its latest edits.
    buffer.PutLine(buffer.CurLine, buffer.LineBuffer);
    // Seeding with the line count makes a lost empty line show. With LineCount 2, a first
    // character "a" gives 2 * 131 + 97 = 359; overflow simply wraps, as the sum is unsigned.
    std::uint64_t sum = static_cast<std::uint64_t>(buffer.LineCount);
    for (LONG i = 0; i <= buffer.LineCount; ++i)
        if (const char* text = buffer.GetLineText(i))
            for (const char* p = text; *p; ++p)
                sum = sum * 131 + static_cast<unsigned char>(*p);
    return sum;
}

void InsertsThenUndoAllAndRedoAll(benchmark::State& state)
{
    constexpr LONG Lines = 100000;
    constexpr LONG Inserts = 1000000;
    BufferSettings.UndoBufferSize = 0x7fffffff;
    for (auto _ : state) {
        auto buffer = std::make_unique<TextBuffer>(0, DefaultMaxLineLength);
        buffer->TableOnly = true;
        for (LONG i = 0; i < Lines; ++i)
            buffer->PutLine(i, "\\item a typical line of a LaTeX document");
        buffer->TableOnly = false;
        buffer->LoadLine(0);
        buffer->ChangeBits = 0;
        std::uint64_t original = Checksum(*buffer);

        long rssBefore = RssKilobytes();
        auto start = std::chrono::steady_clock::now();
        for (LONG i = 0; i < Inserts; ++i) {
            LONG col = 2 * (i / Lines);  // never next to the previous insertion on that line
            buffer->MoveTo(col, i % Lines);
            buffer->InsertChar(col, 'x');
        }
        double insertSeconds = Seconds(start);
        long rssAfter = RssKilobytes();
        LONG undoBytes = buffer->UndoBytes;
        std::uint64_t edited = Checksum(*buffer);

        int records = 0;
        for (const UndoRecord* r = buffer->UndoFirst; r; r = r->Next)
            ++records;
        start = std::chrono::steady_clock::now();
        long undoCalls = 0;
        while (buffer->CanUndo()) {
            buffer->Undo();
            ++undoCalls;
        }
        double undoSeconds = Seconds(start);
        // ChangeBits was cleared before the edits, so zero here means that undoing brought back
        // the unmodified state as well as the text.
        bool undoneExactly = Checksum(*buffer) == original && buffer->ChangeBits == 0;
        start = std::chrono::steady_clock::now();
        long redoCalls = 0;
        while (buffer->CanRedo()) {
            buffer->Redo();
            ++redoCalls;
        }
        double redoSeconds = Seconds(start);
        bool redoneExactly = Checksum(*buffer) == edited;

        state.counters["records"] = records;
        state.counters["insert_ns"] = insertSeconds * 1e9 / Inserts;
        state.counters["undo_all_s"] = undoSeconds;
        state.counters["undo_ns_per_record"] = undoSeconds * 1e9 / records;
        state.counters["undo_calls"] = double(undoCalls);
        state.counters["redo_all_s"] = redoSeconds;
        state.counters["redo_ns_per_record"] = redoSeconds * 1e9 / records;
        state.counters["redo_calls"] = double(redoCalls);
        state.counters["counted_bytes_per_record"] = double(undoBytes) / records;
        // Growth of the whole process over the insertions, not of the records alone: 62,500 kB
        // over 1,000,000 records would be 64 bytes each.
        state.counters["rss_bytes_per_record"] = double(rssAfter - rssBefore) * 1024.0 / records;
        state.counters["sizeof_record"] = double(sizeof(UndoRecord));
        state.counters["exact"] = undoneExactly && redoneExactly ? 1 : 0;
    }
}
}

BENCHMARK(InsertsThenUndoAllAndRedoAll)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
