// Printing through the print manager: the three entry points without a printer, the Print
// dialogs driven through their controls, Setup choosing another printer, a job on the fake
// printer with its status dialog and Cancel, and the printer font cache.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/zEvents.h"
#include "platform/dlg/zFormDialog.h"
#include "platform/font/zFont.h"
#include "platform/print/printerSetupDialog.h"
#include "platform/test/fakePrinter.h"
#include "platform/test/zTestApp.h"
#include "shell/cPrintManager.h"

namespace {

// A pane of n pages that notes what the status dialog shows after each page, and can press
// the dialog's Cancel while a page is printed.
class pagedPane : public zPrintClient {
public:
    // Pages count from 1, so the default cancelOnPage of 0 matches no page.
    explicit pagedPane(int32_t pages, int32_t cancelOnPage = 0) : pages_(pages), cancelOn_(cancelOnPage) {}
    bool onPrintBegin(zPrinterDisplay&) override {
        ++begins;
        page_ = 1;
        return true;
    }
    // Cancel is clicked from inside the page callback, so the job has to notice it once the page
    // is drawn and before it asks for the next one.
    void onPrintPage(zPrinterDisplay& p, const zRect& band) override {
        p.moveTo(0, band.bottom / 2);
        p.lineTo(band.right, band.bottom / 2);
        if (page_ == cancelOn_) zOpenDialog(printStatusDialogId).click(idCancel);
    }
    // Runs after each page, while the status dialog still shows that page's number. page_ is
    // compared before it is raised: with three pages, 1 < 3 and 2 < 3 ask for another and 3 < 3
    // ends the job, so three texts are noted.
    bool onNextPage() override {
        if (zFormDialog* d = zFormDialog::findOpen(printStatusDialogId)) {
            shownPages.push_back(d->control(102)->text());
            title = d->control(101)->text();
        }
        return page_++ < pages_;
    }
    int32_t begins = 0;
    std::vector<std::string> shownPages;
    std::string title;

private:
    int32_t pages_, cancelOn_, page_ = 0;
};

// fake points at the printer the factory made last. The object belongs to whoever called the
// factory, so the pointer is good only while that owner keeps it.
struct Printing : testing::Test {
    zTestApp app;
    FakePrinter* fake = nullptr;
    void usePrinter(bool on) {
        if (!on) return zPrinterDisplay::usePrinter({});
        zPrinterDisplay::usePrinter([this] {
            auto p = std::make_unique<FakePrinter>();
            fake = p.get();
            return p;
        });
    }
    // The factories are process-wide and one of them captures this fixture, so they are removed
    // before it goes away.
    void TearDown() override {
        zPrinterDisplay::usePrinter({});
        zPrinterDisplay::usePrinters({}, nullptr);
    }
};

TEST_F(Printing, WithoutAPrinterEveryEntryPointSaysSoAndPrintsNothing) {
    usePrinter(false);
    cPrintManager manager;
    EXPECT_EQ(manager.status(), cPrintManager::statusNoPrinter);
    EXPECT_EQ(manager.printer(), nullptr);
    // The answers are used in the order of the calls below: editor, document, setup, job. They are
    // queued first because a box needs its answer while the call that opened it is still running.
    app.script().box().textContains("Printer driver not found").captionIs("Print").answer(1);
    app.script().box().textContains("Printer driver not found").captionIs("Print").answer(1);
    app.script().box().textContains("Printer driver not found").captionIs("Printer Setup").answer(1);
    app.script().box().textContains("Cannot Create Print Job").captionIs("Print").answer(1);
    // 0 means that no dialog was run, as distinct from 1 for OK and 2 for Cancel.
    EXPECT_EQ(manager.askPrintEditor(nullptr), 0);
    EXPECT_EQ(manager.askPrintDocument(nullptr), 0);
    manager.printerSetup();
    pagedPane pane(2);
    // The job fails before onPrintBegin, so the pane is not started.
    EXPECT_FALSE(createPrintJob(manager, pane, nullptr, "Notes", 0));
    EXPECT_EQ(pane.begins, 0);
    ASSERT_EQ(app.script().boxes().size(), 4u);
    EXPECT_EQ(app.script().boxes()[0].icon, uint32_t(mbIconExclamation));
    EXPECT_EQ(app.script().boxes()[2].icon, uint32_t(mbIconExclamation));
    EXPECT_EQ(app.script().boxes()[3].icon, uint32_t(mbIconInformation));
    EXPECT_TRUE(app.script().dialogs().dialogsRun().empty());
}

TEST_F(Printing, TheDocumentFormTiesTheRangeToTheFields) {
    usePrinter(true);
    cPrintManager manager;
    ASSERT_EQ(manager.status(), 0);
    app.script()
        .dialog(printDocumentDialogId)
        .expectText(printDlgPrinter, "TestPrinter")
        .expectCheck(printDlgAll, 1)
        .focus(printDlgTo)  // into To: Pages
        .expectCheck(printDlgPages, 1)
        .expectCheck(printDlgAll, 0)
        .set(printDlgFrom, "3")
        .set(printDlgTo, "9")
        .click(printDlgAll)  // All empties both
        .expectText(printDlgFrom, "")
        .expectText(printDlgTo, "")
        .expectCheck(printDlgPages, 0)
        .click(printDlgPages)  // Pages: the focus goes into From
        .expectFocus(printDlgFrom)
        .set(printDlgFrom, "x7")
        .set(printDlgTo, "12")
        .click(idOk);
    EXPECT_EQ(manager.askPrintDocument(nullptr), 1);
    EXPECT_EQ(manager.lastResult, 1);
    EXPECT_EQ(manager.all, 0);
    EXPECT_EQ(manager.selection, 0);
    EXPECT_EQ(manager.currentPage, 0);
    // "x7" does not begin with a number and reads as 0; the box itself accepts the text.
    EXPECT_EQ(manager.fromPage, 0);
    EXPECT_EQ(manager.toPage, 12);

    // Cancel records the result only.
    app.script().dialog(printDocumentDialogId).click(printDlgCurrentPage).click(idCancel);
    EXPECT_EQ(manager.askPrintDocument(nullptr), 2);
    // Current page was clicked before Cancel, yet the values taken over by the earlier OK stay.
    EXPECT_EQ(manager.currentPage, 0);
    EXPECT_EQ(manager.toPage, 12);

    app.script().dialog(printEditorDialogId).click(printDlgSelection).click(idOk);
    EXPECT_EQ(manager.askPrintEditor(nullptr), 1);
    EXPECT_EQ(manager.selection, 1);
    EXPECT_EQ(manager.all, 0);
    EXPECT_EQ(app.script().dialogs().dialogsRun(), (std::vector<int32_t>{printDocumentDialogId, printDocumentDialogId, printEditorDialogId}));
}

TEST_F(Printing, EnterInAFreshPrintDialogPrintsRatherThanPressingSetup) {
    usePrinter(true);
    cPrintManager manager;
    // If Enter pressed Setup, the setup dialog would turn up in the list of dialogs run, which is
    // compared at the end.
    for (int32_t id : {printEditorDialogId, printDocumentDialogId}) app.script().dialog(id).expectFocus(printDlgAll)
        .key(vk::ret);
    EXPECT_EQ(manager.askPrintEditor(nullptr), 1);
    EXPECT_EQ(manager.askPrintDocument(nullptr), 1);
    EXPECT_EQ(manager.all, 1);
    EXPECT_EQ(app.script().dialogs().dialogsRun(), (std::vector<int32_t>{printEditorDialogId, printDocumentDialogId}));
}

TEST_F(Printing, SetupShowsTheNewPrintersName) {
    usePrinter(true);
    cPrintManager manager;
    // The function makes a printer from its name. These fakes share the default capabilities and
    // differ only in the device name, which is what the Print dialog shows.
    zPrinterDisplay::usePrinters({"TestPrinter", "Office"}, [](const std::string& name) {
        zDisplayCaps caps = FakePrinter().caps();
        caps.deviceName = name;
        return std::unique_ptr<zPrintTarget>(std::make_unique<FakePrinter>(caps));
    });
    // The setup dialog runs inside the click on Setup, so its script, queued next, is finished
    // before the expectText that follows here.
    app.script().dialog(printEditorDialogId).click(printDlgSetup).expectText(printDlgPrinter, "Office").click(idCancel);
    app.script().dialog(printerSetupDialogId).select(printerSetupPrinter, 1).click(idOk);
    EXPECT_EQ(manager.askPrintEditor(nullptr), 2);
    // The printer was confirmed in Setup, so cancelling the Print dialog afterwards does not undo
    // it.
    EXPECT_EQ(manager.printer()->deviceName(), "Office");
}

TEST_F(Printing, AJobShowsItsPagesFromTheOffsetAndCancelEndsIt) {
    usePrinter(true);
    cPrintManager manager;
    pagedPane pane(3);
    // The offset is added to the job's own page number: page 1 shows as 1 + 4 = 5, and the last as
    // 7.
    EXPECT_TRUE(createPrintJob(manager, pane, nullptr, "Notes", 4));
    EXPECT_EQ(pane.shownPages, (std::vector<std::string>{"5", "6", "7"}));
    EXPECT_EQ(pane.title, "Notes");
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->log().front(), "startDoc Cavorin - Notes");
    EXPECT_EQ(fake->log().back(), "endDoc");
    EXPECT_EQ(fake->pages().size(), 3u);
    EXPECT_EQ(zFormDialog::findOpen(printStatusDialogId), nullptr);

    pagedPane cancelled(3, 1);
    EXPECT_FALSE(createPrintJob(manager, cancelled, nullptr, "Notes", 0));
    EXPECT_EQ(cancelled.shownPages.size(), 0u);  // no next page was asked for
    // The last four entries are the whole second job. The page under way is still closed with
    // endPage; then abortDoc takes the place of endDoc, and no page is kept.
    const std::vector<std::string> tail(fake->log().end() - 4, fake->log().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"startDoc Cavorin - Notes", "startPage 1", "endPage 1", "abortDoc"}));
    EXPECT_TRUE(fake->pages().empty());
}

// A font is recognised by the three numbers given with it. A fresh display counts as -1, 0, 0 with
// the device default selected, so asking for that changes nothing, while a difference in the third
// number alone calls for a new selection.
TEST_F(Printing, TheFontCacheSelectsAChangedFontOnly) {
    cPrinterDisplay printer(std::make_unique<FakePrinter>());
    zFont arial("Arial", -50);
    EXPECT_EQ(printer.font(), zFont::stockDeviceDefault());
    EXPECT_FALSE(printer.fontChangeNeeded(-1, 0, 0));
    EXPECT_FALSE(printer.selectCachedFont(-1, 0, 0, nullptr));
    EXPECT_TRUE(printer.fontChangeNeeded(3, 12, 1));
    EXPECT_TRUE(printer.selectCachedFont(3, 12, 1, &arial));
    EXPECT_EQ(printer.font(), &arial);
    EXPECT_FALSE(printer.fontChangeNeeded(3, 12, 1));
    EXPECT_FALSE(printer.selectCachedFont(3, 12, 1, &arial));
    EXPECT_TRUE(printer.fontChangeNeeded(3, 12, 0));
    EXPECT_TRUE(printer.fontChangeNeeded(-1, 0, 0));
    // The numbers equal the cached ones, but a null font still forces a selection, and the cached
    // id goes back to -1.
    EXPECT_TRUE(printer.selectCachedFont(3, 12, 1, nullptr));  // no font object: the default
    EXPECT_EQ(printer.font(), zFont::stockDeviceDefault());
    EXPECT_EQ(printer.cachedFontId(), -1);
}

TEST(PageNumbers, FieldsReadAsClampedDecimalNumbers) {
    struct numberCase {
        const char* text;
        int32_t value;
    };
    // A number is read from the front: leading blanks are skipped, reading stops at the first
    // character that does not fit, and a text with no number in front gives 0. Values beyond 32
    // bits stop at the nearest limit instead of wrapping.
    for (const numberCase& c : {numberCase{"x7", 0}, numberCase{"", 0}, numberCase{"7x", 7}, numberCase{" 12", 12},
                                numberCase{"-3", -3}, numberCase{"99999999999", INT32_MAX},
                                numberCase{"-99999999999", INT32_MIN}})
        EXPECT_EQ(pageNumberOf(c.text), c.value) << c.text;
}

}  // namespace
