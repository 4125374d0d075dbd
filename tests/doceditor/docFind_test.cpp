// Find and replace in a document pane: the search across codes and fields, Replace and
// Replace All with its idle rounds and its one undo step, the commands driven through the shared
// dialogs with the not-found message, the verified replace answered in its box, Go to Page, and
// the spell walk's word rules and ring of stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "doceditor/cDocument.h"
#include "pane/searchDialogs.h"
#include "pane/searchSettings.h"
#include "paneFixture.h"
#include "platform/test/zTestApp.h"
#include "shell/commandIds.h"

namespace {
// A document whose deleting, selection clearing and command queue are small doubles of the
// parts that carry them out.
class findDocument : public cDocument {
public:
    using cDocument::cDocument;
    std::vector<int32_t> queued;
    void queueDocCommand(int32_t code, int32_t, int32_t) override { queued.push_back(code); }
    // The idle rounds of a Replace All until it ends; how many replaced something.
    int32_t runReplaceAll() {
        int32_t rounds = 0;
        for (int guard = 0; guard < 1000; ++guard) {
            const auto at = std::find(queued.begin(), queued.end(), int32_t(docCmdReplaceStep));
            if (at == queued.end()) break;
            queued.erase(at);
            replaceAllStep();
            ++rounds;
        }
        if (std::find(queued.begin(), queued.end(), int32_t(docCmdEndBusy)) != queued.end()) endBusy();
        queued.clear();
        return rounds;
    }
    std::string text(int32_t para) { return std::string(reinterpret_cast<const char*>(doc().paraText(para)), size_t(doc().paraLength(para))); }
};

// A speller that rejects the words it is given and notes every word it saw.
class listSpeller : public cWalkSpeller {
public:
    std::vector<std::string> rejected, seen;
    int32_t kind = 1;
    int32_t checkWord(const char* word) override {
        seen.push_back(word);
        return std::find(rejected.begin(), rejected.end(), word) != rejected.end() ? -1 : 0;
    }
    int32_t problemKind() const override { return kind; }
    const char* replacement() const override { return ""; }
};

const std::string bold = std::string(1, char(3)) + char(0xDF) + '\0';
std::string field(char code, const std::string& number) { return std::string(1, code) + number + '\0'; }

struct docFind : paneFixture {
    std::unique_ptr<findDocument> ed;
    int32_t m = 0;  // the first main paragraph
    cSearchSettings& search = searchSettings();

    void build(const std::vector<std::string>& mainText) {
        options.viewMargins = 0;
        ed = makePane<findDocument>();
        fillSections(*ed, {"", "", "", "", "", ""}, mainText);
        ed->endBusy();
        ed->doc().opManager().clear();
        ed->resetEditHistory();
        m = ed->doc().pages().at(0).firstPara;
        ASSERT_EQ(ed->placeCaret(m, 0), 1);
        search = cSearchSettings();
    }
    std::string selected() {
        const cSelPosition& a = *ed->selectionInfo().start;
        const cSelPosition& b = *ed->selectionInfo().end;
        return std::to_string(a.paragraph - m) + ":" + std::to_string(a.offset) + "-" +
               std::to_string(b.paragraph - m) + ":" + std::to_string(b.offset);
    }
    int32_t find(const std::string& what, int32_t whole = 0, int32_t matchCase = 0, int32_t up = 0) {
        return ed->findNext(what, whole, matchCase, up, nullptr);
    }
    void dispatch(int32_t id) { ed->dispatchCommand(zCommandEvt{id}); }
};

TEST_F(docFind, TheSearchSeesTextAsAReaderDoes) {
    build({"x" + std::string("a") + bold + "b" + "y", "Cat " + field(char(15), "12") + " 123 " + field(char(16), "_"),
           "a 12"});
    // Across a bold code: the match covers the code.
    ASSERT_EQ(find("ab"), 1);
    EXPECT_EQ(selected(), "0:1-0:6");
    // Match case off finds capitals; on, it does not.
    ASSERT_EQ(ed->placeCaret(m, 0), 1);
    ASSERT_EQ(find("cat"), 1);
    EXPECT_EQ(selected(), "1:0-1:3");
    ASSERT_EQ(ed->placeCaret(m, 0), 1);
    ASSERT_EQ(find("cat", 0, 1), 0);
    // Whole word "12": the field showing exactly 12, then the plain word of the next paragraph;
    // never inside "123", never the "_" field.
    ASSERT_EQ(ed->placeCaret(m + 1, 0), 1);
    ASSERT_EQ(find("12", 1), 1);
    EXPECT_EQ(selected(), "1:4-1:8");  // the field whole
    ASSERT_EQ(find("12", 1), 1);
    EXPECT_EQ(selected(), "2:2-2:4");
    ASSERT_EQ(ed->placeCaret(m + 1, 0), 1);
    EXPECT_EQ(find("_"), 0);
    // A part of a field's number is no match.
    ASSERT_EQ(ed->placeCaret(m + 1, 0), 1);
    ASSERT_EQ(find("1"), 1);
    EXPECT_EQ(selected(), "1:9-1:10");  // in "123", not the field
    // Up: the caret ends at the match's start.
    ASSERT_EQ(ed->placeCaret(m + 2, 4), 1);
    ASSERT_EQ(find("a", 0, 0, 1), 1);
    EXPECT_EQ(ed->caret().offset, 0);
    EXPECT_EQ(ed->caret().paragraph, m + 2);
    EXPECT_EQ(find("a", 0, 0, 1), 1);  // on up into the first paragraph
    EXPECT_EQ(ed->caret().paragraph, m + 1);
}

// Upwards, format codes in front of a field not yet numbered: the search stepped back from the
// field to the codes, skipped them forward onto the field again, and never ended.
TEST_F(docFind, AnUpwardSearchPassesAFieldWithoutANumberBehindFormatCodes) {
    for (const std::string& before : {std::string("x") + bold, std::string("x ") + bold, bold}) {
        build({"Hello", before + field(char(15), "_") + " end"});
        for (int32_t whole : {0, 1}) {
            ASSERT_EQ(ed->placeCaret(m + 1, ed->doc().paraLength(m + 1)), 1);
            EXPECT_EQ(find("zz", whole, 1, 1), 0);
            ASSERT_EQ(ed->placeCaret(m + 1, ed->doc().paraLength(m + 1)), 1);
            ASSERT_EQ(find("Hello", whole, 1, 1), 1);
            EXPECT_EQ(selected(), "0:0-0:5");
        }
    }
}

TEST_F(docFind, ReplaceAllMakesOneReplacementPerRoundAndUndoesAsOneStep) {
    build({"aaa", "b a"});
    ASSERT_EQ(ed->startReplaceAll("a", "aa", 0, 1, 0), 1);
    EXPECT_TRUE(ed->busy());
    EXPECT_EQ(ed->runReplaceAll(), 5);  // four replacements and the round that finds no more
    EXPECT_FALSE(ed->busy());
    EXPECT_EQ(ed->text(m), "aaaaaa");
    EXPECT_EQ(ed->text(m + 1), "b aa");
    EXPECT_EQ(ed->caret().paragraph, m + 1);
    EXPECT_EQ(ed->caret().offset, 4);
    ASSERT_EQ(ed->undo(0), 1);
    EXPECT_EQ(ed->text(m), "aaa");
    EXPECT_EQ(ed->text(m + 1), "b a");
    EXPECT_EQ(ed->startReplaceAll("zz", "y", 0, 1, 0), 0);
}

TEST_F(docFind, AFieldNumberTakesOnlyOneToFourDigits) {
    build({"12 " + field(char(15), "12") + " 12"});
    // Replace All passes the field by and shows nothing.
    ASSERT_EQ(ed->startReplaceAll("12", "12345", 0, 1, 0), 1);
    ed->runReplaceAll();
    EXPECT_EQ(ed->text(m), "12345 " + field(char(15), "12") + " 12345");
    EXPECT_TRUE(t.script().boxes().empty());
    // Replace refuses with the warning and changes nothing; four digits are taken.
    ASSERT_EQ(ed->placeCaret(m, 6), 1);
    ASSERT_EQ(find("12"), 1);
    t.script().box().captionIs("Replace");
    ed->replaceFound("12345");
    ASSERT_EQ(t.script().boxes().size(), 1u);
    EXPECT_EQ(t.script().boxes()[0].text, "'12345' is an illegal replacement for a field");
    EXPECT_EQ(ed->text(m), "12345 " + field(char(15), "12") + " 12345");
    ASSERT_EQ(ed->placeCaret(m, 6), 1);
    ASSERT_EQ(find("12"), 1);
    ed->replaceFound("7");
    EXPECT_EQ(ed->text(m), "12345 " + field(char(15), "7") + " 12345");
}

TEST_F(docFind, FindAgainReportsAMissingTextInEachDirection) {
    build({"abc"});
    search.findText = "xyz";
    t.script().box().captionIs("Find");
    dispatch(cmdFindAgain);
    search.findDirection = cSearchSettings::up;
    t.script().box().captionIs("Find");
    dispatch(cmdFindAgain);
    ASSERT_EQ(t.script().boxes().size(), 2u);
    EXPECT_EQ(t.script().boxes()[0].text, "String 'xyz' not found\n(searching down)  ");
    EXPECT_EQ(t.script().boxes()[0].caption, "Find");
    EXPECT_EQ(t.script().boxes()[1].text, "String 'xyz' not found\n(searching up)");
    // A line feed cuts the shared text for good.
    search.findText = "bc\nmore";
    search.findDirection = cSearchSettings::down;
    dispatch(cmdFindAgain);
    EXPECT_EQ(search.findText.str(), "bc");
    EXPECT_EQ(selected(), "0:1-0:3");
    // Through the Find dialog.
    ASSERT_EQ(ed->placeCaret(m, 0), 1);
    t.script().dialog(findDialogId).set(idFindText, "ab").click(idOk);
    dispatch(cmdFind);
    EXPECT_EQ(selected(), "0:0-0:2");
}

TEST_F(docFind, AVerifiedReplaceAnsweredYesNoYes) {
    build({"a a a"});
    search.replaceWhat = "a";
    search.replaceWith = "b";
    search.replaceVerify = 1;
    search.replaceAll = 1;
    search.replaceMatchCase = 1;
    dispatch(cmdReplaceAgain);
    ASSERT_NE(ed->replaceBox(), nullptr);
    EXPECT_EQ(ed->verifiedReplace, 1);
    EXPECT_EQ(selected(), "0:0-0:1");
    t.driver().idle(2);  // no answer yet: nothing happens
    EXPECT_EQ(ed->text(m), "a a a");
    for (int32_t answer : {idBoxYes, idBoxNo, idBoxYes}) {
        ASSERT_NE(ed->replaceBox(), nullptr);
        t.driver().dialog(replaceBoxId).click(answer);
        t.driver().idle();
    }
    EXPECT_EQ(ed->text(m), "b a b");
    EXPECT_EQ(ed->replaceBox(), nullptr);
    EXPECT_EQ(ed->verifiedReplace, 0);
    EXPECT_TRUE(t.script().boxes().empty());
}

TEST_F(docFind, GoToPageShowsTheLastPageBeyondItAndTheFirstBelowIt) {
    std::vector<std::string> text;
    for (int32_t i = 0; i < 120; ++i) text.push_back("line " + std::to_string(i));
    build(text);
    const int32_t pages = ed->doc().pages().count();
    ASSERT_GE(pages, 2);
    t.script().dialog(goToPageDialogId).set(idPageNumber, "999").click(idOk);
    dispatch(cmdGoToPage);
    EXPECT_EQ(ed->caret().page, pages - 1);
    for (const char* typed : {"0", "-4", "x"}) {
        t.script().dialog(goToPageDialogId).set(idPageNumber, typed).click(idOk);
        dispatch(cmdGoToPage);
        EXPECT_EQ(ed->caret().page, 0) << typed;
        ed->doc().goToPage(pages - 1);
    }
}

TEST_F(docFind, TheSpellWalkHandsWordsByItsRules) {
    const std::string longWord(51, 'q');
    build({"a " + longWord + " word, (paren) bo" + bold + "ld", "ab. xyz. etc. " + field(char(27), "1.1.2000") + " end"});
    listSpeller speller;
    ed->beginSpellCheck(&speller);
    EXPECT_EQ(ed->checkSpelling(0), 0);
    // One letter and 51 letters never reach the speller; punctuation is cut, a period kept
    // after two characters; a code inside a word is stepped over; a date is skipped whole.
    EXPECT_EQ(speller.seen, (std::vector<std::string>{"word", "paren", "bold", "ab.", "xyz.", "etc.", "end"}));

    // A rejected word with its period loses it unless it is an abbreviation.
    speller.seen.clear();
    speller.rejected = {"xyz."};
    ASSERT_EQ(ed->placeCaret(m + 1, 0), 1);
    ed->forgetSpelledWord();
    EXPECT_EQ(ed->checkSpelling(0), -1);
    EXPECT_EQ(selected(), "1:4-1:7");
    speller.kind = 4;  // an abbreviation
    ASSERT_EQ(ed->placeCaret(m + 1, 0), 1);
    ed->forgetSpelledWord();
    EXPECT_EQ(ed->checkSpelling(0), -1);
    EXPECT_EQ(selected(), "1:4-1:8");
    ed->endSpellCheck();
}

TEST(spellRing, KeepsTheHundredMostRecentStops) {
    cSpellRing ring;
    ring.reset();
    EXPECT_FALSE(ring.notEmpty());
    EXPECT_EQ(ring.currentParagraph(), -1);
    for (int32_t i = 1; i <= 101; ++i) {
        ring.scanParagraph = i;
        ring.push();
    }
    // The 101st stop dropped the first: stepping back reaches stop 2 after 99 steps.
    int32_t steps = 0;
    while (ring.notEmpty() && steps < 200) {
        ring.stepBack();
        ++steps;
        if (ring.notEmpty()) {
            EXPECT_EQ(ring.currentParagraph(), 101 - steps);
        }
    }
    EXPECT_EQ(steps, 99);
    EXPECT_EQ(ring.currentParagraph(), -1);
    // A stop pushed after a change marks the one before it.
    ring.changesMade = 1;
    ring.push();
    ring.stepBack();
    EXPECT_EQ(ring.currentReplaced(), 1);
}
}  // namespace
