// The Font dialog driven by scripts: what it shows of a record, what OK writes back, the live
// sample and its painting, and a template without the sample place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/zApp.h"
#include "platform/dlg/fontDialogTemplate.h"
#include "platform/font/zFont.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/gdi/zDisplay.h"
#include "platform/test/recordingDisplay.h"
#include "platform/test/zTestApp.h"
#include "shell/cFontDlg.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/zBitmap.h"
#include "shell/cColorComboBox.h"
#include "shell/cFontSamplePane.h"
#include "shell/editorOptions.h"
#include "shell/editorOptionsDialog.h"
#include "shell/shellDialogTemplates.h"
#include "shell/sharedLists.h"

namespace {

// Compares field by field, so a test can demand that OK, or a dialog that never ran, left the
// whole record as it was.
bool sameChoice(const cFontChoice& a, const cFontChoice& b) {
    return a.style == b.style && a.fontPosition == b.fontPosition && a.pointSize == b.pointSize &&
           a.colorIndex == b.colorIndex;
}

// An idle round inside the running dialog writes its picture under the name given.
int32_t pictureOfFontDialog(void* fileName) {
    // Removes itself first, with the same argument and function it was added under, so one round
    // is all it gets even if processEvents below reaches idle work again.
    zApp::instance()->idle().remove(fileName, &pictureOfFontDialog);
    zFormDialog* d = zFormDialog::findOpen(fontDialogId);
    if (!d) return 0;
    // Pending events are handled before the window is copied, so the picture shows the state they
    // lead to.
    zApp::instance()->processEvents();
    const std::filesystem::path dir(CAVORIN_PICTURES_DIR);
    std::filesystem::create_directories(dir);
    saveWindowPicture(*d, (dir / static_cast<const char*>(fileName)).string());
    return 0;
}

// Two synthetic faces make list positions predictable: the tests count on Mono at 0 and Wide at 1,
// whatever fonts the machine has.
struct FontDialog : ::testing::Test {
    static void SetUpTestSuite() { registerShellDialogs(); }
    void SetUp() override {
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Mono", 600, 800, 200),
                                      zSyntheticFace::fixed("Wide", 900, 800, 200)});
        // The font list is built from the current catalogue, so this has to follow useSynthetic. A
        // test that changes the catalogue must build the list again.
        const zDisplay screen(zDisplay::kindWindow, nullptr, zDisplayCaps{});
        buildFontList(screen, nullptr);
    }
    void TearDown() override { zFontCatalogue::useInstalled(); }
    zTestApp t;
};

TEST_F(FontDialog, OkWithoutChangesWritesBackTheSameRecord) {
    // A style bit the dialog does not show survives.
    const cFontChoice before{0x80 | fontChoiceBold | fontChoiceUnderline, 1, 12, 3};
    cFontChoice record = before;
    zColor automatic = zRgb(0, 0, 0), custom = zRgb(5, 5, 5);
    // Static because the idle entry holds this pointer as its argument and as part of its removal
    // key; the array is not const because the argument is a void*.
    static char picture[] = "shellFontDialog.png";
    t.app().idle().add(picture, &pictureOfFontDialog);
    // The script is queued before the dialog object exists, since the constructor runs the dialog
    // to its end. Steps added after that would come too late.
    t.script().dialog(fontDialogId).runIdle(1).expectText(fontDlgFace, "Wide").expectText(fontDlgSize, "12")
        .expectCheck(fontDlgBold, 1)
        .expectCheck(fontDlgItalic, 0).expectCheck(fontDlgUnderline, 1).click(idOk);
    cFontDlg d(nullptr, record, automatic, custom);
    // completed() is 1 after OK, 2 after Cancel and 0 when the dialog did not run.
    EXPECT_EQ(d.completed(), 1);
    EXPECT_TRUE(sameChoice(record, before));
    // Index 3 is a table colour, so OK puts its RGB into automatic and leaves custom alone. Only a
    // custom pick, as in the next test, changes both.
    EXPECT_EQ(automatic, zRgb(0, 128, 0));  // the chosen colour's RGB
    EXPECT_EQ(custom, zRgb(5, 5, 5));
    zFont* sample = d.samplePane()->sampleFont();
    ASSERT_NE(sample, nullptr);
    // 12 points at 96 dots per inch are 12 * 96 / 72 = 16 pixels; the minus sign marks an em
    // height rather than a cell height.
    EXPECT_EQ(sample->height(), -16);
    EXPECT_EQ(sample->weight(), 700);
    EXPECT_TRUE(sample->underline());
    EXPECT_EQ(d.samplePane()->sampleColor(), zRgb(0, 128, 0));
    // The sample took its place's rectangle.
    EXPECT_TRUE(d.control(107)->isDestroyed());
    // The template states the rectangle in dialog units, so it is converted before it is compared
    // with the pane's pixels.
    EXPECT_EQ(d.samplePane()->geometry(), dluToPixels(fontDialogTemplate().control(107)->rect));
}

TEST_F(FontDialog, ChangesReachTheSampleAndOkWritesThem) {
    // 0x40 is a style bit without a check box here; it must still be set beside the italic bit
    // when OK writes the record.
    cFontChoice record{0x40, 1, 10, 0};
    zColor automatic = zRgb(0, 0, 0), custom = zRgb(5, 5, 5);
    // Queued ahead for the colour dialog that the click on fontDlgCustom opens.
    t.script().color().answer(zRgb(7, 8, 9));
    t.script().dialog(fontDialogId)
        .select(fontDlgFace, 0)
        .check(fontDlgItalic, 1)
        .click(fontDlgCustom)
        .set(fontDlgSize, "2")  // typed and confirmed at once: the first size beginning with it
        .click(idOk);
    cFontDlg d(nullptr, record, automatic, custom);
    EXPECT_EQ(d.completed(), 1);
    EXPECT_EQ(record.style, 0x40 | fontChoiceItalic);
    EXPECT_EQ(record.fontPosition, 0);
    EXPECT_EQ(record.pointSize, 20);
    // Index 17 means a custom colour. The picked RGB then lands in both automatic and custom.
    EXPECT_EQ(record.colorIndex, 17);
    EXPECT_EQ(automatic, zRgb(7, 8, 9));
    EXPECT_EQ(custom, zRgb(7, 8, 9));
    EXPECT_TRUE(d.samplePane()->sampleFont()->italic());
    EXPECT_EQ(d.samplePane()->sampleColor(), zRgb(7, 8, 9));

    // Leaving the size box with text no entry begins with shows the entry it had.
    cFontChoice other{0, 0, 9, 0};
    // The first tab moves from the face box to the size box, and the second leaves it. Leaving is
    // what turns the unmatched "x" back into 9.
    t.script().dialog(fontDialogId).expectFocus(fontDlgFace).key(vk::tab).set(fontDlgSize, "x").key(vk::tab)
        .expectText(fontDlgSize, "9")
        .click(idCancel);
    cFontDlg e(nullptr, other, automatic, custom);
    EXPECT_EQ(e.completed(), 2);
    EXPECT_EQ(other.pointSize, 9);
}

// At 72 points the em is 96 pixels and a Wide cell about 86, so the text outgrows the pane and its
// x is held at 0 instead of going negative. The 8-point Mono text fits and starts further in.
TEST_F(FontDialog, AWideSampleStartsAtTheLeftOfItsPane) {
    cFontChoice record{0, 1, 72, 0};
    zColor automatic = 0, custom = 0;
    t.script().dialog(fontDialogId).click(idCancel);
    cFontDlg d(nullptr, record, automatic, custom);
    RecordingDisplay rec;
    // Keeps other drawing calls out of the log, so its size counts text output alone.
    rec.keepOnly("textOut");
    rec.recordPaint(*d.samplePane());
    ASSERT_EQ(rec.log().size(), 1u);
    // rfind with position 0 is a test for a prefix: x must be 0, while the rest of the entry is
    // left open.
    EXPECT_EQ(rec.log()[0].rfind("textOut 0 ", 0), 0u) << rec.log()[0];

    cFontChoice small{0, 0, 8, 0};
    t.script().dialog(fontDialogId).click(idCancel);
    cFontDlg e(nullptr, small, automatic, custom);
    rec.clear();
    rec.recordPaint(*e.samplePane());
    ASSERT_EQ(rec.log().size(), 1u);
    EXPECT_NE(rec.log()[0].rfind("textOut 0 ", 0), 0u) << rec.log()[0];
}

TEST_F(FontDialog, OnTheInstalledFontsTheSampleHasInkAndTheEditorListsOnlyFixedFaces) {
    zFontCatalogue::useInstalled();
    const zDisplay screen(zDisplay::kindWindow, nullptr, zDisplayCaps{});
    // SetUp built the list from the synthetic faces, so it is built again for the installed ones
    // before Courier New is looked up.
    buildFontList(screen, nullptr);
    const int32_t courier = installedFontList().find("Courier New");
    ASSERT_GE(courier, 0);
    cFontChoice record{fontChoiceBold, int16_t(courier), 14, 2};
    zColor automatic = 0, custom = 0;
    static char picture[] = "shellFontDialogInstalled.png";
    t.app().idle().add(picture, &pictureOfFontDialog);
    t.script().dialog(fontDialogId).runIdle(1).click(idCancel);
    cFontDlg d(nullptr, record, automatic, custom);
    zBitmap sample;
    ASSERT_TRUE(copySurface(*d.samplePane(), sample));
    int32_t ink = 0;
    // Counts pixels of exactly the text colour, index 2. Blended edge pixels do not match, and the
    // limit of 50 merely shows that glyphs were drawn.
    for (int32_t y = 0; y < sample.height(); ++y)
        for (int32_t x = 0; x < sample.width(); ++x) ink += sample.pixel(x, y) == 0x800000u;  // Dark Red
    EXPECT_GT(ink, 50);

    cEditorOptions editor;
    t.script().dialog(editorOptionsDialogId).click(idCancel);
    cEditorOpDlg e(nullptr, editor, 0, zRgb(255, 255, 255));
    const auto& faces = static_cast<const zListControl*>(e.control(100))->items();
    EXPECT_GE(faces.indexOf("Courier New"), 0);
    EXPECT_LT(faces.indexOf("Arial"), 0);
    EXPECT_GE(faces.indexOf("Default"), 0);
    for (const zFontFaceInfo& f : zFontCatalogue::current().faces()) {
        if (faces.indexOf(f.name) >= 0 && f.name != "Default") {
            // Bit 0 of the pitch value is set for variable-pitch fonts, despite the usual name of
            // its constant, so 0 means a fixed face.
            EXPECT_EQ(f.pitchAndFamily & 1, 0) << f.name;
        }
    }
    // Exact and prefix lookup must agree for each name; otherwise typing a full name could land on
    // a longer one listed before it.
    for (const cString& name : faces.all()) EXPECT_EQ(faces.indexOf(name.str()), faces.findPrefix(name.str()));
}

TEST_F(FontDialog, AFaceOrSizeTheListsDoNotHoldSurvivesOk) {
    const cFontChoice before{0, 7, 2, 1};  // no seventh face; 2 points is below the list
    cFontChoice record = before;
    zColor automatic = 0, custom = 0;
    // A size missing from the list shows as empty text. OK must read that as "no choice made" and
    // keep the record's 2, and likewise keep face position 7.
    t.script().dialog(fontDialogId).expectText(fontDlgSize, "").click(idOk);
    cFontDlg d(nullptr, record, automatic, custom);
    EXPECT_EQ(d.completed(), 1);
    EXPECT_TRUE(sameChoice(record, before));
}

TEST_F(FontDialog, WithoutItsSamplePlaceTheDialogDoesNotRun) {
    zDialogTemplate broken = fontDialogTemplate();
    std::erase_if(broken.controls, [](const zControlTemplate& c) { return c.id == 107; });
    // The complete template is taken out first, so the broken copy is the one found under this id.
    zDialogTemplates::remove(fontDialogId);
    zDialogTemplates::add(broken);
    const cFontChoice before{1, 1, 12, 3};
    cFontChoice record = before;
    zColor automatic = 1, custom = 2;
    cFontDlg d(nullptr, record, automatic, custom);
    // The complete templates return before the checks. SetUpTestSuite registers them once for the
    // suite, so later tests would otherwise meet a dialog without control 107.
    zDialogTemplates::remove(fontDialogId);
    registerShellDialogs();
    EXPECT_EQ(d.completed(), 0);
    EXPECT_TRUE(sameChoice(record, before));
    // The colours are compared as well, because OK writes them apart from the record.
    EXPECT_EQ(automatic, 1u);
    EXPECT_EQ(custom, 2u);
}

}  // namespace
