#include "platform/heap.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {
// The header keeps the block's size so that growth can be zero-filled; 16 bytes keep alignment.
struct alignas(16) Header { size_t size; size_t pad; };
std::atomic<int64_t> failAfter{-1};
std::atomic<int64_t> live{0};
std::atomic<int64_t> allocations{0};
std::atomic<bool> failureHit{false};
std::atomic<bool> failOnce{false};
std::atomic<size_t> failAbove{0};
std::atomic<int64_t> liveBytes{0};
std::atomic<int64_t> failBeyondTotal{0};

// `grows` is what the allocation adds to the live blocks.
bool tooLarge(size_t bytes, int64_t grows) {
    const size_t limit = failAbove.load(std::memory_order_relaxed);
    if (limit != 0 && bytes > limit) return true;
    const int64_t total = failBeyondTotal.load(std::memory_order_relaxed);
    return total != 0 && liveBytes.load(std::memory_order_relaxed) + grows > total;
}

// The counters serve tests only, and the system allocates from one thread: a plain read and write
// instead of a locked increment (which cost a quarter of a call-heavy run).
void bump(std::atomic<int64_t>& c, int64_t by) { c.store(c.load(std::memory_order_relaxed) + by, std::memory_order_relaxed); }

bool injectFailure() {
    int64_t n = failAfter.load(std::memory_order_relaxed);
    if (n < 0) return false;
    if (n == 0) {
        failureHit.store(true, std::memory_order_relaxed);
        if (failOnce.load(std::memory_order_relaxed)) failAfter.store(-1, std::memory_order_relaxed);
        return true;
    }
    failAfter.store(n - 1, std::memory_order_relaxed);
    return false;
}
Header* headerOf(const void* block) {
    return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(block)) - sizeof(Header));
}
}  // namespace

void* globalAlloc(size_t bytes, bool zeroFill) {
    if (injectFailure() || bytes > SIZE_MAX - sizeof(Header) || tooLarge(bytes, int64_t(bytes))) return nullptr;
    // calloc passes by the allocator's per-thread cache; small blocks are taken from it and
    // cleared here. Large ones keep calloc, which can hand out fresh zero pages.
    constexpr size_t smallBlock = 4096;
    Header* h = nullptr;
    if (!zeroFill) {
        h = static_cast<Header*>(std::malloc(sizeof(Header) + bytes));
    } else if (bytes <= smallBlock) {
        h = static_cast<Header*>(std::malloc(sizeof(Header) + bytes));
        if (h) std::memset(h + 1, 0, bytes);
    } else {
        h = static_cast<Header*>(std::calloc(1, sizeof(Header) + bytes));
    }
    if (!h) return nullptr;
    h->size = bytes;
    bump(live, 1);
    bump(liveBytes, int64_t(bytes));
    bump(allocations, 1);
    return h + 1;
}

void* globalReAlloc(void* block, size_t bytes) {
    if (!block) return globalAlloc(bytes);
    if (bytes > SIZE_MAX - sizeof(Header)) return nullptr;
    Header* old = headerOf(block);
    size_t oldSize = old->size;
    if (injectFailure() || tooLarge(bytes, int64_t(bytes) - int64_t(oldSize))) return nullptr;
    auto* h = static_cast<Header*>(std::realloc(old, sizeof(Header) + bytes));
    if (!h) return nullptr;
    h->size = bytes;
    bump(liveBytes, int64_t(bytes) - int64_t(oldSize));
    bump(allocations, 1);
    if (bytes > oldSize) std::memset(reinterpret_cast<char*>(h + 1) + oldSize, 0, bytes - oldSize);
    return h + 1;
}

void globalFree(void* block) {
    if (!block) return;
    bump(live, -1);
    Header* h = headerOf(block);
    bump(liveBytes, -int64_t(h->size));
    std::free(h);
}

size_t globalSize(const void* block) { return block ? headerOf(block)->size : 0; }

void heapFailAfter(int64_t okCount, bool once) {
    failureHit.store(false);
    failOnce.store(once);
    failAfter.store(okCount);
}
bool heapFailureHit() { return failureHit.load(); }
void heapFailAbove(size_t bytes) { failAbove.store(bytes); }
void heapFailBeyondTotal(size_t bytes) { failBeyondTotal.store(int64_t(bytes)); }
int64_t heapLiveBlocks() { return live.load(); }
int64_t heapAllocationCount() { return allocations.load(); }
