// The Style and Define Styles dialogs driven by scripts: choosing a style, style files loaded
// and saved with their proposals and failures, and the Paragraph and Character Format dialogs
// run on a style of the working table.
#include "docdialogs/cFormatStyleDlg.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "docdialogs/cFormatParaDlg.h"
#include "docmodel/cDocStore.h"
#include "formatDialogFixture.h"
#include "platform/dlg/zComboBox.h"
#include "shell/colorTable.h"

namespace {
namespace fs = std::filesystem;

class optionsDouble : public cDocOptions {
public:
    uint32_t foregroundColor() const override { return 0x000000; }
    uint32_t backgroundColor() const override { return 0xFFFFFF; }
};

class DefineStyles : public FormatDialogTest {
protected:
    void SetUp() override {
        FormatDialogTest::SetUp();
        doc.installDefaultFonts(installedFontList());
        doc.installDefaultColors(optionsDouble());
        doc.installDefaultStyles({}, installedFontList());
        dir = fs::temp_directory_path() / ("cavStyles" + std::to_string(getpid()));
        fs::create_directories(dir);
        user = dir.string() + "/";
    }
    void TearDown() override {
        fs::remove_all(dir);
        FormatDialogTest::TearDown();
    }
    bool run(cStyleTable& result, int32_t selected = 0) {
        return runDefineStylesDialog(nullptr, selected, doc.styles(), doc.fonts(), doc.colors(), false, user, result);
    }

    cDocStore doc;
    fs::path dir;
    std::string user;
};

TEST_F(DefineStyles, TheStyleDialogChoosesByOkOrDoubleClick) {
    t.script().dialog(formatStyleDialogId).expectFocus(styleDlgList).doubleClick(styleDlgList, 3);
    int32_t index = 1;
    ASSERT_TRUE(runStyleDialog(nullptr, index));
    EXPECT_EQ(index, 3);
    t.script().dialog(formatStyleDialogId).select(styleDlgList, 5).click(idOk);
    ASSERT_TRUE(runStyleDialog(nullptr, index));
    EXPECT_EQ(index, 5);
    t.script().dialog(formatStyleDialogId).select(styleDlgList, 2).click(idCancel);
    EXPECT_FALSE(runStyleDialog(nullptr, index));
    EXPECT_EQ(index, 5);

    t.script().dialog(formatStyleDialogId).click(idCancel);
    cFormatStyleDlg shown(nullptr, 4);
    const auto* list = dynamic_cast<const zListControl*>(shown.control(100));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 8);
    EXPECT_EQ(list->itemText(1), "MainTitle");
    EXPECT_EQ(list->selection(), 4);
}

TEST_F(DefineStyles, SaveThenLoadProposesTheSavedNameAndRestoresTheStyles) {
    const std::string saved = user + "mine.sty";
    t.script().fileSave().answer(saved);
    t.script().fileOpen().answer(saved);
    // Save, change the paragraph of style 1 (right indent 2 cm), load the saved file back.
    pictureAtIdle(defineStylesDialogId, "defineStyles.png");
    t.script().dialog(defineStylesDialogId).runIdle(1).select(styleDlgList, 1).click(defineStylesDlgSave)
        .click(defineStylesDlgParagraph).click(defineStylesDlgLoad).click(idOk);
    t.script().dialog(formatParaDialogId).set(paraDlgFromRight, "2").click(idOk);
    cStyleTable result;
    ASSERT_TRUE(run(result));
    ASSERT_EQ(t.script().dialogs().files().size(), 2u);
    EXPECT_EQ(t.script().dialogs().files()[0].title, "Save Styles In");
    EXPECT_EQ(t.script().dialogs().files()[0].initialName, user + "Default.sty");
    EXPECT_EQ(t.script().dialogs().files()[0].filters, std::vector<std::string>{"Styles (*.sty)"});
    EXPECT_EQ(t.script().dialogs().files()[1].title, "Load Styles From");
    EXPECT_EQ(t.script().dialogs().files()[1].initialName, saved);
    // The loaded paragraph records are the saved ones (the file's automatic colour comes back
    // as a user colour of the same RGB: searches never return a fixed colour).
    for (int i = 0; i < styleCount; ++i) EXPECT_EQ(result.style(i).para.differs(doc.styles().style(i).para), 0) << i;

    // Without the load, OK returns the changed style.
    t.script().dialog(defineStylesDialogId).select(styleDlgList, 1).click(defineStylesDlgParagraph).click(idOk);
    t.script().dialog(formatParaDialogId).set(paraDlgFromRight, "2").click(idOk);
    ASSERT_TRUE(run(result));
    EXPECT_TRUE(styleChanged(*result.styleAt(1), doc.styles().style(1)));
    EXPECT_FLOAT_EQ(result.style(1).para.rightIndent, 20.0f);
    EXPECT_FALSE(styleChanged(*result.styleAt(0), doc.styles().style(0)));
}

TEST_F(DefineStyles, FilesThatCannotBeWrittenOrReadAreReported) {
    const std::string bad = user + "bad.sty";
    std::ofstream(bad) << "not a style file";
    t.script().fileSave().answer(user + "missing/folder/x.sty");
    t.script().fileOpen().answer(bad);
    t.script().box().captionIs("Styles").answer(1);
    t.script().box().captionIs("Styles").answer(1);
    t.script().dialog(defineStylesDialogId).click(defineStylesDlgParagraph).click(defineStylesDlgSave)
        .click(defineStylesDlgLoad).click(idOk);
    t.script().dialog(formatParaDialogId).set(paraDlgFromLeft, "3").click(idOk);
    cStyleTable result;
    ASSERT_TRUE(run(result));
    ASSERT_EQ(t.script().boxes().size(), 2u);
    EXPECT_EQ(t.script().boxes()[0].text, "File write error - styles not saved");
    EXPECT_EQ(t.script().boxes()[1].text, "File read error - styles not loaded");
    EXPECT_FALSE(fs::exists(user + "missing"));
    // The working table kept the paragraph change made before the failed load.
    EXPECT_FLOAT_EQ(result.style(0).para.leftIndent, 30.0f);
}

TEST_F(DefineStyles, CharacterOpensWithTheStylesAttributesAndWritesTheChoiceBack) {
    // Cancel drops the working table, but a font and a colour that Character... added stay in
    // the document's tables.
    const int32_t fonts = doc.fonts().count(), colors = doc.colors().count();
    t.script().dialog(defineStylesDialogId).click(defineStylesDlgCharacter).click(idCancel);
    t.script().dialog(formatCharDialogId).select(charDlgFont, zeta).select(charDlgColor, 6).click(idOk);
    cStyleTable result;
    EXPECT_FALSE(run(result));
    ASSERT_EQ(doc.fonts().count(), fonts + 1);
    EXPECT_EQ(doc.fonts().at(fonts).name, "Zeta Sans");
    EXPECT_EQ(doc.fonts().at(fonts).fontNumber, zeta);
    EXPECT_EQ(doc.colors().count(), colors + 1);

    // A superscript style: Superscript set, 4 in its field and 3 in the subscript field.
    doc.styles().styleAt(2)->chr.vpos = -4;
    t.script().dialog(defineStylesDialogId).select(styleDlgList, 2).click(defineStylesDlgCharacter).click(idOk);
    t.script().dialog(formatCharDialogId).expectCheck(vposSuperscriptId, 1).expectText(charDlgSuperOffset, "4")
        .expectText(charDlgSubOffset, "3")
        .select(charDlgFont, zeta).check(charDlgBold, 1).set(charDlgSize, "18").select(charDlgColor, 4)
        .focus(charDlgSubOffset).set(charDlgSubOffset, "7").click(idOk);
    ASSERT_TRUE(run(result, 1));
    const cCharAttr& chr = result.style(2).chr;
    EXPECT_EQ(doc.fonts().count(), fonts + 1);  // found this time
    EXPECT_EQ(chr.font, fonts);
    EXPECT_EQ(chr.size, 18);
    EXPECT_EQ(biu::pairOf(chr.biu, biu::boldShift), biu::on);
    EXPECT_EQ(biu::pairOf(chr.biu, biu::italicShift), biu::off);
    EXPECT_EQ(chr.vpos, 7);
    const cColorEntry& c = doc.colors().at(chr.color);
    EXPECT_EQ(zRgb(c.r, c.g, c.b), tableColor(4));
    EXPECT_TRUE(styleChanged(result.style(2), doc.styles().style(2)));
}

}  // namespace
