// The speller on a fixture lexicon: start and stop, word classification, undo of additions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "doceditor/cSpeller.h"
#include "doceditor/spellEngine.h"
#include "shell/dictionaryOptions.h"

namespace fs = std::filesystem;

namespace {

// Checks the speller without its dialog, on a small lexicon and a user folder made for each test.
// SetUp only prepares the paths; each test calls start() itself, since what start() returns and
// creates is part of what is tested. Words then go through check(), and additions are made
// directly in the engine's lists, paired by hand with undo entries. The last test needs no engine
// and exercises the undo ring alone.
class Speller : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("cavspeller-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "install");
        fs::create_directories(root / "user");
        std::ofstream(root / "install" / "171.lex") << CAVORIN_SPELL_FIXTURES << "/mini\n";
        speller.prepare((root / "install").string() + "/", (root / "user").string() + "/", &options);
    }
    void TearDown() override {
        speller.stop();
        fs::remove_all(root);
    }
    // Gives 0 for an accepted word, -1 for a rejected one and 1 when a stored correction is
    // waiting in replacement().
    int check(const char* w) {
        speller.setWord(w);
        return speller.checkWord();
    }
    fs::path root;
    cDictionaryOptions options;
    cSpeller speller;
};

TEST_F(Speller, FirstStartCreatesTheDictionaryAndStopClearsTheCheck) {
    EXPECT_EQ(options.name, "custom");
    ASSERT_EQ(speller.start(), 0);
    EXPECT_TRUE(fs::exists(root / "user" / "custom.dct"));
    EXPECT_TRUE(fs::exists(root / "user" / "~dict.tmp"));
    int32_t engine = speller.engine();
    // Starting twice is allowed: the second call succeeds and keeps the running engine.
    EXPECT_EQ(speller.start(), 0);
    EXPECT_EQ(speller.engine(), engine);
    // Two marks give stop() something to clear; peek() returns -1 once the record is empty.
    speller.undoRecord()->pushMark();
    speller.undoRecord()->pushMark();
    speller.stop();
    EXPECT_FALSE(fs::exists(root / "user" / "~dict.tmp"));
    EXPECT_EQ(speller.undoRecord()->peek(), -1);
    EXPECT_EQ(speller.engine(), 0);
    ASSERT_EQ(speller.start(), 0);  // now on the existing file
}

TEST_F(Speller, ClassifiesTheFourWords) {
    ASSERT_EQ(speller.start(), 0);
    ASSERT_EQ(WRSadd(speller.engine(), speller.personalList(), "teh", "the"), 0u);
    EXPECT_EQ(check("hello"), 0);
    EXPECT_EQ(speller.resultKind(), kSpellCorrect);
    EXPECT_EQ(check("helo"), -1);
    EXPECT_EQ(speller.resultKind(), kSpellUnknown);
    // Wrong capitals also give -1; only resultKind() tells them from an unknown word.
    EXPECT_EQ(check("paris"), -1);
    EXPECT_EQ(speller.resultKind(), kSpellCapitals);
    EXPECT_EQ(check("teh"), 1);
    EXPECT_STREQ(speller.replacement(), "the");
    EXPECT_EQ(speller.resultKind(), kSpellCapitals);  // unchanged by a stored correction
}

TEST_F(Speller, DamagedDictionaryIsRecoveredSilentlyAndMissingLexiconFails) {
    // The good entry stands before the damaged line and has to survive the recovery.
    std::ofstream(root / "user" / "custom.dct") << "#CAVDICT 1\nhelo\n\x02oops\n";
    ASSERT_EQ(speller.start(), 0);
    EXPECT_EQ(check("helo"), 0);
    speller.stop();
    fs::remove(root / "install" / "171.lex");
    EXPECT_EQ(speller.start(), -2);
    speller.stop();
    EXPECT_EQ(speller.engine(), 0);
}

TEST_F(Speller, UnsafeDictionaryNameNeverStarts) {
    for (const char* bad : {"../x", "a/b", "a\\b", ".hidden", "x\x01"}) {
        // The path was already set by prepare(), so a changed name counts only after
        // setDictionaryPath().
        options.name = bad;
        speller.setDictionaryPath();
        EXPECT_EQ(speller.start(), -2) << bad;
        speller.stop();
    }
    EXPECT_FALSE(fs::exists(root / "x.dct"));
}

TEST_F(Speller, UndoTakesAddedWordsOutOfTheirLists) {
    ASSERT_EQ(speller.start(), 0);
    cSpellOp& op = *speller.undoRecord();
    int32_t e = speller.engine();
    // Add, then Undo.
    op.pushMark();
    // The order of a recorded addition: a mark, the word into the list, the entry naming that
    // list, the word itself, then the mark of the next word.
    ASSERT_EQ(WRSadd(e, speller.personalList(), "helo", nullptr), 0u);
    op.push(cSpellOp::kPersonal);
    op.pushWord("helo");
    op.pushMark();
    EXPECT_EQ(check("helo"), 0);
    speller.undoDictionaryChanges();  // the mark of the word now shown
    speller.undoDictionaryChanges();  // the step that added it
    EXPECT_EQ(check("helo"), -1);
    // Ignore All, then Undo.
    op.pushMark();
    ASSERT_EQ(WRSadd(e, speller.temporaryList(), "wrld", nullptr), 0u);
    op.push(cSpellOp::kTemporary);
    op.pushWord("wrld");
    op.pushMark();
    EXPECT_EQ(check("wrld"), 0);
    speller.undoDictionaryChanges();
    speller.undoDictionaryChanges();
    EXPECT_EQ(check("wrld"), -1);
    // Undo takes the words off the record too, not only out of the engine's lists.
    EXPECT_EQ(op.wordCount(), 0u);
}

TEST(SpellOp, RingKeepsNinetyNineEntriesAndItsWordsInStep) {
    cSpellOp op;
    EXPECT_EQ(op.peek(), -1);
    EXPECT_EQ(op.pop(), -1);
    // The first mark belongs to the word now shown, so alone it gives nothing to undo; a second
    // one does.
    op.pushMark();
    EXPECT_FALSE(op.canUndo());
    op.pushMark();
    EXPECT_TRUE(op.canUndo());
    op.reset();
    // One push more than the ring holds: w0 is lost and w1 to w99 remain.
    for (int i = 0; i < 100; ++i) {
        op.push(cSpellOp::kPersonal);
        op.pushWord("w" + std::to_string(i));
    }
    EXPECT_EQ(op.entryCount(), 99);
    EXPECT_EQ(op.wordCount(), 99u);
    EXPECT_TRUE(op.canUndo());
    int popped = 0;
    std::string last;
    // Each pop needs its popWord, or words and entries fall out of step. The newest comes first,
    // and -1 from the empty ring ends the loop.
    while (op.pop() == cSpellOp::kPersonal) {
        last = op.popWord();
        ++popped;
    }
    EXPECT_EQ(popped, 99);
    EXPECT_EQ(last, "w1");  // the oldest word fell off with its entry
    EXPECT_EQ(op.wordCount(), 0u);
}

}  // namespace
