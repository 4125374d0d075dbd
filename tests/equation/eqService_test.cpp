// The equation service: its tape operations on writers of their own, skipped whole when it is
// not ready; measuring that follows an inheriting equation's base size; the size-table caches;
// Cancel leaving the tape untouched; and fonts evicted while the dialog's writer runs.
#include <gtest/gtest.h>

#include <functional>

#include "eqObjectKit.h"
#include "platform/gdi/zDisplay.h"
#include "support/failedEquationService.h"

namespace {
// The dialog as a test runs it: a function of the writer and the answer.
struct scriptedRunner : cEqDialogRunner {
    std::function<bool(cEqWriter&)> body;
    int runs = 0;
    bool run(zWindow*, cEqWriter& w) override {
        ++runs;
        return body ? body(w) : false;
    }
};
}  // namespace

TEST(EqService, NotReadyEveryTapeOperationIsANoOp) {
    eqServiceBench b;
    scriptedRunner runner;
    runner.body = [](cEqWriter&) { return true; };
    std::unique_ptr<cEqEditor> failed = failedEquationService();
    cEqEditor& service = *failed;
    service.rebindFonts(b.installed);
    service.setScreenDisplay(&b.screen);
    service.setDialogRunner(&runner);
    setEquationService(&service);
    ASSERT_FALSE(service.isReady());
    cTape tape = eqServiceBench::tapeOf("x+y", 10);
    const std::vector<uint8_t> before = eqServiceBench::bytes(tape);

    cEqMeasures m;
    m.screenWidth = -5;
    b.doc.requestedSize = 20;
    service.measure(tape, b.doc, m);
    EXPECT_EQ(m.screenWidth, -5);
    int32_t w = -1, h = -1, bl = -1;
    EXPECT_FALSE(service.measureBox(tape, b.doc, w, h, bl));
    EXPECT_EQ(w, -1);
    EXPECT_FALSE(service.edit(nullptr, tape, b.doc, m));
    EXPECT_EQ(runner.runs, 0);
    service.remapFonts(tape, b.doc, b.doc.fonts, b.doc.fonts);
    service.markUsedFonts(tape, b.doc);
    ImageDisplay out(200, 100);
    service.drawAt(tape, b.doc, out, 10, 10);
    b.doc.currentDisplay = &out;
    service.drawCentred(tape, b.doc, 0, 0);
    zRect ink;
    EXPECT_FALSE(eqInkBounds(out, {0, 0, 200, 100}, ink));
    EXPECT_EQ(eqServiceBench::bytes(tape), before);
}

TEST(EqService, MeasureRewritesTheTapeOnlyForAnInheritedBaseSizeThatChanged) {
    eqServiceBench b;
    struct row {
        bool inherit;
        int stored, document;
        bool rewritten;
    } rows[] = {{true, 12, 12, false}, {true, 12, 18, true}, {false, 12, 18, false}};
    for (const row& r : rows) {
        cTape tape = eqServiceBench::tapeOf("a+b", r.stored, r.inherit);
        const std::vector<uint8_t> before = eqServiceBench::bytes(tape);
        b.doc.requestedSize = r.document;
        cEqMeasures m;
        b.service.measure(tape, b.doc, m);
        EXPECT_GT(m.screenWidth, 0);
        EXPECT_EQ(m.baseSize, r.document);
        EXPECT_EQ(m.inheritBaseSize, r.inherit ? 1 : 0);
        EXPECT_EQ(eqServiceBench::bytes(tape) != before, r.rewritten) << r.inherit << " " << r.document;
        cEqModel back;
        cTape in = cTape::cTapeOnBuffer(static_cast<const void*>(tape.buffer()), tape.position());
        ASSERT_TRUE(readEquationTape(in, back));
        EXPECT_EQ(back.baseSize, r.rewritten ? r.document : r.stored);
    }
}

TEST(EqService, SizeTablesAreBuiltOncePerBaseSizeOnTheScreen) {
    eqServiceBench b;
    cTape tape = eqServiceBench::tapeOf("a", 12);
    int32_t w, h, bl;
    ASSERT_TRUE(b.service.measureBox(tape, b.doc, w, h, bl));
    const int stores = b.service.tableStores();
    EXPECT_EQ(stores, 1);
    ASSERT_TRUE(b.service.measureBox(tape, b.doc, w, h, bl));
    EXPECT_EQ(b.service.tableStores(), stores);
    cTape bigger = eqServiceBench::tapeOf("a", 24, false);
    ASSERT_TRUE(b.service.measureBox(bigger, b.doc, w, h, bl));
    EXPECT_EQ(b.service.tableStores(), stores + 1);
    // Equal keys fetch, others leave the record alone.
    cEqSizeTables probe;
    probe.key = 1;
    EXPECT_FALSE(b.service.fetchScreenSizeTables(probe));
    EXPECT_EQ(probe.key, 1u);
    EXPECT_FALSE(b.service.fetchPrinterSizeTables(probe));
}

TEST(EqService, CancelLeavesTapeAndValuesAndOkRewritesAndMeasures) {
    eqServiceBench b;
    scriptedRunner runner;
    b.service.setDialogRunner(&runner);
    cTape tape = eqServiceBench::tapeOf("x", 12);
    const std::vector<uint8_t> before = eqServiceBench::bytes(tape);
    cEqMeasures m;
    m.baseSize = 14;
    runner.body = [](cEqWriter& w) {
        EXPECT_EQ(w.baseSize, 14);  // the caller's base size, inherited
        w.caret = 3;
        return !w.insertLetter('q');  // edited, then cancelled
    };
    EXPECT_FALSE(b.service.edit(nullptr, tape, b.doc, m));
    EXPECT_EQ(eqServiceBench::bytes(tape), before);
    EXPECT_EQ(m.screenWidth, 0);
    EXPECT_EQ(m.baseSize, 14);

    runner.body = [](cEqWriter& w) {
        w.caret = 3;
        return w.insertLetter('q');
    };
    EXPECT_TRUE(b.service.edit(nullptr, tape, b.doc, m));
    EXPECT_NE(eqServiceBench::bytes(tape), before);
    EXPECT_GT(m.screenWidth, 0);
    EXPECT_GT(m.deviceHeight, 0);
    EXPECT_EQ(m.baseSize, 14);
    cEqMeasures again;
    b.doc.requestedSize = 14;
    b.service.measure(tape, b.doc, again);
    EXPECT_EQ(again.screenWidth, m.screenWidth);

    // An empty tape opens on an empty equation.
    cTape empty;
    runner.body = [](cEqWriter& w) { return w.isValid() && w.length() > 0; };
    EXPECT_TRUE(b.service.edit(nullptr, empty, b.doc, m));
    EXPECT_GT(empty.position(), 0u);
}

// A repaint behind the modal dialog asks the font cache for more fonts than it holds; the
// font the dialog's writer still has selected must outlive it until the dialog ends.
TEST(EqService, AFontEvictedWhileTheDialogRunsIsKeptUntilItEnds) {
    eqServiceBench b;
    scriptedRunner runner;
    b.service.setDialogRunner(&runner);
    cTape tape = eqServiceBench::tapeOf("x", 12);
    ImageDisplay pane(100, 50);
    runner.body = [&](cEqWriter&) {
        zFont* held = b.service.screenFont(0, 20, 255);
        if (!held) return false;
        pane.pushFont(held);
        for (int size = 21; size < 21 + 2 * cFontCache<zFont>::capacity; ++size) b.service.screenFont(1, size, 255);
        // Still usable: measuring through it reads the font.
        const zSize s = pane.getTextExtent("x", 1);
        pane.popFont();
        return s.width > 0;
    };
    cEqMeasures m;
    EXPECT_TRUE(b.service.edit(nullptr, tape, b.doc, m));
}
