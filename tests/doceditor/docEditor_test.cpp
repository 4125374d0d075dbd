// The document pane: construction statuses, the ruler band, limit messages, the status line,
// scroll units, the busy state, characters and keys through the test driver, and painting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testBox.h"
#include "doceditor/cDocEditor.h"
#include "paneFixture.h"
#include "graph/cGraph.h"
#include "objects/cObject.h"
#include "graph/graphDraft.h"
#include "platform/cString.h"
#include "platform/core/zEvents.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/messageBox.h"
#include "platform/system.h"
#include "platform/test/imageDisplay.h"
#include "platform/test/recordingDisplay.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zCaret.h"
#include "platform/zBitmap.h"
#include "util/cTape.h"
#include "shell/cStatusBar.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"

namespace {

// A pane whose typing and navigation only record what reached them.
class typingDocEditor : public cDocEditor {
public:
    using cDocEditor::cDocEditor;
    // Codes in order of arrival. Tests compare the whole vector, so a dropped, doubled or
    // reordered character shows.
    std::vector<int32_t> typed;
    std::vector<std::string> calls;
    int32_t typeChar(int32_t code) override {
        typed.push_back(code);
        return 1;
    }
    int32_t deleteChar(int32_t key) override {
        calls.push_back("delete " + std::to_string(key));
        return 1;
    }
    // Records the raw key and modifier bits: Ctrl+End arrives as "nav 35 4".
    int32_t handleNavKey(int32_t key, int32_t modifiers) override {
        calls.push_back("nav " + std::to_string(key) + " " + std::to_string(modifiers));
        return 1;
    }
    // Takes the place of the real queue, so a queued key never reaches handleNavKey in these
    // tests.
    void queueDocCommand(int32_t code, int32_t first, int32_t second) override {
        calls.push_back("queue " + std::to_string(code) + " " + std::to_string(first) + " " + std::to_string(second));
    }
};

struct docEditor : paneFixture {
    void TearDown() override {
        // The status bar pointer is static and the bars are locals of the test bodies, so by now
        // it may point to a destroyed bar. It is cleared before the base fixture takes down the
        // rest.
        cDocEditor::setStatusBar(nullptr);
        paneFixture::TearDown();
    }
    // A null screen is the ordinary case; the metrics test passes a display of its own, which must
    // outlive the pane. The 600 x 400 size is what the mouse positions in the tests refer to.
    std::unique_ptr<typingDocEditor> make(zDisplay* screen = nullptr) {
        auto ed = std::make_unique<typingDocEditor>(frame.get(), nullptr, options, screen);
        ed->move(0, 0, 600, 400);
        ed->show();
        return ed;
    }
};

}  // namespace

TEST_F(docEditor, ScreensUnderTwoPixelsPerInchStopConstruction) {
    zDisplayCaps caps;
    caps.dpiX = 96;
    // One bad direction is enough: the horizontal 96 is fine and the vertical 1 alone stops
    // construction.
    caps.dpiY = 1;
    zDisplay coarse(zDisplay::kindWindow, nullptr, caps);
    auto ed = make(&coarse);
    EXPECT_EQ(ed->constructionStatus(), docStatusBadMetrics);
    EXPECT_EQ(ed->status(), docStatusBadMetrics);
    EXPECT_EQ(ed->ruler(), nullptr);
    // Accepts either sign that no page was laid out: a negative first line on page 0, or at most
    // one page.
    EXPECT_EQ(ed->doc().pages().at(0).firstLine < 0 || ed->doc().pages().count() <= 1, true);

    auto fine = make();
    EXPECT_EQ(fine->constructionStatus(), 0);
    EXPECT_NE(fine->ruler(), nullptr);
    // Without a ruler the text starts at row 1; with the band of the next test it starts at 24.
    EXPECT_EQ(fine->textTop(), 1);
}

TEST_F(docEditor, ViewRulerPutsTheTextBelowTheBand) {
    // Set before make, which hands the options to the constructor.
    options.viewRuler = 1;
    auto ed = make();
    ASSERT_EQ(ed->constructionStatus(), 0);
    EXPECT_EQ(ed->doc().viewRuler(), 1);
    EXPECT_EQ(ed->textTop(), 24);
    EXPECT_EQ(ed->getClientTextRect().top, 24);
    ed->showRuler(0);
    EXPECT_EQ(ed->textTop(), 1);
}

TEST_F(docEditor, LimitMessagesAreCaptionedAndTheParagraphOneIsSilentDuringOutput) {
    auto ed = make();
    // The boxes are scripted in the order of the three calls below. The fourth call comes during
    // output and has no script, so the final count of three shows that it stayed silent.
    for (const char* text : {"Paragraph size limit exceeded", "Document size limit exceeded", "Insufficient memory"})
        t.script().box().textContains(text).captionIs("Cavorin").answer(idOk);
    ed->doc().onLineTooLong();
    ed->doc().onTooManyLines();
    ed->doc().onOutOfMemory();
    ed->doc().beginOutput();
    ed->doc().onLineTooLong();
    EXPECT_EQ(t.script().pendingBoxes(), 0u);
    EXPECT_EQ(t.script().boxes().size(), 3u);
}

TEST_F(docEditor, StatusLineNamesTheDocumentTheSectionAndTheField) {
    // Declared before the pane, so the pane is destroyed first and never outlives the bar it
    // writes to.
    cProgStatusBar bar(frame.get());
    cDocEditor::setStatusBar(&bar);
    auto ed = make();
    // Only the pane with the focus writes the shared status line.
    ed->setFocus();
    ed->updateStatusText();
    EXPECT_STREQ(bar.messageText(), "Report");
    ed->makeDraft();
    // The second argument picks the footer: 1 here gives "(Footer)", while 0 further down gives
    // "(Header)".
    ed->markCaretSection(ed->caretInHeader(), 1);
    // The caret record is copied, changed and handed back whole, which puts the caret in a field
    // without building one in the text. Kind 3 adds the "Inside Field" part and code 16 its name;
    // kind 0 below leaves that part out.
    cParaPosInfo inField = ed->caret();
    inField.kindAtCaret = 3;
    inField.fieldCode = 16;
    ed->takeCaretRecord(inField);
    ed->updateStatusText();
    EXPECT_STREQ(bar.messageText(), "Draft (Footer): Inside Field (Table number)");
    ed->makePlainDocument();
    ed->markCaretSection(1, 0);
    cParaPosInfo inText = ed->caret();
    inText.kindAtCaret = 0;
    ed->takeCaretRecord(inText);
    ed->updateStatusText();
    EXPECT_STREQ(bar.messageText(), "Document (Header)");
}

TEST_F(docEditor, TheRowUnitGrowsToKeepRowsWithin31Bits) {
    auto ed = make();
    // Half an inch of rows: 96 / 2 = 48.
    const int32_t base = ed->baseVertUnit();
    EXPECT_EQ(base, 48);  // 96 pixels per inch
    ed->updateScrollRange();
    EXPECT_EQ(ed->vertUnit(), base);
    // A whole-page view of enormous pages: more than 2^31 rows of the base unit.
    ed->doc().info().pageHeightInView = 3e10;
    ed->updateScrollRange();
    EXPECT_GT(ed->vertUnit(), base);
    // The unit grows in whole multiples of the base, so a scroll step stays a whole number of base
    // steps.
    EXPECT_EQ(ed->vertUnit() % base, 0);
    // Worked out in double because the number of rows no longer fits 32 bits. The 5.0 is added to
    // the page heights before vScale turns the sum into rows.
    const double total = (ed->doc().pages().count() * ed->doc().pagePitch() + 5.0) * ed->doc().info().vScale;
    EXPECT_LE(total / ed->vertUnit(), 2147483647.0);
    // The scroll range may fall short of the total by at most one unit, so the end of the document
    // stays within reach.
    EXPECT_GE(double(ed->scroller().rowCount) * ed->vertUnit(), total - ed->vertUnit());
}

TEST_F(docEditor, BusyShowsTheWaitCursorAndRefusesTyping) {
    auto ed = make();
    EXPECT_EQ(ed->cursorId(), cursorIBeam);
    ed->beginBusy();
    EXPECT_EQ(ed->cursorId(), cursorWait);
    ed->setFocus();
    t.driver().type(*ed, "a");
    // The character is refused with one beep and not kept for later: after endBusy the list holds
    // just the second "a".
    EXPECT_TRUE(ed->typed.empty());
    EXPECT_EQ(beepLog().size(), 1u);
    // A press while busy beeps (the pane already has the focus).
    t.driver().idle();
    t.driver().click(*ed, 50, 50);
    EXPECT_EQ(beepLog().size(), 2u);
    ed->endBusy();
    EXPECT_EQ(ed->cursorId(), cursorIBeam);
    t.driver().type(*ed, "a");
    EXPECT_EQ(ed->typed, (std::vector<int32_t>{'a'}));
}

TEST_F(docEditor, EnterKeysTypeParagraphLineAndPageBreaks) {
    auto ed = make();
    ed->setFocus();
    t.driver().key(*ed, vk::ret);
    t.driver().key(*ed, vk::ret, zShift);
    t.driver().key(*ed, vk::ret, zCtrl);
    t.driver().key(*ed, vk::space, zCtrl | zShift);
    t.driver().key(*ed, vk::back);
    // Enter gives 10, Shift+Enter 13, Ctrl+Enter 12 and Ctrl+Shift+Space 11. Backspace makes no
    // character and goes to deleteChar with its key code 8.
    EXPECT_EQ(ed->typed, (std::vector<int32_t>{10, 13, 12, 11}));
    EXPECT_EQ(ed->calls, (std::vector<std::string>{"delete 8"}));
    // Ctrl with a letter is left to the menus; a read-only pane beeps.
    t.driver().key(*ed, 'B', zCtrl);
    EXPECT_EQ(ed->typed.size(), 4u);
    EXPECT_TRUE(beepLog().empty());
    // Edit mode 0 is read-only: the character is dropped and the beep log, empty until here, gets
    // its first entry.
    ed->setEditMode(0);
    t.driver().type(*ed, "x");
    EXPECT_EQ(ed->typed.size(), 4u);
    EXPECT_EQ(beepLog().size(), 1u);
}

TEST_F(docEditor, NavigationKeysQueueWhileWorkIsPending) {
    auto ed = make();
    ed->setFocus();
    // Nothing is pending yet, so this key goes straight to handleNavKey.
    t.driver().key(*ed, vk::end, zCtrl);
    // Idle processing together with a started pass makes work pending. Shift+Down then becomes
    // command 18 carrying key 40 and modifier 2, while Q is neither handled nor queued.
    ed->setIdleProcessing(1);
    ed->doc().markPassStarted();
    t.driver().key(*ed, vk::down, zShift);
    t.driver().key(*ed, 'Q');  // not a navigation key
    EXPECT_EQ(ed->calls, (std::vector<std::string>{"nav 35 4", "queue 18 40 2"}));
}

namespace {
void fill(cDocEditor& ed, const std::vector<std::string>& headers, const std::vector<std::string>& mainText) {
    fillSections(ed, headers, mainText);
}
// Repeats the paragraph "text", the string that the painting tests look for in the display log.
void fill(cDocEditor& ed, const std::vector<std::string>& headers, int32_t mainParagraphs) {
    fill(ed, headers, std::vector<std::string>(size_t(mainParagraphs), "text"));
}

// The y of every textOut of this text.
std::vector<int> rowsOf(const RecordingDisplay& r, const std::string& text) {
    std::vector<int> out;
    for (const std::string& line : r.log()) {
        int x = 0, y = 0;
        // The quotes make the match cover the whole output string, so "text" is not found inside a
        // longer one. A line that does not yield both coordinates is skipped.
        if (line.find("\"" + text + "\"") != std::string::npos && std::sscanf(line.c_str(), "textOut %d %d", &x, &y) == 2)
            out.push_back(y);
    }
    return out;
}
}  // namespace

TEST_F(docEditor, HeaderVariantsPaintOnTheirPages) {
    options.viewMargins = 1;
    auto ed = make();
    // The first three strings are the default, first-page and even-page headers. 150 paragraphs
    // are meant to fill three pages or more, which the assertion below confirms.
    fill(*ed, {"DEF", "FIRST", "EVEN", "", "", ""}, 150);
    ASSERT_GE(ed->doc().pages().count(), 3);
    const double pitchRows = ed->doc().pagePitch() * ed->doc().info().vScale;
    auto paintAll = [&] {
        RecordingDisplay r(zDisplay::kindWindow);
        zDisplayCaps caps;
        caps.width = 600;
        // Four page pitches are painted in one go, so the list of expected headers, one for each
        // page, holds while the document has no more than four pages.
        caps.height = 4 * int32_t(pitchRows);
        r.setCaps(caps);
        r.keepOnly("textOut");
        ed->onPaint(r, zRect{0, 0, 600, caps.height});
        std::vector<std::string> shown;
        for (const std::string text : {"DEF", "FIRST", "EVEN"})
            for (int y : rowsOf(r, text)) shown.push_back(text + " " + std::to_string(int(y / pitchRows)));
        // Entries were gathered text by text and have to be ordered by page. Comparing the last
        // character is enough while page indexes have one digit.
        std::sort(shown.begin(), shown.end(), [](const std::string& a, const std::string& b) {
            return a.back() < b.back();
        });
        return shown;
    };
    // Only the default variant: every page.
    std::vector<std::string> expected;
    for (int p = 0; p < ed->doc().pages().count(); ++p) expected.push_back("DEF " + std::to_string(p));
    EXPECT_EQ(paintAll(), expected);
    // The first-page variant takes page 0; the even-page one every second page.
    ed->doc().sections()[recordOrderOf(docSection::firstHeader)].enabled = 1;
    ed->doc().sections()[recordOrderOf(docSection::evenHeader)].enabled = 1;
    // Only the enabled flags changed and no relayout ran in between, so it is the painting itself
    // that picks the variant for each page. Page indexes start at 0, which makes index 1 the first
    // even page.
    const auto shown = paintAll();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0], "FIRST 0");
    EXPECT_EQ(shown[1], "EVEN 1");
    EXPECT_EQ(shown[2], "DEF 2");
}

TEST_F(docEditor, UnpaginatedPagesStayBlank) {
    auto ed = make();
    fill(*ed, {"", "", "", "", "", ""}, 150);
    ASSERT_GE(ed->doc().pages().count(), 2);
    // Tall enough to bring page 1 into view; at the fixture's 400 rows the test could pass without
    // reaching it.
    ed->move(0, 0, 600, 3000);
    auto textRows = [&] {
        RecordingDisplay r(zDisplay::kindWindow);
        zDisplayCaps caps;
        caps.width = 600;
        caps.height = 3000;
        r.setCaps(caps);
        r.keepOnly("textOut");
        ed->onPaint(r, zRect{0, 0, 600, 3000});
        return rowsOf(r, "text");
    };
    const double pitchRows = ed->doc().pagePitch() * ed->doc().info().vScale;
    // Counts each row from the start of page 1 downwards, later pages included, so a count of 0
    // says that nothing below page 0 was painted.
    auto onPage1 = [&](const std::vector<int>& rows) {
        return std::count_if(rows.begin(), rows.end(), [&](int y) { return y >= pitchRows; });
    };
    EXPECT_GT(onPage1(textRows()), 0);
    // A first line of -1 marks the page as not paginated. Its first paragraph is kept, so the line
    // number alone must stop the painting.
    ed->doc().setPageStart(1, ed->doc().pages().at(1).firstPara, -1);
    const auto rows = textRows();
    // Page 0 must still show its text, or the zero below would also pass for a pane that painted
    // nothing.
    EXPECT_FALSE(rows.empty());
    EXPECT_EQ(onPage1(rows), 0);
    // For a person to look at: page 0 with its frame and text, page 1 blank below its frame.
    ImageDisplay img(600, 1600);
    ed->onPaint(img, zRect{0, 0, 600, 1600});
    std::filesystem::create_directories(CAVORIN_PICTURES_DIR);
    img.writePng(std::string(CAVORIN_PICTURES_DIR) + "/docEditorPages.png");
}

TEST_F(docEditor, CaretsOfRaisedAndLoweredTypingAreTwoThirdsHighAndHeaderCaretsNeedMargins) {
    auto ed = make();
    fill(*ed, {"head", "", "", "foot", "", ""}, 3);
    ed->endBusy();  // the full relayouts made it busy; the queue would end that
    ed->setFocus();
    const int32_t mainFirst = ed->doc().pages().at(0).firstPara;
    ASSERT_EQ(ed->placeCaret(mainFirst + 1, 2), 1);
    ed->showCaret();
    ASSERT_TRUE(zCaret::state().visible());
    const int32_t h = zCaret::state().height, y = zCaret::state().y;
    EXPECT_EQ(h, ed->caretHeight());
    EXPECT_EQ(h % 2, 0);
    // Two thirds of the height, rounded up to an even number: a height of 16 gives 10, and 20
    // gives 13 and then 14.
    int32_t third = h * 2 / 3;
    third += third % 2;
    uint16_t mask = 0;
    ed->setSubscript(1, mask);
    ed->showCaret();
    EXPECT_EQ(zCaret::state().height, third);
    // The lowered caret ends one row below the normal one. With a height of 16 and a reduced
    // height of 10 it starts at y + 7 and ends at y + 17.
    EXPECT_EQ(zCaret::state().y, y + h + 1 - third);
    // Subscript is still on at this point; the caret position expected below shows that
    // superscript takes over.
    ed->setSuperscript(1, mask);
    ed->showCaret();
    EXPECT_EQ(zCaret::state().height, third);
    // With the same 16 and 10 the raised caret starts at y + 16 - 2 - 5 - 10 = y - 1, just above
    // the normal top.
    EXPECT_EQ(zCaret::state().y, y + h - 2 - third / 2 - third);
    ed->setSuperscript(0, mask);

    // The header paragraph is refused while the margins are hidden, taken when they show.
    ed->doc().setViewMargins(false);
    // Sections are stored in record order, so the index goes through recordOrderOf and not through
    // the section's own value.
    const int32_t header = ed->doc().sections()[recordOrderOf(docSection::defaultHeader)].area.firstPara;
    EXPECT_EQ(ed->placeCaret(header, 1), 0);
    // A refused placement must leave the caret where it was, in the main text.
    EXPECT_EQ(ed->caretInHeader(), 0);
    ed->doc().setViewMargins(true);
    EXPECT_EQ(ed->placeCaret(header, 1), 1);
    EXPECT_EQ(ed->caretInHeader(), 1);
    // Busy hides it.
    ed->beginBusy();
    EXPECT_FALSE(ed->caretShown());
}

TEST_F(docEditor, TheWordTestPicksTheRequestKind) {
    auto ed = make();
    // A wrapped paragraph; a second one with a line break in it.
    std::string wrapped;
    for (int i = 0; i < 40; ++i) wrapped += "word ";
    fill(*ed, {"", "", "", "", "", ""}, {wrapped, std::string("ab") + char(13) + "cd"});
    const int32_t mainFirst = ed->doc().pages().at(0).firstPara;
    const cParaSpec& spec = *ed->doc().paraSpec(mainFirst);
    // The cases below need a paragraph that really wraps; the next line also follows this pointer.
    ASSERT_TRUE(spec.lines && spec.lines->next);
    const int32_t second = spec.lines->next->start;

    // An edit inside the first word of a wrapped line can let that word fit on the line above, so
    // layout starts one line up, with kind 5. With "word " taking five characters, offset 7 is
    // already in the second word and offset 2 still in the first. In "ab", break, "cd" offset 3
    // also starts a line, but a line break precedes it and nothing can move up, so the kind stays
    // 4.
    struct row { int32_t paragraph, offset; uint8_t kind; int32_t startLine; };
    const row rows[] = {
        {mainFirst, second + 7, 4, 1},      // behind the second line's first word
        {mainFirst, second + 2, 5, 0},      // inside it: one line up
        {mainFirst, 3, 4, 0},               // the first line has no line above
        {mainFirst + 1, 3, 4, 1},           // just after a line break
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.offset);
        ASSERT_EQ(ed->placeCaret(r.paragraph, r.offset), 1);
        // Called as if one character had just been typed at the caret, which is why the caret is
        // expected one further on.
        ed->requestRedrawFromCaret(r.paragraph, r.offset + 1, r.paragraph);
        EXPECT_EQ(ed->doc().request().kind, r.kind);
        EXPECT_EQ(ed->doc().request().startLine, r.startLine);
        EXPECT_EQ(ed->caret().offset, r.offset + 1);
        // Drops the request and its pass, so the next case does not start with this one still
        // pending.
        ed->doc().cancelLayoutPass();
    }
}

TEST_F(docEditor, PaginatingShowsForFullRelayoutsOnly) {
    cProgStatusBar bar(frame.get());
    cDocEditor::setStatusBar(&bar);
    auto ed = make();
    ed->setFocus();
    fill(*ed, {"", "", "", "", "", ""}, 150);
    // Empties the status line, then runs the started pass to its end and returns the text left
    // there. Without the clearing, a message from an earlier pass could satisfy the check. The
    // guard ends the loop if a pass never finishes.
    auto run = [&] {
        bar.setMessageText("");
        ed->doc().takeStartedPass();
        for (int guard = 0; ed->doc().passRunning() && guard < 100000; ++guard) ed->doc().paginateStep();
        return std::string(bar.messageText() ? bar.messageText() : "");
    };
    ed->doc().relayoutSection(commandOrderOf(docSection::main), -1);  // kind 9
    // rfind with position 0 tests the beginning of the text: 0 means that it starts with the
    // prefix, npos that it does not.
    EXPECT_EQ(run().rfind("Paginating: page ", 0), 0u);
    ed->doc().relayoutMainText();  // kind 2
    EXPECT_EQ(run().rfind("Paginating: page ", 0), 0u);
    const int32_t mainFirst = ed->doc().pages().at(0).firstPara;
    // This request is filled in by hand to get a pass over three paragraphs. It is cleared first
    // so that no field of the previous full relayout remains.
    ed->doc().request().clear();
    ed->doc().request().kind = 6;
    ed->doc().request().startParagraph = mainFirst;
    ed->doc().request().endParagraph = mainFirst + 2;
    ed->doc().startLayoutPass();
    // The caret placed again after the pass names the document; no page count shows.
    EXPECT_EQ(run().rfind("Paginating", 0), std::string::npos);
}

namespace {
// An embedded object that fills its box in the display's current text colour.
class boxObject : public cTestBox {
public:
    // y is the bottom edge, so the box reaches up from y - h to y. Without a document or a display
    // the call is still counted but paints nothing.
    void draw(int32_t x, int32_t y, int32_t w, int32_t h, int32_t, const cDrawInfo& di, int32_t) override {
        ++draws;
        zDisplay* d = di.doc ? di.doc->currentDisplay : nullptr;
        if (d) d->fillRect(zRect{x, y - h, x + w, y}, zBrush(zRgb(0, 128, 0)));
    }
    int draws = 0;
};
}  // namespace

TEST_F(docEditor, ADirectRepaintOfLiveObjectsEqualsAFreshPaint) {
    auto ed = make();
    // The draw count is read later through this pointer, so the test depends on the list holding
    // this very object.
    auto* box = new boxObject;
    ASSERT_EQ(ed->doc().objects().add(box), 0);
    // Joined piece by piece because the anchor contains a zero character, at which a plain literal
    // converted to std::string would be cut off.
    const std::string anchor = std::string("see ") + char(21) + char(32) + char(32) + char(0) + " here";
    fill(*ed, {"", "", "", "", "", ""}, {"first line", anchor, "last line"});
    ed->endBusy();
    ed->invalidateAll();
    zBitmap fresh, direct;
    ASSERT_TRUE(copySurface(*ed, fresh));
    // The object must have been drawn at all, or two pictures without it would compare equal.
    ASSERT_GT(box->draws, 0);
    const int drawsBefore = box->draws;
    ed->invalidateTextAreaDirect();
    ASSERT_TRUE(copySurface(*ed, direct));
    // Shows that the direct repaint drew the object again, so the equal pixels are not just left
    // over from the first paint.
    EXPECT_GT(box->draws, drawsBefore);
    ASSERT_EQ(fresh.width(), direct.width());
    int differing = 0;
    for (int32_t y = 0; y < fresh.height(); ++y)
        for (int32_t x = 0; x < fresh.width(); ++x) differing += fresh.pixel(x, y) != direct.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST(resizeObjectFrame, CornersKeepProportionsAndEdgesStopAtTheMinimum) {
    struct row { int32_t handle, x, y; zRect expected; };
    // A 200 x 100 frame at (100, 100) with a minimum of 40 x 30.
    const row rows[] = {
        {12, 0, 300, {100, 100, 500, 300}},    // bottom-right: twice as high, twice as wide
        {12, 0, 110, {100, 100, 160, 130}},    // below the minimum height, then the width
        {3, 120, 0, {100, 100, 140, 200}},     // right edge: at least the minimum width
        {4, 0, 110, {100, 100, 300, 130}},     // bottom edge: at least the minimum height
        {2, 0, 20, {100, 50, 300, 200}},       // top edge: not above the first row
        {8, 500, 0, {100, 100, 500, 300}},     // right edge near the bottom corner
        {10, 0, 0, {100, 50, 400, 200}},       // top-right: proportional from the bottom
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.handle);
        zRect f{100, 100, 300, 200};
        // Corner handles take the height from y and derive the width from the starting 200 x 100.
        // Handle 12 at y 110 would be 10 high; the minimum makes it 30, and twice that is 60, so
        // the right edge lands at 160. Handle 10 at y 0 stops at the first row, 50, which gives a
        // height of 150, a width of 300 and a right edge at 400.
        resizeObjectFrame(r.handle, r.x, r.y, f, zSize{200, 100}, zSize{40, 30}, 50);
        EXPECT_EQ(f, r.expected) << f.left << " " << f.top << " " << f.right << " " << f.bottom;
    }
    // A frame that began empty never divides.
    zRect empty{100, 100, 100, 100};
    resizeObjectFrame(12, 150, 150, empty, zSize{0, 0}, zSize{0, 0}, 0);
    // The height follows y to 50, but with no proportion to apply the width stays 0.
    EXPECT_EQ(empty, (zRect{100, 100, 100, 150}));
}

namespace {
class plotObject : public boxObject {
public:
    // Measured from the corner of the object's frame: with the frame at (100, 100) the plot area
    // starts at (120, 120), so the press at (150, 150) below falls inside it.
    void plotRect(zRect& r) override { r = zRect{20, 20, 180, 80}; }
    int32_t canResizeHeight() override { return 1; }
    int32_t canResizeWidth() override { return 1; }
    double minimumWidth(int32_t) override { return 10; }
    double minimumHeight(int32_t) override { return 10; }
};

// Records the end of a resize or zoom drag in place of acting on it. The object keeps its frame,
// and the pixels can therefore be compared with the picture taken before the drag.
class objectDocEditor : public typingDocEditor {
public:
    using typingDocEditor::typingDocEditor;
    std::vector<zRect> resized, zoomed;
    bool objectSelected() const override { return selectedObject() != nullptr; }
    void finishObjectResize(const zRect& f) override { resized.push_back(f); }
    void finishObjectContentDrag(const zRect& r) override { zoomed.push_back(r); }
};
}  // namespace

TEST_F(docEditor, ResizeBandsAndZoomRectanglesLeaveThePixelsAsTheyWere) {
    auto ed = std::make_unique<objectDocEditor>(frame.get(), nullptr, options, nullptr);
    ed->move(0, 0, 600, 400);
    ed->show();
    plotObject object;
    fill(*ed, {"", "", "", "", "", ""}, 30);
    ed->endBusy();
    ed->setFocus();
    t.driver().idle();
    ed->invalidateAll();
    // Selected before the reference picture is taken, so whatever the selection paints is in both
    // pictures and cannot count as a difference.
    ed->markObjectSelected(&object, -1, zRect{100, 100, 300, 200});
    zBitmap before, after;
    ASSERT_TRUE(copySurface(*ed, before));
    // Returns the number of pixels that differ from the reference: above 0 while a band is drawn,
    // 0 once it has been removed.
    auto same = [&] {
        EXPECT_TRUE(copySurface(*ed, after));
        int differing = 0;
        for (int32_t y = 0; y < before.height(); ++y)
            for (int32_t x = 0; x < before.width(); ++x) differing += before.pixel(x, y) != after.pixel(x, y);
        return differing;
    };

    // The bottom-right corner: its cursor, then a drag that keeps the proportions.
    t.driver().mouse(*ed, zTestDriver::move, 298, 198);
    EXPECT_EQ(ed->cursorId(), cursorSizeNwse);
    t.driver().mouse(*ed, zTestDriver::down, 298, 198);
    EXPECT_EQ(ed->resizingObject(), 1);
    t.driver().mouse(*ed, zTestDriver::move, 420, 260);
    EXPECT_GT(same(), 0);  // the band shows
    t.driver().mouse(*ed, zTestDriver::up, 420, 260);
    ASSERT_EQ(ed->resized.size(), 1u);
    // The pointer's y of 260 makes the frame 160 high; at two to one that is 320 wide, so the
    // right edge is 420, where the pointer also is.
    EXPECT_EQ(ed->resized[0], (zRect{100, 100, 420, 260}));
    EXPECT_EQ(ed->resizingObject(), 0);
    EXPECT_EQ(same(), 0);
    std::filesystem::create_directories(CAVORIN_PICTURES_DIR);

    // A zoom rectangle inside the plot area, ended by Escape.
    t.driver().mouse(*ed, zTestDriver::move, 150, 150);
    EXPECT_EQ(ed->cursorId(), cursorCross);
    t.driver().mouse(*ed, zTestDriver::down, 150, 150);
    EXPECT_EQ(ed->draggingInObject(), 1);
    t.driver().mouse(*ed, zTestDriver::move, 250, 170);
    EXPECT_GT(same(), 0);
    t.driver().key(*ed, vk::escape);
    EXPECT_EQ(ed->draggingInObject(), 0);
    // Escape has to release the mouse as well, or later events would still go to this pane.
    EXPECT_EQ(zWindow::captureWindow(), nullptr);
    EXPECT_EQ(same(), 0);
    // The button comes up after the drag was cancelled; this late release must not report a
    // rectangle.
    t.driver().mouse(*ed, zTestDriver::up, 250, 170);
    EXPECT_TRUE(ed->zoomed.empty());
}

TEST_F(docEditor, TheGraphOfARunProgramPaintsInItsBoxAndNowhereElse) {
    // Begins with a one-character string because adding bare chars would be integer arithmetic.
    // The closing zero belongs to the anchor and counts in its length.
    const std::string anchor = std::string(1, char(21)) + char(32) + char(32) + char(0);
    // The same page without the graph, for what the graph adds.
    zBitmap without, with;
    {
        // One empty paragraph in a pane of the same size, so what differs later comes from the
        // anchor and its graph.
        auto plain = make();
        fill(*plain, {"", "", "", "", "", ""}, {""});
        plain->endBusy();
        plain->invalidateAll();
        ASSERT_TRUE(copySurface(*plain, without));
    }
    auto ed = make();
    cGraphDraft draft(ed->doc().info());
    ASSERT_EQ(runIntoDraft("x = 0 .. 2 * PI LEN 200\ny = SIN(x)\nGRAPH y : x\n", ed->doc().info(), draft), 0);
    ASSERT_EQ(draft.objects.count(), 1);
    // Into the document's own list through the stored form, as a paste would.
    cTape written;
    const int16_t first = 0;
    draft.objects.copyToTape(written, &first, 1);
    // The write position is the number of bytes written, so the reading tape ends where the data
    // does. The written tape stays in scope while it is read.
    cTape tape = cTape::cTapeOnBuffer(static_cast<const void*>(written.buffer()), written.position());
    ASSERT_EQ(ed->doc().objects().pasteFromTape(tape, 1, 1), 1);
    ed->doc().objects().setEntryBits(0, objectEntryTaken | objectEntryPlaced);
    // The cast relies on the list holding the single object just pasted, the graph from the draft.
    auto* g = static_cast<cGraph*>(ed->doc().objects().object(0));
    ASSERT_NE(g, nullptr);
    fill(*ed, {"", "", "", "", "", ""}, {anchor});
    ed->endBusy();
    ed->invalidateAll();
    ASSERT_TRUE(copySurface(*ed, with));
    std::filesystem::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/doceditor");
    EXPECT_TRUE(writePngFile(with, std::string(CAVORIN_PICTURES_DIR) + "/doceditor/graphInDraft.png"));
    ASSERT_EQ(with.width(), without.width());
    ASSERT_EQ(with.height(), without.height());
    // What the graph changed lies inside one box of the graph's size.
    zRect changed;
    for (int32_t y = 0; y < with.height(); ++y)
        for (int32_t x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) changed = changed.unite({x, y, x + 1, y + 1});
    ASSERT_FALSE(changed.isEmpty());
    zDisplay& screen = *ed->doc().info().currentDisplay;
    const int32_t w = g->pixelWidth(screen), h = g->pixelHeight(screen);
    EXPECT_LE(changed.width(), w);
    EXPECT_LE(changed.height(), h);
    // Keeps the pixel comparison below inside the picture, since it reads a full w x h box from
    // the changed corner.
    ASSERT_LE(changed.left + w, with.width());
    ASSERT_LE(changed.top + h, with.height());
    // Inside it, the pixels of the graph drawn anew on a display of its own.
    ImageDisplay alone(w, h);
    // The display is swapped just for this one drawing and put back afterwards. The temporary
    // display is destroyed before the pane, which would otherwise be left pointing to it.
    zDisplay* kept = ed->doc().info().currentDisplay;
    ed->doc().info().currentDisplay = &alone;
    g->colorsChanged();  // drawn again, not copied from the cache the pane filled
    cDrawInfo info;
    info.doc = &ed->doc().info();
    info.areaRight = w;
    info.areaBottom = h;
    // The second argument is the bottom edge, so passing h puts the top of the graph at row 0.
    g->draw(0, h, w, h, 0, info, 0);
    ed->doc().info().currentDisplay = kept;
    // The box's corner: the graph fills its whole box, so the changed area's corner is it.
    int32_t differing = 0, inked = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t p = with.pixel(changed.left + x, changed.top + y);
            differing += p != alone.bitmap().pixel(x, y);
            // Counts pixels that are not white, so that two blank boxes cannot pass as equal.
            inked += p != 0xFFFFFFu;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inked, 200);  // axes and the 200-point trace at least
}
