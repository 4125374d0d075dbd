// The Editor Options and Document Options dialogs driven by scripts through their controls,
// and what they write into the option records.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/zApp.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zFormDialog.h"
#include "platform/font/zFont.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/system.h"
#include "platform/test/zTestApp.h"
#include "shell/cColorComboBox.h"
#include "shell/documentOptions.h"
#include "shell/documentOptionsDialog.h"
#include "shell/editorOptions.h"
#include "shell/editorOptionsDialog.h"
#include "shell/shellDialogTemplates.h"
#include "shell/testing/recordingGlyphStrip.h"

namespace {

std::vector<std::string> itemsOf(const zFormDialog& d, int32_t id) {
    std::vector<std::string> out;
    for (const cString& s : static_cast<const zListControl*>(d.control(id))->items().all()) out.push_back(s.str());
    return out;
}

// An idle round inside a running dialog writes its picture for a person to look at.
int32_t pictureOfOpenDialog(void* id) {
    // The pointer does two jobs: it leads to the template id to look for, and it is the key the
    // idle entry was added under. The caller's variable therefore has to live until the dialog has
    // run.
    const int32_t templateId = *static_cast<int32_t*>(id);
    zFormDialog* d = zFormDialog::findOpen(templateId);
    // Taken off the idle list first, even when no dialog is open, so the picture is made once and
    // the events handled below cannot start it again.
    zApp::instance()->idle().remove(id, &pictureOfOpenDialog);
    if (!d) return 0;
    zApp::instance()->processEvents();
    const std::filesystem::path dir(CAVORIN_PICTURES_DIR);
    std::filesystem::create_directories(dir);
    saveWindowPicture(*d, (dir / ("optionsDialog" + std::to_string(templateId) + ".png")).string());
    return 0;
}

// The font catalogue and the beep log are shared by the whole process, so each test here starts
// with the same three synthetic faces and an empty log, and TearDown puts the installed fonts
// back.
struct OptionsDialogs : ::testing::Test {
    static void SetUpTestSuite() { registerShellDialogs(); }
    void SetUp() override {
        zSyntheticFace prop = zSyntheticFace::fixed("Prop", 500, 800, 200);
        prop.info.pitchAndFamily = 0x21;  // variable pitch
        // "mono" sorts after "Mono" and is the same face to a typist: listed once.
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Mono", 600, 800, 200), prop,
                                      zSyntheticFace::fixed("mono", 600, 800, 200)});
        clearBeepLog();
    }
    void TearDown() override { zFontCatalogue::useInstalled(); }
    zTestApp t;
};

// The script is queued first because constructing cEditorOpDlg runs the dialog to its end; the
// controls and the choice can still be read from the object afterwards. The sizes 200 and abc are
// refused with one beep each, and 12 is taken.
TEST_F(OptionsDialogs, EditorDialogListsFixedFacesRefusesABadSizeAndShowsACustomColour) {
    cRecordingGlyphStrip strip;
    cEditorOptions record(nullptr, &strip);
    int32_t shot = editorOptionsDialogId;
    t.app().idle().add(&shot, &pictureOfOpenDialog);
    t.script().color().answer(zRgb(1, 2, 3));
    t.script().dialog(editorOptionsDialogId)
        .runIdle(1)
        .expectText(editorOptDlgSize, "10")
        .select(editorOptDlgFont, 0)
        .click(editorOptDlgBackgroundCustom)
        .set(editorOptDlgSize, "200")
        .click(idOk)  // refused: a beep, the size box has the focus, the dialog stays
        .expectFocus(editorOptDlgSize)
        .set(editorOptDlgSize, "abc")
        .click(idOk)
        .set(editorOptDlgSize, "12")
        .check(editorOptDlgBold, 1)
        .set(editorOptDlgUndo, "7")
        .click(idOk);
    cEditorOpDlg d(nullptr, record, zRgb(0, 0, 0), zRgb(255, 255, 255));
    EXPECT_EQ(d.completed(), 1);
    EXPECT_EQ(beepLog().size(), 2u);
    // "Prop" is left out because its pitch is variable. "Default" stands after the real faces, so
    // row 0 in the script is Mono.
    EXPECT_EQ(itemsOf(d, 100), (std::vector<std::string>{"Mono", "Default"}));
    auto* background = static_cast<cColorComboBox*>(d.control(109));
    EXPECT_EQ(background->selectedText().str(), "Custom");
    const cEditorChoice& c = d.choice();
    EXPECT_EQ(c.face, "Mono");
    EXPECT_EQ(c.size, 12);
    EXPECT_EQ(c.bold, 1);
    // Slot 3 is the background. Index 17 is the custom entry, whose colour is the answer given to
    // the colour dialog; slot 1 keeps table entry 11, blue.
    EXPECT_EQ(c.indices[3], 17);
    EXPECT_EQ(c.colors[3], zRgb(1, 2, 3));
    EXPECT_EQ(c.indices[1], 11);
    EXPECT_EQ(c.colors[1], zRgb(0, 0, 255));
    EXPECT_EQ(c.colors[0], zRgb(0, 0, 0));  // automatic: the text colour given
    EXPECT_EQ(c.undoLevels, 7);
    // The dialog edits copies: the record waits for the caller.
    EXPECT_EQ(record.saveLine().str(), "Default,10 0 0 11 3 0 25");
}

TEST_F(OptionsDialogs, EditorOkUpdatesFontsColoursStripAndUndoDepth) {
    cRecordingGlyphStrip strip;
    cEditorOptions record(nullptr, &strip);
    // Forgets what was recorded while the record was made, so the single call counted below comes
    // from OK.
    strip.clear();
    t.script().color().answer(zRgb(1, 2, 3));
    t.script().dialog(editorOptionsDialogId).select(editorOptDlgFont, 0).set(editorOptDlgSize, "12")
        .click(editorOptDlgBackgroundCustom).set(editorOptDlgUndo, "0").click(idOk);
    EXPECT_EQ(runEditorOptionsDialog(record), 1);
    EXPECT_EQ(record.fontName, "Mono");
    // A negative height is a character height: 12 points are 12 * 96 / 72 = 16 pixels at 96 dots
    // per inch.
    EXPECT_EQ(record.normalFont()->height(), -16);
    EXPECT_EQ(record.backgroundIndex, 17);
    EXPECT_EQ(record.background, zRgb(1, 2, 3));
    EXPECT_EQ(record.undoLevels, 0);  // no undo, which the editors take as it is
    // The line holds face and size, bold 0, the four colour indices 0 11 3 17, the custom colour 1
    // 2 3 and undo depth 0. The colour's three numbers are there only because an index is 17; the
    // default line goes from its last index straight to the undo depth.
    EXPECT_EQ(record.saveLine().str(), "Mono,12 0 0 11 3 17 1 2 3 0");
    ASSERT_EQ(strip.calls().size(), 1u);
    // The strip gets the metrics and colours the record holds after the update, so it has to be
    // rebuilt last, and once.
    EXPECT_EQ(strip.calls()[0], (cRecordingGlyphStrip::rebuildCall{record.charWidth, record.lineHeight,
                                                                   zRgb(128, 128, 128), zRgb(1, 2, 3),
                                                                   zRgb(1, 2, 3), record.normalText}));

    // "Default" with the size left at 10: back to the system fixed font itself.
    t.script().dialog(editorOptionsDialogId).select(editorOptDlgFont, 1).set(editorOptDlgSize, "10").click(idOk);
    EXPECT_EQ(runEditorOptionsDialog(record), 1);
    // Compares the object itself: the stock font is in use again, not a new font with the same
    // face.
    EXPECT_EQ(record.normalFont(), zFont::stockSystemFixed());
    EXPECT_EQ(record.fontSize, 10);
    // "Default" again with another size and bold keywords: the system fixed face at that size.
    t.script().dialog(editorOptionsDialogId).select(editorOptDlgFont, 1).set(editorOptDlgSize, "30")
        .check(editorOptDlgBold, 1).click(idOk);
    EXPECT_EQ(runEditorOptionsDialog(record), 1);
    EXPECT_NE(record.normalFont(), zFont::stockSystemFixed());
    EXPECT_EQ(record.normalFont()->faceName(), zFont::stockSystemFixed()->faceName());
    EXPECT_EQ(record.saveLine().str(), "Default,30 1 0 11 3 17 1 2 3 0");
    // The line read back at the next start gives the same fonts.
    cEditorOptions again(nullptr, &strip);
    again.loadLine(record.saveLine().c_str());
    EXPECT_EQ(again.saveLine().str(), record.saveLine().str());
    // An equal line height shows that the fonts were built again from the line, not just that the
    // numbers were copied.
    EXPECT_EQ(again.lineHeight, record.lineHeight);
}

TEST_F(OptionsDialogs, CancelLeavesBothRecordsAsTheyWere) {
    cEditorOptions editor;
    cDocumentOptions document;
    const std::string editorLine = editor.saveLine().str(), documentLine = document.saveLine().str();
    zFont* font = editor.normalFont();
    // The colour dialog is answered with a colour while the dialog around it is cancelled, so even
    // a choice confirmed inside has to be dropped.
    t.script().color().answer(zRgb(4, 5, 6));
    t.script().dialog(editorOptionsDialogId).select(editorOptDlgFont, 0).set(editorOptDlgSize, "14")
        .click(editorOptDlgTextCustom).click(idCancel);
    EXPECT_EQ(runEditorOptionsDialog(editor), 0);
    t.script().color().answer(zRgb(4, 5, 6));
    t.script().dialog(documentOptionsDialogId).check(docOptDlgRuler, 0).select(docOptDlgUnits, 1)
        .click(docOptDlgBackgroundCustom).set(docOptDlgUndo, "9").click(idCancel);
    EXPECT_EQ(runDocumentOptionsDialog(document), 0);
    EXPECT_EQ(editor.saveLine().str(), editorLine);
    // Still the same font object: Cancel must not replace it, even by an equal one.
    EXPECT_EQ(editor.normalFont(), font);
    EXPECT_EQ(document.saveLine().str(), documentLine);
    EXPECT_EQ(document.background, zRgb(255, 255, 255));
}

TEST_F(OptionsDialogs, DocumentOkWritesSwitchesUnitsColoursAndUndoDepth) {
    cDocumentOptions record;
    // No step of the script touches the alert colour, so it must come through OK unchanged.
    const zColor alert = record.alert;
    int32_t shot = documentOptionsDialogId;
    t.app().idle().add(&shot, &pictureOfOpenDialog);
    t.script().color().answer(zRgb(9, 8, 7));
    t.script().dialog(documentOptionsDialogId)
        .runIdle(1)
        .expectCheck(docOptDlgRuler, 1)
        .check(docOptDlgWholePage, 1)
        .check(docOptDlgWidows, 0)
        .select(docOptDlgUnits, 1)
        .click(docOptDlgForegroundCustom)
        .select(docOptDlgFields, 9)
        .set(docOptDlgUndo, "123")  // a third digit is refused
        .expectText(docOptDlgUndo, "25")
        .set(docOptDlgUndo, "40")
        .click(idOk);
    EXPECT_EQ(runDocumentOptionsDialog(record), 1);
    // The last seven numbers are foreground 17 (custom), background 0 (automatic), fields 9, the
    // custom colour 9 8 7 and undo depth 40. Row 9 of the fields box is red and is saved as index
    // 9.
    EXPECT_EQ(record.saveLine().str(), "1 0 1 0 0 1 1 1 1 17 0 9 9 8 7 40");
    EXPECT_EQ(record.foreground, zRgb(9, 8, 7));
    EXPECT_EQ(record.fields, zRgb(255, 0, 0));
    EXPECT_EQ(record.background, zRgb(255, 255, 255));
    EXPECT_EQ(record.alert, alert);
    EXPECT_EQ(record.valid, 1);
}

}  // namespace
