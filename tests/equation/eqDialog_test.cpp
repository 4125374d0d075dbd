// The equation dialog run modally with a script that acts as the user: Base Size checked,
// Cancel asking before changes are lost, the array fields, a template wrapping a selection,
// Alt+T with its hint, and palette cells chosen with the mouse on the tab control.
#include "equation/cEqDlg.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "eqObjectKit.h"
#include "eqScriptKit.h"
#include "eqWriterFixture.h"
#include "equation/eqPalettePictures.h"
#include "equation/cEqTabCtrl.h"
#include "platform/bars/zStatusLineEZ.h"
#include "platform/core/zEvents.h"
#include "platform/core/zHelp.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zEditLine.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/system.h"
#include "platform/test/imageDisplay.h"
#include "platform/zBitmap.h"
#include "platform/test/zTestApp.h"
#include "shell/cToolBar.h"

namespace {
// The largest number of boxes directly inside one group of the tree.
int widestGroup(const cEqGroup* g) {
    // A null group, and a group without children, answer 0, which is what ends the recursion.
    int most = 0;
    // The loop moves sideways through the siblings and the recursive call moves down. For a root
    // holding one template group with nine childless boxes, the root counts 1, the template counts
    // 9 and the result is 9.
    for (; g; g = g->next) {
        int n = 0;
        for (const cEqGroup* c = g->firstChild; c; c = c->next) ++n;
        most = std::max({most, n, widestGroup(g->firstChild)});
    }
    return most;
}

// Fixture that runs the dialog with a test's lambda as its user. The lambda works inside the modal
// loop and ends it itself: button 11 makes run return true, button 12 makes it return false once
// any question about lost changes is answered with Yes.
class EqDialog : public ::testing::Test {
protected:
    // The beep log and the script hook are shared by the whole process, so old beeps are cleared
    // and the earlier hook is remembered before this one replaces it. The writer gets no tape and
    // therefore starts with an empty equation.
    void SetUp() override {
        clearBeepLog();
        previous = dialogScriptHook();
        setDialogScriptHook(&hook);
        bench.writer = std::make_unique<cEqWriter>(nullptr, 0, bench.services, bench.doc);
    }
    // The hook is a member of the fixture, so its address must not stay registered once the test
    // object is gone.
    void TearDown() override { setDialogScriptHook(previous); }
    // Runs the dialog with the body; true after OK.
    bool run(std::function<void(cEqDlg&)> body) {
        // The body is called from within runner.run, while the test function is still on the
        // stack, so its lambda may capture the test's locals by reference.
        hook.body = std::move(body);
        cEqDlgRunner runner;
        return runner.run(nullptr, *bench.writer);
    }
    // A tool button is a picture button over the dialog's control: it is pressed with the mouse.
    void click(cEqDlg& d, int32_t id) {
        // When the id has a tool button, the press and the release both land at (3, 3) inside it,
        // and the pending events are processed before returning so that callers see the effect. A
        // failed ASSERT here leaves click alone; the calling body goes on.
        if (cBitmapButton* b = d.toolButton(id)) {
            ASSERT_TRUE(b->isVisible() && b->isEnabled()) << id;
            t.driver().mouse(*b, zTestDriver::down, 3, 3);
            t.driver().mouse(*b, zTestDriver::up, 3, 3);
            t.driver().processEvents();
            return;
        }
        ASSERT_TRUE(d.control(id)->userClick()) << id;
    }
    // The page is selected first because cellCentre is asked for a cell of the page then showing.
    void clickCell(cEqDlg& d, int32_t page, int32_t row, int32_t column) {
        d.selectPage(page);
        auto* tabs = static_cast<cEqTabCtrl*>(d.tabControl());
        const zPoint p = tabs->cellCentre(row, column);
        t.driver().mouse(*tabs, zTestDriver::down, p.x, p.y);
        t.driver().mouse(*tabs, zTestDriver::up, p.x, p.y);
    }
    // Looks the writer up afresh on each call, since a test may replace bench.writer between runs
    // of the dialog.
    cEqWriter& w() { return *bench.writer; }

    // Declared first, so the application object is constructed before the bench and the hook and
    // destroyed after them.
    zTestApp t;
    eqBench bench;
    eqDialogHook hook;
    zDialogScriptHook* previous = nullptr;
};
}  // namespace

TEST_F(EqDialog, BaseSizeOutOfRangeBeepsAndShowsTheOldSize) {
    EXPECT_FALSE(run([&](cEqDlg& d) {
        EXPECT_EQ(d.text(), "Cavorin Equation Editor");
        d.selectPage(eqPageOptions);
        if (w().inheritBaseSize) click(d, 606);  // stop inheriting, so the field can be edited
        d.selectPage(eqPageFormat);
        auto* base = static_cast<zComboBoxFull*>(d.control(211));
        ASSERT_TRUE(base->isEnabled());
        const std::string old = base->text();
        // The field takes the focus before it is edited, so that moving the focus to the pane
        // afterwards is what has the typed 80 checked and the old text put back.
        base->setFocus();
        base->userSetText("80");
        d.pane()->setFocus();
        EXPECT_EQ(base->text(), old);
        EXPECT_FALSE(beepLog().empty());
        // The answer is queued before the click, because the question is modal and comes up while
        // the click is still being handled.
        t.script().box().answer(idYes);
        click(d, 12);
    }));
    // Shows that the body really ran; a dialog that returned false without calling it would
    // otherwise pass.
    EXPECT_EQ(hook.runs, 1);
}

TEST_F(EqDialog, CancelAsksOnlyAfterAnEditAndNoKeepsTheDialogOpen) {
    // Unedited: closes without a word.
    EXPECT_FALSE(run([&](cEqDlg& d) { click(d, 12); }));
    EXPECT_TRUE(t.script().boxes().empty());

    // A second dialog on the same writer, this time with a typed character to lose. No must leave
    // the dialog running, and the next Cancel must ask again.
    EXPECT_FALSE(run([&](cEqDlg& d) {
        t.driver().type(*d.pane(), "x");
        t.script()
            .box()
            .textContains("The equation has been modified!\nQuit anyway and discard changes?")
            .captionIs("Cavorin Equation Editor")
            .answer(idNo);
        click(d, 12);
        EXPECT_TRUE(d.isRunning());
        t.script().box().answer(idYes);
        click(d, 12);
        EXPECT_FALSE(d.isRunning());
    }));
    // Counts over both runs: none from the unedited one, then one for No and one for Yes.
    ASSERT_EQ(t.script().boxes().size(), 2u);
}

TEST_F(EqDialog, ArraysTemplatesOverASelectionAltTAndPaletteClicks) {
    // An empty equation already has characters of its own, so later lengths are compared with this
    // count and not with 0.
    const size_t empty = w().chars.size();
    eqServiceBench pictures;
    ASSERT_TRUE(registerEqPalettePictures(pictures.service));
    EXPECT_TRUE(run([&](cEqDlg& d) {
        EXPECT_EQ(d.currentPage(), eqPageTemplates);
        EXPECT_EQ(d.statusLine()->itemText(0), "Templates:  Select a template to insert at the current position");
        EXPECT_EQ(d.control(302)->text(), "3");
        EXPECT_EQ(d.control(303)->text(), "3");

        // Alt+S then Alt+T in the pane switch pages with their hints.
        zKeyEvt alt;
        // Built by hand as a system character with the Alt context bit set. The 's' goes first
        // because the dialog opens on the template page, where 't' alone would change nothing.
        alt.msg = wmSysChar, alt.lParam = keyContextAlt, alt.modifiers = zAlt;
        alt.ch = 's';
        d.pane()->onChar(alt);
        EXPECT_EQ(d.currentPage(), eqPageSymbols);
        alt.ch = 't';
        d.pane()->onChar(alt);
        EXPECT_EQ(d.currentPage(), eqPageTemplates);
        EXPECT_EQ(d.statusLine()->itemText(0), "Templates:  Select a template to insert at the current position");

        // A 3 x 3 array: nine boxes.
        d.insertTemplate(29, 0);
        EXPECT_TRUE(eqWriterInStep(w()));
        // The array fields read 3 and 3, so the template's group must hold 3 x 3 = 9 boxes, more
        // than any other group in the tree.
        EXPECT_EQ(widestGroup(w().groups.root), 9);
        // One Ctrl+Z must take back the whole array, bringing the text to its empty length again.
        t.driver().key(*d.pane(), 'Z', zCtrl);
        EXPECT_EQ(w().chars.size(), empty);

        // "ab" selected, then a template inserted over it wraps it.
        t.driver().type(*d.pane(), "ab");
        t.driver().key(*d.pane(), 'A', zCtrl);
        ASSERT_TRUE(w().hasSelection());
        clickCell(d, eqPageTemplates, 1, 0);
        EXPECT_FALSE(w().hasSelection());
        const std::string text(w().chars.begin(), w().chars.end());
        EXPECT_NE(text.find("ab"), std::string::npos);
        // One 2 stands for the letters a and b; the template must add more than two further
        // characters around them.
        EXPECT_GT(w().chars.size(), empty + 2 + 2);
        EXPECT_TRUE(eqWriterInStep(w()));

        // Press on one cell and release on another inserts the second; off the palette nothing.
        const size_t before = w().chars.size();
        auto* tabs = static_cast<cEqTabCtrl*>(d.tabControl());
        d.selectPage(eqPageGreek);
        // Both points are taken after the Greek page is selected, as they depend on the page
        // showing.
        const zPoint a = tabs->cellCentre(0, 0), b = tabs->cellCentre(0, 1);
        t.driver().mouse(*tabs, zTestDriver::down, a.x, a.y);
        t.driver().mouse(*tabs, zTestDriver::move, b.x, b.y);
        t.driver().mouse(*tabs, zTestDriver::up, b.x, b.y);
        EXPECT_EQ(w().chars.size(), before + 1);
        // A press on a cell released at (2, 2), away from the cells, must leave the length where
        // the previous insertion put it.
        t.driver().mouse(*tabs, zTestDriver::down, a.x, a.y);
        t.driver().mouse(*tabs, zTestDriver::up, 2, 2);
        EXPECT_EQ(w().chars.size(), before + 1);

        d.selectPage(eqPageTemplates);
        d.update();
        zBitmap shot;
        // The picture is optional: when the window cannot be grabbed, the test goes on without it.
        if (grabWindow(d, shot)) {
            std::filesystem::create_directories(CAVORIN_PICTURES_DIR);
            writePngFile(shot, std::string(CAVORIN_PICTURES_DIR) + "/eqDialog.png");
        }
        click(d, 11);
    }));
}

TEST_F(EqDialog, TheServiceRunsTheDialogCancelLeavesTheTapeAndOkWritesIt) {
    eqServiceBench b;
    cTape tape = eqServiceBench::tapeOf("x", 12);
    const std::vector<uint8_t> before = eqServiceBench::bytes(tape);
    cEqMeasures m;
    // The body is set on the hook directly, since here the service starts the dialog and not the
    // fixture's run.
    hook.body = [&](cEqDlg& d) {
        t.driver().type(*d.pane(), "y");
        t.script().box().answer(idYes);
        click(d, 12);
    };
    EXPECT_FALSE(b.service.edit(nullptr, tape, b.doc, m));
    // After Cancel both outputs are as they were: the tape byte for byte, and the measures still
    // at their initial 0.
    EXPECT_EQ(eqServiceBench::bytes(tape), before);
    EXPECT_EQ(m.screenWidth, 0);

    hook.body = [&](cEqDlg& d) {
        // Ctrl+End puts the caret behind the stored x, so the typed +y gives x+y.
        t.driver().key(*d.pane(), vk::end, zCtrl);
        t.driver().type(*d.pane(), "+y");
        click(d, 11);
    };
    EXPECT_TRUE(b.service.edit(nullptr, tape, b.doc, m));
    cEqModel back;
    const std::vector<uint8_t> after = eqServiceBench::bytes(tape);
    cTape written = cTape::cTapeOnBuffer(after.data(), uint32_t(after.size()));
    ASSERT_TRUE(readEquationTape(written, back));
    EXPECT_NE(std::string(back.chars.begin(), back.chars.end()).find("x+y"), std::string::npos);
    EXPECT_GT(m.screenWidth, 0);
    EXPECT_EQ(hook.runs, 2);
}

TEST_F(EqDialog, CtrlUpAndCtrlDownInThePaneShiftTheSelectionUpAndDown) {
    EXPECT_FALSE(run([&](cEqDlg& d) {
        t.driver().type(*d.pane(), "x");
        // Shift+Left selects the x just typed, a range of one character, and its start s is where
        // the nudge is read below.
        t.driver().key(*d.pane(), vk::left, zShift);
        int s = 0, e = 0;
        w().selectionRange(s, e);
        ASSERT_EQ(e - s, 1);
        t.driver().key(*d.pane(), vk::up, zCtrl);
        EXPECT_EQ(d.control(116)->text(), "+1");
        EXPECT_GT(w().nudgeYRun.valueAt(s), 0);  // positive nudges move up
        // Two steps down from +1 pass through 0 and end at -1, so the sign must really change.
        t.driver().key(*d.pane(), vk::down, zCtrl);
        t.driver().key(*d.pane(), vk::down, zCtrl);
        EXPECT_EQ(d.control(116)->text(), "-1");
        EXPECT_LT(w().nudgeYRun.valueAt(s), 0);
        t.script().box().answer(idYes);
        click(d, 12);
    }));
}

// Every button of the dialog's bar, clicked once where it can act, changes what its row names.
TEST_F(EqDialog, EveryBarButtonChangesWhatItsRowNames) {
    // What is done before the button is clicked: after typing "ab", each state except caret
    // selects the b, and undone, zoomed and copied then click a further button so that Redo, Zoom
    // out and Paste have something to act on.
    enum class from { typed, undone, zoomed, copied, caret };
    // shows: what the effect must read afterwards, where that is fixed.
    struct row { int32_t id; const char* item; from state; const char* effect; const char* shows = nullptr; };
    const row rows[] = {
        {102, "Zoom in", from::typed, "zoom"},        {103, "Zoom out", from::zoomed, "zoom"},
        {104, "Undo", from::typed, "text"},           {105, "Redo", from::undone, "text"},
        {106, "Cut", from::typed, "text"},            {106, "Cut", from::typed, "clipboard"},
        {107, "Copy", from::typed, "clipboard"},      {108, "Paste", from::copied, "text"},
        {109, "Greek", from::typed, "greek"},         {110, "Help", from::typed, "help"},
        {111, "Shift left", from::typed, "nudge", "-1,0"},
        {112, "Shift right", from::typed, "nudge", "+1,0"},
        {113, "Shift up", from::typed, "nudge", "0,+1"},
        {114, "Shift down", from::typed, "nudge", "0,-1"},
        {113, "Shift up", from::caret, "nudge", "0,+1"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.item) + " " + std::to_string(r.id) + " " + r.effect);
        // A new writer for each row keeps nudges, zoom and text from carrying over, which the
        // fixed readings such as "0,-1" depend on.
        bench.writer = std::make_unique<cEqWriter>(nullptr, 0, bench.services, bench.doc);
        EXPECT_TRUE(run([&](cEqDlg& d) {
            // Reads all the observed effects as strings under the names used in the table, so a
            // row picks its own by r.effect.
            const auto seen = [&] {
                std::map<std::string, std::string> o;
                o["text"] = eqContents(w());
                o["zoom"] = std::to_string(w().zoom);
                o["greek"] = d.greekKeyboard() ? "greek" : "";
                o["nudge"] = d.control(115)->text() + "," + d.control(116)->text();
                o["help"] = std::to_string(zHelp::log().size());
                o["clipboard"] = std::to_string(bench.services.clip.changeCount());
                return o;
            };
            t.driver().type(*d.pane(), "ab");
            if (r.state != from::caret) t.driver().key(*d.pane(), vk::left, zShift);
            if (r.state == from::undone) click(d, 104);
            if (r.state == from::zoomed) click(d, 102);
            if (r.state == from::copied) {
                click(d, 107);
                // Drops the selection after Copy. With the b still selected, Paste would replace
                // it by the same b and the text would not change.
                t.driver().key(*d.pane(), vk::right);
            }
            // Taken after the preparation, so the difference comes from the button under test and
            // not from the typing or the earlier clicks.
            const auto before = seen();
            click(d, r.id);
            const auto after = seen();
            EXPECT_NE(before.at(r.effect), after.at(r.effect));
            // Rows without a fixed reading leave shows null and are held only to the value having
            // changed.
            if (r.shows) EXPECT_EQ(after.at(r.effect), r.shows);
            click(d, 11);
        }));
    }
}
