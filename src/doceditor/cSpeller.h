// The speller: the application's connection to the spelling engine, with the main lexicon, the
// personal dictionary and the temporary list of one spell check, and its undo record.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "doceditor/cSpellDlg.h"
#include "doceditor/cSpellOp.h"
#include "doceditor/walkSpeller.h"

class cDictionaryOptions;
class zWindow;

// Result kinds of a word that is not correct.
enum { kSpellCorrect = 0, kSpellUnknown = 1, kSpellCapitals = 2, kSpellCapitals2 = 3,
       kSpellAbbreviation = 4, kSpellAccent = 5 };

// Asks the engine about a word: 0 correct, -1 not correct (kind set), 1 a correction is stored
// (in `replacement`, 52 bytes), -2 an error.
int spellCheckWord(int32_t engine, const char* word, char* replacement, int32_t* kind);

// A dictionary name that stays inside its folder: no separators, "..", control bytes or leading ".".
bool isSafeDictionaryName(const std::string& name);

class cSpeller : public cWalkSpeller {
public:
    cSpeller();
    ~cSpeller() override;
    cSpeller(const cSpeller&) = delete;
    cSpeller& operator=(const cSpeller&) = delete;

    // The installation folder holds the main lexicon; the per-user folder the personal
    // dictionary and the temporary list, since the installation may be read-only.
    void prepare(const std::string& installFolder, const std::string& userFolder, cDictionaryOptions* options);
    int start();
    void stop();
    // Checks the current word (`setWord`).
    int checkWord();
    void setWord(const char* word);
    const char* word() const { return word_; }
    const char* replacement() const override { return replacement_; }
    int32_t resultKind() const { return resultKind_; }
    bool wordIsEmpty() const { return word_[0] == 0; }
    bool isAbbreviation() const { return resultKind_ == kSpellAbbreviation; }
    void markStep() { if (undo_) undo_->pushMark(); }
    void undoDictionaryChanges();
    // Sets the personal dictionary's path from the option's name again (after the Dictionary command).
    void setDictionaryPath();
    // The Dictionary command: the Personal Dictionaries dialog on an engine instance of its own.
    void runDictionaryDialog(zWindow* owner = nullptr);

    // The spelling dialog while a check shows words.
    void showDialog();
    void dialogNewWord() { if (dialog_) dialog_->newWordShown(); }
    void focusDialog() { if (dialog_) dialog_->setFocus(); }
    bool dialogWaiting() const { return dialog_ && dialog_->waiting(); }
    // The spelling dialog's rectangle on the screen, for scrolling a word clear of it; 0 (out
    // unchanged) when the dialog has no window.
    int32_t dialogRect(zRect& out) const override {
        if (!dialog_) return 0;
        out = dialog_->windowRect();
        return 1;
    }
    cSpellDlg* dialog() const { return dialog_.get(); }
    bool skipRequested() const { return dialog_ && (action() == spellIgnore || action() == spellIgnoreAll || action() == spellAdd); }
    bool replaceRequested() const {
        return dialog_ && (action() == spellReplace || action() == spellReplaceAll || action() == spellAddCorrection);
    }
    bool restartRequested() const { return dialog_ && action() == spellActivated; }
    bool undoRequested() const { return dialog_ && action() == spellUndo; }
    bool closeRequested() const { return state_ != 0 || (dialog_ && action() == spellClose); }

    // The spell walk's view: the word becomes the current word and is checked.
    int32_t checkWord(const char* word) override {
        setWord(word);
        return checkWord();
    }
    int32_t problemKind() const override { return resultKind_; }
    void markUndoStep() override { markStep(); }
    void undoStep() override { undoDictionaryChanges(); }
    // Open: an engine instance is there (a check is under way).
    bool isOpen() const { return engine_ != 0; }

    cSpellOp* undoRecord() { return undo_.get(); }
    int32_t engine() const { return engine_; }
    int16_t personalList() const { return personal_; }
    int16_t temporaryList() const { return temporary_; }
    const std::string& personalPath() const { return personalPath_; }
    const std::string& temporaryPath() const { return temporaryPath_; }
    std::string caption;

private:
    int32_t action() const { return dialog_ ? dialog_->action() : spellNone; }

    std::unique_ptr<cSpellDlg> dialog_;
    std::unique_ptr<cSpellOp> undo_;
    int32_t state_ = 0;
    int32_t resultKind_ = 0;
    char word_[52] = {};
    char replacement_[52] = {};
    std::string installFolder_;
    std::string userFolder_;
    cDictionaryOptions* options_ = nullptr;
    std::string personalPath_;
    std::string temporaryPath_;
    int32_t engine_ = 0;
    int16_t lexicon_ = 0;
    int16_t personal_ = 0;
    int16_t temporary_ = 0;
};
