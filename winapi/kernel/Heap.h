// Heap blocks for the program's text and records. A failed allocation returns null, which
// the caller tests and reports; tests can make allocations fail to reach those paths.
#pragma once

#include <cstddef>

void* AllocateBlock(std::size_t size);
void* ReallocateBlock(void* block, std::size_t size);  // null on failure; the old block stays
void FreeBlock(void* block);

// Test hook: after `successes` further allocations, every allocation fails until the
// injection is cleared. -1 clears it.
void InjectHeapFailure(long successes);
