#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/heap.h"
#include "util/text/cIndexList.h"

namespace {
// Each record carries its identity as text, so moves between blocks can be followed.
void tag(cEditLine* rec, int id) {
    std::string s = std::to_string(id);
    ASSERT_EQ(rec->assign(s.data(), int(s.size())), lineDone);
}
int idOf(cEditLine* rec) { return std::stoi(std::string(rec->text, size_t(rec->length))); }

void expectOrder(cIndexList& list, const std::vector<int>& ids) {
    ASSERT_EQ(list.count(), int32_t(ids.size()));
    int32_t sum = 0;
    for (const cIndexBlock* b = list.firstBlock(); b; b = b->next) {
        EXPECT_GT(b->count, 0);
        EXPECT_LE(b->count, 256);
        if (b->next) {
            EXPECT_EQ(b->next->prev, b);
        }
        sum += b->count;
    }
    EXPECT_EQ(sum, list.count());
    for (size_t i = 0; i < ids.size(); ++i) ASSERT_EQ(idOf(list.line(int32_t(i))), ids[i]) << i;
    // And backwards, which walks the cursor the other way.
    for (size_t i = ids.size(); i-- > 0;) ASSERT_EQ(idOf(list.line(int32_t(i))), ids[i]) << i;
}

void append(cIndexList& list, std::vector<int>& ids, int id) {
    cEditLine* rec = nullptr;
    ASSERT_EQ(list.insertLine(list.count(), &rec), lineDone);
    tag(rec, id);
    ids.push_back(id);
}

// Removal hands the text to the caller; the tests free it themselves.
void removeAt(cIndexList& list, std::vector<int>& ids, int32_t n) {
    list.line(n)->destroy();
    list.removeLine(n);
    ids.erase(ids.begin() + n);
}
}  // namespace

TEST(cIndexList, InsertionEdgesAndOutOfRangeAccess) {
    cIndexList list;
    EXPECT_EQ(list.line(0), nullptr);
    EXPECT_EQ(list.insertLine(1), lineStreamFailed);
    EXPECT_EQ(list.blockCount(), 0);
    std::vector<int> ids;
    append(list, ids, 0);
    EXPECT_EQ(list.blockCount(), 1);
    EXPECT_EQ(list.insertLine(2), lineStreamFailed);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.line(1), nullptr);
    EXPECT_EQ(list.line(-1), nullptr);
    for (int i = 1; i < 256; ++i) append(list, ids, i);
    EXPECT_EQ(list.blockCount(), 1);
    append(list, ids, 256);  // the 257th line opens a second block starting at line 256
    EXPECT_EQ(list.blockCount(), 2);
    EXPECT_EQ(list.firstBlock()->count, 256);
    EXPECT_EQ(list.firstBlock()->next->count, 1);
    expectOrder(list, ids);
}

TEST(cIndexList, FullBlockPushesIntoItsNeighbourOrSplits) {
    cIndexList list;
    std::vector<int> ids;
    for (int i = 0; i < 300; ++i) append(list, ids, i);  // blocks of 256 and 44
    cEditLine* rec = nullptr;
    ASSERT_EQ(list.insertLine(10, &rec), lineDone);
    tag(rec, 1000);
    ids.insert(ids.begin() + 10, 1000);
    EXPECT_EQ(list.blockCount(), 2);
    EXPECT_EQ(list.firstBlock()->count, 256);
    EXPECT_EQ(list.firstBlock()->next->count, 45);
    EXPECT_EQ(idOf(&list.firstBlock()->next->lines[0]), 255);  // the old last line moved on
    expectOrder(list, ids);

    // Fill the second block; the next insertion into the first must split.
    while (list.firstBlock()->next->count < 256) append(list, ids, int(ids.size()) + 2000);
    ASSERT_EQ(list.insertLine(5, &rec), lineDone);
    tag(rec, 1001);
    ids.insert(ids.begin() + 5, 1001);
    EXPECT_EQ(list.blockCount(), 3);
    EXPECT_EQ(list.firstBlock()->next->count, 1);
    expectOrder(list, ids);
}

TEST(cIndexList, RemovalMergesAndFreesBlocks) {
    cIndexList list;
    std::vector<int> ids;
    for (int i = 0; i < 512; ++i) append(list, ids, i);
    EXPECT_EQ(list.blockCount(), 2);
    // Removing from the first block: merging only once both fit into one block.
    for (int i = 0; i < 255; ++i) removeAt(list, ids, 0);
    EXPECT_EQ(list.blockCount(), 2);
    removeAt(list, ids, 0);  // the first block empties and is freed
    EXPECT_EQ(list.blockCount(), 1);
    expectOrder(list, ids);

    list.clear();
    ids.clear();
    for (int i = 0; i < 300; ++i) append(list, ids, i);
    for (int i = 0; i < 44; ++i) removeAt(list, ids, 100);  // 212 + 44 = 256 merge
    EXPECT_EQ(list.blockCount(), 1);
    expectOrder(list, ids);
    while (list.count()) removeAt(list, ids, list.count() - 1);
    EXPECT_EQ(list.blockCount(), 0);
    EXPECT_EQ(list.line(0), nullptr);
}

TEST(cIndexList, FailedBlockAllocationChangesNothing) {
    cIndexList list;
    std::vector<int> ids;
    heapFailAfter(0);
    EXPECT_EQ(list.insertLine(0), lineNoMemory);
    heapFailAfter(-1);
    EXPECT_EQ(list.count(), 0);
    for (int i = 0; i < 256; ++i) append(list, ids, i);
    heapFailAfter(0);
    EXPECT_EQ(list.insertLine(100), lineNoMemory);
    EXPECT_EQ(list.insertLine(256), lineNoMemory);
    heapFailAfter(-1);
    expectOrder(list, ids);
}

TEST(cIndexList, RandomInsertionsRemovalsAndJumpsKeepTheOrder) {
    cIndexList list;
    std::vector<int> ids;
    std::mt19937 rng(12345);
    int next = 0;
    for (int step = 0; step < 30000; ++step) {
        size_t target = step < 15000 ? 6000 : 300;  // grow past many blocks, then shrink
        bool grow = ids.size() < 10 || rng() % 100 < (ids.size() < target ? 60u : 40u);
        if (grow) {
            int32_t at = int32_t(rng() % (ids.size() + 1));
            cEditLine* rec = nullptr;
            ASSERT_EQ(list.insertLine(at, &rec), lineDone);
            tag(rec, next);
            ids.insert(ids.begin() + at, next++);
        } else {
            removeAt(list, ids, int32_t(rng() % ids.size()));
        }
        // Far and near jumps, through the directory and along the chain.
        for (int k = 0; k < 3; ++k) {
            int32_t n = int32_t(rng() % ids.size());
            ASSERT_EQ(idOf(list.line(n)), ids[size_t(n)]) << "step " << step;
        }
        if (step % 5000 == 0) expectOrder(list, ids);
    }
    expectOrder(list, ids);
}
