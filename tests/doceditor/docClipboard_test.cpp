// The document clipboard between real document panes: the private block byte for byte, a copy
// pasted into another document and copied again giving the same block, plain text pasted line
// by line, Cut and Paste reusing the cut object's entry, foreign blocks with objects, fonts and
// colours remapped, damaged blocks pasting only what is sound, each paste one undo step, Paste
// Special driven through its dialog, and a copy between two documents through the system
// clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "doceditor/testFrame.h"
#include "doceditor/cDocument.h"
#include "doceditor/cPasteSpecialDlg.h"
#include "docmodel/inbandCodes.h"
#include "graph/cGraph.h"
#include "objects/cObject.h"
#include "objects/objectFactory.h"
#include "platform/clip/zClipboard.h"
#include "platform/dlg/zComboBox.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/test/imageDisplay.h"
#include "platform/wmf/wmfPlayer.h"
#include "platform/zBitmap.h"
#include "platform/heap.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/messageBox.h"
#include "platform/system.h"
#include "platform/test/zTestApp.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"
#include "platform/byteOrder.h"
#include "util/cTape.h"
#include "viewers/cPicture.h"

using namespace std::string_literals;

namespace {
using bytes = std::vector<uint8_t>;

// Copies, cuts and pastes between document panes and compares the results byte by byte. The small
// helpers build the private block by hand, so tests can state the exact bytes expected or feed in
// damaged ones. The fixture supplies synthetic fonts, a frame and a clipboard kept in memory,
// which it sets for all editors at once. Editing leaves work for idle time, so a test turns the
// idle rounds after each command before it looks at text, objects or history.
bytes B(const std::string& s) { return bytes(s.begin(), s.end()); }
bytes operator+(bytes a, const bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// An anchor takes four bytes in the text: the code, the object's list index in two bytes, and a
// closing zero.
bytes anchor(int object) {
    bytes b = {codeAnchor, 0, 0, 0};
    writeTwoDigit(b.data() + 1, object);
    return b;
}
// Low byte first: 300 becomes 2C 01, and -1 becomes FF FF, which ends the list of records.
bytes i16(int v) { return {uint8_t(v & 255), uint8_t((v >> 8) & 255)}; }
// These five bytes stand twice in the block's header and once in each record, before the text.
const bytes inherit = {0xDF, 0xDF, 0xDF, 0x70, 0xFF};
const bytes inheritPara = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x99, 0x76, 0x96, 0xFE, 0x99, 0x76, 0x96, 0xFE,
                           0x99, 0x76, 0x96, 0xFE};
// A paragraph record of the block: length, style, attributes without tabs, own attributes, text.
bytes record(const bytes& text, uint8_t style = 0) { return i16(int(text.size())) + bytes{style} + inheritPara + i16(0) + inherit + text; }
// The stored length leaves out the closing zero: "Arial" has length 5 and takes 10 bytes in all.
bytes fontEntry(int number, const std::string& name) { return i16(number) + i16(int(name.size())) + B(name) + bytes{0}; }

// A document whose idle rounds the test turns.
class clipDocument : public cDocument {
public:
    using cDocument::cDocument;
    // The kinds of the objects the document holds, in list order.
    std::vector<uint8_t> objectKinds() {
        // Entries without an object are skipped, so the result can be shorter than the object
        // count.
        std::vector<uint8_t> out;
        for (int16_t i = 0; i < doc().objects().count(); ++i)
            if (cObject* o = doc().objects().object(i)) out.push_back(o->typeId());
        return out;
    }
    std::string text(int32_t mainIndex) {
        // Paragraph numbers run over the whole document; the tests count from the first paragraph
        // of the first page.
        const int32_t p = doc().pages().at(0).firstPara + mainIndex;
        // The length is passed because in-band codes contain zero bytes, at which a plain C string
        // would end.
        return std::string(reinterpret_cast<const char*>(doc().paraText(p)), size_t(doc().paraLength(p)));
    }
    std::vector<std::string> mainText() {
        std::vector<std::string> out;
        // The main text runs on until there is no paragraph record.
        for (int32_t p = doc().pages().at(0).firstPara; doc().paraSpec(p); ++p)
            out.emplace_back(reinterpret_cast<const char*>(doc().paraText(p)), size_t(doc().paraLength(p)));
        return out;
    }
    int32_t m() { return doc().pages().at(0).firstPara; }
    void select(int32_t fromPara, int32_t fromOffset, int32_t toPara, int32_t toOffset) {
        // The anchor is set between the two caret moves: it takes the caret's position at that
        // moment, and the second move then opens the selection.
        placeCaret(m() + fromPara, fromOffset);
        anchorSelectionAtCaret();
        placeCaret(m() + toPara, toOffset);
        computeSelectionEnd();
        updateSelectionToCaret();
    }
};

struct docClipboard : ::testing::Test {
    zTestApp t;
    std::unique_ptr<zMDIAppFrame> frame;
    cDocumentOptions options;
    std::unique_ptr<zClipboard> clip = std::make_unique<zClipboard>();

    void SetUp() override {
        // Synthetic faces of fixed width make the layout the same on every machine, whatever fonts
        // are installed.
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Times New Roman", 500, 800, 200),
                                      zSyntheticFace::fixed("Arial", 500, 800, 200),
                                      zSyntheticFace::fixed("Symbol", 500, 800, 200),
                                      zSyntheticFace::fixed("Courier New", 600, 800, 200)});
        installedFontList().build({"Times New Roman", "Arial", "Symbol", "Courier New"}, {});
        registerGraphKind();
        registerPictureKind();
        frame = openTestFrame(t);
        usePlainDocumentLook(options);
        // The editors share this one pointer, so a test that swaps the clipboard must put this one
        // back, and TearDown clears the pointer before clip is destroyed.
        cDocEditor::setClipboard(clip.get());
        // The box and beep logs outlive a single test; without clearing them the beep counts below
        // would include earlier ones.
        scriptedBoxes().clear();
        clearBeepLog();
    }
    void TearDown() override {
        cDocEditor::setClipboard(nullptr);
        // The application must let go of the frame before the frame is destroyed.
        t.app().setMainFrame(nullptr);
        frame.reset();
        // The catalogue is shared by the whole program, so the installed fonts come back for later
        // tests.
        zFontCatalogue::useInstalled();
    }
    // A new Report with these main paragraphs, laid out, its history empty.
    std::unique_ptr<clipDocument> make(const std::vector<bytes>& mainText = {B("")}) {
        auto d = std::make_unique<clipDocument>(frame.get(), nullptr, options, nullptr);
        d->move(0, 0, 600, 400);
        d->show();
        EXPECT_TRUE(d->doc().createEmptySections());
        const int32_t m = d->m();
        int32_t pos = 0;
        // The new Report already has an empty main paragraph. The first text fills it and the
        // others are inserted after it, so mainText must hold at least one entry.
        d->doc().insertParagraphBytes(m, pos, mainText[0].data(), int32_t(mainText[0].size()));
        for (size_t i = 1; i < mainText.size(); ++i)
            d->doc().insertParagraph(m + int32_t(i), reinterpret_cast<const char*>(mainText[i].data()),
                               int32_t(mainText[i].size()));
        idle(*d);
        // Cleared only after the layout has settled, so that the first undo in a test takes back
        // the test's own command and not this filling.
        d->doc().opManager().clear();
        d->resetEditHistory();
        return d;
    }
    void idle(cDocEditor& d) {
        // idleProcessing() returns true while work is left. The limit keeps a pane that never
        // settles from hanging the run; reaching it reports nothing by itself, and the checks that
        // follow have to catch it.
        for (int i = 0; i < 100000 && d.idleProcessing(); ++i) t.driver().idle();
    }
    bytes block() {
        uint32_t n = 0;
        // The caller owns the returned memory, so the bytes are copied out before it is freed. A
        // missing format comes back as an empty vector.
        uint8_t* data = clip->getData(cDocEditor::documentClipboardFormat(), &n);
        bytes out = data ? bytes(data, data + n) : bytes();
        globalFree(data);
        return out;
    }
    void putBlock(const bytes& b) {
        zClipContents foreign;
        foreign.items.emplace_back(zClipboard::mimeType(cDocEditor::documentClipboardFormat()),
                                   std::string(b.begin(), b.end()));
        // setForeign makes the contents look as if another program had put them there. The cast
        // holds only for the fixture's memory clipboard, not for the system store.
        static_cast<zMemoryClipboardStore&>(clip->store()).setForeign(foreign);
    }
    void putText(const std::string& utf8) {
        zClipContents foreign;
        foreign.items.emplace_back("text/plain;charset=utf-8", utf8);
        static_cast<zMemoryClipboardStore&>(clip->store()).setForeign(foreign);
    }
    // The fonts and colours of a new Report, as the block carries them.
    static bytes reportTables() {
        // Each table begins with its count: four fonts, then three colours of five bytes each.
        // That is 2 + 57 + 2 + 15 = 76 bytes.
        return i16(4) + fontEntry(0, "Times New Roman") + fontEntry(1, "Arial") + fontEntry(2, "Symbol") +
               fontEntry(3, "Courier New") + i16(3) + bytes{1, 0, 0, 0, 0, 1, 255, 255, 255, 0, 1, 192, 192, 192, 0};
    }
};
}  // namespace

TEST_F(docClipboard, CopyOfThreeCharactersGivesTheExactBlockAndText) {
    auto d = make({B("xabcx")});
    d->select(0, 1, 0, 4);
    d->copy();
    idle(*d);
    // A count of no objects, the font and colour tables, two attribute sets, one record and the
    // closing -1.
    const bytes expected = i16(0) + reportTables() + inherit + inherit + record(B("abc")) + i16(-1);
    // 2 + 76 + 10 for the header, 27 + 3 for the record and 2 for the end make 120.
    EXPECT_EQ(expected.size(), 120u);
    EXPECT_EQ(block(), expected);
    char* text = clip->getText();
    ASSERT_NE(text, nullptr);
    // The text form ends the last paragraph with a line break too, although only part of it was
    // selected.
    EXPECT_STREQ(text, "abc\r\n");
    globalFree(text);
    EXPECT_TRUE(cDocEditor::clipboardHasDocumentData());
    EXPECT_EQ(d->mainText(), std::vector<std::string>{"xabcx"});
}

TEST_F(docClipboard, ACopyPastedIntoAnotherDocumentCopiesBackToTheSameBlock) {
    const bytes bold = {codeStyleBits, 0xDF, 0};
    auto a = make({B("Title"), B("one ") + bold + B("two"), B("three\tx")});
    // The second paragraph in a style of its own, centred, with a tab stop.
    cParaSpec* second = a->doc().paraSpec(a->m() + 1);
    second->style = 2;
    second->para.align = 1;
    second->para.tabs.setTab(0, 25.0f, 0.1f);
    // The record was changed directly and not by a command, so the layout has to be asked for.
    a->doc().scheduleFullRelayout(0);
    idle(*a);
    a->select(0, 2, 2, 3);
    a->copy();
    idle(*a);
    const bytes first = block();
    ASSERT_FALSE(first.empty());

    auto b = make();
    b->placeCaret(b->m(), 0);
    b->paste(-1);
    idle(*b);
    // The s suffix keeps the zero inside the code; a plain literal would be cut off after \xDF.
    // The outer paragraphs arrive only as far as they were selected.
    EXPECT_EQ(b->mainText(), (std::vector<std::string>{"tle", "one \x03\xDF\0two"s, "thr"}));
    const cParaSpec* pasted = b->doc().paraSpec(b->m() + 1);
    EXPECT_EQ(pasted->style, 2);
    EXPECT_EQ(pasted->para.align, 1);
    EXPECT_EQ(pasted->para.tabs.count(), 1);

    // The paste and what follows it are one step of the history.
    EXPECT_EQ(b->undoCommand(0), 1);
    idle(*b);
    EXPECT_EQ(b->mainText(), std::vector<std::string>{""});
    EXPECT_EQ(b->redoCommand(0), 1);
    idle(*b);
    ASSERT_EQ(b->mainText().size(), 3u);

    b->select(0, 0, 2, 3);
    b->copy();
    idle(*b);
    const bytes again = block();
    EXPECT_EQ(again.size(), first.size());
    // Only the first difference is reported, since one shifted byte would make all the following
    // ones differ. The shorter length bounds the loop, and the size check above covers the rest.
    for (size_t i = 0; i < std::min(again.size(), first.size()); ++i)
        if (again[i] != first[i]) {
            ADD_FAILURE() << "differs at " << i << ": " << int(again[i]) << " " << int(first[i]);
            break;
        }
}

TEST_F(docClipboard, PlainTextPastesLineByLineWithControlBytesBlank) {
    auto d = make({B("xy")});
    // The literal is split because d is a hexadecimal digit and would otherwise be read as part of
    // \x01.
    putText("a\tb\r\nc\x01" "d");
    d->placeCaret(d->m(), 1);
    d->paste(-1);
    idle(*d);
    // The paste splits "xy" at the caret: x goes before the first line and y after the last. The
    // tab and the control byte each become one blank.
    EXPECT_EQ(d->mainText(), (std::vector<std::string>{"xa b", "c dy"}));
    EXPECT_EQ(d->caret().paragraph, d->m() + 1);
    // The caret stands after the pasted "c d" and before the y.
    EXPECT_EQ(d->caret().offset, 3);
    // One step of the history takes it all back.
    EXPECT_EQ(d->undoCommand(0), 1);
    idle(*d);
    EXPECT_EQ(d->mainText(), std::vector<std::string>{"xy"});
}

TEST_F(docClipboard, CutThenPasteReusesTheCutEntryAndASecondPasteAppendsACopy) {
    auto d = make({B("a") + anchor(0) + B("b"), B("end")});
    auto* graph = new cGraph(&d->doc().info(), 1);
    ASSERT_EQ(d->doc().objects().add(graph), 0);
    // Ending at the start of the next paragraph takes the first one whole, including its end, so
    // that only "end" is left.
    d->select(0, 0, 1, 0);
    d->cut();
    idle(*d);
    EXPECT_EQ(d->mainText(), std::vector<std::string>{"end"});
    // The cut object stays in the list and only loses its placed flag, which lets a paste take the
    // same entry again.
    EXPECT_FALSE(d->doc().objects().entry(0)->flags & objectEntryPlaced);
    EXPECT_EQ(d->cutFlag(), 1);

    d->placeCaret(d->m(), 0);
    d->paste(-1);
    idle(*d);
    const bytes first = B("a") + anchor(0) + B("b");
    EXPECT_EQ(d->text(0), std::string(first.begin(), first.end()));
    EXPECT_EQ(d->doc().objects().count(), 1);
    // The same pointer as before: the object was put back, not rebuilt from the block.
    EXPECT_EQ(d->doc().objects().object(0), graph);
    EXPECT_TRUE(d->doc().objects().entry(0)->flags & objectEntryPlaced);

    d->paste(-1);
    idle(*d);
    ASSERT_EQ(d->doc().objects().count(), 2);
    EXPECT_EQ(d->doc().objects().object(1)->typeId(), objectTypeGraph);
    EXPECT_TRUE(d->doc().objects().entry(1)->flags & objectEntryPlaced);
    // The cut's entry is in the text again, so this paste adds a copy as object 1 and its anchor
    // is renumbered from 0 to 1.
    bytes second = B("a") + anchor(1) + B("b");
    EXPECT_EQ(d->text(1), std::string(second.begin(), second.end()));
    EXPECT_EQ(d->text(2), "end");
}

TEST_F(docClipboard, UndoOfACutPutsTheObjectBackAsPlaced) {
    auto d = make({B("a") + anchor(0) + B("b"), B("end")});
    ASSERT_EQ(d->doc().objects().add(new cGraph(&d->doc().info(), 1)), 0);
    d->select(0, 0, 1, 0);
    d->cut();
    idle(*d);
    ASSERT_EQ(d->mainText(), std::vector<std::string>{"end"});
    // The cut may take more than one step of the history, so undo is repeated, at most three
    // times, until both paragraphs are back.
    for (int i = 0; i < 3 && d->mainText().size() == 1; ++i) {
        d->undoCommand(0);
        idle(*d);
    }
    EXPECT_EQ(d->mainText().size(), 2u);
    EXPECT_TRUE(d->doc().objects().entry(0)->flags & objectEntryPlaced);
    // With the object back in the text there is no cut entry left for a paste to reuse.
    EXPECT_EQ(d->cutFlag(), 0);
}

TEST_F(docClipboard, ForeignObjectsAreAppendedAndFontsAndColoursRemapped) {
    // The source: its own graph as object 0, a font the target lacks and a colour the target has
    // at another index.
    auto source = make({B("x") + anchor(0) + B("y")});
    ASSERT_EQ(source->doc().objects().add(new cGraph(&source->doc().info(), 1)), 0);
    // The graph brought its colours into the table; these two come after them.
    source->doc().colors().findOrAdd(std::array<uint8_t, 4>{10, 20, 30, 0}.data());
    const int shared = source->doc().colors().findOrAdd(std::array<uint8_t, 4>{40, 50, 60, 0}.data());
    // The target holds this colour at index 3, so the source must have it elsewhere, or a missing
    // remap would go unnoticed.
    ASSERT_GT(shared, 3);
    // The code carries the colour's index plus 32; after the paste, index 3 has to appear as 35.
    const bytes colour = {codeColor, uint8_t(shared + 32), 0};
    int32_t pos = 1;
    source->doc().insertParagraphBytes(source->m(), pos, colour.data(), 3);
    source->select(0, 0, 0, source->doc().paraLength(source->m()));
    source->copy();
    idle(*source);

    auto target = make({B("")});
    // Added before the graphs, because they bring colours of their own and would push this one
    // past index 3.
    target->doc().colors().findOrAdd(std::array<uint8_t, 4>{40, 50, 60, 0}.data());  // index 3 here
    ASSERT_EQ(target->doc().objects().add(new cGraph(&target->doc().info(), 1)), 0);
    // Two objects are already there, so the pasted one gets index 2 and its anchor has to change
    // from 0 to 2.
    ASSERT_EQ(target->doc().objects().add(new cGraph(&target->doc().info(), 1)), 1);
    target->placeCaret(target->m(), 0);
    target->paste(-1);
    idle(*target);
    ASSERT_EQ(target->doc().objects().count(), 3);
    EXPECT_TRUE(target->doc().objects().entry(2)->flags & objectEntryPlaced);
    const bytes expected = B("x") + bytes{codeColor, uint8_t(3 + 32), 0} + anchor(2) + B("y");
    EXPECT_EQ(target->text(0), std::string(expected.begin(), expected.end()));
    // Undone, the pasted object is no longer in the text: a save leaves it out.
    EXPECT_EQ(target->undoCommand(0), 1);
    idle(*target);
    EXPECT_FALSE(target->doc().objects().entry(2)->flags & objectEntryPlaced);
}

TEST_F(docClipboard, DamagedBlocksPasteOnlyWhatIsSound) {
    const bytes header = i16(0) + reportTables() + inherit + inherit;
    // A record whose length runs past the data: only the records before it go in.
    {
        auto d = make({B("")});
        // The second record claims 40 bytes but only 5 follow. The line feed in the first one ends
        // its paragraph, which leaves the empty one after "ok".
        putBlock(header + record(B("ok\n")) + i16(40) + bytes{0} + inheritPara + i16(0) + inherit + B("short"));
        d->paste(-1);
        idle(*d);
        EXPECT_EQ(d->mainText(), (std::vector<std::string>{"ok", ""}));
    }
    // An anchor of an object that did not come along is dropped; a stray control byte is a blank.
    {
        auto d = make({B("")});
        // The header counts no objects, so the anchor of object 7 has nothing to refer to.
        putBlock(header + record(B("a") + anchor(7) + B("b\x07" "c")) + i16(-1));
        d->paste(-1);
        idle(*d);
        EXPECT_EQ(d->mainText(), std::vector<std::string>{"ab c"});
        EXPECT_EQ(d->doc().objects().count(), 0);
    }
    // Every prefix of a sound block with an object: nothing is read past the data.
    auto source = make({B("p") + anchor(0) + B("q"), B("r")});
    ASSERT_EQ(source->doc().objects().add(new cGraph(&source->doc().info(), 1)), 0);
    source->select(0, 0, 1, 1);
    source->copy();
    idle(*source);
    const bytes whole = block();
    ASSERT_GT(whole.size(), 100u);
    auto d = make({B("")});
    // The step is a 97th of the size, but at least 1: a block of 400 bytes is tried at lengths 0,
    // 4, 8 and so on to 396. All the pastes go into the same document, one after another.
    for (size_t n = 0; n < whole.size(); n += std::max<size_t>(1, whole.size() / 97)) {
        putBlock(bytes(whole.begin(), whole.begin() + ptrdiff_t(n)));
        d->paste(-1);
        idle(*d);
    }
    // What came in may hold only bytes from 32 up, zeros and anchor codes. The unsigned cast keeps
    // bytes above 127 from counting as negative.
    for (const std::string& p : d->mainText())
        for (char c : p) EXPECT_TRUE(uint8_t(c) >= 32 || c == 0 || c == codeAnchor) << int(c);
}

TEST_F(docClipboard, PasteOverASelectionDeletesItFirstAndPastesAfterwards) {
    auto d = make({B("hello world")});
    putText("there");
    d->select(0, 6, 0, 11);
    // "hello " has six characters, so the paste has to land at offset 6 once "world" is gone.
    ASSERT_EQ(d->selectionInfo().start->offset, 6);
    ASSERT_EQ(d->selectionInfo().end->offset, 11);
    d->paste(-1);
    idle(*d);
    EXPECT_EQ(d->mainText(), std::vector<std::string>{"hello there"});
}

TEST_F(docClipboard, PasteSpecialListsTheFormsAndPastesTheChosenOne) {
    auto a = make({B("bold")});
    a->select(0, 0, 0, 4);
    a->copy();
    idle(*a);
    auto d = make({B("")});
    // Both forms offered, ours first; choosing the text pastes the text form.
    t.script().dialog(pasteSpecialDialogId).expectFocus(pasteSpecialDlgList).select(pasteSpecialDlgList, 1).click(idOk);
    d->pasteSpecial();
    idle(*d);
    // The text form is "bold" with a line break, and that break makes the empty second paragraph.
    EXPECT_EQ(d->mainText(), (std::vector<std::string>{"bold", ""}));
    {
        t.script().dialog(pasteSpecialDialogId).click(idCancel);
        // The constructor plays the queued Cancel, after which the list can still be read.
        cPasteSpecialDlg dialog(nullptr, *clip, "Cavorin-Document");
        auto* list = static_cast<zListBox*>(dialog.control(100));
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->itemText(0), "Cavorin-Document");
        EXPECT_EQ(list->itemText(1), "Unformatted Text");
        EXPECT_EQ(dialog.text(), "Paste Special");
    }
    // An empty clipboard lists nothing and OK pastes nothing.
    clip->empty();
    t.script().dialog(pasteSpecialDialogId).click(idOk);
    d->pasteSpecial();
    idle(*d);
    EXPECT_EQ(d->mainText(), (std::vector<std::string>{"bold", ""}));
}

TEST_F(docClipboard, RefusedCommandsBeepAndChangeNothing) {
    auto d = make({B("abc")});
    d->select(0, 0, 0, 2);
    cDocEditor::setClipboard(nullptr);
    d->copy();
    d->paste(-1);
    // One beep each for copy and paste without a clipboard.
    EXPECT_EQ(beepLog().size(), 2u);
    cDocEditor::setClipboard(clip.get());
    // With the clipboard back, it is the edit mode that refuses the cut, which adds the third
    // beep.
    d->setEditMode(0);
    d->cut();
    EXPECT_EQ(beepLog().size(), 3u);
    EXPECT_EQ(d->mainText(), std::vector<std::string>{"abc"});
}

TEST_F(docClipboard, TwoDocumentsThroughTheSystemClipboard) {
    zClipboard system(makeSystemClipboardStore());
    cDocEditor::setClipboard(&system);
    auto a = make({B("one ") + bytes{codeStyleBits, 0xDF, 0} + B("two"), B("three")});
    auto b = make({B("")});
    a->select(0, 0, 1, 5);
    a->copy();
    idle(*a);
    EXPECT_TRUE(cDocEditor::clipboardHasDocumentData());
    b->placeCaret(b->m(), 0);
    b->paste(-1);
    idle(*b);
    EXPECT_EQ(b->mainText(), a->mainText());
    char* text = system.getText();
    ASSERT_NE(text, nullptr);
    // The style code in the first paragraph is left out of the text form.
    EXPECT_STREQ(text, "one two\r\nthree\r\n");
    globalFree(text);
    // The local clipboard ends with this test, so the shared pointer goes back to the fixture's
    // one first.
    cDocEditor::setClipboard(clip.get());
}

TEST_F(docClipboard, ASelectedObjectGoesAsBlockAndMetafileAndAPastedPictureBecomesAnObject) {
    auto d = make({B("a") + anchor(0) + B("b")});
    auto* graph = new cGraph(&d->doc().info(), 1);
    ASSERT_EQ(d->doc().objects().add(graph), 0);
    graph->setWidth(40);
    graph->setHeight(30);
    d->placeCaret(d->m(), 1);
    d->markObjectSelected(graph, 0);
    d->copy();
    idle(*d);
    EXPECT_TRUE(clip->has(cDocEditor::documentClipboardFormat()));
    // A selected object has no text form, so only the block and the metafile are offered.
    EXPECT_FALSE(clip->hasText());
    zMetafilePict picture;
    ASSERT_TRUE(clip->getMetafilePict(picture));
    // The extents are a hundred times the graph's width and height: 40 gives 4000 and 30 gives
    // 3000.
    EXPECT_EQ(picture.xExt, 4000);
    EXPECT_EQ(picture.yExt, 3000);
    EXPECT_GT(picture.metafile.size(), 100u);
    {
        // The graph as another program would show the metafile.
        zBitmap shown(400, 300);
        zBitmapDisplay display(shown);
        display.fillRect({0, 0, 400, 300}, zBrush(0xFFFFFF));
        playMetafile(picture.metafile, display, {0, 0, 400, 300});
        display.release();
        std::filesystem::create_directories(CAVORIN_PICTURES_DIR);
        EXPECT_TRUE(writePngFile(shown, std::string(CAVORIN_PICTURES_DIR) + "/copiedGraphMetafile.png"));
        int dark = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) dark += shown.pixel(x, y) != 0xFFFFFF;
        // An empty metafile would leave all 120000 pixels white; more than 500 others show that
        // the graph was drawn.
        EXPECT_GT(dark, 500);
    }
    // The block holds the object and the anchor alone.
    const bytes b = block();
    ASSERT_GT(b.size(), 5u);
    // The block opens with one object, its index 0 and its type.
    EXPECT_EQ(bytes(b.begin(), b.begin() + 5), (i16(1) + i16(0) + bytes{objectTypeGraph}));

    // Pasted as a picture: a new picture object at the caret.
    auto e = make();
    // The block is on the clipboard as well; asking for form 2 takes the picture, so the result is
    // a picture and not a graph.
    e->paste(2);
    idle(*e);
    EXPECT_EQ(e->objectKinds(), bytes{objectTypePicture});
    ASSERT_EQ(e->doc().objects().count(), 1);
    EXPECT_EQ(e->doc().objects().object(0)->typeId(), objectTypePicture);
    // A bitmap from another program too.
    const std::vector<uint32_t> red(12, 0xFF0000);
    clip->empty();
    clip->setBitmap(4, 3, red.data());
    e->paste(-1);
    idle(*e);
    EXPECT_EQ(e->objectKinds(), (bytes{objectTypePicture, objectTypePicture}));
}

TEST_F(docClipboard, DataWrittenByAnotherProgramSinceACutHasItsObjectsAppended) {
    auto d = make({B("a") + anchor(0) + B("b"), B("end")});
    ASSERT_EQ(d->doc().objects().add(new cGraph(&d->doc().info(), 1)), 0);
    d->select(0, 0, 1, 0);
    d->cut();
    idle(*d);
    ASSERT_EQ(d->cutFlag(), 1);
    // The same bytes, but put there by someone else: the cut's entry is not theirs to reuse.
    putBlock(block());
    d->placeCaret(d->m(), 0);
    d->paste(-1);
    idle(*d);
    ASSERT_EQ(d->doc().objects().count(), 2);
    const bytes expected = B("a") + anchor(1) + B("b");
    EXPECT_EQ(d->text(0), std::string(expected.begin(), expected.end()));
    // The cut's own entry stays out of the text; the pasted anchor refers to the new object 1.
    EXPECT_FALSE(d->doc().objects().entry(0)->flags & objectEntryPlaced);
}

TEST_F(docClipboard, ALargePictureGoesOnlyAsPicturesAndCutDeletesIt) {
    auto d = make({B("a") + anchor(0) + B("b")});
    auto* bitmap = new zBitmap(20, 20);
    // The two halves have different colours, so a mirrored image or swapped colour bytes would
    // show in the pixel checks below.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) bitmap->setPixel(x, y, x < 10 ? 0x0000FF : 0xFF0000);
    cPicture* picture = cPicture::cPictureFromBitmap(&d->doc().info(), bitmap);
    ASSERT_NE(picture, nullptr);
    // The test depends on a picture too large for the block; this stops it if the picture ever
    // becomes smaller.
    ASSERT_GT(picture->tapeSize(), 256u);
    ASSERT_EQ(d->doc().objects().add(picture), 0);
    d->placeCaret(d->m(), 1);
    d->markObjectSelected(picture, 0);
    d->copy();
    idle(*d);
    EXPECT_FALSE(clip->has(cDocEditor::documentClipboardFormat()));
    EXPECT_TRUE(clip->has(cfMetafilePict));
    EXPECT_TRUE(clip->has(cfBitmap));
    zClipImage image;
    ASSERT_TRUE(clip->getBitmap(image));
    EXPECT_EQ(image.width, 20);
    EXPECT_EQ(image.pixels[0], 0x0000FFu);
    // Pixels 0 and 19 are the two ends of the first row.
    EXPECT_EQ(image.pixels[19], 0xFF0000u);

    d->cut();
    idle(*d);
    EXPECT_EQ(d->mainText(), std::vector<std::string>{"ab"});
    // The selection must not keep pointing at an object that has left the text.
    EXPECT_EQ(d->selectedObject(), nullptr);
}

TEST_F(docClipboard, PasteNeverGoesIntoAFieldsText) {
    // The field takes offsets 1 to 4: its code, the digits 1 and 2, and the closing zero, with b
    // at 5.
    const bytes fieldText = bytes{codeFigureField} + B("12") + bytes{0};
    auto d = make({B("a") + fieldText + B("b")});
    putText("x");
    d->placeCaret(d->m(), 3);  // between the field's digits
    ASSERT_EQ(d->caret().kindAtCaret, 3);
    d->paste(-1);
    idle(*d);
    EXPECT_EQ(beepLog().size(), 1u);
    // The literal is split so that the digits are not read as part of \x0F, and the zero is added
    // as a character because a literal would end there.
    EXPECT_EQ(d->text(0), std::string("a\x0F" "12") + '\0' + "b");
    // From right after the code the paste goes before the field.
    d->placeCaret(d->m(), 2);
    ASSERT_EQ(d->caret().kindAtCaret, 3);
    d->paste(-1);
    idle(*d);
    EXPECT_EQ(d->text(0), std::string("ax\x0F" "12") + '\0' + "b");
    // From the field's end it goes after the field.
    d->placeCaret(d->m(), 5);
    d->paste(-1);
    idle(*d);
    EXPECT_EQ(d->text(0), std::string("ax\x0F" "12") + '\0' + "xb");
}
