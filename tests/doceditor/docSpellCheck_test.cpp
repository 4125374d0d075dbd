// The document's spell check on the fixture lexicon: Document spelling stepped at idle rounds
// with the spelling dialog answered between them, Word spelling's messages, one check at a
// time, and the replacements and their undo.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "doceditor/cDocument.h"
#include "doceditor/cSpeller.h"
#include "paneFixture.h"
#include "platform/core/zEvents.h"
#include "platform/dlg/zControl.h"
#include "platform/system.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zInput.h"
#include "shell/commandIds.h"
#include "shell/dictionaryOptions.h"

namespace fs = std::filesystem;

namespace {

struct docSpellCheck : paneFixture {
    fs::path root;
    cDictionaryOptions dictionary;
    std::unique_ptr<cSpeller> speller;
    std::unique_ptr<cDocument> doc;
    int32_t m = 0;  // the first main paragraph

    void SetUp() override {
        paneFixture::SetUp();
        root = fs::temp_directory_path() / ("cavspellcheck-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "install");
        fs::create_directories(root / "user");
        std::ofstream(root / "install" / "171.lex") << CAVORIN_SPELL_FIXTURES << "/mini\n";
        // A personal dictionary with one correction.
        std::ofstream(root / "user" / "custom.dct") << "#CAVDICT 1\nteh\tthe\n";
        speller = std::make_unique<cSpeller>();
        speller->prepare((root / "install").string() + "/", (root / "user").string() + "/", &dictionary);
        cDocument::setShell({nullptr, nullptr, nullptr, nullptr, speller.get()});
    }
    void TearDown() override {
        doc.reset();
        cDocument::setShell({});
        speller.reset();
        fs::remove_all(root);
        paneFixture::TearDown();
    }
    std::unique_ptr<cDocument> makeDocument(const std::vector<std::string>& mainText) {
        options.viewMargins = 0;
        auto d = makePane<cDocument>();
        fillSections(*d, {"", "", "", "", "", ""}, mainText);
        d->endBusy();
        t.driver().drain(1000);
        d->doc().opManager().clear();
        d->resetEditHistory();
        return d;
    }
    void build(const std::vector<std::string>& mainText, int32_t caret = 0) {
        doc = makeDocument(mainText);
        m = doc->doc().pages().at(0).firstPara;
        ASSERT_EQ(doc->placeCaret(m, caret), 1);
    }
    void dispatch(int32_t id, cDocument* d = nullptr) { (d ? d : doc.get())->dispatchCommand(zCommandEvt{id}); }
    // Idle rounds enough for the layout, the queued commands and one spelling step.
    void rounds(int32_t n = 40) { t.driver().idle(n); }
    void answer(int32_t button, const std::string& replacement = {}) {
        zOpenDialog d(spellingDialogId);
        if (!replacement.empty()) d.set(spellDlgList, replacement);
        d.click(button);
        ASSERT_TRUE(d.ok());
        rounds();
    }
    std::string selected() {
        if (!doc->hasSelection()) return "none";
        const cSelPosition& a = *doc->selectionInfo().start;
        const cSelPosition& b = *doc->selectionInfo().end;
        return std::to_string(a.paragraph - m) + ":" + std::to_string(a.offset) + "-" +
               std::to_string(b.paragraph - m) + ":" + std::to_string(b.offset);
    }
    std::string text(int32_t mainIndex) {
        const int32_t p = m + mainIndex;
        return std::string(reinterpret_cast<const char*>(doc->doc().paraText(p)), size_t(doc->doc().paraLength(p)));
    }
    std::string shownLabel() { return speller->dialog() ? speller->dialog()->control(101)->text() : "-"; }
    std::string shownWord() { return speller->dialog() ? speller->dialog()->control(102)->text() : "-"; }
    std::string personalDictionary() {
        std::ifstream in(root / "user" / "custom.dct");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(docSpellCheck, DocumentSpellingStopsAtEachWordAndEndsWithTheCompletedBox) {
    build({"Thsi is a tst."}, 2);  // the caret inside the first word
    dispatch(cmdDocumentSpelling);
    EXPECT_EQ(doc->spellCheck, 1);
    EXPECT_TRUE(speller->isOpen());
    EXPECT_EQ(speller->dialog(), nullptr);  // the first word is looked for at the first step
    rounds();
    EXPECT_EQ(selected(), "0:0-0:4");
    EXPECT_EQ(shownLabel(), "Not in dictionary:");
    EXPECT_EQ(shownWord(), "Thsi");
    EXPECT_EQ(speller->dialog()->text(), "Document Spelling");
    EXPECT_TRUE(doc->spellerWaiting());
    rounds();  // no decision yet: nothing moves
    EXPECT_EQ(selected(), "0:0-0:4");
    fs::create_directories(CAVORIN_PICTURES_DIR);
    EXPECT_TRUE(saveWindowPicture(*speller->dialog(), std::string(CAVORIN_PICTURES_DIR) + "/documentSpelling.png"));
    EXPECT_TRUE(saveWindowPicture(*doc, std::string(CAVORIN_PICTURES_DIR) + "/documentSpellingWord.png"));

    answer(105);  // Ignore
    EXPECT_EQ(selected(), "0:10-0:13");  // "tst", checked with its period, shown without it
    EXPECT_EQ(shownWord(), "tst");
    t.script().box().captionIs("Document Spelling");
    answer(105);
    ASSERT_EQ(t.script().boxes().size(), 1u);
    EXPECT_EQ(t.script().boxes()[0].text, "Spelling check completed.  ");
    EXPECT_EQ(t.script().boxes()[0].caption, "Document Spelling");
    EXPECT_EQ(speller->dialog(), nullptr);
    EXPECT_FALSE(speller->isOpen());
    EXPECT_EQ(doc->spellCheck, 0);
    EXPECT_EQ(selected(), "none");
    EXPECT_EQ(text(0), "Thsi is a tst.");
    EXPECT_FALSE(fs::exists(root / "user" / "~dict.tmp"));
}

TEST_F(docSpellCheck, WordSpellingAnswersInItsBox) {
    struct wordCase {
        std::vector<std::string> text;
        int32_t caret;
        std::string message;
    };
    const std::string longWord(51, 'x');
    const std::vector<wordCase> cases = {
        {{"say hello now"}, 6, "\"hello\" is spelled correctly.  "},
        {{"a   ", "", "  world!"}, 2, "\"world\" is spelled correctly.  "},  // from a blank on
        {{"a -- ", " (\"\")"}, 2, "No word found at current position.  "},
        {{longWord + " a"}, 0, "Word is too long.  "},
    };
    for (const wordCase& c : cases) {
        build(c.text, c.caret);
        t.script().box().captionIs("Word Spelling");
        dispatch(cmdWordSpelling);
        ASSERT_EQ(t.script().boxes().size(), 1u) << c.message;
        EXPECT_EQ(t.script().boxes()[0].text, c.message);
        EXPECT_FALSE(speller->isOpen());
        EXPECT_EQ(doc->spellCheck, 0);
        EXPECT_EQ(text(0), c.text[0]);
        t.script().clear();
    }
}

TEST_F(docSpellCheck, WordSpellingCorrectsAWordWithAStoredCorrectionAsOneUndoStep) {
    build({"see teh cat"}, 5);
    t.script().box().captionIs("Word Spelling");
    dispatch(cmdWordSpelling);
    ASSERT_EQ(t.script().boxes().size(), 1u);
    EXPECT_EQ(t.script().boxes()[0].text, "\"teh\" is corrected to \"the\".  ");
    EXPECT_EQ(text(0), "see the cat");
    EXPECT_FALSE(speller->isOpen());
    t.driver().drain(1000);
    ASSERT_TRUE(doc->canUndo());
    dispatch(cmdUndo);
    t.driver().drain(1000);
    EXPECT_EQ(text(0), "see teh cat");
}

TEST_F(docSpellCheck, WordSpellingOfAMisspeltWordWaitsForTheDialogAndEndsAfterTheDecision) {
    // Ignore ends the check at the next step; Replace replaces and ends one step later.
    build({"one helo two"}, 4);
    dispatch(cmdWordSpelling);
    EXPECT_EQ(selected(), "0:4-0:8");
    EXPECT_EQ(speller->dialog()->text(), "Word Spelling");
    EXPECT_EQ(doc->wordMode, 1);
    answer(105);
    EXPECT_FALSE(speller->isOpen());
    EXPECT_EQ(doc->spellCheck, 0);
    EXPECT_TRUE(t.script().boxes().empty());

    build({"one helo two"}, 4);
    dispatch(cmdWordSpelling);
    answer(107, "hello");
    EXPECT_EQ(text(0), "one hello two");
    EXPECT_FALSE(speller->isOpen());
    EXPECT_TRUE(t.script().boxes().empty());
}

TEST_F(docSpellCheck, OneCheckAtATime) {
    build({"helo wrld"});
    auto other = makeDocument({"wrld"});
    ASSERT_EQ(other->placeCaret(other->doc().pages().at(0).firstPara, 0), 1);
    dispatch(cmdDocumentSpelling);
    rounds();
    ASSERT_EQ(shownWord(), "helo");
    // Document spelling of the other document does nothing; Word spelling beeps.
    dispatch(cmdDocumentSpelling, other.get());
    EXPECT_EQ(other->spellCheck, 0);
    clearBeepLog();
    dispatch(cmdWordSpelling, other.get());
    EXPECT_EQ(beepLog().size(), 1u);
    EXPECT_EQ(other->spellCheck, 0);
    EXPECT_TRUE(other->spellerOpen());
    EXPECT_FALSE(other->spellerWaiting());
    rounds();
    EXPECT_EQ(shownWord(), "helo");
    EXPECT_EQ(selected(), "0:0-0:4");
    // Undo while the dialog waits does nothing, without a beep.
    clearBeepLog();
    dispatch(cmdUndo);
    EXPECT_TRUE(beepLog().empty());
    // Closing the checked document ends its check.
    doc.reset();
    EXPECT_FALSE(speller->isOpen());
    EXPECT_EQ(speller->dialog(), nullptr);
}

TEST_F(docSpellCheck, IgnoreChangeAndAddThroughTheDialogThenUndo) {
    build({"Thsi is a tst, helo", "wrld hello"});
    dispatch(cmdDocumentSpelling);
    rounds();
    ASSERT_EQ(shownWord(), "Thsi");
    answer(107, "This");  // Replace with a typed word
    ASSERT_EQ(shownWord(), "tst");
    EXPECT_EQ(text(0), "This is a tst, helo");
    EXPECT_EQ(selected(), "0:10-0:13");
    answer(105);  // Ignore
    ASSERT_EQ(shownWord(), "helo");
    EXPECT_EQ(selected(), "0:15-0:19");
    answer(109);  // Add
    ASSERT_EQ(shownWord(), "wrld");
    EXPECT_EQ(selected(), "1:0-1:4");
    t.script().box().captionIs("Document Spelling");
    answer(107, "world");
    ASSERT_EQ(t.script().boxes().size(), 1u);
    EXPECT_EQ(t.script().boxes()[0].text, "Spelling check completed.  ");
    EXPECT_EQ(text(0), "This is a tst, helo");
    EXPECT_EQ(text(1), "world hello");
    EXPECT_EQ(personalDictionary(), "#CAVDICT 1\nhelo\nteh\tthe\n");
    // Each replacement is one undo step, newest first.
    t.driver().drain(1000);
    dispatch(cmdUndo);
    t.driver().drain(1000);
    EXPECT_EQ(text(1), "wrld hello");
    EXPECT_EQ(text(0), "This is a tst, helo");
    // The caret is away from the earlier step: Undo first shows it, then takes it back.
    dispatch(cmdUndo);
    t.driver().drain(1000);
    EXPECT_EQ(text(0), "This is a tst, helo");
    dispatch(cmdUndo);
    t.driver().drain(1000);
    EXPECT_EQ(text(0), "Thsi is a tst, helo");
    dispatch(cmdRedo);
    t.driver().drain(1000);
    EXPECT_EQ(text(0), "This is a tst, helo");
    // The added word holds for the next check.
    ASSERT_EQ(doc->placeCaret(m, 15), 1);
    dispatch(cmdDocumentSpelling);
    rounds();
    EXPECT_EQ(shownWord(), "wrld");
}

TEST_F(docSpellCheck, UndoGoesBackAWordAndReturningFromTheDocumentRestartsAtTheCaret) {
    build({"helo wrld test"});
    dispatch(cmdDocumentSpelling);
    rounds();
    ASSERT_EQ(shownWord(), "helo");
    // The window system's activation of the dialog it has just shown changes nothing.
    zInput::activate(*speller->dialog(), true);
    rounds();
    EXPECT_EQ(speller->dialog()->action(), spellNone);
    EXPECT_EQ(selected(), "0:0-0:4");
    answer(109);  // Add
    ASSERT_EQ(shownWord(), "wrld");
    EXPECT_NE(personalDictionary().find("\nhelo\n"), std::string::npos);
    answer(112);  // Undo: the addition goes and the check stands at the word before again
    EXPECT_EQ(shownWord(), "helo");
    EXPECT_EQ(selected(), "0:0-0:4");
    EXPECT_EQ(personalDictionary().find("helo"), std::string::npos);
    // The user works in the document, then comes back: the check starts again from the caret,
    // at the start of the word it stands in.
    zInput::activate(*speller->dialog(), false);
    EXPECT_EQ(shownWord(), "");
    doc->clearSelection();
    ASSERT_EQ(doc->placeCaret(m, 7), 1);
    rounds();
    EXPECT_EQ(shownWord(), "");  // nothing happens while the dialog is cleared
    zInput::activate(*speller->dialog(), true);
    rounds();
    EXPECT_EQ(shownWord(), "wrld");
    EXPECT_EQ(selected(), "0:5-0:9");
    answer(2);  // Close
    EXPECT_FALSE(speller->isOpen());
    EXPECT_EQ(doc->spellCheck, 0);
    EXPECT_TRUE(t.script().boxes().empty());
    EXPECT_EQ(text(0), "helo wrld test");
}

TEST_F(docSpellCheck, ADecisionAfterTheUserEditedTheDocumentStartsAgainFromTheCaret) {
    // The dialog was never made active, so nothing cleared it while the user typed.
    build({"helo wrld"});
    dispatch(cmdDocumentSpelling);
    rounds();
    ASSERT_EQ(selected(), "0:0-0:4");
    doc->clearSelection();
    ASSERT_EQ(doc->placeCaret(m, 0), 1);
    t.driver().type(*doc, "ab ");
    rounds();
    ASSERT_EQ(text(0), "ab helo wrld");
    answer(107, "hello");  // no replacement at the old place: the word is looked for again
    EXPECT_EQ(text(0), "ab helo wrld");
    EXPECT_EQ(shownWord(), "helo");
    EXPECT_EQ(selected(), "0:3-0:7");
    answer(107, "hello");
    EXPECT_EQ(text(0), "ab hello wrld");
    EXPECT_EQ(shownWord(), "wrld");
}

TEST_F(docSpellCheck, AReadOnlyDocumentWaitsAndASpellerThatCannotStartWarns) {
    build({"helo wrld"});
    dispatch(cmdDocumentSpelling);
    rounds();
    ASSERT_EQ(shownWord(), "helo");
    doc->setEditable(0);  // a program runs
    answer(107, "hello");
    EXPECT_EQ(text(0), "helo wrld");
    doc->setEditable(1);
    rounds();
    EXPECT_EQ(text(0), "hello wrld");
    EXPECT_EQ(shownWord(), "wrld");
    answer(2);
    EXPECT_FALSE(speller->isOpen());

    fs::remove(root / "install" / "171.lex");
    for (int32_t command : {cmdDocumentSpelling, cmdWordSpelling}) {
        t.script().box().captionIs("Cavorin");
        dispatch(command);
        ASSERT_EQ(t.script().boxes().size(), 1u);
        EXPECT_EQ(t.script().boxes()[0].text, "Error in Speller!  ");
        EXPECT_FALSE(speller->isOpen());
        EXPECT_EQ(doc->spellCheck, 0);
        rounds();
        t.script().clear();
    }
}

}  // namespace
