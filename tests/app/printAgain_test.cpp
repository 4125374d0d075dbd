// The same Report printed again in one session of the desktop program: every job and every page
// start from the printer's own drawing state, so the second and third prints equal the first,
// whatever colour, font or pen the job before ended with.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "docdialogs/formatDialogTemplates.h"
#include "platform/test/fakePrinter.h"
#include "platform/zBitmap.h"
#include "reportFixture.h"
#include "screenCheck.h"
#include "shell/commandIds.h"
#include "shell/cPrintManager.h"
#include "shell/shellDialogTemplates.h"

namespace {

struct printAgain : reportFixture {
    FakePrinter* printer = nullptr;

    void SetUp() override {
        reportFixture::SetUp();
        zPrinterDisplay::usePrinter([this] {
            auto made = std::make_unique<FakePrinter>();
            printer = made.get();
            return made;
        });
    }
    void TearDown() override {
        reportFixture::TearDown();
        zPrinterDisplay::usePrinter({});
    }

    // File > Print, All, OK; the pages as the printer got them, each as its rows of pixels.
    std::vector<std::vector<uint32_t>> print() {
        t->script().dialogs().dialog(printDocumentDialogId).click(printDlgAll).click(idOk);
        command(cmdPrint);
        for (int32_t i = 0; i < 20000 && report->printPending; ++i) t->driver().idle(1);
        settle();
        std::vector<std::vector<uint32_t>> pages;
        if (!printer) return pages;
        for (const auto& page : printer->pages()) {
            std::vector<uint32_t> pixels;
            for (int32_t y = 0; y < page->height(); ++y)
                for (int32_t x = 0; x < page->width(); ++x) pixels.push_back(page->pixel(x, y));
            pages.push_back(std::move(pixels));
        }
        return pages;
    }
    // Pixels of pure red on a page.
    static int32_t reds(const std::vector<uint32_t>& page) {
        int32_t n = 0;
        for (uint32_t p : page) n += p == 0xFF0000 ? 1 : 0;
        return n;
    }
};

// The job ended with red text: the next job's automatic text took the colour the printer was
// left with, and page 1's black text came out red.
TEST_F(printAgain, ThePagesOfASecondAndThirdPrintEqualTheFirst) {
    open();
    type("Black text at the top of the first page\n");
    // A red word at the end of page 2, the last thing the job draws.
    key(vk::ret, zCtrl);
    type("Red at the end");
    key(vk::home, zShift);
    t->script().dialog(formatCharDialogId).select(charDlgColor, 9).click(idOk);
    run(cmdCharacter);
    key(vk::end, zCtrl);
    const auto first = print();
    ASSERT_EQ(first.size(), 2u);
    ASSERT_GT(reds(first[1]), 0) << "the red word did not print red";
    EXPECT_EQ(reds(first[0]), 0);
    for (int32_t round = 2; round <= 3; ++round) {
        SCOPED_TRACE("print " + std::to_string(round));
        const auto again = print();
        ASSERT_EQ(again.size(), first.size());
        EXPECT_EQ(reds(again[0]), 0) << "page 1's automatic text took the last job's colour";
        for (size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(again[i] == first[i]) << "page " << i + 1 << " differs";
    }
}

}  // namespace
