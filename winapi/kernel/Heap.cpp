/*
 * Passes heap requests to malloc and realloc unless an injected failure is due.
 */
#include "winapi/kernel/Heap.h"

#include <cstdlib>

namespace {
// Negative: no injection. A 2 lets two calls pass, then stays at 0 and fails all later ones.
long successesLeft = -1;

bool ShouldFail()
{
    if (successesLeft < 0)
        return false;
    if (successesLeft == 0)
        return true;
    --successesLeft;
    return false;
}
}

void* AllocateBlock(std::size_t size)
{
    if (ShouldFail())
        return nullptr;
    return std::malloc(size ? size : 1);
}

void* ReallocateBlock(void* block, std::size_t size)
{
    if (ShouldFail())
        return nullptr;
    return std::realloc(block, size ? size : 1);
}

void FreeBlock(void* block) { std::free(block); }

void InjectHeapFailure(long successes) { successesLeft = successes; }
