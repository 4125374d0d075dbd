// The document's Find, Find Again, Replace, Replace Again and Go to Page commands over the
// dialogs and search settings it shares with the program editor, and the verified replace
// answered in the confirmation box between idle turns.
#include "doceditor/cDocument.h"
#include "pane/searchDialogs.h"
#include "pane/searchSettings.h"
#include "util/messages.h"

namespace {
// The box's place on the screen, none when it has no window.
zRect boxRect(const cRepMsgDlg& box) { return box.isDestroyed() ? zRect{} : box.windowRect(); }
}  // namespace

void cDocument::showNotFound(const std::string& text, bool up, const char* caption) {
    const std::string message = "String '" + text + "' not found\n(searching" + (up ? " up)" : " down)  ");
    showInformation(message.c_str(), caption);
}

void cDocument::findCommand() {
    bool ok = false;
    {
        // The dialog has its own block so that it is gone before the search, which may put up a
        // message.
        const cFindDlg dialog(parent(), nullptr, &searchSettings());
        updateWindowNow();
        ok = dialog.completed() == 1;
    }
    // findAgain opens the dialog itself when there is no text, so without this test it would
    // appear twice.
    if (ok && !searchSettings().findText.isNull()) findAgain();
}

void cDocument::findAgain() {
    cSearchSettings& s = searchSettings();
    if (s.findText.isNull()) {
        const cFindDlg dialog(parent(), nullptr, &s);
        updateWindowNow();
        if (dialog.completed() != 1 || s.findText.isNull()) return;
    }
    // Only the part before the first line feed is searched for, and the shared setting is cut to
    // it as well.
    const size_t lineFeed = s.findText.str().find('\n');
    if (lineFeed != std::string::npos) s.findText.str().resize(lineFeed);
    const bool up = cSearchSettings::isUp(s.findDirection);
    if (!findNext(s.findText.str(), s.findWholeWord, s.findMatchCase, up, nullptr))
        showNotFound(s.findText.str(), up, "Find");
}

// Destroys the box, so references to it are dead afterwards; callers copy what they still need
// first.
void cDocument::endVerifiedReplace() {
    replaceBox_.reset();
    verifiedReplace = 0;
    updateWindowNow();
}

void cDocument::replaceCommand() {
    // replaceStep reads the shared settings at each turn, so a running verified replace ends
    // before the dialog can change them.
    if (verifiedReplace) endVerifiedReplace();
    bool ok = false;
    {
        const cRepDlg dialog(parent(), nullptr, nullptr, &searchSettings());
        updateWindowNow();
        ok = dialog.completed() == 1;
    }
    if (ok && !searchSettings().replaceWhat.isNull()) replaceAgain();
}

void cDocument::replaceAgain() {
    // While the box waits for an answer it only gets the focus back; no second run is started.
    if (verifiedReplace) {
        if (replaceBox_ && !replaceBox_->isDestroyed()) replaceBox_->setFocus();
        return;
    }
    cSearchSettings& s = searchSettings();
    if (s.replaceWhat.isNull()) {
        const cRepDlg dialog(parent(), nullptr, nullptr, &s);
        updateWindowNow();
        if (dialog.completed() != 1 || s.replaceWhat.isNull()) return;
    }
    if (s.replaceVerify)
        startVerifiedReplace();
    else
        replaceOnce();
}

void cDocument::replaceOnce() {
    cSearchSettings& s = searchSettings();
    if (s.replaceWhat.isNull()) return;
    const bool up = cSearchSettings::isUp(s.replaceDirection);
    bool found;
    if (s.replaceAll) {
        // Returns after the first find, with the replacing left to queued steps, so found only
        // says that there is a match.
        found = startReplaceAll(s.replaceWhat.str(), s.replaceWith.str(), s.replaceWholeWord, s.replaceMatchCase, up);
    } else {
        found = findNext(s.replaceWhat.str(), s.replaceWholeWord, s.replaceMatchCase, up, nullptr) != 0;
        if (found) replaceFound(s.replaceWith.str());
    }
    if (!found) showNotFound(s.replaceWhat.str(), up, "Replace");
}

void cDocument::startVerifiedReplace() {
    verifiedReplace = 0;
    cSearchSettings& s = searchSettings();
    if (s.replaceWhat.isNull()) return;
    // Made before the search because findNext needs its place to keep the match clear of it, but
    // shown only when there is a match.
    replaceBox_ = std::make_unique<cRepMsgDlg>(parent());
    const zRect rect = boxRect(*replaceBox_);
    const bool up = cSearchSettings::isUp(s.replaceDirection);
    if (findNext(s.replaceWhat.str(), s.replaceWholeWord, s.replaceMatchCase, up, &rect)) {
        replaceBox_->showBox();
        verifiedReplace = 1;
        searchPending = 0;
        setIdleTask(1);
        return;
    }
    replaceBox_.reset();
    showNotFound(s.replaceWhat.str(), up, "Replace");
    updateWindowNow();
}

// Runs turn after turn while the box is up and does nothing until one of its flags is set. Yes
// replaces the match and No leaves it; with replaceAll set both go on to the next match, otherwise
// both end the run.
void cDocument::replaceStep() {
    if (!replaceBox_) {
        verifiedReplace = 0;
        return;
    }
    cRepMsgDlg& box = *replaceBox_;
    cSearchSettings& s = searchSettings();
    // Copied because the replacement may be made after endVerifiedReplace has destroyed the box.
    const bool yes = box.yesPressed != 0;
    bool searchAgain = false, end = false;
    if (searchPending || box.reactivated) {
        searchAgain = true;
    } else if (box.yesPressed) {
        searchAgain = s.replaceAll != 0;
        end = !searchAgain;
    } else if (box.noPressed) {
        clearSelection();
        searchAgain = s.replaceAll != 0;
        end = !searchAgain;
    }
    if (box.stopPressed || end) {
        clearSelection();
        endVerifiedReplace();
        if (yes) replaceFound(s.replaceWith.str());
        return;
    }
    if (yes) {
        replaceFound(s.replaceWith.str());
        if (!box.isDestroyed()) box.setFocus();
    }
    if (!searchAgain) return;
    // Cleared before the busy test: a Yes left standing would replace again on the next turn.
    // searchPending alone carries the search over.
    box.yesPressed = box.noPressed = box.stopPressed = box.reactivated = 0;
    if (busy()) {
        // The layout still runs: the search waits for a later turn.
        searchPending = 1;
        return;
    }
    searchPending = 0;
    const zRect rect = boxRect(box);
    // Running out of matches here closes the box without the message that a failed first search
    // gives.
    if (!findNext(s.replaceWhat.str(), s.replaceWholeWord, s.replaceMatchCase,
                  cSearchSettings::isUp(s.replaceDirection), &rect)) {
        clearSelection();
        endVerifiedReplace();
    }
}

// Pages are typed from 1 and goToPage counts from 0, so 3 becomes 2. The subtraction is done in 64
// bits, where the lowest 32-bit number cannot overflow.
void cDocument::goToPageCommand() {
    const cGotoPageDlg dialog(parent());
    if (dialog.completed() != 1) return;
    // Below the first page the first is shown.
    const int64_t page = int64_t(goToNumber(dialog.numberText)) - 1;
    doc().goToPage(page < 0 ? 0 : int32_t(page));
}
