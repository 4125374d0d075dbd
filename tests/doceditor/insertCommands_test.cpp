// The Insert menu driven through the document's command handler on a real pane offscreen:
// captions with their style change as one undo step, number, page and date fields, viewers,
// equations and pictures made by stand-in kinds, the refusals while work is pending or inside a
// field, a failed insertion that leaves nothing behind, and the Viewer popup.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "shell/commandIds.h"
#include "testBox.h"
#include "docTestPane.h"
#include "doceditor/cDocument.h"
#include "doceditor/insertMakers.h"
#include "docdialogs/cDateDlg.h"
#include "docmodel/docUndoRecords.h"
#include "objects/cObject.h"
#include "objects/objectFactory.h"
#include "platform/core/zEvents.h"
#include "platform/localTime.h"
#include "platform/system.h"
#include "platform/test/zTestApp.h"
#include "shell/menuResources.h"
#include "util/cFileStream.h"
#include "util/cTape.h"
#include "util/text/cOpList.h"

namespace {

using bytes = std::vector<uint8_t>;

// A stand-in for every kind the Insert menu makes: a box whose dialog answers as told and
// writes its old and new forms, so the tapes it is given must grow.
class fakeObject : public cTestBox {
public:
    // Constructions less destructions. SetUp doesn't reset it, and TearDown expects 0 once the
    // document is gone, so an object that a command drops without deleting fails the test that
    // made it.
    static int live, edits, tapeWrites;
    // The result each scripted edit hands back: 1 accepts the dialog, 0 cancels it. SetUp puts it
    // back to 1, so a test that sets 0 doesn't affect the next.
    static int32_t answer;
    explicit fakeObject(uint8_t id) : id_(id) { ++live; }
    ~fakeObject() override { --live; }
    uint8_t typeId() override { return id_; }
    void typeName(cString& name) override { name.append("Fake"); }
    // Stands in for an object's dialog. It writes 100 bytes to both tapes whatever the answer, and
    // tapeWrites goes up only if both tapes are still good and the old form's tape stands at 100.
    int32_t edit(zWindow*, cTape& oldForm, cTape& newForm, cExModule*, int32_t) override {
        ++edits;
        const uint8_t form[100] = {};
        oldForm.write(form, sizeof form);
        newForm.write(form, sizeof form);
        if (oldForm.good() && newForm.good() && oldForm.position() == 100) ++tapeWrites;
        return answer;
    }
    // Counts calls per object, which is how the frame command's test sees whether the command
    // reached the selected object.
    void startAnimation() override { ++started; }
    int32_t started = 0;

private:
    uint8_t id_;
};
int fakeObject::live = 0, fakeObject::edits = 0, fakeObject::tapeWrites = 0;
int32_t fakeObject::answer = 1;

// The equation values record the last call to fakeEquation, with -1 meaning none yet;
// pictureLoaded is an input, the result fakePicture reports to its caller.
int32_t lastEquationKind = -1, lastEquationSize = -1, pictureLoaded = 1;

cObject* fakeEquation(cDocInfo*, int32_t kind, int32_t size) {
    lastEquationKind = kind;
    lastEquationSize = size;
    return new fakeObject(objectTypeEquation);
}
// An object comes back even when loaded is 0, so the command has to delete it itself in that case;
// the live count shows whether it did.
cObject* fakePicture(zWindow*, cDocInfo*, int32_t& loaded) {
    loaded = pictureLoaded;
    return new fakeObject(objectTypePicture);
}

// The type id is a template argument so that the three lambdas can use it without capturing
// anything.
template <uint8_t id>
cObjectKind fakeKind() {
    cObjectKind k;
    k.typeId = id;
    k.makeForDocument = [](cDocInfo*) -> cObject* { return new fakeObject(id); };
    k.makePrototype = []() -> cObject* { return new fakeObject(id); };
    k.makeWithDefaults = [](cDocInfo*) -> cObject* { return new fakeObject(id); };
    return k;
}

// A document pane that takes the commands as the program window passes them on.
struct insertCommands : docPaneTest {
    std::unique_ptr<cDocument> doc;
    std::vector<cObjectKind> keptKinds;
    cInsertObjectMakers keptMakers;

    void SetUp() override {
        docPaneTest::SetUp();
        registerShellResources();
        for (const cObjectKind& fake : {fakeKind<objectTypeNumber>(), fakeKind<objectTypeTable>(),
                                        fakeKind<objectTypeGraph>(), fakeKind<objectTypeImage>()}) {
            // Copied before the fake is registered under the same id, so TearDown can put the
            // earlier kind back. An id with no kind yet adds nothing to the list.
            if (const cObjectKind* k = findObjectKind(fake.typeId)) keptKinds.push_back(*k);
            registerObjectKind(fake);
        }
        keptMakers = insertObjectMakers();
        setInsertObjectMakers({fakeEquation, fakePicture});
        fakeObject::answer = 1;
        fakeObject::edits = fakeObject::tapeWrites = 0;
        pictureLoaded = 1;
        doc = std::make_unique<cDocument>(frame.get(), nullptr, options, nullptr);
        doc->move(0, 0, 600, 400);
        doc->show();
        doc->setFocus();
        doc->doc().createEmptySections();
        // Finishes the layout work of the new sections. Inserts are refused with a beep while work
        // is pending, so without this the first command of a test would fail.
        idle();
        clearBeepLog();
    }
    void TearDown() override {
        // The document goes first: its objects must be destroyed before the live count is checked
        // and before their kinds are unregistered.
        doc.reset();
        EXPECT_EQ(fakeObject::live, 0);
        setInsertObjectMakers(keptMakers);
        for (uint8_t id : {objectTypeNumber, objectTypeTable, objectTypeGraph, objectTypeImage})
            unregisterObjectKind(id);
        // Only the ids that had a kind before SetUp get one back; the others stay unregistered.
        for (const cObjectKind& k : keptKinds) registerObjectKind(k);
        docPaneTest::TearDown();
    }
    // Sends the command as a menu choice and returns the handler's result. The tests get 1 even
    // for a command refused with a beep, so refusal has to be read from the beep log.
    int32_t send(int32_t id) {
        zCommandEvt e;
        e.id = id;
        e.notification = notifyMenu;
        return static_cast<zWindow&>(*doc).onCommand(e);
    }
    // Idle rounds until the pane leaves the idle list.
    void idle() {
        // The limit of 10000 rounds keeps a pane that never leaves the idle list from hanging the
        // suite.
        for (int i = 0; i < 10000 && doc->idleProcessing(); ++i) t.driver().idle();
    }
    // Paragraph numbers run through the whole document, sections included, so the main text's
    // first paragraph is taken from the first page at each call.
    int32_t mainFirst() { return doc->doc().pages().at(0).firstPara; }
    bytes text(int32_t mainIndex = 0) {
        const int32_t p = mainFirst() + mainIndex;
        const uint8_t* b = doc->doc().paraText(p);
        return b ? bytes(b, b + doc->doc().paraLength(p)) : bytes();
    }
    // The whole document as its file holds it.
    std::string fileBytes() {
        const std::string path = (std::filesystem::temp_directory_path() / "cavorin-insert-test.drf").string();
        {
            // The inner block ends the stream's life before the file is opened again for reading,
            // so the comparison sees everything that was written.
            cFileStream s(path.c_str(), "w");
            EXPECT_TRUE(doc->doc().saveToDocumentFile(s));
        }
        std::ifstream in(path, std::ios::binary);
        std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::filesystem::remove(path);
        return out;
    }
    // The undo log and the edit history as they stand.
    std::string logBytes() {
        // Each record becomes kind, line, column and count, then d for done or u for undone. The
        // ring's state follows the bar, so a changed history shows even when the records are the
        // same.
        std::string out;
        doc->doc().opManager().ops.forEachLive([&](const cOpRecord& r, bool done) {
            out += std::to_string(r.kind) + "," + std::to_string(r.line) + "," + std::to_string(r.column) + "," +
                   std::to_string(r.count) + (done ? "d;" : "u;");
        });
        const cUndoRing& h = doc->history();
        out += "|" + std::to_string(h.current) + "," + std::to_string(h.newest) + "," + std::to_string(h.oldest) +
               "," + std::to_string(h.closed);
        return out;
    }
    // The document records of the undo log's groups, oldest first (text edits left out).
    std::vector<std::vector<int>> recordGroups() {
        // Starts with one open group, and each separator opens another. A last group without
        // document records is dropped, so back() is normally the newest step; a log with no such
        // records and no separators gives an empty result.
        std::vector<std::vector<int>> out(1);
        doc->doc().opManager().ops.forEachLive([&](const cOpRecord& r, bool) {
            if (r.kind == opSeparator) out.emplace_back();
            else if (r.kind >= opDataBase) out.back().push_back(r.kind - opDataBase);
        });
        if (out.back().empty()) out.pop_back();
        return out;
    }
    // Pending work: a layout pass started with the runner registered.
    void makeBusy() {
        // The pane must be on the idle list as well, or idle() would return at once and the
        // started pass would never finish.
        doc->setIdleProcessing(1);
        doc->doc().markPassStarted();
    }
};

bool contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

}  // namespace

TEST_F(insertCommands, AFigureCaptionSetsTheCaptionStyleAndUndoesInOneStep) {
    ASSERT_EQ(doc->doc().paraSpec(mainFirst())->style, 0);
    EXPECT_EQ(send(cmdFigureCaption), 1);
    // The caption is a field of code 0x17, the number 1 written as 0x21 0x20 (0x20 is added to
    // each byte), and a closing zero, followed by a full stop and a space.
    EXPECT_EQ(text(), (bytes{0x17, 0x21, 0x20, 0x00, 0x2E, 0x20}));
    EXPECT_EQ(doc->doc().paraSpec(mainFirst())->style, 3);
    const auto groups = recordGroups();
    ASSERT_GE(groups.size(), 2u);
    // The command leaves two groups: the style change, linked forward, and then the caption,
    // linked back. The links make them one step for the user, so the style record is in the last
    // group but one.
    const std::vector<int>& step = groups[groups.size() - 2];
    EXPECT_TRUE(contains(step, undoParaStyle));
    EXPECT_TRUE(contains(step, undoLinkNext));
    EXPECT_TRUE(contains(groups.back(), undoLinkPrevious));
    EXPECT_EQ(doc->caret().offset, 6);
    idle();
    // One Undo takes back the caption and the style; the linked group follows at idle time.
    EXPECT_EQ(send(cmdUndo), 1);
    idle();
    EXPECT_TRUE(text().empty());
    EXPECT_EQ(doc->doc().paraSpec(mainFirst())->style, 0);
    EXPECT_EQ(doc->doc().objects().count(), 0);
    EXPECT_TRUE(beepLog().empty());
}

TEST_F(insertCommands, AnEmptyParagraphsOwnLookGivesWayToTheCaptionWithARecord) {
    cParaSpec* spec = doc->doc().paraSpec(mainFirst());
    spec->chr.font = 2;
    spec->chr.size = 14;
    send(cmdTableCaption);
    // Font 2 and size 14 were set directly on the empty paragraph. The command returns them to the
    // defaults, and the record of that change sits in the first of the two linked groups.
    EXPECT_EQ(spec->chr, cCharAttr{});
    const auto groups = recordGroups();
    ASSERT_GE(groups.size(), 2u);
    EXPECT_TRUE(contains(groups[groups.size() - 2], undoCharAttrs));
}

TEST_F(insertCommands, CaptionsNumberOnAndAReferenceCaptionKeepsItsStyle) {
    send(cmdFigureCaption);
    idle();
    send(cmdTableCaption);
    idle();
    send(cmdFigureCaption);
    idle();
    // Each caption kind has its own count: figure 1 (0x17 0x21), table 1 (0x18 0x21), then figure
    // 2 (0x17 0x22). The table between them doesn't advance the figures.
    EXPECT_EQ(text(), (bytes{0x17, 0x21, 0x20, 0, '.', ' ', 0x18, 0x21, 0x20, 0, '.', ' ', 0x17, 0x22, 0x20, 0, '.', ' '}));
    doc->typeChar('\n');
    idle();
    send(cmdReferenceCaption);
    idle();
    EXPECT_EQ(text(1), (bytes{0x19, 0x21, 0x20, 0, '.', ' '}));
    // The new paragraph took style 3 from the caption before it; a reference caption asks for 0.
    EXPECT_EQ(doc->doc().paraSpec(mainFirst() + 1)->style, 0);
}

TEST_F(insertCommands, FieldsGoInWithTheCaretBackInsideANumberField) {
    send(cmdFigureNumber);
    // The underscore, 0x5F, holds the place of a number not yet typed; the first character typed
    // in the field replaces it.
    EXPECT_EQ(text(), (bytes{0x0F, 0x5F, 0x00}));
    idle();
    // Offset 1 is just after the field's code byte, and kind 3 means the caret is inside a field.
    EXPECT_EQ(doc->caret().offset, 1);
    EXPECT_EQ(doc->caret().kindAtCaret, 3);
    // Typing there fills the number text; a caption there beeps.
    doc->typeChar('7');
    EXPECT_EQ(text(), (bytes{0x0F, '7', 0x00}));
    idle();
    const std::string before = fileBytes();
    for (int32_t id : {cmdFigureCaption, cmdInsertVariable, cmdInsertEquation, cmdInsertPicture}) {
        clearBeepLog();
        send(id);
        EXPECT_EQ(beepLog().size(), 1u) << id;
    }
    EXPECT_EQ(fileBytes(), before);
    // A page-number field inserts nothing inside a field's number text.
    send(cmdPageNumber);
    EXPECT_EQ(text(), (bytes{0x0F, '7', 0x00}));
    idle();
    // Offset 3 is past the closing zero of the three-byte number field, so the caret is outside it
    // and the page field can go in.
    doc->placeCaret(mainFirst(), 3);
    send(cmdPageNumber);
    EXPECT_EQ(text(), (bytes{0x0F, '7', 0x00, 0x1A, 0x00}));
    for (int32_t id : {cmdTableNumber, cmdReferenceNumber, cmdEquationNumber}) {
        idle();
        // A number field leaves the caret inside itself, so the caret goes to the paragraph's end
        // before each command. The idle call comes first because pending work would have the
        // command refused.
        doc->placeCaret(mainFirst(), doc->doc().paraLength(mainFirst()));
        send(id);
    }
    EXPECT_EQ(text(), (bytes{0x0F, '7', 0, 0x1A, 0, 0x10, '_', 0, 0x11, '_', 0, 0x12, '_', 0}));
}

TEST_F(insertCommands, TheDateGoesInAsAFieldOrAsText) {
    setLocalTimeSource([] {
        std::tm tm{};
        // The tm structure counts years from 1900 and months from zero, so month 8 is September.
        tm.tm_year = 2023 - 1900;
        tm.tm_mon = 8;
        tm.tm_mday = 17;
        return tm;
    });
    t.script().dialog(dateDialogId).select(dateDlgList, 0).check(dateDlgAsField, 1).click(idOk);
    send(cmdInsertDate);
    EXPECT_EQ(text(), (bytes{0x1B, 0x21, 0x00}));
    idle();
    t.script().dialog(dateDialogId).select(dateDlgList, 4).click(idOk);
    send(cmdInsertDate);
    // Skips the three bytes of the date field inserted first. Both text() results live until the
    // end of this declaration, by when the string has copied the bytes.
    const std::string shown(reinterpret_cast<const char*>(text().data()) + 3, text().size() - 3);
    EXPECT_EQ(shown, "17 September, 2023");
    idle();
    const bytes kept = text();
    t.script().dialog(dateDialogId).click(idCancel);
    send(cmdInsertDate);
    EXPECT_EQ(text(), kept);
    setLocalTimeSource({});
}

TEST_F(insertCommands, ACancelledVariableViewerChangesNothing) {
    const std::string file = fileBytes(), log = logBytes();
    fakeObject::answer = 0;
    send(cmdInsertVariable);
    // One edit shows that the dialog really ran, so the unchanged file and log come from the
    // cancel and not from an earlier refusal.
    EXPECT_EQ(fakeObject::edits, 1);
    EXPECT_EQ(fakeObject::live, 0);
    EXPECT_EQ(fileBytes(), file);
    EXPECT_EQ(logBytes(), log);
    EXPECT_EQ(doc->doc().objects().count(), 0);
    EXPECT_TRUE(beepLog().empty());
}

TEST_F(insertCommands, ViewersAreAnchoredWithRecord34AndUndone) {
    struct row {
        int32_t id;
        uint8_t kind;
    };
    for (const row& r : {row{cmdInsertVariable, objectTypeNumber}, row{cmdInsertTable, objectTypeTable}, row{cmdInsertGraph, objectTypeGraph},
                         row{cmdInsertImage, objectTypeImage}}) {
        SCOPED_TRACE(r.id);
        const int32_t index = doc->doc().objects().count();
        const bytes before = text();
        send(r.id);
        bytes expected = before;
        // The anchor holds the object's index plus 0x20, so the fourth viewer, index 3, is written
        // as 0x15 0x23 0x20 0x00.
        expected.insert(expected.end(), {0x15, uint8_t(0x20 + index), 0x20, 0x00});
        EXPECT_EQ(text(), expected);
        ASSERT_NE(doc->doc().objects().object(index), nullptr);
        EXPECT_EQ(doc->doc().objects().entry(index)->flags, objectEntryTaken | objectEntryPlaced);
        EXPECT_TRUE(contains(recordGroups().back(), undoAnchorInserted));
        idle();
    }
    // The dialogs were given tapes that grow.
    EXPECT_EQ(fakeObject::tapeWrites, 4);
    send(cmdUndo);
    idle();
    // Four anchors of four bytes make 16, and undoing the last leaves 12. Its table entry remains
    // but is no longer marked as placed.
    EXPECT_EQ(text().size(), 12u);
    EXPECT_EQ(doc->doc().objects().entry(3)->flags & objectEntryPlaced, 0);
}

TEST_F(insertCommands, EquationsAreNumberedAndExpressionsAnchored) {
    send(cmdInsertEquation);
    EXPECT_EQ(lastEquationKind, 1);
    EXPECT_EQ(text(), (bytes{0x16, 0x21, 0x20, 0x20, 0x20, 0x00}));
    auto groups = recordGroups();
    ASSERT_GE(groups.size(), 2u);
    EXPECT_TRUE(contains(groups[groups.size() - 2], undoAnchorInserted));
    EXPECT_TRUE(contains(groups[groups.size() - 2], undoLinkNext));
    idle();
    send(cmdInsertEquation);
    // A numbered equation carries two values, its number and then its object index. The second
    // equation has number 2 (0x22 0x20) and object 1 (0x21 0x20).
    EXPECT_EQ(text(), (bytes{0x16, 0x21, 0x20, 0x20, 0x20, 0x00, 0x16, 0x22, 0x20, 0x21, 0x20, 0x00}));
    idle();
    send(cmdInsertExpression);
    EXPECT_EQ(lastEquationKind, 0);
    EXPECT_GT(lastEquationSize, 0);
    // Two numbered equations of six bytes and one plain anchor of four make 16, so the
    // expression's code is at index 12.
    EXPECT_EQ(text().size(), 16u);
    EXPECT_EQ(text()[12], 0x15);
    idle();
    // Cancelled: the equation goes again with nothing written.
    const std::string file = fileBytes(), log = logBytes();
    fakeObject::answer = 0;
    send(cmdInsertEquation);
    EXPECT_EQ(fileBytes(), file);
    EXPECT_EQ(logBytes(), log);
}

TEST_F(insertCommands, APictureGoesInOnlyWhenAFileWasLoaded) {
    pictureLoaded = 0;
    send(cmdInsertPicture);
    EXPECT_TRUE(text().empty());
    EXPECT_EQ(fakeObject::live, 0);
    pictureLoaded = 1;
    send(cmdInsertPicture);
    EXPECT_EQ(text(), (bytes{0x15, 0x20, 0x20, 0x00}));
    // The picture's own dialog is not run: the file dialog was its choice.
    EXPECT_EQ(fakeObject::edits, 0);
}

TEST_F(insertCommands, InsertsBeepWhileWorkIsPendingAndBreaksWait) {
    makeBusy();
    const std::string file = fileBytes(), log = logBytes();
    for (int32_t id : {cmdInsertVariable, cmdInsertTable, cmdInsertGraph, cmdInsertImage, cmdFigureNumber, cmdTableNumber, cmdReferenceNumber, cmdEquationNumber, cmdFigureCaption, cmdTableCaption, cmdReferenceCaption, cmdPageNumber, cmdInsertDate, cmdInsertEquation, cmdInsertExpression,
                       cmdInsertPicture}) {
        clearBeepLog();
        EXPECT_EQ(send(id), 1);
        EXPECT_EQ(beepLog().size(), 1u) << id;
    }
    EXPECT_EQ(fileBytes(), file);
    EXPECT_EQ(logBytes(), log);
    EXPECT_EQ(fakeObject::edits, 0);
    // The breaks are typed characters: they wait for the work and then go in.
    clearBeepLog();
    send(cmdPageBreak);
    send(cmdLineBreak);
    send(cmdNonbreakingSpace);
    EXPECT_TRUE(beepLog().empty());
    EXPECT_TRUE(text().empty());
    idle();
    // The three waiting characters arrive in the order sent: 12 for the page break, 13 for the
    // line break, 11 for the nonbreaking space.
    EXPECT_EQ(text(), (bytes{12, 13, 11}));
    // A read-only document refuses too.
    doc->setEditMode(0);
    clearBeepLog();
    send(cmdFigureCaption);
    EXPECT_EQ(beepLog().size(), 1u);
    doc->setEditMode(1);
}

TEST_F(insertCommands, AnInsertionTheParagraphCannotTakeLeavesNoObjectOrRecord) {
    // A paragraph two bytes short of its limit: no anchor fits.
    const std::string full(32667 - 2, 'x');
    int32_t pos = 0;
    ASSERT_TRUE(doc->doc().insertParagraphBytes(mainFirst(), pos, reinterpret_cast<const uint8_t*>(full.data()),
                                          int32_t(full.size())));
    doc->doc().opManager().closeGroup();
    doc->resetEditHistory();
    doc->placeCaret(mainFirst(), 5);
    idle();
    const std::string log = logBytes();
    for (int32_t id : {cmdInsertVariable, cmdInsertEquation, cmdInsertExpression, cmdInsertPicture}) {
        clearBeepLog();
        // Every refused insert shows its own message box, so an answer is scripted anew for each
        // command.
        t.script().box().textContains("Paragraph size limit exceeded").answer(idOk);
        send(id);
        EXPECT_EQ(beepLog().size(), 1u) << id;
        EXPECT_EQ(fakeObject::live, 0) << id;
        // Table entries may outlast a failed insert, but each must be free again: no object and no
        // flags.
        for (int32_t i = 0; i < doc->doc().objects().count(); ++i) {
            EXPECT_EQ(doc->doc().objects().object(i), nullptr);
            EXPECT_EQ(doc->doc().objects().entry(i)->flags, 0);
        }
        for (const auto& g : recordGroups()) EXPECT_FALSE(contains(g, undoAnchorInserted)) << id;
    }
    EXPECT_EQ(doc->doc().paraLength(mainFirst()), int32_t(full.size()));
    // A caption simply does not go in.
    clearBeepLog();
    t.script().box().textContains("Paragraph size limit exceeded").answer(idOk);
    send(cmdFigureCaption);
    EXPECT_EQ(beepLog().size(), 1u);
    // The caption's style change must not survive when its text is refused.
    EXPECT_EQ(doc->doc().paraSpec(mainFirst())->style, 0);
}

TEST_F(insertCommands, TheViewerPopupOpensAtThePanesTopRight) {
    // Dismissing the popup chooses nothing, so no insert command follows and the test sees only
    // the menu itself.
    t.script().popup().dismiss();
    EXPECT_EQ(send(cmdViewerPopup), 1);
    ASSERT_EQ(t.script().popups().size(), 1u);
    const auto& shown = t.script().popups()[0];
    EXPECT_EQ(shown.ids, (std::vector<int32_t>{cmdInsertVariable, cmdInsertTable, cmdInsertGraph, cmdInsertImage}));
    // The pane's top right corner in its own coordinates, converted because popups are placed in
    // screen coordinates.
    const zPoint corner = doc->clientToScreen(zPoint{doc->clientRect().right, 0});
    EXPECT_EQ(shown.x, corner.x);
    EXPECT_EQ(shown.y, corner.y);
    // Not while read-only.
    doc->setEditMode(0);
    send(cmdViewerPopup);
    EXPECT_EQ(t.script().popups().size(), 1u);
    doc->setEditMode(1);
}

TEST_F(insertCommands, TheSelectedObjectIsHandedItsFrame) {
    send(cmdInsertGraph);
    idle();
    // The cast holds because SetUp registered the fake as the graph kind, so object 0 is a
    // fakeObject.
    auto* o = static_cast<fakeObject*>(doc->doc().objects().object(0));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(send(cmdObjectFrame), 1);
    EXPECT_EQ(o->started, 0);  // nothing selected
    doc->markObjectSelected(o, 0);
    EXPECT_EQ(send(cmdObjectFrame), 1);
    EXPECT_EQ(o->started, 1);
    // Clears the selection before TearDown destroys the document and the object with it.
    doc->markObjectSelected(nullptr, -1);
}
