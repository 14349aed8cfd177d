/*
 * Holds one set of armed faults that the Inject functions fill and the FileFaults functions
 * consult. Reads and writes carry a byte budget, while create, close and rename fail for as long
 * as they are armed. Arming a fault again replaces its path and any budget.
 */
#include "winapi/kernel/FileFaults.h"

#include <string>

namespace {
// A fault armed for every file (empty path) or for one path.
struct Fault {
    bool armed = false;
    std::string path;

    bool AppliesTo(std::string_view p) const { return armed && (path.empty() || path == p); }
    void Arm(std::string_view p)
    {
        armed = true;
        path = p;
    }
};

struct Faults {
    Fault write;
    long long writeBudget = 0;
    Fault read;
    long long readBudget = 0;
    Fault create;
    Fault close;
    Fault rename;
};

Faults& State()
{
    static Faults faults;
    return faults;
}
}

void InjectWriteFailure(long long bytes, std::string_view onlyPath)
{
    State().write.Arm(onlyPath);
    // A negative count becomes 0, so the first write already fails.
    State().writeBudget = bytes < 0 ? 0 : bytes;
}

void InjectReadFailure(long long bytes, std::string_view onlyPath)
{
    State().read.Arm(onlyPath);
    State().readBudget = bytes < 0 ? 0 : bytes;
}

void InjectCreateFailure(std::string_view onlyPath) { State().create.Arm(onlyPath); }
void InjectCloseFailure(std::string_view onlyPath) { State().close.Arm(onlyPath); }
void InjectRenameFailure(std::string_view onlyPath) { State().rename.Arm(onlyPath); }
void ClearFileFaults() { State() = Faults{}; }

namespace FileFaults {
long long WritableBytes(std::string_view path, long long wanted)
{
    if (!State().write.AppliesTo(path))
        return wanted;
    // This only asks; the budget shrinks in CountWritten. With 10 left, a write of 8 is allowed
    // whole, and once counted the next 8 get 2.
    return wanted < State().writeBudget ? wanted : State().writeBudget;
}

void CountWritten(std::string_view path, long long bytes)
{
    // Never takes more than is left, so the budget stops at 0.
    if (State().write.AppliesTo(path))
        State().writeBudget -= bytes < State().writeBudget ? bytes : State().writeBudget;
}

long long ReadableBytes(std::string_view path, long long wanted)
{
    // A read of nothing succeeds even when the budget is used up.
    if (!State().read.AppliesTo(path) || wanted == 0)
        return wanted;
    if (State().readBudget == 0)
        return -1;
    long long allowed = wanted < State().readBudget ? wanted : State().readBudget;
    // Reads are charged here at once, with no separate counting call.
    State().readBudget -= allowed;
    return allowed;
}

bool CreateFails(std::string_view path) { return State().create.AppliesTo(path); }
bool CloseFails(std::string_view path) { return State().close.AppliesTo(path); }
bool RenameFails(std::string_view from, std::string_view to)
{
    return State().rename.AppliesTo(from) || State().rename.AppliesTo(to);
}
}
