// The speller's start and stop, its word classification and the undo of dictionary changes.
#include "doceditor/cSpeller.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "doceditor/cDictDlg.h"
#include "doceditor/spellEngine.h"
#include "util/messages.h"
#include "shell/dictionaryOptions.h"

// Links a document's spell check to the WRS engine. prepare sets the paths and the undo record,
// start then opens the engine with its lexicon, personal dictionary and temporary list, and stop
// releases them. In between, setWord and checkWord classify a word through spellCheckWord,
// showDialog presents it, and undoDictionaryChanges removes the latest step's additions.
// spellCheckWord reduces engine codes to a result and a kind; for a stored correction or an error
// it leaves the kind as it was.
int spellCheckWord(int32_t engine, const char* word, char* replacement, int32_t* kind) {
    uint32_t rc = WRScheck(engine, word);
    switch (rc) {
    case 0: case 0x808E1054: case 0x808E1055: case 0x808E2057: case 0x808E3053: case 0x808E5041:
        *kind = kSpellCorrect;
        return 0;
    case 0x808E5012: case 0x808E5031: *kind = kSpellUnknown; return -1;
    case 0x808E4050: *kind = kSpellCapitals; return -1;
    case 0x808E4056: *kind = kSpellCapitals2; return -1;
    case 0x808E4051: *kind = kSpellAbbreviation; return -1;
    case 0x808E4052: *kind = kSpellAccent; return -1;
    case wrs::kCorrectionStored: {
        char buf[256];
        if (WRSgetreplacement(engine, word, buf, sizeof buf) != 0) return -2;
        // The replacement buffer holds 51 characters; a longer stored correction is cut there.
        std::strncpy(replacement, buf, 51);
        replacement[51] = 0;
        return 1;
    }
    default: return -2;
    }
}

bool isSafeDictionaryName(const std::string& name) {
    if (name.empty() || name[0] == '.' || name.find("..") != std::string::npos) return false;
    // Unsigned, so that bytes from 128 up, as in accented letters, are not taken for negative
    // values and refused as control bytes.
    for (unsigned char c : name)
        if (c < 32 || c == '/' || c == '\\') return false;
    return true;
}

cSpeller::cSpeller() {
    // The speller owns the spelling dialog and runs the dictionary dialogs.
    registerSpellingDialog();
    registerDictionaryDialogs();
}

cSpeller::~cSpeller() { stop(); }

void cSpeller::showDialog() {
    // The dialog copies the engine and list handles when it is made, so this must follow start; it
    // is then reused until stop destroys it.
    if (!dialog_) {
        dialog_ = std::make_unique<cSpellDlg>(engine_, personal_, temporary_, word_, replacement_, &resultKind_,
                                              undo_.get());
        // A nonzero state makes closeRequested true, which asks the check to end.
        if (!dialog_->controlsComplete()) state_ = -1;
        else dialog_->setCaption(caption);
    }
    if (state_ != 0) return;
    dialog_->showWord();
}

void cSpeller::prepare(const std::string& installFolder, const std::string& userFolder,
                       cDictionaryOptions* options) {
    word_[0] = word_[51] = 0;
    replacement_[0] = replacement_[51] = 0;
    installFolder_ = installFolder;
    userFolder_ = userFolder;
    options_ = options;
    // The default name is written back into the caller's options.
    if (options_ && options_->name.empty()) options_->name = "custom";
    setDictionaryPath();
    // The folder is joined without a separator, so userFolder must already end with one.
    temporaryPath_ = userFolder_ + "~dict.tmp";
    undo_ = std::make_unique<cSpellOp>();
}

void cSpeller::setDictionaryPath() {
    std::string name = options_ ? options_->name : std::string("custom");
    // A name that would leave the folder gives no path, so the speller cannot start on it.
    personalPath_ = isSafeDictionaryName(name) ? userFolder_ + name + ".dct" : std::string();
}

int cSpeller::start() {
    if (engine_ != 0) return 0;
    state_ = resultKind_ = 0;
    lexicon_ = personal_ = temporary_ = 0;
    word_[0] = word_[51] = replacement_[0] = replacement_[51] = 0;
    int32_t inst = 0;
    if (WRSinit(1, &inst) != 0) return -2;
    // Kept as soon as it exists, so that after a later failure stop can still close whatever was
    // opened.
    engine_ = inst;
    std::string lex = installFolder_ + "171.lex";
    if (WRSopen(engine_, lex.c_str(), wrs::kMainLexiconMode, &lexicon_) != 0) return -2;
    if (personalPath_.empty()) return -2;
    struct stat st;
    // An existing dictionary is opened, a missing one created. One that needs recovery gets a
    // single repair and a second open; if the repair fails, rc keeps its code and the start fails.
    if (::stat(personalPath_.c_str(), &st) == 0) {
        uint32_t rc = WRSopen(engine_, personalPath_.c_str(), 0, &personal_);
        if (rc == wrs::kNeedsRecovery && WRSrecover(engine_, personalPath_.c_str()) == 0)
            rc = WRSopen(engine_, personalPath_.c_str(), 0, &personal_);
        if (rc != 0) return -2;
    } else if (WRScreate(engine_, personalPath_.c_str(), &personal_) != 0) {
        return -2;
    }
    if (WRScreate(engine_, temporaryPath_.c_str(), &temporary_) != 0) return -2;
    return 0;
}

void cSpeller::stop() {
    // The dialog goes first, since it holds the engine handle and pointers into this object.
    dialog_.reset();
    if (engine_ == 0) return;
    // Lists are closed before their engine ends; a zero handle was never opened and is skipped.
    for (int16_t* list : {&lexicon_, &personal_, &temporary_})
        if (*list) WRSclose(engine_, *list);
    std::remove(temporaryPath_.c_str());
    WRSterminate(engine_);
    engine_ = 0;
    lexicon_ = personal_ = temporary_ = 0;
    if (undo_) undo_->reset();
}

void cSpeller::setWord(const char* word) {
    std::strncpy(word_, word ? word : "", 51);
    word_[51] = 0;
}

int cSpeller::checkWord() { return spellCheckWord(engine_, word_, replacement_, &resultKind_); }

void cSpeller::undoDictionaryChanges() {
    if (!undo_) return;
    // The first pop drops the current step's mark. With mark, temporary, mark in the ring, the
    // loop then removes the temporary word and stops at the older mark, which stays for the
    // earlier step.
    undo_->pop();
    while (undo_->peek() > 0) {
        int kind = undo_->pop();
        std::string w = undo_->popWord();
        if (w.empty()) continue;
        WRSdelete(engine_, kind == cSpellOp::kTemporary ? temporary_ : personal_, w.c_str());
    }
}

void cSpeller::runDictionaryDialog(zWindow* owner) {
    int32_t inst = 0;
    if (WRSinit(1, &inst) != 0 || !options_) {
        showWarning("Dictionary fatal error!", "Cavorin");
        return;
    }
    {
        // The inner block destroys the dialog before WRSterminate ends the engine instance it was
        // given.
        cDictDlg dlg(inst, userFolder_, *options_, owner);
    }
    // The dialog may have changed the chosen name. A running check keeps the dictionary it has
    // open; the new path counts from the next start.
    setDictionaryPath();
    WRSterminate(inst);
}
