#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cString.h"
#include "platform/clock.h"
#include "platform/heap.h"
#include "platform/system.h"

TEST(cString, HoldsNulBytesAndSearches) {
    cString s("ab\0cd", 5);
    EXPECT_EQ(s.length(), 5u);
    EXPECT_EQ(s.index("cd"), 3u);
    EXPECT_EQ(s.index("x"), cString::npos);
    EXPECT_EQ(cString("Hello").index("LL", 0, cString::ignoreCase), 2u);
    cString t("Mixed\xC4");
    t.toUpper();
    EXPECT_EQ(t, "MIXED\xC4");  // bytes above 0x7F are never letters
    EXPECT_EQ(cString("  ab  ").strip(cString::both), "ab");
    EXPECT_EQ(cString("abc").subString(1), "bc");
    EXPECT_EQ(cString("abc").subString(5), "");
    EXPECT_LT(cString("a").compareTo("B", cString::ignoreCase), 0);
}

TEST(heap, ReallocZeroFillsGrowthAndFailureCanBeInjected) {
    auto* p = static_cast<unsigned char*>(globalAlloc(4));
    p[0] = 7;
    p = static_cast<unsigned char*>(globalReAlloc(p, 64));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 7);
    for (int i = 4; i < 64; ++i) EXPECT_EQ(p[i], 0);
    EXPECT_EQ(globalSize(p), 64u);
    heapFailAfter(1);
    void* ok = globalAlloc(8);
    EXPECT_NE(ok, nullptr);
    EXPECT_EQ(globalAlloc(8), nullptr);
    heapFailAfter(-1);
    globalFree(ok);
    globalFree(p);
}

TEST(heap, ALimitOnTheLiveTotalCountsGrowthAndFreedBlocks) {
    // Other blocks may be live: the limit is set above what they hold.
    heapFailBeyondTotal(size_t(100) << 20);
    void* a = globalAlloc(size_t(60) << 20);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(globalAlloc(size_t(50) << 20), nullptr);
    void* b = globalAlloc(size_t(10) << 20);
    ASSERT_NE(b, nullptr);
    // Growing past the limit fails and keeps the block; shrinking gives room back.
    EXPECT_EQ(globalReAlloc(b, size_t(50) << 20), nullptr);
    EXPECT_EQ(globalSize(b), size_t(10) << 20);
    b = globalReAlloc(b, 16);
    ASSERT_NE(b, nullptr);
    globalFree(a);
    void* c = globalAlloc(size_t(50) << 20, false);
    EXPECT_NE(c, nullptr);
    heapFailBeyondTotal(0);
    globalFree(c);
    globalFree(b);
}

// A copy that shares a large number block's pages: neither side sees the other's writes, whichever
// goes first, and resizing or freeing one leaves the other whole.
namespace {
// Outside the test, so that a lambda's default argument may name it.
constexpr size_t n = 5000;
}  // namespace

TEST(heap, ASharedCopyAndItsSourceNeverSeeEachOthersWrites) {
    heapShareAbove(4096);
    auto fill = [](double* p, double base) {
        for (size_t i = 0; i < n; ++i) p[i] = base + double(i);
    };
    auto holds = [](const double* p, double base, size_t count = n) {
        for (size_t i = 0; i < count; ++i)
            if (p[i] != base + double(i)) return false;
        return true;
    };
    auto* source = static_cast<double*>(globalAllocNumbers(n * sizeof(double)));
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(heapSharesPages(source));
    fill(source, 1);
    double* unshared = static_cast<double*>(globalCopy(source, n * sizeof(double)));
    double* copy = nullptr;
    double* second = nullptr;
    {
        heapSharedCopies sharing;
        copy = static_cast<double*>(globalCopy(source, n * sizeof(double)));
        // The source is shared already: the next copy is one of its own.
        second = static_cast<double*>(globalCopy(source, n * sizeof(double)));
    }
    ASSERT_TRUE(copy && second && unshared);
    EXPECT_EQ(globalSize(copy), n * sizeof(double));
    EXPECT_TRUE(holds(copy, 1) && holds(second, 1) && holds(unshared, 1));

    source[0] = -1;
    source[n - 1] = -1;
    EXPECT_TRUE(holds(copy, 1));
    copy[1] = -2;
    EXPECT_EQ(source[1], 2);
    EXPECT_EQ(second[1], 2);
    fill(source, 100);
    EXPECT_EQ(copy[0], 1);
    EXPECT_EQ(copy[1], -2);
    EXPECT_TRUE(holds(copy + 2, 3, n - 2));

    // Growing moves the contents and zero-fills the rest; the copy stays as it was.
    source = static_cast<double*>(globalReAlloc(source, 2 * n * sizeof(double)));
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(holds(source, 100));
    EXPECT_EQ(source[2 * n - 1], 0);
    globalFree(source);
    EXPECT_EQ(copy[0], 1);
    EXPECT_TRUE(holds(copy + 2, 3, n - 2));
    globalFree(copy);
    EXPECT_TRUE(holds(second, 1) && holds(unshared, 1));
    globalFree(second);
    globalFree(unshared);

    // Small number blocks stay on the ordinary heap.
    void* small = globalAllocNumbers(64);
    EXPECT_FALSE(heapSharesPages(small));
    globalFree(small);
    heapShareAbove(0);
}

// A freed large number block's pages serve the next block of its length (cleared when asked), so
// a loop making the same large temporaries does not fault fresh pages in every round; pages a copy
// shares are not kept, and a spare nobody takes goes back to the system after a few dozen
// allocations.
TEST(heap, FreedLargeNumberBlocksServeTheNextOfTheirLength) {
    for (size_t bytes : {n * sizeof(double), size_t(5) << 20}) {
        SCOPED_TRACE(bytes);
        heapShareAbove(bytes < (size_t(4) << 20) ? 4096 : 0);
        auto filledBlock = [&] {
            auto* p = static_cast<double*>(globalAllocNumbers(bytes));
            EXPECT_NE(p, nullptr);
            for (size_t i = 0; i < bytes / sizeof(double); ++i) p[i] = 7;
            return p;
        };
        auto holdsSevens = [&](const double* p) { return p[0] == 7 && p[bytes / sizeof(double) - 1] == 7; };
        auto isZero = [&](const double* p) { return p[0] == 0 && p[bytes / sizeof(double) - 1] == 0; };
        auto letSparesGo = [] {
            for (int i = 0; i < 100; ++i) globalFree(globalAlloc(16));
        };
        letSparesGo();  // what earlier tests freed
        const int64_t live = heapLiveBlocks();

        double* a = filledBlock();
        EXPECT_TRUE(heapSharesPages(a));
        globalFree(a);
        EXPECT_EQ(heapLiveBlocks(), live);
        auto* again = static_cast<double*>(globalAllocNumbers(bytes, false));
        EXPECT_TRUE(holdsSevens(again)) << "the spare's pages, as they were";
        globalFree(again);
        auto* cleared = static_cast<double*>(globalAllocNumbers(bytes));
        EXPECT_TRUE(isZero(cleared));
        globalFree(cleared);

        // Pages a copy shares go back to the system with their last view.
        {
            double* source = filledBlock();
            double* copy = nullptr;
            {
                heapSharedCopies sharing;
                copy = static_cast<double*>(globalCopy(source, bytes));
            }
            globalFree(source);
            globalFree(copy);
            auto* fresh = static_cast<double*>(globalAllocNumbers(bytes, false));
            EXPECT_TRUE(isZero(fresh));
            globalFree(fresh);
        }

        // A spare not taken within a few dozen allocations is given back.
        globalFree(filledBlock());
        letSparesGo();
        auto* late = static_cast<double*>(globalAllocNumbers(bytes, false));
        EXPECT_TRUE(isZero(late));
        globalFree(late);
        letSparesGo();
        EXPECT_EQ(heapLiveBlocks(), live);
    }
    heapShareAbove(0);
}

TEST(clock, InjectedSourceAndMonotonicDefault) {
    int64_t a = clockTicks();
    EXPECT_GE(clockTicks(), a);
    setClockSource([] { return int64_t{12345}; });
    EXPECT_EQ(clockTicks(), 12345);
    setClockSource({});
}

TEST(system, TheInstallFolderIsTheSourceTreeAboveABuildTreesExecutable) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "cavorin-install-folder";
    fs::remove_all(root);
    fs::create_directories(root / "samples");
    fs::create_directories(root / "build/release/src/app");
    fs::create_directories(root / "a/b/c/d/e");
    const std::string top = root.string() + "/";
    // scripts/run.sh starts build/release/src/app/cavorin: four folders below.
    EXPECT_EQ(installFolderFor(top + "build/release/src/app/"), top);
    EXPECT_EQ(installFolderFor(top + "build/release/"), top);
    EXPECT_EQ(installFolderFor(top), top);
    // Five below is no build tree of ours: the executable's own folder.
    EXPECT_EQ(installFolderFor(top + "a/b/c/d/e/"), top + "a/b/c/d/e/");
    EXPECT_EQ(installFolderFor("/"), "/");
    fs::remove_all(root);
}

// A program in bin/ beside share/cavorin/ takes that folder, in a build tree as installed under
// any prefix; a bin/ without it goes on as before.
TEST(system, TheInstallFolderIsShareCavorinBesideTheProgramsBin) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root = fs::temp_directory_path() / "cavorin-install-share";
    fs::remove_all(root, ec);
    for (const char* folder : {"pre fix/bin", "pre fix/share/cavorin", "build/bin", "build/share/cavorin", "bare/bin"})
        fs::create_directories(root / folder);
    const std::string top = root.string() + "/";
    EXPECT_EQ(installFolderFor(top + "pre fix/bin/"), top + "pre fix/share/cavorin/");
    EXPECT_EQ(installFolderFor(top + "build/bin/"), top + "build/share/cavorin/");
    EXPECT_EQ(installFolderFor(top + "bare/bin/"), top + "bare/bin/");
    fs::remove_all(root, ec);
}

TEST(system, FoldersAndMemory) {
    EXPECT_EQ(userFolder().back(), '/');
    EXPECT_EQ(installFolder().back(), '/');
    EXPECT_GT(platformFreeMemoryBytes(), 0u);
    setFreeMemorySource([] { return uint64_t{100}; });
    EXPECT_EQ(platformFreeMemoryBytes(), 100u);
    setFreeMemorySource({});
}
