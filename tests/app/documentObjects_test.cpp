// A graph made by a program run, in the Draft and pasted into the Report of the desktop
// program: a double click opens its dialog, and the paste is one step of Undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/programText.h"
#include "interp/cVar.h"
#include "journeyReport.h"
#include "graph/cGraph.h"
#include "graph/graphDialogTemplates.h"
#include "platform/clock.h"
#include "platform/heap.h"
#include "objects/objectFactory.h"
#include "platform/messageBox.h"
#include "program/cProgramRun.h"
#include "reportFixture.h"
#include "shell/commandIds.h"
#include "util/cTape.h"
#include "viewers/cPictureEditDlg.h"
#include "platform/gdi/zDib.h"
#include "platform/zBitmap.h"

#include <fstream>

namespace {

struct documentObjects : reportFixture {
    int64_t now = 0;
    void SetUp() override {
        reportFixture::SetUp();
        setClockSource([this] { return now++; });
    }
    void TearDown() override {
        setClockSource({});
        reportFixture::TearDown();
    }
    // The program's graph in the Draft, the Draft in front with the focus; its index there.
    int32_t graphInDraft(const std::vector<std::string>& program = {"x = 0 .. 1 LEN 20", "y = x * x", "GRAPH y : x"}) {
        open();
        setProgramText(p->programEditor(), program);
        zCommandEvt e;
        e.id = cmdRun;
        p->command(e);
        auto& control = *static_cast<cProgramRun*>(p->runControl());
        for (int32_t i = 0; i < 20000 && control.busy(); ++i) t->driver().idle(1);
        settle();
        run(cmdDraftTab);
        draft()->setFocus();
        settle();
        // The click that brings the focus only focuses: a person's first click in the pane.
        const zRect client = draft()->clientRect();
        t->driver().click(*draft(), client.right - 40, client.bottom - 40);
        settle();
        for (int32_t i = 0; i < draft()->doc().objects().count(); ++i)
            if (dynamic_cast<cGraph*>(draft()->doc().objects().object(i))) return i;
        return -1;
    }
    // The graph's box on the pane: it stands on the line of the caret before its anchor.
    zRect boxOf(cDocument& d, int32_t object) {
        for (const journeyAnchor& a : anchorsOf(d))
            if (a.object == object) {
                d.placeCaret(d.doc().pages().at(0).firstPara + a.para, a.offset);
                int32_t x = 0, top = 0, h = 0;
                d.caretPixels(x, top, h);
                cObject& o = *d.doc().objects().object(object);
                const zDisplay& screen = *d.doc().info().screenDisplay;
                return zRect{x, top + h - o.pixelHeight(screen), x + o.pixelWidth(screen), top + h};
            }
        return {};
    }
    // The objects the text places, each as its index and tape form: what a save keeps.
    static std::vector<std::string> placed(cDocument& d) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < d.doc().objects().count(); ++i) {
            const cObjectEntry* e = d.doc().objects().entry(i);
            if (!e || !(e->flags & objectEntryPlaced) || !e->object) continue;
            cTape tape;
            e->object->writeTape(tape);
            out.push_back(std::to_string(i) + ":" +
                          std::string(reinterpret_cast<const char*>(tape.buffer()), tape.position()));
        }
        return out;
    }
    void clickGraph(cDocument& d, int32_t object) {
        const zRect box = boxOf(d, object);
        t->driver().click(d, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
        settle();
    }
};

TEST_F(documentObjects, ADoubleClickOnAGraphOpensItsDialog) {
    const int32_t graph = graphInDraft();
    ASSERT_GE(graph, 0);
    cDocument& d = *draft();
    const std::vector<std::string> before = words(d);
    const zRect box = boxOf(d, graph);
    t->script().dialog(graphDialogId).click(idCancel);
    doubleClick(d, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
    const auto& shown = t->script().dialogs().dialogsRun();
    EXPECT_NE(std::find(shown.begin(), shown.end(), int32_t(graphDialogId)), shown.end());
    EXPECT_EQ(words(d), before);
}

// GRAPH of an expression: the graph keeps the values the statement saw (the expression's and
// X's as they were), whatever the program does with X afterwards.
TEST_F(documentObjects, AGraphOfAnExpressionKeepsTheValuesOfItsStatement) {
    const int32_t graph = graphInDraft({"x = 0 .. 1 LEN 5", "GRAPH x * x : x", "x = x + 10"});
    ASSERT_GE(graph, 0);
    auto* g = dynamic_cast<cGraph*>(draft()->doc().objects().object(graph));
    ASSERT_TRUE(g && g->traceCount() == 1 && g->isFrozen());
    const cGraphTrace& t = g->traces()[0];
    ASSERT_TRUE(t.yVar && t.yVar->data && t.xVar && t.xVar->data);
    ASSERT_EQ(t.yVar->rank, 1);
    ASSERT_EQ(t.yVar->dims[0], 5u);
    for (uint32_t i = 0; i < 5; ++i) {
        const double x = i / 4.0;
        EXPECT_DOUBLE_EQ(t.xVar->data->realAt(i), x);
        EXPECT_DOUBLE_EQ(t.yVar->data->realAt(i), x * x);
    }
}

// GRAPH of named arrays large enough for the graph to share their pages: whatever the program
// then writes (element stores, in a loop too, compound and whole assignments, growing), the graph
// keeps what its statement saw, and a second graph sees the program's new values.
TEST_F(documentObjects, AGraphOfNamedArraysKeepsTheirValuesWhateverTheProgramWritesAfterwards) {
    heapShareAbove(4096);
    const int32_t first = graphInDraft({"x = 0 .. 1 LEN 1001", "y = x * x", "GRAPH y : x", "y[2] = 7",
                                        "FOR i = 1 TO LENGTH(x) x[i] = -x[i]", "y += 1", "y << 5", "x << 0",
                                        "x = x + 10",
                                        "GRAPH y : x"});
    heapShareAbove(0);
    ASSERT_GE(first, 0);
    std::vector<cGraph*> graphs;
    for (int32_t i = first; i < draft()->doc().objects().count(); ++i)
        if (auto* g = dynamic_cast<cGraph*>(draft()->doc().objects().object(i))) graphs.push_back(g);
    ASSERT_EQ(graphs.size(), 2u);
    const cGraphTrace& was = graphs[0]->traces()[0];
    const cGraphTrace& now = graphs[1]->traces()[0];
    ASSERT_TRUE(was.yVar && was.xVar && now.yVar && now.xVar);
    EXPECT_TRUE(heapSharesPages(was.yVar->data->realBlock()));
    ASSERT_EQ(was.yVar->dims[0], 1001u);
    ASSERT_EQ(now.yVar->dims[0], 1002u);
    for (uint32_t i = 0; i < 1001; ++i) {
        const double x = i / 1000.0;
        ASSERT_DOUBLE_EQ(was.xVar->data->realAt(i), x) << i;
        ASSERT_DOUBLE_EQ(was.yVar->data->realAt(i), x * x) << i;
        ASSERT_DOUBLE_EQ(now.xVar->data->realAt(i), 10 - x) << i;
        ASSERT_DOUBLE_EQ(now.yVar->data->realAt(i), i == 1 ? 8 : x * x + 1) << i;
    }
    EXPECT_EQ(now.yVar->data->realAt(1001), 5);
    EXPECT_EQ(now.xVar->data->realAt(1001), 10);
}

// The selected graph's right edge dragged 60 pixels to the right: the graph takes the width of
// the dragged frame, and Undo gives it back its old width.
TEST_F(documentObjects, DraggingASelectedGraphsEdgeResizesItAndUndoTakesItBack) {
    const int32_t graph = graphInDraft();
    ASSERT_GE(graph, 0);
    cDocument& d = *draft();
    clickGraph(d, graph);
    ASSERT_NE(d.selectedObject(), nullptr);
    cObject& o = *d.doc().objects().object(graph);
    const double before = o.width();
    const zRect f = d.objectFrame();
    const int32_t x = f.right - 2, y = (f.top + f.bottom) / 2;
    t->driver().mouse(d, zTestDriver::move, x, y);
    t->driver().mouse(d, zTestDriver::down, x, y);
    t->driver().mouse(d, zTestDriver::move, x + 30, y);
    t->driver().mouse(d, zTestDriver::move, x + 60, y);
    t->driver().mouse(d, zTestDriver::up, x + 60, y);
    settle();
    EXPECT_NEAR(o.width(), before + 60 / d.doc().info().hScale, 1.0);
    d.setFocus();
    run(cmdUndo);
    EXPECT_DOUBLE_EQ(o.width(), before);
}

TEST_F(documentObjects, AGraphPastedIntoTheReportIsOneUndoStep) {
    const int32_t graph = graphInDraft();
    ASSERT_GE(graph, 0);
    clickGraph(*draft(), graph);
    ASSERT_NE(draft()->selectedObject(), nullptr);
    run(cmdCopy);
    run(cmdReportTab);
    report->setFocus();
    settle();
    type("first line");
    key(vk::ret);
    type("  indented ");
    // Pasted right after typing: the paste is a step of its own.
    const std::vector<std::string> typed = text();
    run(cmdPaste);
    ASSERT_EQ(report->doc().objects().count(), 1);
    ASSERT_EQ(anchorsOf(*report).size(), 1u);
    run(cmdUndo);
    EXPECT_TRUE(anchorsOf(*report).empty());
    EXPECT_EQ(text(), typed);
    run(cmdUndo);
    EXPECT_TRUE(anchorsOf(*report).empty());
    EXPECT_EQ(words()[0], "first line");
    run(cmdRedo);
    run(cmdRedo);
    EXPECT_EQ(anchorsOf(*report).size(), 1u);
}

TEST_F(documentObjects, UndoOfAPastedGraphTakesItOutAndRedoAndReopeningBringItBack) {
    const int32_t graph = graphInDraft();
    ASSERT_GE(graph, 0);
    clickGraph(*draft(), graph);
    ASSERT_NE(draft()->selectedObject(), nullptr);
    run(cmdCopy);
    run(cmdReportTab);
    report->setFocus();
    settle();
    const std::vector<std::string> start = text();
    run(cmdPaste);
    ASSERT_EQ(anchorsOf(*report).size(), 1u);
    const std::vector<std::string> pasted = text(), pastedObjects = placed(*report);
    ASSERT_EQ(pastedObjects.size(), 1u);

    run(cmdUndo);
    EXPECT_EQ(text(), start);
    EXPECT_TRUE(placed(*report).empty());
    EXPECT_FALSE(report->isModified());

    run(cmdRedo);
    EXPECT_EQ(text(), pasted);
    EXPECT_EQ(placed(*report), pastedObjects);

    const std::string path = dir + "pasted.cav";
    t->script().fileSave().answer(path);
    run(cmdSaveAs);
    t->script().answerAll(idNo);
    run(cmdClose);
    t->script().answerAll(0);
    ASSERT_TRUE(main->programs().empty());
    t->script().fileOpen().answer(path);
    main->mainCommand(cmdOpen);
    settle();
    ASSERT_EQ(main->programs().size(), 1u);
    p = main->programs()[0];
    report = dynamic_cast<cDocument*>(p->reportPane());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(text(), pasted);
    EXPECT_EQ(placed(*report), pastedObjects);
}

TEST_F(documentObjects, AnObjectPutInWithBoldTypingLeavesTheTextAfterItAsItWas) {
    open();
    type("alpha beta");
    key(vk::home);
    // Nothing selected: Ctrl+B sets the look of what goes in next, not of the text there.
    key('B', zCtrl);
    t->script().dialogs().dialog(graphDialogId).click(idOk);
    run(cmdInsertGraph);
    ASSERT_EQ(anchorsOf(*report).size(), 1u);
    // The graph is the first thing on the line; "alpha beta" follows it as it was.
    EXPECT_FALSE(boldAt(*report, 0, 1));
    EXPECT_FALSE(boldAt(*report, 0, 7));
}

// A picture put in by Insert > Picture, clicked and then double-clicked: the double click on the
// picture already selected did nothing, where one on a picture not yet selected (and on graphs
// and image viewers either way) opens its dialog.
TEST_F(documentObjects, ADoubleClickOnASelectedPictureOpensItsDialog) {
    open();
    zBitmap b(60, 40);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 60; ++x) b.setPixel(x, y, 0x204080u + uint32_t(x + y));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writeBmpFile(b, 24, bytes));
    const std::string file = dir + "picture.bmp";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    type("A picture: ");
    t->script().dialogs().fileOpen().answer(file, 1);
    t->script().box().textContains("embed the picture").answer(idYes);
    run(cmdInsertPicture);
    ASSERT_EQ(anchorsOf(*report).size(), 1u);
    const int32_t picture = anchorsOf(*report)[0].object;
    const zRect box = boxOf(*report, picture);
    const int32_t x = (box.left + box.right) / 2, y = (box.top + box.bottom) / 2;
    for (int32_t round = 0; round < 3; ++round) {
        SCOPED_TRACE("double click " + std::to_string(round + 1));
        t->driver().click(*report, x, y);
        settle();
        ASSERT_NE(report->selectedObject(), nullptr);
        const size_t before = t->script().dialogs().dialogsRun().size();
        t->script().dialog(pictureDialogId).click(idCancel);
        doubleClick(*report, x, y);
        const auto& shown = t->script().dialogs().dialogsRun();
        ASSERT_EQ(shown.size(), before + 1) << "no dialog opened";
        EXPECT_EQ(shown.back(), int32_t(pictureDialogId));
    }
}

}  // namespace
