// Test hook: file operations that fail on purpose, so that the callers' error paths run.
// One place for every injected file fault; the file functions of this layer (handles, text
// files, renames) consult it. Each fault applies to every file, or only to the file opened
// or named by exactly the given path. Heap failures are injected in Heap.h.
#pragma once

#include <string_view>

// Writes fail once `bytes` more bytes have been written: the write that crosses the limit
// stores the bytes up to it and fails, as on a full disk, and so does every later write.
void InjectWriteFailure(long long bytes, std::string_view onlyPath = {});
// Reads fail once `bytes` more bytes have been read: the read that reaches the limit gives
// the bytes up to it, and every later read fails, as when a disk or a network share goes.
void InjectReadFailure(long long bytes, std::string_view onlyPath = {});
// Creating a file (create, truncate, temporary file beside it) fails.
void InjectCreateFailure(std::string_view onlyPath = {});
// Closing a file fails, as when the last buffers cannot be written; the file is closed all
// the same.
void InjectCloseFailure(std::string_view onlyPath = {});
// Renaming or moving a file fails; neither name changes.
void InjectRenameFailure(std::string_view onlyPath = {});
void ClearFileFaults();

// Used by the file functions. `path` is the path the file was opened or named with.
namespace FileFaults {
// How many of `wanted` bytes may be written before the injected failure; `wanted` when none.
long long WritableBytes(std::string_view path, long long wanted);
void CountWritten(std::string_view path, long long bytes);
// How many of `wanted` bytes may be read; -1 when the read fails.
long long ReadableBytes(std::string_view path, long long wanted);
bool CreateFails(std::string_view path);
bool CloseFails(std::string_view path);
bool RenameFails(std::string_view from, std::string_view to);
}
