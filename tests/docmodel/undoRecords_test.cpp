// Document records in the undo log: each writer's block read back through the line store's
// undo, by table; the empty object edit that writes nothing; a writer whose tape fails
// discards the history and leaves the text alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/cDocStore.h"
#include "docmodel/docUndoRecords.h"
#include "platform/heap.h"
#include "platform/byteOrder.h"
#include "util/cTape.h"

namespace {
struct seenRecord {
    int op;
    int32_t line;
    std::vector<uint8_t> data;
};

// A store whose undo only notes the records handed back.
struct recordingStore : cDocStore {
    std::vector<seenRecord> undone;
    // Overrides the hook through which undo hands back a document record. The bytes are copied so
    // that they outlast the call, and nothing is applied to the document.
    void undoDataOp(int k, int32_t line, int32_t, const char* data, int32_t length) override {
        const auto* p = reinterpret_cast<const uint8_t*>(data);
        undone.push_back({k, line, std::vector<uint8_t>(p, p + length)});
    }
};

// The stops lie 10 apart: n = 3 gives 10, 20 and 30, and n = 0 leaves the list empty. The number
// of stops decides the block lengths expected below.
cStyleAttr styleWithTabs(int n) {
    cStyleAttr s;
    for (int i = 0; i < n; ++i) s.para.tabs.setTab(0, float(10 * (i + 1)), 0.1f);
    return s;
}

double doubleAt(const std::vector<uint8_t>& b, size_t at) { return le::loadF64(b.data() + at); }
}  // namespace

// Each row gets a fresh store, logs one record in a group of its own, undoes it and compares what
// the store was handed: operation, line, length and a few values.
TEST(undoRecords, BlocksHaveTheirLayoutsByTable) {
    struct writerCase {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*write)(cDocStore&);
        int op;
        int32_t line;
        size_t length;
    };
    // Lengths are the old value, the new value and a closing zero byte. Paper is four doubles and
    // the zero: 33. A style takes 24 bytes plus 5 for each tab stop, so going from 3 stops to none
    // gives 39 + 24 + 1 = 64. Paragraph attributes take 19 plus 5 for each stop: 24 + 29 + 1 = 54.
    const writerCase cases[] = {
        {"printer page", [](cDocStore& d) { logPrinterPageFlag(d, 5); }, 1, 0, 2},
        {"paper", [](cDocStore& d) { logPaperSize(d, 210, 297, 215.9, 297); }, 2, 0, 33},
        {"header distance", [](cDocStore& d) { logPageDoubles(d, undoHeaderDistance, 12.7, 0, 15, 0); }, 5, 0, 33},
        {"variant", [](cDocStore& d) { logPageVariantFlag(d, undoHeaderFirst, 0, 1); }, 8, 0, 3},
        {"widows", [](cDocStore& d) { logWidowFlag(d, 1); }, 11, 0, 2},
        {"style 3 -> 0 tabs", [](cDocStore& d) { logStyleChange(d, 4, styleWithTabs(3), styleWithTabs(0)); }, 13, 4, 64},
        {"para style", [](cDocStore& d) { logParaStyle(d, 2, 1, 3); }, 14, 2, 3},
        {"para attrs", [](cDocStore& d) { logParaAttrs(d, 1, styleWithTabs(1).para, styleWithTabs(2).para); }, 15, 1,
         39 + 15},
        {"char attrs", [](cDocStore& d) { logCharAttrs(d, 1, cCharAttr{}, cCharAttr{}); }, 16, 1, 11},
        {"indent", [](cDocStore& d) { logParaIndent(d, undoLeftIndent, 0, 1.5f, 2.5f); }, 19, 0, 9},
        {"tabs", [](cDocStore& d) { logParaTabs(d, 0, styleWithTabs(2).para.tabs, cTabArray()); }, 21, 0, 15},
        {"counter", [](cDocStore& d) { logCounterShift(d, undoTableCounter, 4, -1); }, 28, 0, 9},
        {"frame", [](cDocStore& d) { logObjectFrame(d, 7, 1, 2, 3, 4); }, 31, 7, 33},
        {"anchor", [](cDocStore& d) { logMark(d, undoAnchorInserted, 3); }, 34, 3, 0},
        {"whole page", [](cDocStore& d) { logWholePageView(d, 0); }, 36, 0, 2},
        {"snapshot", [](cDocStore& d) { logRedrawSnapshotRecord(d, {5, 1, 2, 3, 4, 5, 6, 7.5, 9}); }, 37, 0, 38},
        {"relayout", [](cDocStore& d) { logRelayoutFlags(d, 1, 0); }, 41, 0, 3},
        {"link", [](cDocStore& d) { logMark(d, undoLinkNext, 0); }, 46, 0, 0},
    };
    for (const writerCase& c : cases) {
        SCOPED_TRACE(c.what);
        recordingStore d;
        ASSERT_TRUE(d.appendParagraph("text", 4));
        // Closes the group of the appended paragraph. Otherwise the record would join it, and one
        // undo would also take the paragraph back.
        d.opManager().closeGroup();
        c.write(d);
        d.opManager().closeGroup();
        ASSERT_TRUE(d.canUndo());
        d.undo();
        // The appended paragraph alone already makes canUndo true, so it is this count that shows
        // the writer logged exactly one record.
        ASSERT_EQ(d.undone.size(), 1u);
        const seenRecord& r = d.undone[0];
        EXPECT_EQ(r.op, c.op);
        EXPECT_EQ(r.line, c.line);
        ASSERT_EQ(r.data.size(), c.length);
        // Marks carry no data at all, not even the closing zero, and back() must not be called on
        // an empty vector.
        if (c.length > 0) {
            EXPECT_EQ(r.data.back(), 0);
        }
        if (c.op == undoPrinterPage) {
            EXPECT_EQ(r.data[0], 1);  // any nonzero flag is 1
        }
        // Offsets 8 and 24 hold the second double of the old pair and of the new pair, both passed
        // as 0.
        if (c.op == undoHeaderDistance) {
            EXPECT_EQ(doubleAt(r.data, 8), 0.0);
            EXPECT_EQ(doubleAt(r.data, 24), 0.0);
        }
        if (c.op == undoPaperSize) {  // both dimensions, though only one changed
            EXPECT_EQ(doubleAt(r.data, 16), 215.9);
            EXPECT_EQ(doubleAt(r.data, 24), 297);
        }
        // The fields checked lie at the start, in the middle and at the end of the block, so a
        // shifted offset in load would show up.
        if (c.op == undoRedrawSnapshot) {
            cRedrawSnapshot s;
            s.load(r.data.data());
            EXPECT_EQ(s.kind, 5);
            EXPECT_EQ(s.endBefore, 3);
            EXPECT_EQ(s.startY, 7.5);
            EXPECT_EQ(s.layoutSerial, 9);
        }
    }
}

// With both tapes empty there is nothing to restore, and the history stays empty. Once one side
// has data, the block is the two lengths as four-byte numbers, the old bytes, the new bytes and
// the closing zero: 2, 0, then 7 0, then 0.
TEST(undoRecords, EmptyObjectEditWritesNothing) {
    recordingStore d;
    d.opManager().closeGroup();
    cTape a, b;
    logObjectData(d, 0, a, b);
    EXPECT_FALSE(d.canUndo());
    putU16(a, 7);
    logObjectData(d, 2, a, b);
    d.opManager().closeGroup();
    d.undo();
    ASSERT_EQ(d.undone.size(), 1u);
    EXPECT_EQ(d.undone[0].data, (std::vector<uint8_t>{2, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0}));
}

TEST(undoRecords, FailedTapeDiscardsTheHistory) {
    recordingStore d;
    ASSERT_TRUE(d.appendParagraph("kept", 4));
    d.opManager().closeGroup();
    ASSERT_TRUE(d.canUndo());
    heapFailAfter(0);
    logStyleChange(d, 1, styleWithTabs(2), styleWithTabs(1));
    // Allocation has to work again before the store is used further.
    heapFailAfter(-1);
    d.opManager().closeGroup();
    // The paragraph's own step could be undone before the failure. The whole history goes, not
    // just the record that failed.
    EXPECT_FALSE(d.canUndo());
    EXPECT_EQ(std::string(d.lineText(0, 0), 4), "kept");
}

// A plain store is used here, so undo and redo really apply the records. The writers only log the
// old and new value; the test makes each change itself, right after logging it.
TEST(undoRecords, ParagraphRecordsUndoAndRedoAndSkipDamage) {
    cDocStore d;
    ASSERT_TRUE(d.appendParagraph("text", 4));
    // The reference is kept through undo and redo, which works because these records change the
    // paragraph record in place.
    cParaSpec& spec = *d.paraSpec(0);
    d.opManager().closeGroup();
    logParaStyle(d, 0, 0, 2);
    spec.style = 2;
    logParaSpacing(d, undoSpaceAfter, 0, 255, 6);
    spec.para.spaceAfter = 6;
    // Only the two bits under mask 12 are logged, 12 before and 4 after. Starting from 0xFF, the
    // change gives 0xF3 | 4 = 0xF7, and undo sets both bits again without touching the others.
    logParaKeepFlags(d, undoKeepWithNext, 0, 0xFF & 12, 4);
    spec.para.keep = uint8_t((spec.para.keep & ~12) | 4);
    logParaIndent(d, undoLeftIndent, 0, spec.para.leftIndent, 5.0f);
    spec.para.leftIndent = 5.0f;
    // Taken after the spacing, keep and indent changes, so this record holds their new values on
    // both sides. Undo must therefore run backwards: applied last, it would put spacing 6 and
    // indent 5.0 back over the restored ones.
    const cParaAttr before = spec.para;
    cParaAttr after = before;
    after.tabs.setTab(1, 40.0f, 0.1f);
    logParaAttrs(d, 0, before, after);
    spec.para = after;
    // All five records share one group, so a single undo and a single redo cover them.
    d.opManager().closeGroup();

    ASSERT_TRUE(d.undo());
    EXPECT_EQ(spec.style, 0);
    EXPECT_EQ(spec.para.spaceAfter, 255);
    EXPECT_EQ(spec.para.keep, 0xFF);
    EXPECT_TRUE(paraMarker::isIndentInherited(spec.para.leftIndent));
    EXPECT_EQ(spec.para.tabs.count(), 0);
    ASSERT_TRUE(d.redo());
    EXPECT_EQ(spec.style, 2);
    EXPECT_EQ(spec.para.spaceAfter, 6);
    EXPECT_EQ(spec.para.keep, 0xF7);
    EXPECT_EQ(spec.para.leftIndent, 5.0f);
    EXPECT_EQ(spec.para.tabs.count(), 1);

    // Wrong lengths and missing paragraphs change nothing.
    const uint8_t shortBlock[] = {9, 0};
    // A style record is 3 bytes long: old, new and the closing zero. True means that the operation
    // is a paragraph record, even when nothing could be applied; the paper size below is not one
    // and gives false.
    EXPECT_TRUE(applyParagraphRecord(d, undoParaStyle, 0, shortBlock, 2, false));
    EXPECT_TRUE(applyParagraphRecord(d, undoParaStyle, 7, shortBlock, 3, false));
    EXPECT_TRUE(applyParagraphRecord(d, undoParaAttrs, 0, shortBlock, 2, false));
    EXPECT_EQ(spec.style, 2);
    EXPECT_EQ(spec.para.tabs.count(), 1);
    EXPECT_FALSE(applyParagraphRecord(d, undoPaperSize, 0, shortBlock, 2, false));
}
