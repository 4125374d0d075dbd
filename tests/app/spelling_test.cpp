// The spelling commands of the desktop program: the main window's speller checks the Report
// the commands reach through its program window.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "doceditor/cDictDlg.h"
#include "doceditor/cDocument.h"
#include "doceditor/cSpellDlg.h"
#include "doceditor/cSpeller.h"
#include "mainFixture.h"
#include "program/cProgram.h"
#include "shell/commandIds.h"

namespace {

struct spellingTest : mainFixture {
    spellingTest() { doubles = false; }
    void settle() { t->driver().idle(300); }
    std::string reportText(cDocument& doc) {
        const int32_t p = doc.doc().pages().at(0).firstPara;
        return std::string(reinterpret_cast<const char*>(doc.doc().paraText(p)), size_t(doc.doc().paraLength(p)));
    }
};

TEST_F(spellingTest, TheReportIsCheckedThroughItsProgramWindow) {
    // The installation's lexicon is the small fixture dictionary, so that results never drift.
    std::ofstream(dir + "install/171.lex") << CAVORIN_SOURCE_DIR << "/tests/doceditor/fixtures/mini\n";
    start();
    ASSERT_NE(main->speller(), nullptr);
    cProgram* p = main->programs()[0];
    command(cmdReportTab);  // the Report
    auto* report = dynamic_cast<cDocument*>(p->reportPane());
    ASSERT_NE(report, nullptr);
    report->setFocus();
    settle();
    t->driver().type(*report, "helo hello");
    settle();
    ASSERT_EQ(reportText(*report), "helo hello");

    t->script().box().captionIs("Word Spelling");
    command(cmdWordSpelling);  // the caret stands after the last word
    ASSERT_EQ(t->script().boxes().size(), 1u);
    EXPECT_EQ(t->script().boxes()[0].text, "\"hello\" is spelled correctly.  ");

    command(cmdGoToTop);  // Go to Top
    command(cmdDocumentSpelling);
    settle();
    ASSERT_NE(main->speller()->dialog(), nullptr);
    EXPECT_EQ(main->speller()->dialog()->control(102)->text(), "helo");
    t->script().box().captionIs("Document Spelling");
    t->driver().dialog(spellingDialogId).set(spellDlgList, "hello").click(spellDlgReplace);
    settle();
    ASSERT_EQ(t->script().boxes().size(), 2u);
    EXPECT_EQ(t->script().boxes()[1].text, "Spelling check completed.  ");
    EXPECT_EQ(reportText(*report), "hello hello");
    EXPECT_FALSE(main->speller()->isOpen());
    EXPECT_TRUE(std::filesystem::exists(dir + "user/custom.dct"));
}

TEST_F(spellingTest, WordsAddedToThePersonalDictionaryStayCorrectAfterARestart) {
    std::ofstream(dir + "install/171.lex") << CAVORIN_SOURCE_DIR << "/tests/doceditor/fixtures/mini\n";
    const std::vector<std::string> added = {"thXETA", "zorble", "Qwux"};
    auto openReport = [&] {
        start();
        cProgram* p = main->programs()[0];
        command(cmdReportTab);
        auto* report = dynamic_cast<cDocument*>(p->reportPane());
        report->setFocus();
        settle();
        return report;
    };
    cDocument* report = openReport();
    for (const std::string& word : added) {
        t->driver().type(*report, " " + word);
        settle();
    }
    // Document spelling from the top: each word is added to the personal dictionary.
    command(cmdGoToTop);
    t->script().box().captionIs("Document Spelling");
    command(cmdDocumentSpelling);
    settle();
    for (const std::string& word : added) {
        ASSERT_NE(main->speller()->dialog(), nullptr) << word;
        EXPECT_EQ(main->speller()->dialog()->control(102)->text(), word);
        t->driver().dialog(spellingDialogId).click(spellDlgAdd);
        settle();
    }
    EXPECT_FALSE(main->speller()->isOpen());
    // The program ends (its edits do not matter here) and starts again.
    t->app().setMainFrame(nullptr);
    main.reset();

    // After the restart every one of them is correct.
    report = openReport();
    for (const std::string& word : added) {
        t->driver().type(*report, word + " ");
        settle();
        t->driver().key(*report, vk::left);
        t->driver().key(*report, vk::left, zCtrl);
        settle();
        const size_t before = t->script().boxes().size();
        t->script().box().captionIs("Word Spelling");
        command(cmdWordSpelling);
        settle();
        ASSERT_EQ(t->script().boxes().size(), before + 1) << word;
        EXPECT_EQ(t->script().boxes().back().text, "\"" + word + "\" is spelled correctly.  ");
        if (main->speller()->isOpen()) t->driver().dialog(spellingDialogId).click(idCancel);
        t->driver().key(*report, vk::end);
        settle();
    }
}

TEST_F(spellingTest, ADictionaryRepairedForALineTooLongKeepsTheOldFileBesideIt) {
    const std::string old = "#CAVDICT 1\nhello\n" + std::string(300, 'w') + "\nteh\tthe\n";
    std::ofstream(dir + "user/custom.dct", std::ios::binary) << old;
    std::ofstream(dir + "install/171.lex") << CAVORIN_SOURCE_DIR << "/tests/doceditor/fixtures/mini\n";
    start();
    t->script().dialog(dictionaryDialogId).click(idCancel);
    command(cmdDictionary);
    settle();
    EXPECT_EQ(fileBytes(dir + "user/custom.dct"), "#CAVDICT 1\nhello\nteh\tthe\n");
    EXPECT_EQ(fileBytes(dir + "user/custom.~dc"), old);
}

// A word of the personal dictionary ends a sentence: the period after it is no part of the word.
TEST_F(spellingTest, APersonalWordPassesWithAPeriodAfterIt) {
    std::ofstream(dir + "install/171.lex") << CAVORIN_SOURCE_DIR << "/tests/doceditor/fixtures/mini\n";
    start();
    cProgram* p = main->programs()[0];
    command(cmdReportTab);
    auto* report = dynamic_cast<cDocument*>(p->reportPane());
    report->setFocus();
    settle();
    t->driver().type(*report, "zorble hello zorble. hello");
    settle();
    command(cmdGoToTop);
    t->script().box().captionIs("Document Spelling");
    command(cmdDocumentSpelling);
    settle();
    ASSERT_NE(main->speller()->dialog(), nullptr);
    EXPECT_EQ(main->speller()->dialog()->control(102)->text(), "zorble");
    t->driver().dialog(spellingDialogId).click(spellDlgAdd);
    settle();
    // Added, the word passes at the sentence's end too: the check ends there.
    if (main->speller()->dialog()) {
        ADD_FAILURE() << "flagged again: " << main->speller()->dialog()->control(102)->text();
        t->driver().dialog(spellingDialogId).click(idCancel);
        settle();
    }
    ASSERT_EQ(t->script().boxes().size(), 1u);
    EXPECT_EQ(t->script().boxes()[0].text, "Spelling check completed.  ");
}

}  // namespace
