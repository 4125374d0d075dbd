// The document pane's command handler: the low-memory refusal, the character-style toggles,
// the accelerator-only subscript, taken ids that do nothing, and ids left to the format bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docTestPane.h"
#include "platform/core/zEvents.h"
#include "shell/cDocBar.h"
#include "shell/commandIds.h"

namespace {

// Sends command ids to a document pane and checks the returned integer, the calls that reach the
// document and the buttons of the format bar. The recording document overrides the work behind
// some commands with entries in one list, so a test reads from the strings what was dispatched and
// in which order. The fixture joins that document to a real format bar through the static shell
// and feeds the handler a free-memory figure that a test can change between two sends. Tests clear
// the list or compare it whole, so an unexpected extra call fails them too.
class dispatchDocument : public queueDocument {
public:
    using queueDocument::queueDocument;
    std::vector<std::string> calls;
    void findCommand() override { calls.push_back("find"); }
    // Stores the new state as well as recording it, because the base method is not called; the
    // next bold command reads the typing format to choose between 1 and 0.
    void setBold(int32_t on, uint16_t&) override {
        calls.push_back("bold " + std::to_string(on));
        cTypingFormat typing = typingFormat();
        typing.bold = on;
        setTypingFormat(typing);
    }
    void setSubscript(int32_t on, uint16_t&) override { calls.push_back("subscript " + std::to_string(on)); }
    void setWholePageView(int32_t on, int32_t) override { calls.push_back("whole page " + std::to_string(on)); }
    void anchorSelectionAtCaret() override { calls.push_back("select all"); }
    bool spellerWaiting() const override { return waiting; }
    bool waiting = false;
};

struct docDispatch : docPaneTest {
    std::unique_ptr<cDocBar> formatBar;
    std::unique_ptr<dispatchDocument> doc;
    // 1 GiB, well above the refusal limit. The memory source captures the fixture and reads this
    // field on each query, so a plain assignment takes effect at the next command.
    uint64_t freeBytes = 1u << 30;

    void SetUp() override {
        docPaneTest::SetUp();
        formatBar = std::make_unique<cDocBar>(frame.get());
        cDocument::setShell({nullptr, nullptr, formatBar.get(), nullptr});
        setFreeMemorySource([this] { return freeBytes; });
        doc = std::make_unique<dispatchDocument>(frame.get(), nullptr, options, nullptr);
        doc->move(0, 0, 600, 400);
        doc->show();
        doc->doc().createEmptySections();
        doc->settle();
    }
    void TearDown() override {
        // The document goes first, while the bar it reports to still exists. The memory source and
        // the static shell are cleared before the bar is freed, so neither keeps a pointer into a
        // finished test.
        doc.reset();
        setFreeMemorySource(nullptr);
        cDocument::setShell({});
        formatBar.reset();
        docPaneTest::TearDown();
    }
    int32_t send(int32_t id, int32_t notification = notifyMenu) {
        zCommandEvt e;
        e.id = id;
        e.notification = notification;
        // As the program window passes it on to its active document.
        return static_cast<zWindow&>(*doc).onCommand(e);
    }
    bool down(int32_t entry) { return (formatBar->flags(entry) & cToolBar::flagDown) != 0; }
};

TEST_F(docDispatch, LowMemoryRefusesFindButNotSelectAll) {
    // One byte under 256 KiB, which is refused; 262144 below is accepted, so the two values pin
    // the limit exactly.
    freeBytes = 262143;
    t.script().box().textContains("Memory is very low.  \nOperation aborted.").captionIs("Cavorin").answer(idOk);
    EXPECT_EQ(send(cmdFind), 1);
    EXPECT_TRUE(doc->calls.empty());
    // Memory is still low here and no second box is scripted: select all is exempt from the check.
    EXPECT_EQ(send(cmdSelectAll), 1);
    EXPECT_EQ(doc->calls, (std::vector<std::string>{"select all"}));
    freeBytes = 262144;
    doc->calls.clear();
    EXPECT_EQ(send(cmdFind), 1);
    EXPECT_EQ(doc->calls, (std::vector<std::string>{"find"}));
}

TEST_F(docDispatch, ARefusedWholePageClickPutsTheButtonBack) {
    formatBar->setWholePageButton(1);  // the click already pressed it
    freeBytes = 1000;
    t.script().box().textContains("Memory is very low.").answer(idOk);
    EXPECT_EQ(send(cmdViewWholePage), 1);
    // Entry 14 is the whole-page button. It must come up again, or the bar would show a view that
    // was never switched on.
    EXPECT_FALSE(down(14));
    EXPECT_TRUE(doc->calls.empty());
    freeBytes = 1u << 30;
    EXPECT_EQ(send(cmdViewWholePage), 1);
    EXPECT_TRUE(down(14));
    EXPECT_EQ(doc->calls, (std::vector<std::string>{"whole page 1"}));
}

TEST_F(docDispatch, BoldMakesAMixedSelectionBoldAndThenPlain) {
    cTypingFormat mixed = doc->typingFormat();
    // -1 is the mixed state. It counts as not yet bold, so the first command gives 1 and the
    // second, finding 1, gives 0.
    mixed.bold = -1;
    doc->setTypingFormat(mixed);
    EXPECT_EQ(send(cmdBold), 1);
    EXPECT_TRUE(down(0));
    EXPECT_EQ(send(cmdBold), 1);
    EXPECT_FALSE(down(0));
    EXPECT_EQ(doc->calls, (std::vector<std::string>{"bold 1", "bold 0"}));
}

TEST_F(docDispatch, UndoWaitsWhileTheSpellingDialogDoes) {
    // Layout pending: an Undo that reaches the command beeps.
    doc->setIdleProcessing(1);
    doc->doc().markPassStarted();
    doc->waiting = true;
    // The command is still answered with 1 while the speller waits; the empty beep log is what
    // shows that Undo was not reached.
    EXPECT_EQ(send(cmdUndo), 1);
    EXPECT_TRUE(beepLog().empty());
    doc->waiting = false;
    EXPECT_EQ(send(cmdUndo), 1);
    EXPECT_EQ(beepLog().size(), 1u);
    doc->doc().cancelLayoutPass();
    doc->setIdleProcessing(0);
}

TEST_F(docDispatch, SubscriptAcceleratorActsOnlyFromTheKeyboard) {
    // The same id is taken from both sources, but from a menu it returns 1 without a call.
    EXPECT_EQ(send(cmdBlock, notifyMenu), 1);
    EXPECT_TRUE(doc->calls.empty());
    EXPECT_EQ(send(cmdBlock, notifyAccelerator), 1);
    EXPECT_EQ(doc->calls, (std::vector<std::string>{"subscript 1"}));
}

TEST_F(docDispatch, TakenIdsAnswerOneAndOthersTheBarsAnswer) {
    for (int32_t id : {cmdViewerReservedFirst, 8606, 8607, cmdViewerReservedLast, cmdInsertReservedFirst, 8631, 8632, cmdInsertReservedLast, cmdToolsReserved}) EXPECT_EQ(send(id), 1) << id;
    EXPECT_TRUE(doc->calls.empty());
    // Unknown to both, and known to the bar only for an accelerator.
    EXPECT_EQ(send(4242), 0);
    EXPECT_EQ(send(cmdSizeUp, notifyMenu), 0);
    EXPECT_EQ(send(cmdDeleteLine), 0);
    // The tab buttons set the kind a ruler click makes.
    EXPECT_EQ(send(cmdRightTab), 1);
    // The right tab button stores kind 2 in the document's info, not in the bar.
    EXPECT_EQ(doc->doc().info().tabKind, 2);
    EXPECT_EQ(send(cmdUnitsInch), 1);
    EXPECT_TRUE(doc->doc().info().inchUnits);
    EXPECT_EQ(send(cmdUnitsCentimeters), 1);
    EXPECT_FALSE(doc->doc().info().inchUnits);
}

}  // namespace
