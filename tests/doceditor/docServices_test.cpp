// The services the program window asks of its documents: Clear, the Draft's form, binding the
// viewers, printer refreshes while busy and the fixed colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "compiler/cProc.h"
#include "docTestPane.h"
#include "objects/cObject.h"

namespace {

// These tests call the services on a real pane directly and read the results back from the
// document's tables, the undo history and the log of queued command codes. Calls that should reach
// embedded objects are observed through a stub added to the document's object table, which reports
// into variables owned by the test. A service may act at once or queue a command depending on
// whether the pane is busy, so the order of busy, settle and refresh calls matters.
struct docServices : docPaneTest {};

// Both pointers start null and are followed unchecked, so a test that binds variables or changes
// colours must set them before adding the object. The Clear test leaves them null because it only
// counts objects.
class bindingObject : public cObject {
public:
    std::vector<const cExModule*>* bound = nullptr;
    int* colourChanges = nullptr;
    uint8_t typeId() override { return objectTypeGraph; }
    void typeName(cString& name) override { name.append("Binding"); }
    int32_t edit(zWindow*, cTape&, cTape&, cExModule*, int32_t) override { return 0; }
    int32_t loadFromBuffer(const uint8_t*, uint32_t, cExModule*) override { return 0; }
    int32_t writeRtf(cTape&) override { return 1; }
    void draw(int32_t, int32_t, int32_t, int32_t, int32_t, const cDrawInfo&, int32_t) override {}
    void bindVariables(cExModule* module) override { bound->push_back(module); }
    void colorsChanged() override { ++*colourChanges; }
};

TEST_F(docServices, ClearLeavesSevenEmptySectionsNoObjectsAndNoHistory) {
    auto d = make();
    // An edit as the editor makes one: the bytes, then its step.
    auto edit = [&](const char* text) {
        const int32_t p = d->doc().pages().at(0).firstPara;
        d->doc().insertChars(p, 0, text, int32_t(std::strlen(text)));
        // The recorded range runs from offset 0 to the text's length, matching the bytes just
        // inserted; closing the step keeps a later edit from joining it.
        d->recordEditStep(p, 0, p, int32_t(std::strlen(text)), 0);
        d->closeUndoStep();
    };
    edit("typed");
    d->doc().objects().add(new bindingObject);
    // Shows that there was history to lose, so the zero after Clear means something.
    ASSERT_EQ(d->canUndo(), 1);
    d->clearDocument();
    EXPECT_EQ(d->doc().lineCount(), 14);
    // Seven sections of two lines each give the 14: even lines carry a paragraph spec, odd lines
    // have none.
    for (int32_t p = 0; p < d->doc().lineCount(); ++p) {
        EXPECT_EQ(d->doc().lineLength(p), 0);
        EXPECT_EQ(d->doc().paraSpec(p) != nullptr, p % 2 == 0) << p;
    }
    EXPECT_EQ(d->doc().objects().count(), 0);
    EXPECT_EQ(d->canUndo(), 0);
    EXPECT_EQ(d->caretInMain(), 0);
    EXPECT_EQ(d->caret().offset, 0);
    // The caret itself stands outside the main text, yet the saved paragraph already names the
    // first main one.
    EXPECT_EQ(d->savedCaretParagraph(), d->doc().pages().at(0).firstPara);
    // Recording is on again: the next edit can be undone.
    edit("x");
    EXPECT_EQ(d->canUndo(), 1);
}

TEST_F(docServices, TheDraftWritesInFontThreeAtTenPoints) {
    auto draft = make(true);
    EXPECT_EQ(draft->doc().styles().style(0).chr.font, 3);
    EXPECT_EQ(draft->doc().styles().style(0).chr.size, 10);
    EXPECT_EQ(draft->isDraft(), 1);
    // The counterpart pane shows that the font and size come from the draft flag.
    auto report = make(false);
    EXPECT_EQ(report->doc().styles().style(0).chr.size, 12);
    EXPECT_NE(report->doc().styles().style(0).chr.font, 3);
}

TEST_F(docServices, BindingWithoutCompiledCodeUnbinds) {
    auto d = make();
    std::vector<const cExModule*> bound;
    int colours = 0;
    auto* o = new bindingObject;
    o->bound = &bound;
    o->colourChanges = &colours;
    d->doc().objects().add(o);
    cProc program;
    // Only a distinct non-null address is needed: the stub stores the pointer and never reads
    // through it.
    auto* fakeModule = reinterpret_cast<cExModule*>(&program);
    program.compiledModule = fakeModule;
    d->setProgramLink(&program);
    d->bindObjectsToVariables();
    program.compiledModule = nullptr;
    d->bindObjectsToVariables();
    // Covers the case of no program at all, and also drops the link before program, declared after
    // the pane, is destroyed.
    d->setProgramLink(nullptr);
    d->bindObjectsToVariables();
    EXPECT_EQ(bound, (std::vector<const cExModule*>{fakeModule, nullptr, nullptr}));
}

TEST_F(docServices, PrinterRefreshesWhileBusyQueueCommandZeroOnce) {
    auto d = make();
    d->beginBusy();
    d->refreshPrinterMetrics();
    d->refreshPrinterMetrics();
    EXPECT_EQ(std::count(d->queuedCodes.begin(), d->queuedCodes.end(), 0), 1);
    d->settle();
    d->endBusy();
    // Empties the log so that the last count sees only the idle call.
    d->queuedCodes.clear();
    // Idle and editable: done at once, nothing queued.
    d->refreshPrinterMetrics();
    EXPECT_EQ(std::count(d->queuedCodes.begin(), d->queuedCodes.end(), 0), 0);
}

TEST_F(docServices, FixedColoursFollowTheOptionsAndAreAppendedWhenMissing) {
    auto d = make();
    int colours = 0;
    std::vector<const cExModule*> bound;
    auto* o = new bindingObject;
    o->bound = &bound;
    o->colourChanges = &colours;
    d->doc().objects().add(o);
    options.foreground = zRgb(10, 20, 30);
    options.background = zRgb(192, 192, 192);
    options.undoLevels = 7;
    d->applyAppSettings(options);
    const cColorEntry& fore = d->doc().colors().at(0);
    const cColorEntry& back = d->doc().colors().at(1);
    const cColorEntry& third = d->doc().colors().at(2);
    EXPECT_EQ((std::vector<int>{fore.r, fore.g, fore.b}), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ((std::vector<int>{back.r, back.g, back.b}), (std::vector<int>{192, 192, 192}));
    // The third entry varies with the background: 128 here on 192 grey, 192 below on white.
    EXPECT_EQ((std::vector<int>{third.r, third.g, third.b}), (std::vector<int>{128, 128, 128}));
    // One notice covers the whole change, not one for each colour.
    EXPECT_EQ(colours, 1);
    EXPECT_EQ(d->history().wrapIndex, 7);
    EXPECT_EQ(d->background(), zRgb(192, 192, 192));

    // A table read without its fixed colours gets them appended, not written past its end.
    d->doc().colors().clear();
    // Hands the current foreground back, so only the background changes.
    d->doc().setOptionColors(d->doc().optionForeground(), zRgb(255, 255, 255));
    d->applySystemColors();
    ASSERT_EQ(d->doc().colors().count(), 3);
    EXPECT_EQ(d->doc().colors().at(2).r, 192);
}

}  // namespace
