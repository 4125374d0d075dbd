// Form dialogs driven by scripts through their real controls: values stored on OK and not on
// Cancel, disabled controls, pictures that keep the dialog open, the dialog keys, endDialog
// overrides, notification rules, strict scripts, modeless dialogs between idle rounds, and
// the Font dialog's look on screen.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/zApp.h"
#include "platform/core/zEvents.h"
#include "platform/dlg/fontDialogTemplate.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zEditLine.h"
#include "platform/dlg/zFormDialog.h"
#include "platform/test/toolkitKeys.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zFrameWindow.h"
#include "platform/win/zWindowPeer.h"
#include "platform/zBitmap.h"

namespace {

// What the Font dialog edits: face and size positions, the three styles, the colour index.
struct fontChoice {
    int32_t face = 1, size = 2, bold = 0, italic = 0, underline = 0, color = 0;
    friend bool operator==(const fontChoice&, const fontChoice&) = default;
};

// The probe dialog's id and controls (see probeDialog).
enum : int32_t {
    probeDialogId = 9101, probeLevel = 110, probeOffset = 111, probeKeep = 112, probeNote = 113, probeMixed = 120,
    probeLeft = 121, probeRight = 122
};
// The answer dialog's id and controls (a box like Replace's "Replace this occurrence?").
enum : int32_t { answerDialogId = 9102, answerYes = 110, answerNo = 111, answerWord = 112, answerAll = 113 };
// The choice dialog: a list box and OK (a dialog like Insert > Date's).
enum : int32_t { choiceDialogId = 9103, choiceList = 110 };
enum : int32_t { framedDialogId = 9104, framedFirst = 110, framedInside = 111 };
// Check boxes and radio buttons of the product's widths, in a frame, in the open and beside a
// button.
enum : int32_t {
    marksDialogId = 9105, marksAsField = 110, marksInherit = 111, marksFit = 112, marksBlocked = 113, marksApply = 114,
    marksFormat = 115, marksFormatField = 116
};

const char* const faces[] = {"Arial", "Courier New", "Times New Roman", "Symbol"};
const char* const sizes[] = {"8", "9", "10", "11", "12", "14", "16"};
const char* const colors[] = {"Auto", "Black", "Dark Red", "Dark Green", "Dark Blue", "Custom"};

// A Font dialog built the way the shell's is: controls attached by id, filled, run from the
// body of the most-derived constructor.
class fontDialog : public zFormDialog {
public:
    // `prepare` runs before the modal run; a dialog it shows modelessly is left running.
    fontDialog(fontChoice& record, std::function<void(fontDialog&)> prepare = {})
        : zFormDialog(nullptr, fontDialogId), out_(record), work_(record) {
        face_ = new zComboBoxFull(this, fontDlgFace, &work_.face);
        size_ = new zComboBoxFull(this, fontDlgSize, &work_.size);
        new zCheckBox(this, fontDlgBold, &work_.bold);
        new zCheckBox(this, fontDlgItalic, &work_.italic);
        new zCheckBox(this, fontDlgUnderline, &work_.underline);
        color_ = new zComboBoxStatic(this, fontDlgColor, &work_.color);
        for (const char* f : faces) face_->add(f);
        for (const char* s : sizes) size_->add(s);
        for (const char* c : colors) color_->add(c);
        if (prepare) prepare(*this);
        if (allControlsExist() && runModal() == 1) out_ = work_;
    }
    std::vector<zCommandEvt> commands;
    int32_t onCommand(const zCommandEvt& e) override {
        commands.push_back(e);
        return zFormDialog::onCommand(e);
    }

    fontChoice& out_;
    fontChoice work_;
    zComboBoxFull* face_;
    zComboBoxFull* size_;
    zComboBoxStatic* color_;
};

// The font dialog shown modelessly and active, as the user meets it.
fontDialog* activeFontDialog(fontChoice& record) {
    auto* f = new fontDialog(record, [](fontDialog& dialog) { dialog.showModeless(); });
    static_cast<QWidget*>(f->peer()->nativeHandle())->activateWindow();
    QApplication::processEvents();
    return f;
}

// The toolkit's field of an editable combo.
QLineEdit* fieldOf(zComboBoxFull* combo) { return static_cast<QComboBox*>(combo->peer()->nativeHandle())->lineEdit(); }

// Captures what the scripts report as unexpected instead of failing the test.
struct unexpectedLog {
    unexpectedLog() : saved(zTestHooks::onUnexpected) {
        zTestHooks::onUnexpected = [this](const std::string& s) { lines.push_back(s); };
    }
    ~unexpectedLog() { zTestHooks::onUnexpected = saved; }
    std::function<void(const std::string&)> saved;
    std::vector<std::string> lines;
};

// A main window for the dialogs of a test to be owned by: the application's main frame while
// it lives.
struct ownerFrame : zFrameWindow {
    explicit ownerFrame(zApp& app) : zFrameWindow("Owner"), app_(app) {
        move(100, 100, 600, 400);
        show(swShowNormal);
        app_.setMainFrame(this);
    }
    ~ownerFrame() override { app_.setMainFrame(nullptr); }
    zApp& app_;
};

struct formDialogTest : testing::Test {
    static void SetUpTestSuite() {
        zDialogTemplates::add(fontDialogTemplate());
        using k = zControlClass;
        // Two edits with pictures, a hidden zero-size default OK and Cancel, a 3-state box that
        // is not automatic, radio buttons with a hidden member.
        zDialogTemplates::add(zDialogTemplate{
            probeDialogId, "Probe", {0, 0, 160, fontDlgFace}, "Helv", 8, 0,
            {{-1, k::staticText, "&Level:", {4, 4, 40, 9}, 0},
             {probeLevel, k::editLine, "", {50, 4, 40, 12}, ctlTabStop | ctlGroup},
             {probeOffset, k::editLine, "", {50, 20, 40, 12}, ctlTabStop},
             {probeKeep, k::checkBox, "Keep", {4, 36, 60, 10}, ctlThreeState | ctlTabStop},
             {probeMixed, k::radioButton, "", {0, 0, 0, 0}, ctlHidden | ctlAuto | ctlGroup},
             {probeLeft, k::radioButton, "Left", {4, 50, 40, 10}, ctlAuto | ctlTabStop},
             {probeRight, k::radioButton, "Right", {4, 62, 40, 10}, ctlAuto},
             {probeNote, k::editLine, "", {50, 50, 40, 12}, ctlTabStop | ctlDisabled | ctlGroup},
             {idOk, k::pushButton, "OK", {0, 0, 0, 0}, ctlHidden | ctlDefault},
             {idCancel, k::pushButton, "Cancel", {0, 0, 0, 0}, ctlHidden}}});
        zDialogTemplates::add(zDialogTemplate{
            answerDialogId, "Answer", {0, 0, 160, 60}, "Helv", 8, 0,
            {{answerWord, k::editLine, "", {4, 4, 80, 12}, ctlTabStop | ctlGroup},
             {answerAll, k::checkBox, "&All", {4, 20, 60, 10}, ctlTabStop | ctlAuto},
             {answerYes, k::pushButton, "&Yes", {4, 36, 40, 14}, ctlTabStop | ctlDefault},
             {answerNo, k::pushButton, "&No", {50, 36, 40, 14}, ctlTabStop},
             {idCancel, k::pushButton, "S&top", {96, 36, 40, 14}, ctlTabStop}}});
        // A field, then a frame titled with a letter and the field it frames.
        zDialogTemplates::add(zDialogTemplate{
            framedDialogId, "Framed", {0, 0, 160, 60}, "Helv", 8, 0,
            {{framedFirst, k::editLine, "", {4, 4, 60, 12}, ctlTabStop | ctlGroup},
             {-1, k::groupBox, "&Spacing", {4, 20, 150, 30}, 0},
             {-1, k::staticText, "Before:", {10, 32, 30, 9}, 0},
             {framedInside, k::editLine, "", {44, 30, 30, 12}, ctlTabStop | ctlGroup}}});
        zDialogTemplates::add(zDialogTemplate{
            marksDialogId, "Marks", {0, 0, 160, 100}, "Helv", 8, 0,
            {{-1, k::groupBox, "Insert", {100, 4, 44, 34}, 0},
             {marksFormat, k::staticText, "&Format:", {4, 4, 24, 8}, 0},
             {marksFormatField, k::editLine, "", {30, 2, 40, 12}, ctlTabStop},
             {marksAsField, k::radioButton, "As &Field", {104, 25, 38, 10}, ctlAuto},
             {marksInherit, k::checkBox, "Inherit Base Size from document", {4, 46, 114, 12}, ctlAuto},
             {-1, k::staticText, "Another page's", {124, 46, 30, 10}, ctlHidden},
             {marksFit, k::checkBox, "Fit to &paragraph", {4, 64, 64, 12}, ctlAuto},
             {marksBlocked, k::checkBox, "Inherit Base Size from document", {4, 82, 100, 12}, ctlAuto},
             {marksApply, k::pushButton, "Apply", {106, 82, 30, 14}, 0}}});
        zDialogTemplates::add(zDialogTemplate{
            choiceDialogId, "Choice", {0, 0, 120, 80}, "Helv", 8, 0,
            {{choiceList, k::listBox, "", {4, 4, 70, 60}, ctlTabStop | ctlGroup},
             {idOk, k::pushButton, "OK", {80, 4, 36, 14}, ctlTabStop | ctlDefault},
             {idCancel, k::pushButton, "Cancel", {80, 22, 36, 14}, ctlTabStop}}});
    }
    zTestApp t;
};

TEST_F(formDialogTest, ScriptedFontDialogStoresItsValuesOnOk) {
    fontChoice record;
    t.script().dialog(fontDialogId).select(fontDlgFace, 2).select(fontDlgSize, 4).check(fontDlgBold, 1)
        .check(fontDlgUnderline, 1).select(fontDlgColor, 3)
        .expectText(fontDlgFace, "Times New Roman").expectText(fontDlgSize, "12").click(idOk);
    fontDialog d(record);
    EXPECT_EQ(d.completed(), 1);
    EXPECT_EQ(record, (fontChoice{2, 4, 1, 0, 1, 3}));
    EXPECT_EQ(t.script().dialogs().dialogsRun(), std::vector<int32_t>{4201});
}

TEST_F(formDialogTest, CancelAndEscStoreNothing) {
    const fontChoice before{3, 1, 1, 1, 0, 2};
    fontChoice record = before;
    t.script().dialog(fontDialogId).select(fontDlgFace, 0).check(fontDlgBold, 0).select(fontDlgColor, 4)
        .click(idCancel);
    fontDialog a(record);
    EXPECT_EQ(a.completed(), 2);
    EXPECT_EQ(record, before);
    // Esc clicks Cancel, wherever the focus is.
    t.script().dialog(fontDialogId).select(fontDlgSize, 6).check(fontDlgItalic, 0).key(vk::escape);
    fontDialog b(record);
    EXPECT_EQ(b.completed(), 2);
    EXPECT_EQ(record, before);
}

TEST_F(formDialogTest, TheFocusGoesBackToTheWindowThatHadItWhenTheDialogCloses) {
    zFrameWindow frame("Cavorin");
    zWindow pane(&frame, nullptr);
    frame.show(swShowNormal);
    pane.show(swShowNormal);
    pane.setFocus();
    fontChoice record;
    for (int32_t close : {idOk, idCancel}) {
        t.script().dialog(fontDialogId).expectFocus(fontDlgFace).click(close);
        fontDialog d(record);
        EXPECT_EQ(d.completed(), close);
        EXPECT_EQ(zWindow::focusWindow(), &pane) << "closed with " << close;
    }
}

TEST_F(formDialogTest, ADisabledControlKeepsItsVariable) {
    fontChoice record;
    record.italic = 0;
    // The program checks Italic while it is disabled: its variable stays as it was; the enabled
    // boxes store.
    t.script().dialog(fontDialogId).check(fontDlgBold, 1).click(idOk);
    fontDialog d(record, [](fontDialog& f) {
        f.control(fontDlgItalic)->disable();
        f.control(fontDlgBold)->setHandler([&f](zControl&, int32_t) { static_cast<zCheckBox*>(f.control(fontDlgItalic))->setCheck(1); });
    });
    EXPECT_EQ(d.completed(), 1);
    EXPECT_EQ(static_cast<zCheckBox*>(d.control(fontDlgItalic))->check(), 1);
    EXPECT_EQ(record.italic, 0);
    EXPECT_EQ(record.bold, 1);
}

struct probeValues {
    uint32_t level = 5;
    double offset = 1.5;
    int32_t keep = 0;
    int32_t side = probeLeft;
    cString note = "as it was";
};

// The probe dialog: an unsigned "##" edit, a double "-##.##" edit, a plain 3-state box, radio
// buttons probeMixed (hidden) to probeRight, a disabled edit, and hidden zero-size OK and Cancel.
class probeDialog : public zFormDialog {
public:
    explicit probeDialog(probeValues& v, std::function<void(probeDialog&)> prepare = {}) : zFormDialog(nullptr, probeDialogId) {
        level = new zEditLine(this, probeLevel, &v.level, "##");
        offset = new zEditLine(this, probeOffset, &v.offset, "-##.##");
        keep = new zCheckBox(this, probeKeep, &v.keep);
        new zRadioButton(this, probeMixed);
        new zRadioButton(this, probeLeft);
        new zRadioButton(this, probeRight);
        new zRadioGroup(this, probeMixed, probeRight, &v.side);
        new zEditLine(this, probeNote, &v.note);
        if (prepare) prepare(*this);
        runModal();
    }
    int32_t onCommand(const zCommandEvt& e) override {
        if (e.id != idOk && e.id != idCancel) commands.push_back(e);
        if (e.id == probeKeep && e.notification == bnClicked) keep->setCheck((keep->check() + 1) % 3);
        return zFormDialog::onCommand(e);
    }
    void endDialog(int32_t code) override {
        if (code == 1 && refuseOk > 0) {
            --refuseOk;
            return;
        }
        zFormDialog::endDialog(code);
    }
    std::vector<zCommandEvt> commands;
    int refuseOk = 0;
    zEditLine* level;
    zEditLine* offset;
    zCheckBox* keep;
};

TEST_F(formDialogTest, ARejectedTextKeepsTheDialogOpenWithTheFocusThere) {
    probeValues v;
    v.level = 123;  // does not fit "##": the field shows it, OK refuses it
    t.script().dialog(probeDialogId).expectText(probeLevel, "123").key(vk::ret).expectFocus(probeLevel)
        .set(probeLevel, "7").set(probeOffset, "").type(probeOffset, "x-2.5").expectText(probeOffset, "-2.5")
        .key(vk::ret);
    probeDialog d(v);
    EXPECT_EQ(d.completed(), 1);
    EXPECT_EQ(v.level, 7u);
    EXPECT_DOUBLE_EQ(v.offset, -2.5);
    EXPECT_EQ(v.note, "as it was");  // disabled

    // The first OK refused stores nothing: a text that is no number keeps the old values too.
    probeValues w;
    t.script().dialog(probeDialogId).set(probeOffset, "-").set(probeLevel, "42").key(vk::ret).expectFocus(probeOffset)
        .key(vk::escape);
    probeDialog e(w);
    EXPECT_EQ(e.completed(), 2);
    EXPECT_EQ(w.level, 5u);
    EXPECT_DOUBLE_EQ(w.offset, 1.5);
}

TEST_F(formDialogTest, TypingNeverPassesThePictureOrTheMaximumLength) {
    probeValues v;
    t.script().dialog(probeDialogId).set(probeLevel, "").type(probeLevel, "1234").expectText(probeLevel, "12")
        .type(probeLevel, "\b\b9").expectText(probeLevel, "9")
        .set(probeOffset, "").type(probeOffset, "12.345").expectText(probeOffset, "12.34").key(vk::escape);
    probeDialog d(v);
    // The longest text an edit takes is 256 bytes, whatever the program gives it.
    probeValues w;
    w.note = cString(std::string(300, 'n'));
    t.script().dialog(probeDialogId).key(vk::escape);
    probeDialog e(w);
    EXPECT_EQ(e.control(probeNote)->text().size(), 256u);
    // A smaller maximum holds for typing and for whole texts alike.
    t.script().dialog(probeDialogId).set(probeOffset, "").type(probeOffset, "12.34").expectText(probeOffset, "12.")
        .set(probeOffset, "-1.5").expectText(probeOffset, "12.")
        .key(vk::escape);
    probeDialog f(w, [](probeDialog& p) { p.offset->setMaxLength(3); });
}

TEST_F(formDialogTest, EnterAndEscPressHiddenZeroSizeButtons) {
    probeValues v;
    t.script().dialog(probeDialogId).set(probeLevel, "3").key(vk::ret);
    probeDialog a(v);
    EXPECT_EQ(a.completed(), 1);
    EXPECT_EQ(v.level, 3u);
    t.script().dialog(probeDialogId).set(probeLevel, "4").key(vk::escape);
    probeDialog b(v);
    EXPECT_EQ(b.completed(), 2);
    EXPECT_EQ(v.level, 3u);
    // A user cannot click a hidden button.
    unexpectedLog log;
    t.script().dialog(probeDialogId).click(idOk);
    probeDialog c(v);
    EXPECT_EQ(c.completed(), 2);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("control 1"), std::string::npos);
}

TEST_F(formDialogTest, AnEndDialogOverrideKeepsTheDialogOpen) {
    probeValues v;
    t.script().dialog(probeDialogId).set(probeLevel, "8").key(vk::ret).expectText(probeLevel, "8").set(probeLevel, "9")
        .key(vk::ret);
    probeDialog d(v, [](probeDialog& p) { p.refuseOk = 1; });
    EXPECT_EQ(d.completed(), 1);
    EXPECT_EQ(v.level, 9u);
}

TEST_F(formDialogTest, ProgramEditsNotifyProgramSelectionsAndChecksDoNot) {
    probeValues v;
    t.script().dialog(probeDialogId).key(vk::escape);
    probeDialog d(v, [](probeDialog& p) {
        p.commands.clear();
        p.level->setText("1");
        p.keep->setCheck(1);
        static_cast<zRadioButton*>(p.control(probeRight))->setChecked(true);
        std::vector<std::pair<int32_t, int32_t>> got;
        for (const zCommandEvt& e : p.commands) got.emplace_back(e.id, e.notification);
        EXPECT_EQ(got, (std::vector<std::pair<int32_t, int32_t>>{{probeLevel, enUpdate}, {probeLevel, enChange}}));
    });

    fontChoice record;
    t.script().dialog(fontDialogId).click(idCancel);
    fontDialog f(record, [](fontDialog& fd) {
        fd.commands.clear();
        fd.face_->select(3);
        fd.color_->select(2);
        EXPECT_EQ(fd.face_->text(), "Symbol");
        EXPECT_TRUE(fd.commands.empty());
        fd.face_->setText("Ar");
        EXPECT_EQ(fd.commands.size(), 2u);
        EXPECT_EQ(fd.face_->selectPrefix("cour"), 1);
        EXPECT_EQ(fd.face_->text(), "Courier New");
        EXPECT_EQ(fd.face_->selectPrefix("x"), -1);
        EXPECT_EQ(fd.face_->selection(), 1);
        EXPECT_EQ(fd.commands.size(), 2u);
        fd.commands.clear();
    });
    // The user's choices notify.
    t.script().dialog(fontDialogId).select(fontDlgColor, 1).check(fontDlgItalic, 1).click(idCancel);
    fontDialog g(record);
    std::vector<std::pair<int32_t, int32_t>> user;
    for (const zCommandEvt& e : g.commands) user.emplace_back(e.id, e.notification);
    EXPECT_EQ(user, (std::vector<std::pair<int32_t, int32_t>>{
                        {fontDlgFace, cbnSetFocus}, {fontDlgColor, cbnSelChange}, {fontDlgItalic, bnClicked}, {idCancel, bnClicked}}));
}

TEST_F(formDialogTest, AComboListOpenedByTheProgramNotifiesWhenItClosesUp) {
    fontChoice record;
    t.script().dialog(fontDialogId).click(idCancel);
    fontDialog d(record, [](fontDialog& f) {
        f.commands.clear();
        f.color_->showDropDown(true);
        EXPECT_TRUE(f.color_->isDroppedDown());
        EXPECT_TRUE(f.commands.empty());
        f.color_->showDropDown(false);
        ASSERT_EQ(f.commands.size(), 1u);
        EXPECT_EQ(f.commands[0].notification, cbnCloseUp);
        // Out-of-range selections clear it; items inserted before it move it along.
        f.color_->select(9);
        EXPECT_EQ(f.color_->selection(), -1);
        f.color_->select(2);
        f.color_->insert(0, "First");
        EXPECT_EQ(f.color_->selection(), 3);
        EXPECT_EQ(f.color_->selectedText(), "Dark Red");
        f.color_->remove(3);
        EXPECT_EQ(f.color_->selection(), -1);
    });
}

TEST_F(formDialogTest, APlainThreeStateBoxChangesOnlyUnderProgramControl) {
    probeValues v;
    v.keep = 2;
    // The handler cycles the box (2 -> 0 -> 1); the click itself changes nothing.
    t.script().dialog(probeDialogId).expectCheck(probeKeep, 2).click(probeKeep).expectCheck(probeKeep, 0)
        .check(probeKeep, 1).key(vk::ret);
    probeDialog d(v);
    EXPECT_EQ(v.keep, 1);
}

TEST_F(formDialogTest, RadioButtonsAreOneOfAGroupAndAHiddenMemberClearsTheRest) {
    probeValues v;
    v.side = probeMixed;  // mixed: the hidden button, so no visible one is set
    t.script().dialog(probeDialogId).expectCheck(probeLeft, 0).expectCheck(probeRight, 0).check(probeRight, 1)
        .expectCheck(probeMixed, 0).key(vk::ret);
    probeDialog d(v);
    EXPECT_EQ(v.side, probeRight);
    t.script().dialog(probeDialogId).check(probeLeft, 1).key(vk::ret);
    probeDialog e(v);
    EXPECT_EQ(v.side, probeLeft);
}

TEST_F(formDialogTest, TabFollowsTheTemplateOrderAndSkipsWhatCannotTakeTheFocus) {
    probeValues v;
    // Level, Offset, Keep and Left are tab stops; Note is disabled, Mixed hidden, Right no tab stop.
    t.script().dialog(probeDialogId).expectFocus(probeLevel).key(vk::tab).expectFocus(probeOffset).key(vk::tab)
        .expectFocus(probeKeep)
        .key(vk::tab).expectFocus(probeLeft).key(vk::tab).expectFocus(probeLevel).key(vk::tab, zShift)
        .expectFocus(probeLeft).key(vk::escape);
    probeDialog d(v);
    EXPECT_EQ(d.completed(), 2);
}

TEST_F(formDialogTest, StrictScriptsReportWhatNobodyExpectedAndCancel) {
    probeValues v;
    unexpectedLog log;
    probeDialog a(v);  // no expectation
    EXPECT_EQ(a.completed(), 2);
    t.script().dialog(probeDialogId).set(999, "x").key(vk::ret);
    probeDialog b(v);  // a control the dialog lacks
    EXPECT_EQ(b.completed(), 2);
    t.script().dialog(probeDialogId).set(probeLevel, "1");
    probeDialog c(v);  // the script ends with the dialog open
    EXPECT_EQ(c.completed(), 2);
    t.script().dialog(fontDialogId).click(idCancel);
    probeDialog e(v);  // another dialog was expected
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_NE(log.lines[0].find("9101"), std::string::npos);
    EXPECT_NE(log.lines[1].find("control 999"), std::string::npos);
    EXPECT_NE(log.lines[2].find("still open"), std::string::npos);
    EXPECT_NE(log.lines[3].find("4201 expected"), std::string::npos);
    EXPECT_EQ(v.level, 5u);
    t.script().dialogs().clear();
}

TEST_F(formDialogTest, AttachingToAMissingIdFailsTheDialog) {
    struct broken : zFormDialog {
        broken() : zFormDialog(nullptr, probeDialogId) {
            new zEditLine(this, probeLevel);
            new zCheckBox(this, 555);
            result = runModal();
        }
        int32_t result = -1;
    } b;
    EXPECT_FALSE(b.allControlsExist());
    EXPECT_EQ(b.result, 0);
    zFormDialog none(nullptr, 4242);
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(none.runModal(), 0);
}

TEST_F(formDialogTest, AModelessDialogIsDrivenBetweenIdleRounds) {
    int rounds = 0;
    struct counter {
        int* n;
        int32_t tick() { ++*n; return 0; }
    } c{&rounds};
    t.app().idle().add<&counter::tick>(&c);
    probeValues v;
    std::vector<int32_t> closed;
    auto* d = new probeDialog(v, [&closed](probeDialog& p) {
        p.setCloseNotification([&closed](int32_t code) { closed.push_back(code); });
        p.showModeless();
    });
    // runModal refuses a dialog that already runs modelessly.
    EXPECT_TRUE(d->isRunning());
    EXPECT_FALSE(d->isModal());
    t.driver().idle(2);
    t.driver().dialog(probeDialogId).set(probeLevel, "11").expectText(probeLevel, "11");
    t.driver().idle(1);
    t.driver().dialog(probeDialogId).click(probeLeft).key(vk::ret);
    EXPECT_FALSE(d->isRunning());
    EXPECT_EQ(d->completed(), 1);
    EXPECT_EQ(v.level, 11u);
    EXPECT_EQ(v.side, probeLeft);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(closed, std::vector<int32_t>{0});  // the owner heard of the close once
    {
        unexpectedLog log;
        t.driver().dialog(probeDialogId);
        EXPECT_EQ(log.lines.size(), 1u);
    }
    t.app().idle().remove<&counter::tick>(&c);
    delete d;
}

TEST_F(formDialogTest, AControlBoundAgainStoresIntoItsNewVariable) {
    probeValues v;
    uint32_t other = 77;
    // Before the run the level edit is pointed at another variable; the probe's own stays.
    t.script().dialog(probeDialogId).expectText(probeLevel, "77").set(probeLevel, "12").key(vk::ret);
    probeDialog d(v, [&other](probeDialog& p) { p.level->bind(&other); });
    EXPECT_EQ(other, 12u);
    EXPECT_EQ(v.level, 5u);
}

TEST_F(formDialogTest, IdleRoundsRunInsideAModalDialog) {
    int rounds = 0;
    struct counter {
        int* n;
        int32_t tick() { ++*n; return 0; }
    } c{&rounds};
    t.app().idle().add<&counter::tick>(&c);
    fontChoice record;
    t.script().dialog(fontDialogId).runIdle(3).click(idCancel);
    fontDialog d(record);
    t.app().idle().remove<&counter::tick>(&c);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(d.completed(), 2);
}

TEST_F(formDialogTest, TheFontDialogShowsItsControlsWhereTheTemplatePutsThem) {
    fontChoice record{1, 4, 1, 0, 1, 2};
    fontDialog d(record, [](fontDialog& f) { f.showModeless(); });
    ASSERT_TRUE(d.isRunning());
    t.driver().processEvents();
    zBitmap shot;
    ASSERT_TRUE(grabWindowBitmap(d, shot));
    const std::filesystem::path dir(CAVORIN_PICTURES_DIR);
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(saveWindowPicture(d, (dir / "fontDialog.png").string()));
    const zDialogTemplate& tmpl = fontDialogTemplate();
    ASSERT_EQ(shot.width(), dluToPixelsX(tmpl.rect.cx));
    ASSERT_EQ(shot.height(), dluToPixelsY(tmpl.rect.cy));
    // Every control sits at its template rectangle.
    for (const zControlTemplate& c : tmpl.controls) {
        if (c.id != -1) {
            EXPECT_EQ(d.control(c.id)->geometry(), dluToPixels(c.rect)) << c.id;
        }
    }
    // On screen: the sample's border is drawn on its left edge, the dialog's plain background
    // just left of it; the OK button's face differs from the background it stands on.
    const uint32_t background = shot.pixel(1, shot.height() - 2);
    const zRect sample = dluToPixels(tmpl.control(fontDlgSample)->rect);
    const int32_t midY = (sample.top + sample.bottom) / 2;
    EXPECT_NE(shot.pixel(sample.left, midY), background);
    EXPECT_EQ(shot.pixel(sample.left - 3, midY), background);
    const zRect ok = dluToPixels(tmpl.control(1)->rect);
    int differing = 0;
    for (int32_t x = ok.left; x < ok.right; ++x) differing += shot.pixel(x, ok.top + 2) != background;
    EXPECT_GT(differing, ok.width() / 2);
    d.endDialog(2);
}

}  // namespace

// As a dialog's keyboard does, a letter that the focused control leaves alone (a
// button's, a check box's) presses the button it names, without Alt; an edit line takes it as text.
TEST_F(formDialogTest, ALetterTheFocusedButtonLeavesAlonePressesTheButtonItNames) {
    struct answerDialog : zFormDialog {
        std::vector<int32_t> clicks;
        int32_t all = 0;
        cString word;
        answerDialog() : zFormDialog(nullptr, answerDialogId) {
            new zEditLine(this, answerWord, &word);
            new zCheckBox(this, answerAll, &all);
            new zPushButton(this, answerYes);
            new zPushButton(this, answerNo);
            new zPushButton(this, idCancel);
        }
        int32_t onCommand(const zCommandEvt& e) override {
            if (e.notification == bnClicked) clicks.push_back(e.id);
            if (e.id == answerYes || e.id == answerNo) return 1;
            return zFormDialog::onCommand(e);
        }
    };
    auto* d = new answerDialog;
    d->showModeless();
    t.driver().idle(1);
    ASSERT_TRUE(pressToolkitKey(*d->control(answerYes), 0, "n"));
    ASSERT_TRUE(pressToolkitKey(*d->control(answerNo), 0, "Y"));
    ASSERT_TRUE(pressToolkitKey(*d->control(answerYes), 0, "a"));
    ASSERT_TRUE(pressToolkitKey(*d->control(answerYes), 0, "q"));  // no button's
    ASSERT_TRUE(typeToolkitText(*d->control(answerWord), "yna"));
    EXPECT_EQ(d->clicks, (std::vector<int32_t>{answerNo, answerYes, answerAll}));
    EXPECT_EQ(d->control(answerWord)->text(), "yna");
    ASSERT_TRUE(pressToolkitKey(*d->control(answerNo), 0, "t"));
    EXPECT_EQ(d->completed(), idCancel);
    delete d;
}

// A dialog stays above the window that owns it: the modeless Character Map went behind the main
// window once that was clicked, and opening it again showed nothing.
TEST_F(formDialogTest, ADialogIsKeptAboveItsOwner) {
    ownerFrame owner(t.app());
    probeValues v;
    auto* d = new probeDialog(v, [](probeDialog& p) { p.showModeless(); });
    ASSERT_TRUE(d->isRunning());
    auto* widget = static_cast<QWidget*>(d->peer()->nativeHandle());
    auto* ownerWidget = static_cast<QWidget*>(owner.peer()->nativeHandle());
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(widget->windowHandle(), nullptr);
    EXPECT_EQ(widget->windowHandle()->transientParent(), ownerWidget->window()->windowHandle());
    delete d;
}

// The window system's activation reaches a dialog's model: the spelling dialog shows Continue
// once the user works in the document, the replace box reads "Replacing" while inactive.
TEST_F(formDialogTest, ActivationByTheWindowSystemReachesTheDialog) {
    struct watched : zFormDialog {
        std::vector<bool> seen;
        watched() : zFormDialog(nullptr, answerDialogId) {}
        int32_t onActivate(bool active) override {
            seen.push_back(active);
            return zFormDialog::onActivate(active);
        }
    };
    ownerFrame owner(t.app());
    auto* d = new watched;
    d->showModeless();
    auto* widget = static_cast<QWidget*>(d->peer()->nativeHandle());
    auto* ownerWidget = static_cast<QWidget*>(owner.peer()->nativeHandle())->window();
    widget->activateWindow();
    QApplication::processEvents();
    ownerWidget->activateWindow();
    QApplication::processEvents();
    ASSERT_GE(d->seen.size(), 2u);
    EXPECT_TRUE(d->seen[d->seen.size() - 2]);
    EXPECT_FALSE(d->seen.back());
    delete d;
}

// Closing a dialog while the text of an editable combo names another of its items: the toolkit
// picks that item as the field loses the focus, after the combo's own window was gone. The
// spelling dialog crashed the program on Esc this way.
TEST_F(formDialogTest, ClosingWithAComboFieldNamingAnotherItemReachesNoDestroyedControl) {
    ownerFrame owner(t.app());
    fontChoice record;
    auto* d = new fontDialog(record, [](fontDialog& f) { f.showModeless(); });
    ASSERT_TRUE(d->isRunning());
    auto* widget = static_cast<QWidget*>(d->peer()->nativeHandle());
    auto* face = static_cast<QComboBox*>(d->face_->peer()->nativeHandle());
    widget->activateWindow();
    QApplication::processEvents();
    face->lineEdit()->setFocus();
    face->lineEdit()->setText("Symbol");
    QApplication::processEvents();
    ASSERT_TRUE(face->lineEdit()->hasFocus());
    delete d;
    QApplication::processEvents();
    EXPECT_EQ(record.face, 1);
}

// A dialog that does not place itself stands where its template's corner falls in its owner's
// client area, as the window system puts it, not at that point of the screen.
TEST_F(formDialogTest, ADialogStandsAtItsTemplatesCornerInItsOwnersClientArea) {
    ownerFrame owner(t.app());
    const zPoint origin = owner.clientToScreen({0, 0});
    ASSERT_NE(origin, (zPoint{0, 0}));
    probeValues v;
    auto* d = new probeDialog(v, [](probeDialog& p) { p.showModeless(); });
    EXPECT_EQ(d->windowRect().left, origin.x);
    EXPECT_EQ(d->windowRect().top, origin.y);
    delete d;
}

// The dialog's keyboard selects the whole text of a field it moves into (the first focus, Tab
// and Shift+Tab, a label's letter, a combo's field too), so that what is typed replaces the
// value there.
TEST_F(formDialogTest, AFieldTheKeyboardMovesIntoHasItsWholeTextSelected) {
    ownerFrame owner(t.app());
    probeValues v;
    v.level = 12;
    auto* d = new probeDialog(v, [](probeDialog& p) { p.showModeless(); });
    static_cast<QWidget*>(d->peer()->nativeHandle())->activateWindow();
    QApplication::processEvents();
    auto* level = static_cast<QLineEdit*>(d->level->peer()->nativeHandle());
    auto* offset = static_cast<QLineEdit*>(d->offset->peer()->nativeHandle());
    ASSERT_TRUE(level->hasFocus());
    QTest::keyClicks(level, "34");
    EXPECT_EQ(level->text().toStdString(), "34");
    QTest::keyClick(level, Qt::Key_Tab);
    ASSERT_TRUE(offset->hasFocus());
    QTest::keyClicks(offset, "2.5");
    EXPECT_EQ(offset->text().toStdString(), "2.5");
    QTest::keyClick(offset, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(level->hasFocus());
    QTest::keyClicks(level, "7");
    EXPECT_EQ(level->text().toStdString(), "7");
    // A label's letter with Alt, or alone on a control that takes no text, moves there too.
    QTest::keyClick(level, Qt::Key_Tab);
    QTest::keyClick(offset, Qt::Key_L, Qt::AltModifier);
    ASSERT_TRUE(level->hasFocus());
    QTest::keyClicks(level, "9");
    EXPECT_EQ(level->text().toStdString(), "9");
    auto* keep = static_cast<QWidget*>(d->keep->peer()->nativeHandle());
    keep->setFocus();
    QTest::keyClick(keep, Qt::Key_L);
    EXPECT_TRUE(level->hasFocus());
    delete d;

    fontChoice record;
    auto* f = activeFontDialog(record);
    // Keys go where the toolkit has its focus: an editable combo keeps it and hands the keys to
    // its field.
    QLineEdit* face = fieldOf(f->face_);
    ASSERT_TRUE(face->hasFocus());
    ASSERT_FALSE(face->text().isEmpty());
    QTest::keyClicks(QApplication::focusWidget(), "Qx");
    EXPECT_EQ(face->text().toStdString(), "Qx");
    // An Alt letter that no label or button has types nothing into the field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(face->text().toStdString(), "Qx");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    QLineEdit* size = fieldOf(f->size_);
    ASSERT_TRUE(size->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), "14");
    EXPECT_EQ(size->text().toStdString(), "14");
    // From a list that searches its items for a typed letter too.
    static_cast<QWidget*>(f->color_->peer()->nativeHandle())->setFocus();
    ASSERT_FALSE(size->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(size->hasFocus());
    delete f;
}

// A text the program puts into a focused combo's field, or an item it chooses there, is all
// selected, so that what the user types next replaces it (the spelling dialog's suggestion for
// each new word); what the user types is not selected again as it goes in.
TEST_F(formDialogTest, ATextTheProgramPutsIntoAFocusedComboIsSelected) {
    ownerFrame owner(t.app());
    fontChoice record;
    auto* f = activeFontDialog(record);
    QLineEdit* face = fieldOf(f->face_);
    ASSERT_TRUE(face->hasFocus());
    f->face_->setText("Courier");
    QTest::keyClicks(QApplication::focusWidget(), "Ab");
    EXPECT_EQ(face->text().toStdString(), "Ab");
    f->face_->select(1);
    QTest::keyClicks(QApplication::focusWidget(), "Cd");
    EXPECT_EQ(face->text().toStdString(), "Cd");
    // Without the focus the field keeps the caret where the user left it.
    QLineEdit* size = fieldOf(f->size_);
    f->size_->setText("12");
    EXPECT_FALSE(size->hasSelectedText());
    delete f;
}

// A label shows the letter its keys take underlined: Qt underlines a label's letter only for a
// buddy widget, and the label "&Level:" was drawn as a plain "Level:".
TEST_F(formDialogTest, ALabelShowsItsLetterUnderlined) {
    ownerFrame owner(t.app());
    probeValues v;
    auto* d = new probeDialog(v, [](probeDialog& p) { p.showModeless(); });
    QApplication::processEvents();
    QLabel* label = nullptr;
    for (QLabel* l : static_cast<QWidget*>(d->peer()->nativeHandle())->findChildren<QLabel*>())
        if (l->text() == "Level:") label = l;
    ASSERT_NE(label, nullptr);
    QLabel plain("Level:", label->parentWidget());
    plain.setGeometry(label->geometry());
    plain.setAlignment(label->alignment());
    const QImage marked = label->grab().toImage(), unmarked = plain.grab().toImage();
    ASSERT_EQ(marked.size(), unmarked.size());
    int rowsApart = 0;
    for (int y = 0; y < marked.height(); ++y)
        for (int x = 0; x < marked.width(); ++x)
            if (marked.pixel(x, y) != unmarked.pixel(x, y)) {
                ++rowsApart;
                break;
            }
    // The underline: a row or two below the text, nothing else.
    EXPECT_GE(rowsApart, 1);
    EXPECT_LE(rowsApart, 2);
    delete d;
}

// The rightmost column a widget draws into when it has all the room it asks for.
int inkRight(QAbstractButton& shown) {
    QCheckBox roomy(shown.text());
    roomy.setStyle(shown.style());
    roomy.setFont(shown.font());
    roomy.resize(roomy.sizeHint().width() + 20, shown.height());
    const QImage image = roomy.grab().toImage();
    const QRgb paper = image.pixel(image.width() - 1, 0);
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != paper) return x;
    return -1;
}

// The texts of check boxes, radio buttons and labels are whole at the widths the product's
// dialogs give them: the toolkit's marks took 20 pixels before the text, where the templates
// leave room for the GUI kit's 16, and its face is a little wider. A text still too wide takes
// free room to its right, never a neighbour's.
TEST_F(formDialogTest, MarksAndLabelsShowTheirWholeTextWithoutCoveringANeighbour) {
    ownerFrame owner(t.app());
    auto* d = new zFormDialog(nullptr, marksDialogId);
    d->showModeless();
    QApplication::processEvents();
    auto widgetOf = [d](int32_t id) { return static_cast<QAbstractButton*>(d->control(id)->peer()->nativeHandle()); };
    for (int32_t id : {marksAsField, marksInherit, marksFit}) {
        QAbstractButton* mark = widgetOf(id);
        SCOPED_TRACE(mark->text().toStdString());
        EXPECT_LT(inkRight(*mark), mark->width());
    }
    EXPECT_LE(widgetOf(marksAsField)->geometry().right(), 216);
    // A label takes the few pixels before its field.
    auto* label = static_cast<QLabel*>(d->control(marksFormat)->peer()->nativeHandle());
    auto* field = static_cast<QWidget*>(d->control(marksFormatField)->peer()->nativeHandle());
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance("Format:"));
    EXPECT_LT(label->geometry().right(), field->geometry().left());
    EXPECT_LT(widgetOf(marksBlocked)->geometry().right(), widgetOf(marksApply)->geometry().left());
    const std::filesystem::path dir(CAVORIN_PICTURES_DIR);
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(saveWindowPicture(*d, (dir / "dialogMarks.png").string()));
    delete d;
}

// A dialog keeps the size its template gives it and offers only the close box, unless the
// template asks for a frame the user sizes: the window manager offered to maximise the Date
// dialog and to drag its edges.
TEST_F(formDialogTest, ADialogKeepsItsSizeUnlessItsTemplateLetsTheUserSizeIt) {
    ownerFrame owner(t.app());
    zDialogTemplates::add(zDialogTemplate{9106, "Sizable", {0, 0, 120, 60}, "Helv", 8, dlgSystemMenu | dlgSizable, {}});
    for (int32_t id : {int32_t(framedDialogId), int32_t(9106)}) {
        SCOPED_TRACE(id);
        auto* d = new zFormDialog(nullptr, id);
        d->showModeless();
        QApplication::processEvents();
        auto* w = static_cast<QWidget*>(d->peer()->nativeHandle());
        const bool sizable = id == 9106;
        EXPECT_EQ(w->minimumSize() == w->maximumSize(), !sizable);
        EXPECT_EQ(w->size(), QSize(d->windowRect().width(), d->windowRect().height()));
        EXPECT_EQ((w->windowFlags() & Qt::WindowMaximizeButtonHint) != 0, sizable);
        EXPECT_EQ((w->windowFlags() & Qt::WindowMinimizeButtonHint) != 0, sizable);
        EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
        if (sizable) {
            // Sized by the user, the dialog's client area follows, so that it lays itself out.
            w->resize(w->width() + 40, w->height() + 30);
            QApplication::processEvents();
            EXPECT_EQ(d->clientRect().width(), w->width());
            EXPECT_EQ(d->clientRect().height(), w->height());
        }
        delete d;
    }
}

// Alt with a frame's title letter goes to the field after the frame, its text selected: Qt's
// own shortcut for the letter looked for a field inside the frame and left the focus where it was.
TEST_F(formDialogTest, AFramesTitleLetterGoesToTheFieldItFrames) {
    ownerFrame owner(t.app());
    struct framed : zFormDialog {
        cString first = "1.5", inside = "0";
        zEditLine* a;
        zEditLine* b;
        framed() : zFormDialog(nullptr, framedDialogId) {
            a = new zEditLine(this, framedFirst, &first);
            b = new zEditLine(this, framedInside, &inside);
        }
    };
    auto* d = new framed;
    d->showModeless();
    static_cast<QWidget*>(d->peer()->nativeHandle())->activateWindow();
    QApplication::processEvents();
    auto* inside = static_cast<QLineEdit*>(d->b->peer()->nativeHandle());
    ASSERT_TRUE(static_cast<QLineEdit*>(d->a->peer()->nativeHandle())->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(inside->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), "6");
    EXPECT_EQ(inside->text().toStdString(), "6");
    EXPECT_EQ(static_cast<QLineEdit*>(d->a->peer()->nativeHandle())->text().toStdString(), "1.5");
    delete d;
}

// A list the user opens (the toolkit shows it on a click) notifies close-up as well when it
// closes, and an item chosen in it is the selection by then: on close-up the format bar gives
// the document the keyboard focus back, and the document reads the list's choice.
TEST_F(formDialogTest, AComboListOpenedByTheUserHoldsItsChoiceWhenItClosesUp) {
    fontChoice record;
    t.script().dialog(fontDialogId).click(idCancel);
    fontDialog d(record, [](fontDialog& f) {
        auto* combo = static_cast<QComboBox*>(f.color_->peer()->nativeHandle());
        std::vector<std::pair<int32_t, int32_t>> seen;  // notification, selection then
        f.color_->setHandler([&seen](zControl& c, int32_t code) {
            seen.emplace_back(code, static_cast<zComboBoxStatic&>(c).selection());
        });
        f.color_->select(0);
        // Closed without a choice.
        combo->showPopup();
        EXPECT_TRUE(f.color_->isDroppedDown());
        combo->hidePopup();
        QApplication::processEvents();
        EXPECT_FALSE(f.color_->isDroppedDown());
        EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{cbnCloseUp, 0}}));
        // Two items down and Return.
        seen.clear();
        combo->showPopup();
        QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(f.color_->isDroppedDown());
        EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{cbnSelChange, 2}, {cbnCloseUp, 2}}));
    });
}

// The arrow keys in a list box choose as a click does: OK in the Date dialog inserted the first
// format, whichever one the keys had chosen. The program's own choices notify nothing.
TEST_F(formDialogTest, TheArrowKeysInAListBoxChooseItsItem) {
    struct choice : zFormDialog {
        int32_t chosen = 0;
        std::vector<int32_t> notified;  // the selection at each selection change
        zListBox* list;
        choice() : zFormDialog(nullptr, choiceDialogId) {
            list = new zListBox(this, choiceList, &chosen);
            for (const char* f : {"12/17/26", "17/12/26", "December 17, 2026"}) list->add(f);
            list->setHandler([this](zControl&, int32_t code) {
                if (code == lbnSelChange) notified.push_back(list->selection());
            });
        }
    };
    auto* d = new choice;
    d->showModeless();
    auto* widget = static_cast<QListWidget*>(d->list->peer()->nativeHandle());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(d->list->selection(), 0);
    EXPECT_TRUE(d->notified.empty());
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Down);
    QTest::keyClick(widget, Qt::Key_Down);
    EXPECT_EQ(d->list->selection(), 2);
    EXPECT_EQ(d->notified, (std::vector<int32_t>{1, 2}));
    // A click on the item the keys chose notifies once more, as a click always does.
    const QRect third = widget->visualItemRect(widget->item(2));
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
    EXPECT_EQ(d->notified, (std::vector<int32_t>{1, 2, 2}));
    t.driver().dialog(choiceDialogId).click(idOk);
    EXPECT_EQ(d->chosen, 2);
    delete d;
}
