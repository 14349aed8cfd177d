// Handler tables: per window class, the member functions that handle message, notification
// and command numbers (Message.h). A class's table is built on its base class's table, so a
// lookup falls back through the class layers and an entry of a later layer overrides the
// entry of the same number below it. Tables are static and describe themselves: each entry
// carries a name, and each layer lists its own entries.
#pragma once

#include "framework/Message.h"

#include <initializer_list>
#include <type_traits>
#include <vector>

class Window;

using Handler = void (Window::*)(Message&);

struct HandlerEntry {
    UINT Key = 0;
    Handler Function = nullptr;
    const char* Name = "";
};

class HandlerTable {
public:
    explicit HandlerTable(std::initializer_list<HandlerEntry> entries);
    HandlerTable(const HandlerTable& base, std::initializer_list<HandlerEntry> entries);
    HandlerTable(const HandlerTable&) = delete;
    HandlerTable& operator=(const HandlerTable&) = delete;

    // The entry for a key in this layer or the nearest layer below; null when none has it.
    const HandlerEntry* Find(UINT key) const;
    const HandlerTable* Base() const { return base_; }
    const std::vector<HandlerEntry>& OwnEntries() const { return own_; }

private:
    const HandlerTable* base_ = nullptr;
    std::vector<HandlerEntry> own_;
    std::vector<HandlerEntry> merged_;  // sorted by key, later layers replacing earlier ones
};

// An entry for a member function of a window class T.
template <typename T>
HandlerEntry On(UINT key, void (T::*function)(Message&), const char* name = "")
{
    static_assert(std::is_base_of_v<Window, T>, "handlers are member functions of window classes");
    return HandlerEntry{key, static_cast<Handler>(function), name};
}
