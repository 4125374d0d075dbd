// Printing the Report from the desktop program on the PDF printer: only the Print dialog's OK
// prints; the printed page shows what the screen shows (underlines under their words, a number
// viewer in the face of its line wherever the caret stands); a print that cannot be written
// says so and leaves no file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>

#include "platform/dlg/zDialogRunner.h"
#include "platform/dlg/zFormDialog.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/print/zPrinterDisplay.h"
#include "printedPage.h"
#include "reportFixture.h"
#include "shell/cPrintManager.h"
#include "shell/commandIds.h"
#include "viewers/cTextEditDlg.h"

namespace fs = std::filesystem;

namespace {

struct documentPrint : reportFixture {
    std::string pdfFolder;

    void SetUp() override {
        reportFixture::SetUp();
        // Real faces: the PDF printer embeds them, and the page is read back as text.
        zFontCatalogue::useInstalled();
        pdfFolder = dir + "pdf";
        zPrinterDisplay::setPdfFolder(pdfFolder);
        zPrinterDisplay::usePrinter([] { return makePdfPrintTarget(); });
    }
    void TearDown() override {
        zPrinterDisplay::usePrinter({});
        zPrinterDisplay::setPdfFolder("");
        reportFixture::TearDown();
    }
    // Every file in the PDF folder.
    std::vector<std::string> printed() {
        std::vector<std::string> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(pdfFolder, ec)) files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        return files;
    }
    // File > Print answered OK with All pages, and the job's end awaited.
    void printAll() {
        t->script().dialog(printDocumentDialogId).click(printDlgAll).click(idOk);
        run(cmdPrint);
        for (int32_t i = 0; i < 20000 && report->printPending; ++i) t->driver().idle(1);
        settle();
    }
    std::string boxTexts() {
        std::string all;
        for (const auto& b : t->script().boxes()) all += "[" + b.text + "]";
        return all;
    }
};

// The title bar's close button on the dialog.
struct closeBoxHook : zDialogScriptHook {
    void runModal(zFormDialog& dialog) override { dialog.onClose(); }
    bool fileDialog(zFileDialogRequest&) override { return false; }
    bool colorDialog(zColorDialogRequest&) override { return false; }
};

TEST_F(documentPrint, OnlyOkInThePrintDialogPrints) {
    open();
    type("A page to print");
    // Cancel, Esc and the close button each leave the folder as it was.
    t->script().dialog(printDocumentDialogId).click(idCancel);
    run(cmdPrint);
    EXPECT_EQ(printed().size(), 0u) << "after Cancel";
    t->script().dialog(printDocumentDialogId).key(vk::escape);
    run(cmdPrint);
    EXPECT_EQ(printed().size(), 0u) << "after Esc";
    {
        closeBoxHook hook;
        zDialogScriptHook* const previous = dialogScriptHook();
        setDialogScriptHook(&hook);
        run(cmdPrint);
        setDialogScriptHook(previous);
    }
    EXPECT_EQ(printed().size(), 0u) << "after the close button";
    printAll();
    EXPECT_EQ(printed().size(), 1u) << "after OK";
    EXPECT_EQ(boxTexts(), "");
}

TEST_F(documentPrint, PrintedUnderlinesStandUnderTheirWords) {
    open();
    type("plain words then underlined");
    key(vk::end);
    key(vk::left, zCtrl | zShift);
    run(cmdUnderline);
    printAll();
    ASSERT_EQ(printed().size(), 1u);
    const printedPage page = readPrintedPage(printed()[0], 1, 150, dir);
    ASSERT_EQ(page.error, "");
    const printedWord* underlined = page.word("underlined");
    const printedWord* plain = page.word("plain");
    ASSERT_TRUE(underlined && plain) << page.words.size() << " words";
    EXPECT_FALSE(page.linesUnder(*underlined, 6).empty()) << "no line under the underlined word";
    EXPECT_TRUE(page.linesUnder(*plain, 6).empty()) << "a line under the plain word";
    // Nothing drawn in the sheet's corner, where Qt's own decoration of the run began.
    int32_t dark = 0;
    for (int32_t y = 0; y < 40; ++y) dark += int32_t(page.darkShare(y, 0, int32_t(underlined->left)) * 100);
    EXPECT_EQ(dark, 0);
}

// A number viewer prints in the face of the text around it: the page is the same whether the
// caret stands in upright text or in italic text.
TEST_F(documentPrint, ANumberViewerPrintsTheSameWhereverTheCaretStands) {
    open();
    type("Value ");
    t->script().dialog(variableDialogId).set(variableDlgName, "x").click(idOk);
    run(cmdInsertVariable);
    report->setFocus();
    type(" end\nslanted words");
    key(vk::left, zCtrl | zShift);
    run(cmdItalic);
    key(vk::home, zCtrl);
    printAll();
    // The caret in the italic word.
    key(vk::end, zCtrl);
    key(vk::left);
    key(vk::left);
    printAll();
    ASSERT_EQ(printed().size(), 2u);
    const printedPage upright = readPrintedPage(printed()[0], 1, 100, dir);
    const printedPage italic = readPrintedPage(printed()[1], 1, 100, dir);
    ASSERT_EQ(upright.error, "");
    ASSERT_EQ(italic.error, "");
    ASSERT_NE(upright.word("Value"), nullptr);
    EXPECT_TRUE(upright.gray == italic.gray) << "the printed page changed with the caret's place";
}

// Printing beyond the file-size limit: the PDF printer cannot write its file. The person is
// told, in the system's words, and no part of the file is left in the folder.
TEST_F(documentPrint, APrintThatCannotBeWrittenSaysSoAndLeavesNoFile) {
    open();
    type("A line of the report");
    t->script().box().textContains("Unable to print").answer(idOk);
    // The fonts embedded in the PDF alone take more than the limit; the limit holds for the
    // print alone (writes past it fail with EFBIG: the program ignores SIGXFSZ).
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const rlimit limit{rlim_t(4096), before.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
    printAll();
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_EQ(printed(), std::vector<std::string>{});
    EXPECT_EQ(boxTexts(), "[Unable to print\nFile too large]");
    // Within the limit the same print goes through.
    printAll();
    EXPECT_EQ(printed().size(), 1u);
}

}  // namespace
