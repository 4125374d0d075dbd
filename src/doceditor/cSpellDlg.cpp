// The spelling dialog's buttons, suggestion list and activation.
#include "doceditor/cSpellDlg.h"

#include <cstring>
#include <string>

#include "doceditor/cSpellOp.h"
#include "doceditor/cSpeller.h"
#include "doceditor/spellEngine.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zDialogTemplate.h"
#include "platform/messageBox.h"

namespace {
// Presents one questioned word with the engine's suggestions and turns the user's choice into an
// action code that the speller reads through action(). showWord fills the controls from the
// caller's word and kind, newWordShown opens the dialog for a decision, and decide records one,
// storing any list addition in the engine and in the undo record. The word, replacement and kind
// pointers are shared with the caller and must outlive the dialog. Losing activation empties the
// dialog and those two text buffers; the next activation then reports spellActivated.
constexpr int32_t decisionIds[] = {spellDlgIgnore, spellDlgIgnoreAll, spellDlgReplace, spellDlgReplaceAll, spellDlgAdd, spellDlgAddCorrection};

const char* labelOf(int32_t kind) {
    static const char* const labels[] = {"Spelled correctly:", "Not in dictionary:", "Capitalization:",
                                         "Capitalization:", "Abbreviation:", "Accent:"};
    // Indexed by the speller's result kinds, of which 2 and 3 share a label. Kind 0 can show up
    // after checkReplacement, when the typed text proves correct.
    return kind >= 0 && kind <= 5 ? labels[kind] : "";
}

// The target needs 52 bytes: 51 characters and the closing NUL. Longer text is cut.
void copy51(char* to, const std::string& from) {
    std::strncpy(to, from.c_str(), 51);
    to[51] = 0;
}

zDialogTemplate spellingTemplate() {
    using k = zControlClass;
    zDialogTemplate t{spellingDialogId, "Document Spelling", {0, 0, 260, 118}, "Helv", 8,
                      dlgModalFrame | dlgSystemMenu, {}};
    auto& c = t.controls;
    c.push_back({spellDlgLabel, k::staticText, "Not in dictionary:", {6, 6, 80, 9}, 0});
    c.push_back({spellDlgWord, k::staticText, "", {88, 6, 100, 9}, 0});
    // The constructor makes no control object for this label, so it needs no id of its own.
    c.push_back({-1, k::staticText, "Change &To:", {6, 20, 80, 9}, 0});
    c.push_back({spellDlgList, k::comboFull, "", {6, 30, 130, 12}, ctlTabStop | ctlGroup});
    c.push_back({spellDlgContinue, k::pushButton, "Con&tinue", {144, 4, 48, 14}, ctlHidden | ctlTabStop | ctlGroup});
    c.push_back({spellDlgIgnore, k::pushButton, "&Ignore", {144, 20, 48, 14}, ctlDefault | ctlTabStop});
    c.push_back({spellDlgIgnoreAll, k::pushButton, "I&gnore All", {196, 20, 58, 14}, ctlTabStop});
    c.push_back({spellDlgReplace, k::pushButton, "&Replace", {144, 38, 48, 14}, ctlTabStop});
    c.push_back({spellDlgReplaceAll, k::pushButton, "Re&place All", {196, 38, 58, 14}, ctlTabStop});
    c.push_back({spellDlgAdd, k::pushButton, "&Add", {144, 56, 48, 14}, ctlTabStop});
    c.push_back({spellDlgAddCorrection, k::pushButton, "Add Correc&tion", {196, 56, 58, 14}, ctlTabStop});
    c.push_back({spellDlgCheck, k::pushButton, "Chec&k Replacement", {144, 74, 110, 14}, ctlTabStop});
    c.push_back({spellDlgUndo, k::pushButton, "&Undo", {144, 96, 48, 14}, ctlTabStop});
    c.push_back({idCancel, k::pushButton, "&Close", {196, 96, 58, 14}, ctlTabStop});
    return t;
}
}  // namespace

void registerSpellingDialog() {
    // The lookup lets every new speller call this without adding the template twice.
    if (!zDialogTemplates::find(spellingDialogId)) zDialogTemplates::add(spellingTemplate());
}

cSpellDlg::cSpellDlg(int32_t engine, int16_t personal, int16_t temporary, char* word, char* replacement,
                     int32_t* kind, cSpellOp* undo, zWindow* owner)
    : cFormDialog(owner, spellingDialogId), engine_(engine), personal_(personal), temporary_(temporary),
      word_(word), replacement_(replacement), kind_(kind), undo_(undo) {
    new zStaticText(this, spellDlgLabel);
    new zStaticText(this, spellDlgWord);
    list_ = new zComboBoxFull(this, spellDlgList);
    zPushButton* buttons[13];
    const int32_t ids[] = {spellDlgContinue, spellDlgIgnore, spellDlgIgnoreAll, spellDlgReplace, spellDlgReplaceAll, spellDlgAdd,
                           spellDlgAddCorrection, spellDlgCheck, spellDlgUndo, idCancel};
    // The order of ids fixes the indexes used for the handlers below: 1 is Ignore and 9 is Close.
    // Continue, at 0, gets no handler, because the restart comes from onActivate.
    for (int i = 0; i < 10; ++i) buttons[i] = new zPushButton(this, ids[i]);
    complete_ = allControlsExist();
    // With a control missing the dialog stays unbound and unshown; cSpeller::showDialog sees this
    // through controlsComplete and sets its error state.
    if (!complete_) return;
    auto bind = [](zPushButton* b, std::function<void()> f) { b->setHandler([f](zControl&, int32_t) { f(); }); };
    // The second argument names the engine list that receives the word, 0 for none: the "All"
    // buttons use the temporary list, the two Add buttons the personal dictionary. Only Replace
    // All and Add Correction store a replacement with it.
    bind(buttons[1], [this] { decide(spellIgnore, 0, false, false); });
    bind(buttons[2], [this] { decide(spellIgnoreAll, temporary_, false, false); });
    bind(buttons[3], [this] { decide(spellReplace, 0, false, true); });
    bind(buttons[4], [this] { decide(spellReplaceAll, temporary_, true, true); });
    bind(buttons[5], [this] { decide(spellAdd, personal_, false, false); });
    bind(buttons[6], [this] { decide(spellAddCorrection, personal_, true, true); });
    bind(buttons[7], [this] { checkReplacement(); });
    // Undo and Close follow the rule of decide: an action not yet read is not overwritten.
    bind(buttons[8], [this] { if (action_ == spellNone) action_ = spellUndo; });
    bind(buttons[9], [this] { if (action_ == spellNone) action_ = spellClose; });
    list_->setHandler([this](zControl&, int32_t code) {
        // Typing goes to replacementEdited, while a double click on a suggestion acts as Replace,
        // provided a word is on show.
        if (code == cbnEditUpdate) replacementEdited();
        else if (code == cbnDblClk && waiting()) decide(spellReplace, 0, false, true);
    });
    placeAtOwnerBottom();
    // Check stays disabled until the user edits the replacement.
    control(spellDlgCheck)->disable();
    control(spellDlgContinue)->hide();
    showModeless();
}

// The enabled state of Ignore doubles as the flag for a word on show, so onActivate must switch it
// together with the other decision buttons.
bool cSpellDlg::waiting() const { return control(spellDlgIgnore) && control(spellDlgIgnore)->isEnabled(); }

void cSpellDlg::showWord() {
    control(spellDlgLabel)->setText(labelOf(*kind_));
    control(spellDlgWord)->setText(word_);
    list_->clear();
    // Zeroed first, so an engine that writes nothing yields no suggestions instead of those of the
    // previous word.
    std::memset(buffer_, 0, sizeof buffer_);
    WRScorrect(engine_, word_, 10, buffer_, sizeof buffer_);
    int n = 0;
    // Suggestions lie end to end, each closed by a NUL, and an empty one ends them: with "cat" and
    // "cut" p goes 0, 4, 8 and n ends at 2.
    for (size_t p = 0; buffer_[p] && n < 10 && p < sizeof buffer_; p += std::strlen(buffer_ + p) + 1, ++n)
        list_->add(cString(buffer_ + p));
    // Without a suggestion the word itself is proposed, so the field starts with something to
    // edit.
    const std::string first = n > 0 ? list_->itemText(0).str() : std::string(word_);
    list_->setText(first);
    copy51(replacement_, first);
}

void cSpellDlg::newWordShown() {
    // Until this reset decide ignores the buttons, so it has to run for each new word.
    action_ = spellNone;
    control(spellDlgUndo)->enable(undo_ && undo_->canUndo());
}

void cSpellDlg::takeReplacement() { copy51(replacement_, list_->text()); }

void cSpellDlg::decide(int32_t action, int16_t list, bool withReplacement, bool take) {
    // The first decision wins; further clicks before the speller moves on change nothing and add
    // no second list entry.
    if (action_ != spellNone) return;
    action_ = action;
    // The edit field is read before WRSadd, which may be handed replacement_.
    if (take) takeReplacement();
    if (list) {
        WRSadd(engine_, list, word_, withReplacement ? replacement_ : nullptr);
        if (undo_) {
            // The ring entry and its word are pushed as a pair, because undoing pops one word for
            // each addition it finds.
            undo_->push(list == temporary_ ? cSpellOp::kTemporary : cSpellOp::kPersonal);
            undo_->pushWord(word_);
        }
    }
}

void cSpellDlg::checkReplacement() {
    // The typed text takes the place of the word in the shared buffer, so later decisions and list
    // additions apply to it, not to the word first shown.
    copy51(word_, list_->text());
    spellCheckWord(engine_, word_, replacement_, kind_);
    showWord();
    list_->setFocus();
    control(spellDlgCheck)->disable();
}

void cSpellDlg::replacementEdited() {
    if (waiting()) {
        control(spellDlgCheck)->enable();
        copy51(replacement_, list_->text());
    } else {
        // With no word on show, typed text has nothing to replace and is dropped.
        list_->setText("");
    }
}

int32_t cSpellDlg::onActivate(bool active) {
    if (!complete_) return cFormDialog::onActivate(active);
    if (active) {
        // Only a return after the user worked elsewhere restarts the check. The window system
        // activates a dialog it has just shown some time after the word went up, and that
        // activation must not pass over the word on show.
        if (!cleared_) return cFormDialog::onActivate(active);
        cleared_ = false;
        // Being other than spellNone, this also blocks the buttons enabled below until
        // newWordShown runs for a fresh word.
        action_ = spellActivated;
        control(spellDlgLabel)->enable();
        control(spellDlgWord)->enable();
        for (int32_t id : decisionIds) control(id)->enable();
        control(spellDlgUndo)->enable();
        control(spellDlgContinue)->disable();
        control(spellDlgContinue)->hide();
    } else {
        cleared_ = true;
        std::memset(buffer_, 0, sizeof buffer_);
        control(spellDlgLabel)->setText("");
        control(spellDlgWord)->setText("");
        list_->clear();
        list_->setText("");
        for (int32_t id : decisionIds) control(id)->disable();
        control(spellDlgUndo)->disable();
        control(spellDlgCheck)->disable();
        // These are the speller's own buffers, so its wordIsEmpty() turns true as well.
        word_[0] = 0;
        replacement_[0] = 0;
        // Additions made before this point can no longer be taken back with Undo.
        if (undo_) undo_->reset();
        control(spellDlgContinue)->show();
        control(spellDlgContinue)->enable();
    }
    return cFormDialog::onActivate(active);
}

int32_t cSpellDlg::onClose() {
    // Unlike the Close button, this replaces a decision that has not been read yet.
    action_ = spellClose;
    return 1;
}

int32_t cSpellDlg::onCommand(const zCommandEvt& e) {
    // Stopped here so that the base class does not act on it.
    if (e.id == idCancel) return 1;
    return cFormDialog::onCommand(e);
}
