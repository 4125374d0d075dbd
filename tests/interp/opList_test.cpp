/*
 * Tests how cExOpList turns a flat run of operations into chunks, and how those are written and
 * read. build drops superfluous markers, links chunks of up to 1024 operations, moves the code
 * between 267 and 268 into expressions with chunks of up to 32, and resolves a 269 to a chunk and
 * index in labels. chain flattens the main code again for comparison. The format tests fix the
 * bytes by hand and then feed read with records that break its rules.
 */
#include <gtest/gtest.h>

#include <vector>

#include "interp/cExOp.h"
#include "interp/opcodes.h"
#include "streamFiles.h"

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// cExOp and not move into the unnamed one below.
void PrintTo(const cExOp& op, std::ostream* os) { *os << "{" << op.opcode << "," << op.operand << "}"; }

namespace {
using Ops = std::vector<cExOp>;

Ops chain(const cExOpList& l) {
    Ops out;
    for (const cExOpArray* c = l.first; c; c = c->next)
        for (int i = 0; i < c->count; ++i) out.push_back(c->data()[i]);
    return out;
}


Ops built(const Ops& nodes, int labels = 0, int formals = 0) {
    cExOpList l;
    EXPECT_EQ(l.build(nodes.data(), nodes.size(), labels, formals), 0);
    return chain(l);
}
}  // namespace

TEST(OpListBuild, ThinsLineMarkersAndScopeSwitches) {
    // The last marked line is remembered across other operations: after {4, 1} and {12, 0}, a
    // further {4, 1} and {3, 1} both go. Whether a 5 stays depends on what precedes it, so of two
    // in a row after 12 the first is kept. A 48 directly followed by 47 vanishes with it, while a
    // label between them keeps both although it emits nothing.
    struct Case { const char* what; Ops in; Ops out; };
    const Case cases[] = {
        {"two markers 4: the second replaces the first", {{4, 1}, {4, 2}, {0, 0}}, {{4, 2}, {0, 0}}},
        {"marker 4 of the last line is dropped, and a 3 of it", {{4, 1}, {12, 0}, {4, 1}, {3, 1}, {0, 0}},
         {{4, 1}, {12, 0}, {0, 0}}},
        {"a 3 after a 4 with another line stays", {{4, 1}, {3, 2}, {0, 0}}, {{4, 1}, {3, 2}, {0, 0}}},
        {"negative lines are dropped", {{4, -1}, {3, -1}, {12, 0}}, {{12, 0}}},
        {"5 at the start stays", {{5, 0}, {0, 0}}, {{5, 0}, {0, 0}}},
        {"5 after PAUSE, REFRESH, WAIT, 5, 4, 268, REPORT, DRAFT is dropped",
         {{1, 0}, {5, 0}, {2, 0}, {5, 0}, {10, 0}, {5, 0}, {12, 0}, {5, 0}, {5, 0}, {4, 3}, {5, 0},
          {270, 0}, {5, 0}, {271, 0}, {5, 0}},
         {{1, 0}, {2, 0}, {10, 0}, {12, 0}, {5, 0}, {4, 3}, {270, 0}, {271, 0}}},
        {"5 after 3, 6 and a label stays", {{3, 7}, {5, 0}, {6, 0}, {5, 0}, {269, 0}, {5, 0}},
         {{3, 7}, {5, 0}, {6, 0}, {5, 0}, {5, 0}}},
        {"48 then 47 cancel", {{47, 0}, {13, 1}, {48, 0}, {47, 0}, {13, 2}, {48, 0}},
         {{47, 0}, {13, 1}, {13, 2}, {48, 0}}},
        {"48, a label, 47 stay", {{13, 0}, {48, 0}, {269, 0}, {47, 0}}, {{13, 0}, {48, 0}, {47, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(built(c.in, 1), c.out) << c.what;
}

TEST(OpListBuild, ChunksLabelsAndFormalExpressions) {
    Ops nodes(1024, cExOp{12, 0});
    {
        cExOpList l;
        ASSERT_EQ(l.build(nodes.data(), nodes.size(), 0, 0), 0);
        EXPECT_EQ(l.first->count, 1024);
        EXPECT_EQ(l.first->next, nullptr);
    }
    nodes.push_back({0, 0});
    // The label adds no operation, so the second chunk holds the 0 alone and the label points
    // behind it.
    nodes.push_back({269, 0});   // a label at the very end
    {
        cExOpList l;
        ASSERT_EQ(l.build(nodes.data(), nodes.size(), 1, 0), 0);
        ASSERT_NE(l.first->next, nullptr);
        EXPECT_EQ(l.first->next->count, 1);
        EXPECT_EQ(l.first->next->data()[0].opcode, 0);
        EXPECT_EQ(l.labels[0].chunk, l.first->next);
        EXPECT_EQ(l.labels[0].index, 1);   // one past the last operation
    }
    // A formula of exactly 32 operations fits one short chunk, 33 need two; the opener and the
    // formula leave the main code, and the label resolves to the following position.
    for (int length : {32, 33}) {
        // The closing 268 counts as part of the formula and the opening 267 does not: 31 times 141
        // plus 268 makes 32. The operand of 267 picks the entry in expressions, so entry 1 is
        // filled and entry 0 stays empty. The label stands before {225, 1}, which is index 1 once
        // the formula is gone.
        Ops code{{4, 0}, {267, 1}};
        for (int i = 0; i < length - 1; ++i) code.push_back({141, 0});
        code.push_back({268, 0});
        code.push_back({269, 0});
        code.push_back({225, 1});
        cExOpList l;
        ASSERT_EQ(l.build(code.data(), code.size(), 1, 2), 0) << length;
        EXPECT_EQ(chain(l), (Ops{{4, 0}, {225, 1}}));
        EXPECT_EQ(l.expressions[0].first, nullptr);
        const cExOpArray* f = l.expressions[1].first;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->count, 32);
        if (length == 32) {
            EXPECT_EQ(f->next, nullptr);
            EXPECT_EQ(f->data()[31].opcode, 268);
        } else {
            ASSERT_NE(f->next, nullptr);
            EXPECT_EQ(f->next->count, 1);
            EXPECT_EQ(f->next->data()[0].opcode, 268);
        }
        EXPECT_EQ(l.labels[0].index, 1);
    }
}

TEST(OpListBuild, Failures) {
    cExOpList empty;
    EXPECT_EQ(empty.build(nullptr, 0, 0, 0), -1);
    Ops unterminated{{267, 0}, {141, 0}};
    cExOpList l1;
    EXPECT_EQ(l1.build(unterminated.data(), unterminated.size(), 0, 1), -1);
    Ops badLabel{{269, 3}};
    cExOpList l2;
    EXPECT_EQ(l2.build(badLabel.data(), badLabel.size(), 1, 0), -1);
}

TEST(OpListCursor, OpAtCursorCrossesIntoTheNextChunk) {
    Ops nodes(1024, cExOp{12, 0});
    nodes.push_back({62, 0});
    cExOpList l;
    ASSERT_EQ(l.build(nodes.data(), nodes.size(), 0, 0), 0);
    // 1024 is one past the last place of a full chunk, so the operation meant is the first of the
    // next chunk, 62. The second chunk has no successor, and there the answer is opcode 0.
    l.index = 1024;
    EXPECT_EQ(l.opAtCursor().opcode, 62);
    l.current = l.first->next;
    l.index = 1024;
    EXPECT_EQ(l.opAtCursor().opcode, 0);   // nothing follows: END
}

TEST(OpListFormat, GoldenBytesAndRoundTrip) {
    Ops nodes{{4, 2}, {267, 0}, {141, 0}, {268, 0}, {269, 0}, {227, 0}, {0, 0}};
    cExOpList l;
    ASSERT_EQ(l.build(nodes.data(), nodes.size(), 1, 1), 0);
    auto bytes = writtenBytes([&](cFileStream& s) { return l.write(s); });
    // After tag 13, a chunk is the marker 255, a 16-bit count and its operations. The formula
    // count, the formula's own chain and the label count follow. The bytes 12, 1 are 268, that is
    // 12 + 256, and the final label is chunk 0, index 1, where 227 stands.
    std::vector<uint8_t> golden{13, 255, 3, 0, 4, 0, 2, 0, 227, 0, 0, 0, 0, 0, 0, 0, 0,
                                1, 0, 0, 0, 255, 2, 0, 141, 0, 0, 0, 12, 1, 0, 0, 0,
                                1, 0, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(bytes, golden);
    cExOpList back;
    ASSERT_TRUE(readBytes(bytes, [&](cFileStream& s) { return back.read(s); }));
    EXPECT_EQ(writtenBytes([&](cFileStream& s) { return back.write(s); }), golden);
    // The bytes hold a chunk number but memory holds a pointer, so reading has to turn 0 into the
    // new list's first chunk.
    EXPECT_EQ(back.labels[0].chunk, back.first);

    // Without labels or formulas the list ends with eight zero bytes after the chain's 0.
    Ops plain{{0, 0}};
    cExOpList p;
    ASSERT_EQ(p.build(plain.data(), plain.size(), 0, 0), 0);
    EXPECT_EQ(writtenBytes([&](cFileStream& s) { return p.write(s); }),
              (std::vector<uint8_t>{13, 255, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(OpListFormat, LongCodeIsTwoChunks) {
    Ops nodes(1500, cExOp{12, 1});
    cExOpList l;
    ASSERT_EQ(l.build(nodes.data(), nodes.size(), 0, 0), 0);
    auto bytes = writtenBytes([&](cFileStream& s) { return l.write(s); });
    // Tag, marker and count take 4 bytes and the full chunk 1024 * 4 = 4096, which puts the second
    // marker at 4100 and its count at 4101.
    ASSERT_EQ(bytes.size(), size_t(1 + 1 + 2 + 4096 + 1 + 2 + 476 * 4 + 1 + 8));
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 1024);
    EXPECT_EQ(bytes[4100], 255);
    EXPECT_EQ(bytes[4101] | bytes[4102] << 8, 476);
}

TEST(OpListFormat, DamagedRecordsAreRefused) {
    // base leaves the chain open so that a case can still add to it; tail closes it with 0 and
    // appends the two counts.
    auto base = [] {
        std::vector<uint8_t> b{13, 255};
        appendI16(b, 1);
        appendI16(b, 0); appendI16(b, 0);
        return b;
    };
    auto tail = [](std::vector<uint8_t> b, int32_t exprs, int32_t labels) {
        b.push_back(0);
        appendI32(b, exprs);
        appendI32(b, labels);
        return b;
    };
    struct Case { const char* what; std::vector<uint8_t> bytes; };
    std::vector<Case> cases;
    { auto b = base(); b[0] = 12; cases.push_back({"wrong tag", tail(b, 0, 0)}); }
    { auto b = base(); b[1] = 7; cases.push_back({"bad chunk marker", tail(b, 0, 0)}); }
    { std::vector<uint8_t> b{13, 255}; appendI16(b, 1025); cases.push_back({"count over capacity", tail(b, 0, 0)}); }
    { std::vector<uint8_t> b{13, 255}; appendI16(b, -1); cases.push_back({"negative count", tail(b, 0, 0)}); }
    { std::vector<uint8_t> b{13, 255}; appendI16(b, 2); appendI32(b, 0); appendI32(b, 0);
      // Only the last chunk of a chain may be short; here one with 2 operations is followed by
      // another.
      b.push_back(255); appendI16(b, 1); appendI32(b, 0);
      cases.push_back({"short chunk before another", tail(b, 0, 0)}); }
    cases.push_back({"negative expression count", tail(base(), -1, 0)});
    cases.push_back({"negative label count", tail(base(), 0, -2)});
    { auto b = tail(base(), 0, 1); appendI16(b, 0); appendI16(b, 2); cases.push_back({"label past the chunk's operations", b}); }
    { auto b = tail(base(), 0, 1); appendI16(b, -1); appendI16(b, 0); cases.push_back({"negative label chunk", b}); }
    { auto b = tail(base(), 1, 0); b.push_back(255); appendI16(b, 33); cases.push_back({"formula chunk over 32", b}); }
    { auto b = tail(base(), 0, 3); cases.push_back({"truncated labels", b}); }
    // 40000 is above 32767, the largest signed 16-bit number.
    cases.push_back({"label table beyond 16-bit label numbers", tail(base(), 0, 40000)});
    cases.push_back({"formula table beyond 16-bit numbers", tail(base(), 0x7fffffff, 0)});
    for (const Case& c : cases) {
        cExOpList l;
        EXPECT_FALSE(readBytes(c.bytes, [&](cFileStream& s) { return l.read(s); })) << c.what;
    }
}
