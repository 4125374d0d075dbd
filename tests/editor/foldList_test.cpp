// Fold list: the line/row mapping with nested blocks, moving heads, and the stored section
// written byte for byte and read back with damaged sections refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/cFoldList.h"
#include "testFiles.h"
#include "platform/byteOrder.h"
#include "util/cFileStream.h"


// Checks how a fold list converts between lines of the text and rows on the screen, follows edits
// and survives a trip through a file. A block is a head line, which stays visible, and a count of
// hidden lines below it. A hidden line maps to the row of its head, so several lines can share a
// row, while a row stands for one line.
TEST(foldList, HeadNineHidingFiveMapsRowsAndLines) {
    cFoldList f;
    EXPECT_EQ(f.visibleToReal(12), 12);
    EXPECT_EQ(f.realToVisible(12), 12);
    f.addBlock(9, 5);
    EXPECT_EQ(f.hiddenTotal(), 5);
    EXPECT_EQ(f.visibleToReal(9), 9);
    EXPECT_EQ(f.visibleToReal(10), 15);
    EXPECT_EQ(f.realToVisible(12), 9);
    EXPECT_EQ(f.realToVisible(15), 10);
    EXPECT_EQ(f.realToVisible(3), 3);
    // contains() counts the head as part of its block, while hiddenCount() below answers only for
    // the head.
    for (int32_t line = 0; line < 20; ++line) EXPECT_EQ(f.contains(line), line >= 9 && line <= 14 ? 1 : 0) << line;
    EXPECT_EQ(f.hiddenCount(9), 5);
    EXPECT_EQ(f.hiddenCount(10), 0);
}

TEST(foldList, NestedBlocksAddNoMappingAndShowAgainWhenTheOuterUnfolds) {
    cFoldList f;
    f.addBlock(20, 3);
    f.addBlock(2, 10);
    EXPECT_EQ(f.addBlock(4, 2), 2);  // inside 2..12
    // 3 + 10: the two lines of the nested block are already hidden by the outer one and are not
    // counted twice.
    EXPECT_EQ(f.hiddenTotal(), 13);
    EXPECT_EQ(f.realToVisible(5), 2);
    EXPECT_EQ(f.visibleToReal(3), 13);
    EXPECT_EQ(f.realToVisible(22), 20 - 10);
    // Past both blocks the whole total applies: 11 + 13 = 24.
    EXPECT_EQ(f.visibleToReal(11), 24);
    // Conversions run in both directions from the remembered index.
    for (int32_t row = 30; row >= 0; --row) EXPECT_EQ(f.realToVisible(f.visibleToReal(row)), row) << row;
    f.removeBlock(2);
    EXPECT_EQ(f.mappingCount(), 2);
    EXPECT_EQ(f.realToVisible(5), 4);
    EXPECT_EQ(f.visibleToReal(5), 7);
}

TEST(foldList, InsertedAndDeletedLinesMoveTheHeads) {
    cFoldList f;
    f.addBlock(9, 5);
    // The head goes from 9 to 10 here, then to 12, stays there, and returns to 10 when two lines
    // above it are deleted. The hidden count remains 5 throughout.
    f.linesInserted(3, 1);
    EXPECT_EQ(f.hiddenCount(10), 5);
    f.linesInserted(10, 2);  // at the head: it moves too
    EXPECT_EQ(f.hiddenCount(12), 5);
    f.linesDeleted(12, 1);   // at the head: it stays
    EXPECT_EQ(f.hiddenCount(12), 5);
    f.linesDeleted(0, 2);
    EXPECT_EQ(f.hiddenCount(10), 5);
    f.removeBlock(10);
    EXPECT_EQ(f.blockCount(), 0);
    EXPECT_EQ(f.hiddenTotal(), 0);
}

TEST(foldList, SectionIsWrittenByteForByteAndReadBack) {
    const std::string path = tempPath("cav_fold.bin");
    cFoldList f;
    f.addBlock(9, 5);
    f.realToVisible(16);
    {
        cFileStream fs(path.c_str(), 'w');
        EXPECT_EQ(f.write(fs), 1);
        fs.close();
    }
    const std::vector<uint8_t> want = {12, 5, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                                       9, 0, 0, 0, 5, 0, 0, 0, 10, 0, 0, 0, 5, 0, 0, 0};
    EXPECT_EQ(fileBytes(path), want);

    cFoldList g;
    cFileStream in(path.c_str(), 'r');
    EXPECT_EQ(g.read(in, 20), 1);
    in.close();
    EXPECT_EQ(g.visibleToReal(10), 15);
    EXPECT_EQ(g.hiddenTotal(), 5);
    std::remove(path.c_str());
}

TEST(foldList, DamagedSectionsAreRefusedAndLeaveTheListAsItWas) {
    const std::string path = tempPath("cav_fold_bad.bin");
    // Lays out a section without checking it. The pairs hold the blocks first, as head and count,
    // then the mapping entries.
    auto section = [](int32_t hidden, int32_t n, int32_t m, int32_t start, std::vector<int32_t> pairs) {
        std::vector<uint8_t> b = {12};
        auto put = [&](int32_t v) { uint8_t x[4]; le::storeI32(x, v); b.insert(b.end(), x, x + 4); };
        put(hidden), put(n), put(m), put(start);
        for (int32_t v : pairs) put(v);
        return b;
    };
    struct bad {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const std::vector<bad> cases = {
        {"count -1", section(5, -1, 1, 0, {9, 5, 10, 5})},
        {"wrong tag", [&] { auto b = section(5, 1, 1, 0, {9, 5, 10, 5}); b[0] = 11; return b; }()},
        {"huge count", section(5, 0x7FFFFFFF, 1, 0, {9, 5, 10, 5})},
        {"head past the text", section(5, 1, 1, 0, {30, 5, 31, 5})},
        {"block reaches past the text", section(5, 1, 1, 0, {15, 5, 16, 5})},
        {"head plus count overflows", section(5, 1, 1, 0, {9, 0x7FFFFFFF, 10, 5})},
        {"heads out of order", section(7, 2, 2, 0, {9, 5, 2, 2, 10, 5, 3, 7})},
        {"short", section(5, 2, 2, 0, {9, 5})},
    };
    for (const bad& c : cases) {
        writeBytes(path, c.bytes);
        cFoldList f;
        f.addBlock(2, 1);
        cFileStream in(path.c_str(), 'r');
        EXPECT_EQ(f.read(in, 20), 0) << c.what;
        in.close();
        EXPECT_EQ(f.blockCount(), 1) << c.what;
        EXPECT_EQ(f.visibleToReal(3), 4) << c.what;
    }
    // A stored mapping that lies and a search start past it: the mapping is rebuilt.
    writeBytes(path, section(99, 1, 1, 1000, {9, 5, 77, 3}));
    cFoldList f;
    cFileStream in(path.c_str(), 'r');
    EXPECT_EQ(f.read(in, 20), 1);
    in.close();
    EXPECT_EQ(f.hiddenTotal(), 5);
    EXPECT_EQ(f.visibleToReal(10), 15);
    EXPECT_EQ(f.realToVisible(14), 9);
    std::remove(path.c_str());
}
