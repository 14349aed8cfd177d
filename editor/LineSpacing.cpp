// The spacing commands: empty lines put after lines or after empty lines, and taken away
// again. The new order of the lines is planned first, then the lines whose place changed are
// stored once each, as one whole-line undo step: inserting or deleting lines one at a time
// would move every later line each time, which over a long document is quadratic.
#include "editor/LineCommands.h"

#include "core/services/MessageBoxes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr LONG InsertedLine = -1;

// The new lines of the changed part, each the old line it takes its text from, and the caret
// and anchor lines moved as each insertion or deletion at or above them moves them.
class SpacingPlan {
public:
    SpacingPlan(TextBuffer& b, LONG first) : b_(b), first_(first), caret_(b.CurLine), anchor_(b.AnchorLine) {}

    void Keep(LONG line) { lines_.push_back(line); }
    void InsertEmpty()
    {
        if (refused_)
            return;
        if (static_cast<std::int64_t>(b_.LineCount) + inserted_ + 1 >= b_.MaxLines) {
            ShowTooManyLines();
            refused_ = true;
            return;
        }
        LONG at = Position();
        caret_ += at <= caret_ ? 1 : 0;
        anchor_ += at <= anchor_ ? 1 : 0;
        lines_.push_back(InsertedLine);
        ++inserted_;
    }
    void Drop()
    {
        LONG at = Position();
        if (at <= caret_ && caret_ > 0)
            --caret_;
        if (at <= anchor_ && anchor_ > 0)
            --anchor_;
        --inserted_;
    }
    bool Blank(LONG line) const { return IsBlankText(b_.GetLineText(line)); }

    // Stores the lines from first on in their new order; `next` is the first old line the
    // plan did not reach, which with every later line keeps its text.
    bool Apply(LONG next)
    {
        if (inserted_ == 0)
            return false;
        const LONG oldCount = b_.LineCount;
        const LONG newCount = oldCount + inserted_;
        const LONG planned = first_ + static_cast<LONG>(lines_.size());
        auto source = [&](LONG k) { return k < planned ? lines_[static_cast<std::size_t>(k - first_)] : next + (k - planned); };
        // Growing, every line takes its text from at or above it: store from the bottom up, so
        // that a text is read before its own line is overwritten. Shrinking, the other way.
        auto store = [&](LONG k) {
            LONG from = source(k);
            if (from == k)
                return;
            const char* text = from == InsertedLine ? nullptr : b_.GetLineText(from);
            b_.PutLine(k, text ? text : "");
        };
        if (inserted_ > 0) {
            for (LONG k = newCount - 1; k >= first_; --k)
                store(k);
        } else {
            for (LONG k = first_; k < newCount; ++k)
                store(k);
            for (LONG k = newCount; k < oldCount; ++k)
                b_.PutLine(k, "");
        }
        b_.LineCount = newCount;
        b_.CurLine = std::clamp<LONG>(caret_, 0, newCount);
        b_.AnchorLine = std::clamp<LONG>(anchor_, 0, newCount);
        return true;
    }

private:
    LONG Position() const { return first_ + static_cast<LONG>(lines_.size()); }

    TextBuffer& b_;
    LONG first_;
    LONG caret_, anchor_;
    std::vector<LONG> lines_;
    std::int64_t inserted_ = 0;  // lines inserted less lines deleted
    bool refused_ = false;
};

}  // namespace

bool ChangeLineSpacing(TextBuffer& b, SpacingCommand command, const LineCancelPoll& cancelled)
{
    b.PutLine(b.CurLine, b.LineBuffer);
    const bool lines = b.SelectionMode == 1 && b.AnchorLine != b.CurLine;
    LONG first = 0, last = b.LineCount;
    if (lines) {
        first = std::min(b.AnchorLine, b.CurLine);
        last = std::max(b.AnchorLine, b.CurLine) - 1;
        b.CurCol = b.AnchorCol = 0;
    } else {
        b.SelectionMode = 0;
    }
    // The empty line after the text belongs to the range of the whole document, but it stays
    // the last line: nothing goes after it and it never goes.
    const LONG end = std::min(last, b.LineCount - 1);
    // Empty lines are doubled up to the range's last line, and over the whole text.
    const LONG examinedEnd = lines ? last - 1 : end;

    b.BeginLineUndo();
    b.TableOnly = true;
    SpacingPlan plan(b, first);
    LONG j = first;
    auto stop = [&] { return cancelled && cancelled(); };
    switch (command) {
    case SpacingCommand::DoubleSpace:
        for (; j <= end && !stop(); ++j) {
            plan.Keep(j);
            plan.InsertEmpty();
        }
        break;
    case SpacingCommand::SingleSpace:
        if (j <= end)
            plan.Keep(j++);
        while (j <= end && !stop()) {
            if (plan.Blank(j)) {
                plan.Drop();
                if (++j <= end)
                    plan.Keep(j++);
            } else {
                plan.Keep(j++);
            }
        }
        break;
    case SpacingCommand::DoubleEmptyLines:
        for (; j <= end && !stop(); ++j) {
            plan.Keep(j);
            if (j <= examinedEnd && plan.Blank(j))
                plan.InsertEmpty();
        }
        break;
    case SpacingCommand::SqueezeEmptyLines:
        while (j <= end && !stop()) {
            plan.Keep(j);
            if (plan.Blank(j) && j + 1 <= end && plan.Blank(j + 1)) {
                plan.Drop();
                j += 2;
            } else {
                ++j;
            }
        }
        break;
    case SpacingCommand::RemoveEmptyLines:
        for (; j <= end && !stop(); ++j) {
            if (plan.Blank(j))
                plan.Drop();
            else
                plan.Keep(j);
        }
        break;
    }
    bool changed = plan.Apply(j);
    b.TableOnly = false;
    b.LoadLine(b.CurLine);
    b.EndLineUndo();
    return changed;
}
