// A table of objects reached by 16-bit handles: the stand-in's windows, global blocks,
// GDI objects and the rest each keep one. Handles are 1..0xBFFF, never 0, and stay below
// the atom range 0xC000..0xFFFF so that a word of an lParam can tell the two apart.
// The table owns its objects. A freed slot is reused only after the others, so that a
// stale handle is unlikely to name a new object soon. A table may start above 1 to keep
// small values free for constants that share the handle's type (HWND_BOTTOM is 1).
#pragma once

#include "winapi/base/Types.h"

#include <deque>
#include <memory>
#include <vector>

template <typename T, HANDLE First = 1>
class HandleTable {
public:
    static constexpr HANDLE kFirst = First;
    static constexpr HANDLE kLast = 0xBFFF;

    // Takes ownership; returns 0 when the table is full.
    HANDLE Add(std::unique_ptr<T> object)
    {
        HANDLE h = 0;
        if (!free_.empty() && slots_.size() > kLast - kFirst) {
            h = free_.front();
            free_.pop_front();
        } else if (slots_.size() <= static_cast<std::size_t>(kLast - kFirst)) {
            slots_.emplace_back();
            h = static_cast<HANDLE>(kFirst + slots_.size() - 1);
        } else {
            return 0;
        }
        slots_[h - kFirst] = std::move(object);
        ++count_;
        return h;
    }

    // The object, or null for 0, a freed or a foreign handle.
    T* Find(HANDLE h) const
    {
        if (h < kFirst || h > kLast || static_cast<std::size_t>(h - kFirst) >= slots_.size())
            return nullptr;
        return slots_[h - kFirst].get();
    }

    // Removes and returns the object, so the caller may destroy it when it is safe.
    std::unique_ptr<T> Take(HANDLE h)
    {
        if (!Find(h))
            return nullptr;
        std::unique_ptr<T> object = std::move(slots_[h - kFirst]);
        free_.push_back(h);
        --count_;
        return object;
    }

    bool Remove(HANDLE h) { return Take(h) != nullptr; }

    std::size_t Count() const { return count_; }

    template <typename F>
    void ForEach(F&& f) const
    {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i])
                f(static_cast<HANDLE>(kFirst + i), *slots_[i]);
    }

private:
    std::vector<std::unique_ptr<T>> slots_;
    std::deque<HANDLE> free_;
    std::size_t count_ = 0;
};
