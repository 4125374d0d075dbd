// The Personal Dictionaries dialog driven by scripts: entries, corrections, new dictionaries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "doceditor/cDictDlg.h"
#include "doceditor/cSpeller.h"
#include "doceditor/spellEngine.h"
#include "platform/dlg/zComboBox.h"
#include "platform/messageBox.h"
#include "platform/test/zTestApp.h"
#include "platform/test/zTestScript.h"
#include "shell/dictionaryOptions.h"

namespace fs = std::filesystem;

namespace {

// Runs the dictionary dialog against a real spelling engine and a temporary folder, then checks
// the lists left in the dialog, the message boxes and the dictionary files on disk. Each test
// queues its box and dialog answers first, because constructing the dialog plays the whole script
// before returning. The engine has to be running by then, so the fixture starts it in SetUp. The
// chosen dictionary comes back through the options, which the last test hands on to a speller.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The cast is unchecked, so id must belong to a list control of the dialog.
std::vector<std::string> itemsOf(const zFormDialog& d, int32_t id) {
    std::vector<std::string> out;
    for (const cString& s : static_cast<const zListControl*>(d.control(id))->items().all()) out.push_back(s.str());
    return out;
}


struct DictionaryDialog : ::testing::Test {
    static void SetUpTestSuite() { registerDictionaryDialogs(); }
    void SetUp() override {
        root = fs::temp_directory_path() / ("cavdict-" + std::to_string(::getpid()));
        // A leftover folder with the same process id would bring its old .dct files into the test,
        // so it goes first.
        fs::remove_all(root);
        fs::create_directories(root / "install");
        fs::create_directories(root / "user");
        std::ofstream(root / "install" / "171.lex") << CAVORIN_SPELL_FIXTURES << "/mini\n";
        folder = (root / "user").string() + "/";
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_EQ(WRSinit(1, &engine), 0u);
    }
    void TearDown() override {
        WRSterminate(engine);
        fs::remove_all(root);
    }
    fs::path root;
    std::string folder;
    int32_t engine = 0;
    cDictionaryOptions options;
    std::vector<std::string> boxTexts() {
        std::vector<std::string> out;
        for (const zBoxLogEntry& r : t.script().boxes()) out.push_back(r.text);
        return out;
    }
    zTestApp t;
};

TEST_F(DictionaryDialog, AddsListsOnceShowsCorrectionsAndRefusesAbsentWords) {
    options.name = "custom";
    // Only one answer is queued: removing "absent" asks, while the second Add of "teh" must pass
    // without a box.
    t.script().box().textContains("Word not in dictionary").captionIs("Cavorin").answer(idOk);
    t.script().dialog(dictionaryDialogId)
        .set(dictDlgEntries, "teh").set(dictDlgCorrection, "the").click(dictDlgAdd)
        .click(dictDlgAdd)  // already there: no error, listed once
        .set(dictDlgEntries, "hello").set(dictDlgCorrection, "").click(dictDlgAdd)
        .set(dictDlgEntries, "absent").click(dictDlgRemove)
        .set(dictDlgEntries, "hello").expectText(dictDlgCorrection, "")
        .set(dictDlgEntries, "teh").expectText(dictDlgCorrection, "the")
        .click(idCancel);
    cDictDlg d(engine, folder, options);
    EXPECT_TRUE(d.shown());
    EXPECT_EQ(itemsOf(d, 102), (std::vector<std::string>{"teh", "hello"}));
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Word not in dictionary.  "}));
    // The file is sorted, whereas the list above keeps the order of entry. A tab comes before a
    // correction, and a word without one stands alone on its line.
    EXPECT_EQ(slurp(root / "user" / "custom.dct"), "#CAVDICT 1\nhello\nteh\tthe\n");
    EXPECT_EQ(options.name, "custom");
}

TEST_F(DictionaryDialog, CreateNewOverADifferentCaseKeepsTheOldFile) {
    std::ofstream(root / "user" / "custom.dct") << "#CAVDICT 1\nold\n";
    std::ofstream(root / "user" / "zeta.dct") << "#CAVDICT 1\n";
    options.name = "custom";
    t.script().box().textContains("already exists").answer(idYes);
    t.script().dialog(dictionaryDialogId).expectText(dictDlgEntries, "old").click(dictDlgCreate).click(idCancel);
    t.script().dialog(newDictionaryDialogId).set(newDictDlgName, "Custom").click(idOk);
    cDictDlg d(engine, folder, options);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Dictionary \"Custom\" already exists.\nReplace with new?  "}));
    EXPECT_EQ(slurp(root / "user" / "custom.~dc"), "#CAVDICT 1\nold\n");
    // This needs a file system that tells case apart; elsewhere the lookup of custom.dct would
    // find the new Custom.dct.
    EXPECT_FALSE(fs::exists(root / "user" / "custom.dct"));
    EXPECT_EQ(slurp(root / "user" / "Custom.dct"), "#CAVDICT 1\n");
    // The new name joins at the end, not in alphabetical order, and the replaced "custom" has left
    // the list.
    EXPECT_EQ(itemsOf(d, 101), (std::vector<std::string>{"zeta", "Custom"}));
    EXPECT_EQ(options.name, "Custom");
}

TEST_F(DictionaryDialog, FailedRenameKeepsTheDictionaryAndUnsafeNamesAreRefused) {
    std::ofstream(root / "user" / "custom.dct") << "#CAVDICT 1\nold\n";
    fs::create_directories(root / "user" / "custom.~dc" / "inside");  // cannot be removed or renamed over
    options.name = "custom";
    // The answers are used in order: Yes to replacing "custom", OK to its failed rename, OK to the
    // refusal of "../x".
    t.script().box().textContains("already exists").answer(idYes);
    t.script().box().textContains("Cannot open").answer(idOk);
    t.script().box().textContains("Cannot open").answer(idOk);
    t.script().dialog(dictionaryDialogId).click(dictDlgCreate).click(dictDlgCreate).click(idCancel);
    t.script().dialog(newDictionaryDialogId).set(newDictDlgName, "custom").click(idOk);
    t.script().dialog(newDictionaryDialogId).set(newDictDlgName, "../x").click(idOk);
    cDictDlg d(engine, folder, options);
    // "../x" is refused without the question about replacing, so there are three boxes and not
    // four.
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Dictionary \"custom\" already exists.\nReplace with new?  ",
                                                    "Cannot open dictionary \"custom\"  ",
                                                    "Cannot open dictionary \"../x\"  "}));
    EXPECT_EQ(slurp(root / "user" / "custom.dct"), "#CAVDICT 1\nold\n");
    // Joined to the user folder, "../x" would have landed here, one level up.
    EXPECT_FALSE(fs::exists(root / "x.dct"));
    EXPECT_EQ(options.name, "custom");
}

TEST_F(DictionaryDialog, NextCheckUsesTheDictionaryChosenLast) {
    std::ofstream(root / "user" / "custom.dct") << "#CAVDICT 1\n";
    std::ofstream(root / "user" / "mine.dct") << "#CAVDICT 1\nhelo\n";
    options.name = "";
    cSpeller speller;
    speller.prepare((root / "install").string() + "/", folder, &options);
    // Entry 1 is "mine". The dialog is left by Cancel, yet the selection still counts: it takes
    // effect when made, not on closing.
    t.script().dialog(dictionaryDialogId).select(dictDlgNames, 1).expectText(dictDlgEntries, "").click(idCancel);
    speller.runDictionaryDialog();
    EXPECT_EQ(options.name, "mine");
    ASSERT_EQ(speller.start(), 0);
    speller.setWord("helo");
    // "helo" is not in the lexicon and stands only in mine.dct, so 0 proves that this file was the
    // one loaded.
    EXPECT_EQ(speller.checkWord(), 0);
}

}  // namespace
