#include "platform/heap.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#define CAV_SHARED_PAGES 1
#endif

namespace {
// A large number block in pages of its own. It starts in anonymous pages; when a copy is to
// share them they move into an in-memory file, which the copy maps as well. While the block
// alone maps the file shared, fd is open; once a copy shares the pages every view maps them
// private (fd is closed, -1) and the file's pages never change again.
struct Mapping {
    void* base;     // the first page: the header stands at its end, the block after it
    size_t length;  // of the mapping, in whole pages
    int fd;
    bool anonymous = false;  // pages of no file yet
};
// The header keeps the block's size so that growth can be zero-filled, and the pages it lies in
// when they are shareable; 16 bytes keep alignment.
struct alignas(16) Header { size_t size; Mapping* mapping; };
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

// Number blocks from this size on take pages of their own, in 2 MB pages where the system gives
// them on request (numpy does the same from this size): filling them faults once for every 2 MB
// rather than for every 4 KB, which costs more than the arithmetic done in them. Such blocks
// can share their pages with a copy.
constexpr size_t defaultShareAbove = size_t(4) << 20;
std::atomic<size_t> shareAbove{defaultShareAbove};
thread_local int sharingCopies = 0;

Header* mallocHeader(size_t bytes, bool zeroFill) {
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
    if (h) h->mapping = nullptr;
    return h;
}

#ifdef CAV_SHARED_PAGES
size_t pageBytes() {
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return page;
}
Header* headerIn(void* base) { return reinterpret_cast<Header*>(static_cast<char*>(base) + pageBytes()) - 1; }

Mapping* takeSpare(size_t length, bool anonymous);

// The length of a mapping for a block of `bytes`: the header's page, then the block's pages; 0
// when it would not fit a size.
size_t mappingLength(size_t bytes) {
    const size_t page = pageBytes();
    return bytes > SIZE_MAX - 2 * page ? 0 : page + (bytes + page - 1) / page * page;
}

// A block in the pages of a spare of that mapping length (cleared when asked); null when none.
Header* spareHeader(size_t length, bool anonymous, size_t bytes, bool zeroFill) {
    Mapping* spare = takeSpare(length, anonymous);
    if (!spare) return nullptr;
    Header* h = headerIn(spare->base);
    h->mapping = spare;
    if (zeroFill) std::memset(h + 1, 0, bytes);
    return h;
}

// A block in the pages of a spare of its length (zero-filled when asked), else a zero-filled
// one in fresh anonymous pages; null when the system refuses them (the caller then takes the
// ordinary heap).
Header* anonymousHeader(size_t bytes, bool zeroFill) {
    const size_t length = mappingLength(bytes);
    if (length == 0) return nullptr;
    if (Header* h = spareHeader(length, true, bytes, zeroFill)) return h;
    auto* m = static_cast<Mapping*>(std::malloc(sizeof(Mapping)));
    if (!m) return nullptr;
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) {
        std::free(m);
        return nullptr;
    }
    madvise(base, length, MADV_HUGEPAGE);
    *m = Mapping{base, length, -1, true};
    Header* h = headerIn(base);
    h->mapping = m;
    return h;
}

// Moves an anonymous block's pages into an in-memory file, mapped shared at the same addresses,
// so that a copy can map the file too. A few megabytes at a time: the anonymous pages of a part
// go as its file pages come. False, with the contents kept and the block no longer shareable,
// when the system refuses.
bool fileBacked(Mapping* m) {
    constexpr size_t kPart = size_t(4) << 20;
    const int fd = memfd_create("cavorin-numbers", MFD_CLOEXEC);
    bool ok = fd >= 0 && ftruncate(fd, off_t(m->length)) == 0;
    char* base = static_cast<char*>(m->base);
    for (size_t off = 0; ok && off < m->length; off += kPart) {
        const size_t len = m->length - off < kPart ? m->length - off : kPart;
        ok = pwrite(fd, base + off, len, off_t(off)) == ssize_t(len) &&
             mmap(base + off, len, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd, off_t(off)) != MAP_FAILED;
    }
    m->anonymous = false;
    if (ok) {
        m->fd = fd;
        return true;
    }
    if (fd >= 0) close(fd);
    m->fd = -1;
    return false;
}

void unmap(Mapping* m) {
    munmap(m->base, m->length);
    if (m->fd >= 0) close(m->fd);
    std::free(m);
}

// Freed blocks kept for the next block of the same length. A program that makes large arrays
// again and again (an expression's temporaries, each round of a loop) then writes pages it
// already has: taking fresh pages from the system one fault at a time costs several times the
// arithmetic done in them. Only blocks whose file no copy shares are kept, two at most; a spare
// that no block of its length has taken within the next few dozen allocations goes back to the
// system, so memory the program no longer uses is not held for long.
constexpr int kSpares = 2;
constexpr int64_t kSpareLife = 64;
constexpr size_t kSpareLargest = size_t(1) << 30;
struct Spare {
    Mapping* mapping;
    int64_t keptAt;  // the allocation count when it was kept
};
std::mutex spareLock;
Spare spares[kSpares];
std::atomic<int> spareCount{0};

// With spareLock held.
void dropSpare(int i) {
    unmap(spares[i].mapping);
    const int last = spareCount.load(std::memory_order_relaxed) - 1;
    spares[i] = spares[last];
    spareCount.store(last, std::memory_order_relaxed);
}

// Keeps a freed block's pages for later; false when they are to go back to the system now.
bool keepSpare(Mapping* m) {
    if (!m->anonymous || m->length > kSpareLargest) return false;
    std::lock_guard<std::mutex> hold(spareLock);
    if (spareCount.load(std::memory_order_relaxed) == kSpares) dropSpare(spares[0].keptAt <= spares[1].keptAt ? 0 : 1);
    spares[spareCount.load(std::memory_order_relaxed)] = Spare{m, allocations.load(std::memory_order_relaxed)};
    spareCount.store(spareCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    return true;
}

// The pages of the spare of exactly this mapping length kept last (its pages are the likeliest
// still in the caches), taken out; null when there is none.
Mapping* takeSpare(size_t length, bool anonymous) {
    if (spareCount.load(std::memory_order_relaxed) == 0) return nullptr;
    std::lock_guard<std::mutex> hold(spareLock);
    int found = -1;
    for (int i = 0; i < spareCount.load(std::memory_order_relaxed); ++i) {
        const Mapping* m = spares[i].mapping;
        if (m->length == length && m->anonymous == anonymous && (found < 0 || spares[i].keptAt >= spares[found].keptAt))
            found = i;
    }
    if (found < 0) return nullptr;
    Mapping* m = spares[found].mapping;
    const int last = spareCount.load(std::memory_order_relaxed) - 1;
    spares[found] = spares[last];
    spareCount.store(last, std::memory_order_relaxed);
    return m;
}

void dropStaleSpares() {
    std::lock_guard<std::mutex> hold(spareLock);
    const int64_t now = allocations.load(std::memory_order_relaxed);
    for (int i = spareCount.load(std::memory_order_relaxed); i-- > 0;)
        if (now - spares[i].keptAt > kSpareLife) dropSpare(i);
}

// A second view of the source's pages, both views private from now on; null (nothing changed)
// when the system refuses it.
Header* sharedHeader(Header* source) {
    Mapping* m = source->mapping;
    auto* c = static_cast<Mapping*>(std::malloc(sizeof(Mapping)));
    if (!c) return nullptr;
    void* base = mmap(nullptr, m->length, PROT_READ | PROT_WRITE, MAP_PRIVATE, m->fd, 0);
    if (base == MAP_FAILED) {
        std::free(c);
        return nullptr;
    }
    // The source's view turns private in place, at the same address: its writes no longer reach
    // the file. Its contents are the file's pages themselves, so a failed remap loses nothing:
    // the shared view is put back.
    if (mmap(m->base, m->length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, m->fd, 0) == MAP_FAILED) {
        munmap(base, m->length);
        std::free(c);
        if (mmap(m->base, m->length, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, m->fd, 0) == MAP_FAILED) {
            std::fputs("cavorin: a number block could not be mapped again\n", stderr);
            std::abort();
        }
        return nullptr;
    }
    close(m->fd);
    m->fd = -1;
    *c = Mapping{base, m->length, -1};
    Header* h = headerIn(base);
    h->mapping = c;
    return h;
}
#endif

void* counted(Header* h, size_t bytes) {
#ifdef CAV_SHARED_PAGES
    if (spareCount.load(std::memory_order_relaxed) != 0) dropStaleSpares();
#endif
    h->size = bytes;
    bump(live, 1);
    bump(liveBytes, int64_t(bytes));
    bump(allocations, 1);
    return h + 1;
}

Header* numbersHeader(size_t bytes, bool zeroFill) {
#ifdef CAV_SHARED_PAGES
    if (bytes >= shareAbove.load(std::memory_order_relaxed))
        if (Header* h = anonymousHeader(bytes, zeroFill)) return h;
#endif
    return mallocHeader(bytes, zeroFill);
}

bool refused(size_t bytes) {
    return injectFailure() || bytes > SIZE_MAX - sizeof(Header) || tooLarge(bytes, int64_t(bytes));
}
}  // namespace

void* globalAlloc(size_t bytes, bool zeroFill) {
    if (refused(bytes)) return nullptr;
    Header* h = mallocHeader(bytes, zeroFill);
    return h ? counted(h, bytes) : nullptr;
}

void* globalAllocNumbers(size_t bytes, bool zeroFill) {
    if (refused(bytes)) return nullptr;
    Header* h = numbersHeader(bytes, zeroFill);
    return h ? counted(h, bytes) : nullptr;
}

void* globalCopy(const void* block, size_t bytes) {
    if (!block) return nullptr;
    if (refused(bytes)) return nullptr;
    Header* source = headerOf(block);
    Header* h = nullptr;
#ifdef CAV_SHARED_PAGES
    if (sharingCopies > 0 && source->mapping && bytes > 0 && bytes <= source->size &&
        (source->mapping->fd >= 0 || (source->mapping->anonymous && fileBacked(source->mapping))))
        h = sharedHeader(source);
#endif
    if (!h) {
        h = source->mapping ? numbersHeader(bytes, false) : mallocHeader(bytes, false);
        if (!h) return nullptr;
        std::memcpy(h + 1, block, bytes);
    }
    return counted(h, bytes);
}

heapSharedCopies::heapSharedCopies() { ++sharingCopies; }
heapSharedCopies::~heapSharedCopies() { --sharingCopies; }

void* globalReAlloc(void* block, size_t bytes) {
    if (!block) return globalAlloc(bytes);
    if (bytes > SIZE_MAX - sizeof(Header)) return nullptr;
    Header* old = headerOf(block);
    size_t oldSize = old->size;
    if (injectFailure() || tooLarge(bytes, int64_t(bytes) - int64_t(oldSize))) return nullptr;
    Header* h = nullptr;
#ifdef CAV_SHARED_PAGES
    if (Mapping* m = old->mapping) {
        // Pages of a file of the old size: a new block, the contents moved over.
        h = numbersHeader(bytes, false);
        if (!h) return nullptr;
        std::memcpy(h + 1, block, bytes < oldSize ? bytes : oldSize);
        unmap(m);
    }
#endif
    if (!h) h = static_cast<Header*>(std::realloc(old, sizeof(Header) + bytes));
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
#ifdef CAV_SHARED_PAGES
    if (h->mapping) {
        if (!keepSpare(h->mapping)) unmap(h->mapping);
        return;
    }
#endif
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
void heapShareAbove(size_t bytes) { shareAbove.store(bytes ? bytes : defaultShareAbove); }
bool heapSharesPages(const void* block) { return block && headerOf(block)->mapping != nullptr; }
int64_t heapLiveBlocks() { return live.load(); }
int64_t heapAllocationCount() { return allocations.load(); }
