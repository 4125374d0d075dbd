// Global-heap blocks: fixed allocation, explicit free, re-allocation that zero-fills growth.
// Tests can make allocations fail to reach the out-of-memory paths.
#pragma once
#include <cstddef>
#include <cstdint>

void* globalAlloc(size_t bytes, bool zeroFill = true);
// Keeps the contents; bytes past the old size are zero. Null on failure (the old block stays).
void* globalReAlloc(void* block, size_t bytes);
void globalFree(void* block);
size_t globalSize(const void* block);

// A block of numbers (never pointers): a large one is kept in pages that globalCopy can share
// with a copy. Freed, resized and measured like any other block.
void* globalAllocNumbers(size_t bytes, bool zeroFill = true);
// A new block holding the first `bytes` of block. While a heapSharedCopies lives, the copy of a
// large number block that has not been shared before takes the source's pages instead of their
// contents: each side gets pages of its own only where it writes (the system copies them then),
// so neither ever sees the other's writes. Null on failure.
void* globalCopy(const void* block, size_t bytes);
class heapSharedCopies {
public:
    heapSharedCopies();
    ~heapSharedCopies();
    heapSharedCopies(const heapSharedCopies&) = delete;
    heapSharedCopies& operator=(const heapSharedCopies&) = delete;
};

// Test hooks: fail the allocation that comes after `okCount` more successful ones
// (negative: never fail); and the number of live blocks.
// With `once`, only that one allocation fails and the later ones succeed again.
void heapFailAfter(int64_t okCount, bool once = false);
// Whether an allocation failed by heapFailAfter since it was last called.
bool heapFailureHit();
// Test hook: blocks larger than `bytes` fail (0: no limit), as on a machine with that much room.
void heapFailAbove(size_t bytes);
// Test hook: an allocation fails when the live blocks would hold more than `bytes` in all
// (0: no limit).
void heapFailBeyondTotal(size_t bytes);
// Test hook: number blocks of at least `bytes` are kept in shareable pages (0: the default size).
void heapShareAbove(size_t bytes);
// Whether block lies in pages that a copy shares (test hook).
bool heapSharesPages(const void* block);
int64_t heapLiveBlocks();
int64_t heapAllocationCount();
