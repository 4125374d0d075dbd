// The program window's layout: the two arrangements of its areas, the split-bar drags, the
// pane commands of the Window menu, the Report/Draft switch and where the focus goes.
#include "editor/cEditor.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/win/zCursor.h"
#include "platform/win/zSizer.h"
#include "program/cProgram.h"
#include "program/cProgramRun.h"
#include "program/programFiles.h"
#include "program/splitBars.h"
#include "platform/menu/zMenu.h"
#include "shell/cToolBar.h"
#include "shell/commandIds.h"
#include "shell/menuRanges.h"

namespace {
// Program-bar entries of the Message and Report/Draft buttons.
constexpr int32_t messageButton = 25, reportDraftButton = 26;
constexpr int32_t blockButton = 9, findButton = 10, findAgainButton = 11, replaceButton = 12, replaceAgainButton = 13;

void setButtonDown(int32_t entry, bool down) {
    if (cToolBar* bar = cEditor::shell().programBar) bar->setButtonDown(entry, down ? 1 : 0);
}
}  // namespace

// Turns the shares into pixel sizes for the current client area. Only the message pane and the
// document area get a size here; the sizers lay out the rest. It tests neither the files nor the
// panes it uses, so callers first rule out a document-only window and a missing files object.
void cProgram::placeAreas() {
    const zRect c = clientRect();
    const cPaneSizes sizes = layoutPanes(shares, c.width(), c.height(), splitBarThickness, splitBarThickness);
    static_cast<zGravSizer*>(messagePane_->sizer())->setSize({wideSize, sizes.messageHeight});
    // One direction is fixed and the other left wide: the height counts when the document area is
    // stacked, the width when it stands at the side.
    if (shares.horizontal) documentArea_->setSize({wideSize, sizes.documentHeight});
    else documentArea_->setSize({sizes.documentWidth, wideSize});
    layoutSizers();
    currentEditor_->invalidate();
    if (activeDocument_) activeDocument_->invalidate();
    messagePane_->invalidate();
}

void cProgram::layoutHorizontal() {
    if (documentOnly || !files_) return;
    // Gravity and split bar are turned only when the arrangement really changes; the areas are
    // placed in either case.
    if (!shares.horizontal) {
        shares.horizontal = true;
        documentArea_->setGravity(gravTop);
        paneSplitBar_->makeHorizontal(gravTop);
        paneSplitBar_->invalidate();
    }
    placeAreas();
}

void cProgram::layoutVertical() {
    if (documentOnly || !files_) return;
    if (shares.horizontal) {
        shares.horizontal = false;
        documentArea_->setGravity(gravRight);
        paneSplitBar_->makeVertical(gravRight);
    }
    placeAreas();
    paneSplitBar_->invalidate();
}

// Applies changed shares. The layout method called matches the current arrangement, so it only
// places the areas again, and then the Message button follows the message share.
void cProgram::relayout() {
    if (documentOnly || !files_) return;
    if (shares.horizontal) layoutHorizontal();
    else layoutVertical();
    syncMessageButton();
}

int32_t cProgram::onSize(const zSizeEvt& e) {
    // While the window is still opening or failed to open, the areas are left alone; the base
    // class gets the event in every case.
    if (!documentOnly && files_ && openStatus == 0) placeAreas();
    return zMDIChildFrame::onSize(e);
}

void cProgram::syncMessageButton() {
    if (documentOnly || !files_) return;
    if (shares.message > 0) {
        setButtonDown(messageButton, true);
        return;
    }
    setButtonDown(messageButton, false);
    // A hidden message pane must not keep the focus. It goes to the larger of the other two panes,
    // and to the editor when they are equal.
    if (messagePane_->hasFocus()) {
        if (shares.editor >= shares.document) currentEditor_->setFocus();
        else activeDocument_->setFocus();
    }
}

void cProgram::showInMessageArea() {
    if (documentOnly || !files_) return;
    // Equal shares mean the area already has its remembered size, so no layout is done.
    if (shares.messageRestore != shares.message) {
        shares.message = shares.messageRestore;
        relayout();
    }
}

void cProgram::hideMessageArea() {
    if (documentOnly || !files_) return;
    // messageRestore is left as it is, so showInMessageArea can bring the area back at its former
    // size.
    shares.message = 0.0;
    relayout();
}

void cProgram::togglePanes() {
    if (documentOnly || !files_) return;
    // With an even split, mirroring the share would change nothing, so only the focus moves to the
    // other side.
    if (shares.document == 0.5) {
        if (currentEditor_->hasFocus()) activeDocument_->setFocus();
        else currentEditor_->setFocus();
    } else {
        const double old = shares.document;
        // The share is mirrored before the focus moves: 0.3 becomes 0.7 and the document gets the
        // focus. With auto-size on, onPaneFocused then finds the document already above 0.5 and
        // leaves it; in the other order both would mirror the share and cancel each other.
        shares.document = 1.0 - shares.document;
        if (old < 0.5) activeDocument_->setFocus();
        else currentEditor_->setFocus();
        relayout();
    }
    activateWindow();
}

// Gives the whole window to the focused pane; when neither the editor nor the document has the
// focus, the message area gets it.
void cProgram::maximizePane() {
    if (documentOnly || !files_) return;
    if (currentEditor_->hasFocus()) {
        shares.message = 0.0;
        shares.document = 0.0;
    } else if (activeDocument_->hasFocus()) {
        shares.message = 0.0;
        shares.document = 1.0;
    } else {
        shares.message = 1.0;
        // Without this, showInMessageArea would shrink the area back to its older remembered size.
        shares.messageRestore = 1.0;
    }
    relayout();
}

int32_t cProgram::onMouseMove(const zMouseEvt& e) {
    if (documentOnly || !files_) return 0;
    cSeparator* bar = paneSplitBar_->dragging() ? paneSplitBar_ : messageSplitBar_->dragging() ? messageSplitBar_ : nullptr;
    if (!bar) return 0;
    // The drag line is made on the first move, so a click on a bar without a move shows none.
    if (!splitCursor_) {
        splitCursor_ = new cSplitCursor(this, nullptr);
        splitCursor_->show();
    }
    const zRect r = bar->geometry();
    // Only the pane bar in the side-by-side arrangement moves along x; the message bar, and the
    // pane bar when stacked, follow y.
    if (bar == paneSplitBar_ && !shares.horizontal) splitCursor_->move(e.x, 0, 1, r.height());
    else splitCursor_->move(0, e.y, r.width(), 1);
    return 1;
}

int32_t cProgram::onButtonUp(const zMouseEvt& e) {
    if (documentOnly || !files_) return 0;
    const bool pane = paneSplitBar_->dragging();
    if (!pane && !messageSplitBar_->dragging()) return 0;
    // Deleting null is harmless when the mouse never moved, and clearing the pointer lets the next
    // drag make its own line.
    delete splitCursor_;
    splitCursor_ = nullptr;
    setCursor(cursorArrow);
    releaseCapture();
    const zRect c = clientRect();
    cFocusTarget focus = focusUnchanged;
    // Read before the drag ends, because setFocus and relayout below can move the focus.
    const bool messageHadFocus = messagePane_->hasFocus() || focusPane_ == messagePane_;
    // When the drag yields no new layout, both bars are released and the focus goes back through
    // the window, whose onFocus passes it to focusPane_.
    if (!endPaneDrag(shares, pane ? dragPaneBar : dragMessageBar, e.x, e.y, c.width(), c.height(),
                     splitBarThickness, splitBarThickness, focus)) {
        paneSplitBar_->endDrag();
        messageSplitBar_->endDrag();
        setFocus();
        return 1;
    }
    (pane ? paneSplitBar_ : messageSplitBar_)->endDrag();
    setFocus();
    relayout();
    focusTarget(focus, messageHadFocus);
    return 1;
}

void cProgram::focusTarget(cFocusTarget target, bool messageWasFocused) {
    switch (target) {
        case focusEditor: currentEditor_->setFocus(); break;
        case focusDocument: activeDocument_->setFocus(); break;
        case focusMessage: messagePane_->setFocus(); break;
        // The editor takes the focus only if the message pane had it before the drag; otherwise
        // the pane last focused gets it back.
        case focusEditorIfFromMessage:
            if (messageWasFocused) currentEditor_->setFocus();
            else if (focusPane_) focusPane_->setFocus();
            break;
        default:
            if (focusPane_) focusPane_->setFocus();
            break;
    }
}

// Data 0 selects the Report, any other value the Draft. A missing pane or the one already shown
// changes nothing.
void cProgram::onDocumentTabChanged(int32_t data) {
    cPane* chosen = data == 0 ? report_.pane : draft_.pane;
    if (!chosen || chosen == activeDocument_) return;
    // Taken before the old pane is hidden, since hiding a focused pane can move the focus.
    const bool editorFocused = currentEditor_->hasFocus();
    if (activeDocument_) {
        activeDocument_->deactivate();
        activeDocument_->hide();
    }
    activeDocument_ = chosen;
    activeDocument_->show();
    setButtonDown(reportDraftButton, chosen == report_.pane);
    attachCharacterMap();
    // Someone typing in the editor keeps the focus there; from any other place it follows to the
    // document now shown.
    if (!editorFocused) {
        activeDocument_->setFocus();
        focusPane_ = activeDocument_;
    }
    updateTitles();
}

void cProgram::notifyPaneLeft(zWindow* except) {
    for (cPane* p : {static_cast<cPane*>(currentEditor_), static_cast<cPane*>(messagePane_), activeDocument_})
        if (p && p != except) p->deactivate();
}

void cProgram::noticeClipboardChange() {
    // While opening, the count is not stored either, so a change in that time is still noticed at
    // the first focus afterwards.
    if (!links_.clipboardChanges || openStatus != 0) return;
    const uint32_t changes = links_.clipboardChanges();
    if (changes == seenClipboardChanges_) return;
    seenClipboardChanges_ = changes;
    // A document swallows the first notice after its own write; later ones mean the clipboard
    // holds someone else's data.
    for (cDocumentPane* d : {&report_, &draft_})
        if (d->document) d->document->startObjectUpdate();
}

// The central reaction to a focus change: it notices clipboard changes, deactivates the other
// panes, resizes by the auto-size option, and then updates menus, buttons and the active window.
void cProgram::onPaneFocused(cPane* pane) {
    // Another pane, window or program may have written the clipboard while this pane had no
    // focus: there is no other moment at which a document learns of it.
    noticeClipboardChange();
    if (documentOnly) {
        if (report_.pane) report_.pane->activate();
        focusPane_ = pane;
        showFocusPaneMenus();
        activateWindow();
        return;
    }
    // During opening only the pane is noted; onMDIActivate uses it once the window is ready.
    if (!files_ || openStatus != 0) {
        focusPane_ = pane;
        return;
    }
    // Compared before focusPane_ is replaced at the end. Auto-size acts only on entering a pane
    // from another, so a split the user drags while staying in one pane is kept.
    const bool fromOther = focusPane_ != pane;
    if (pane == currentEditor_ || pane == activeDocument_) currentEditor_->setErrorLine(-1);
    if (pane == currentEditor_) {
        notifyPaneLeft(pane);
        // If the document holds more than half, the shares trade places: a document share of 0.7
        // becomes 0.3, so the editor gets the larger part.
        if (links_.panesAutoSize && fromOther && shares.document > 0.5) {
            shares.document = 1.0 - shares.document;
            relayout();
        }
        pane->activate();
    } else if (pane == activeDocument_) {
        notifyPaneLeft(pane);
        if (links_.panesAutoSize && fromOther && shares.document < 0.5) {
            shares.document = 1.0 - shares.document;
            relayout();
        }
        pane->activate();
    } else if (pane == messagePane_) {
        if (fromOther) {
            notifyPaneLeft(pane);
            if (links_.panesAutoSize && shares.message != shares.messageRestore) {
                shares.message = shares.messageRestore;
                relayout();
            }
        }
        pane->activate();
        // A selected message brings up the module it belongs to, or the program module when it
        // names none.
        if (messagePane_->selectedLine() >= 0) {
            cModule* m = messagePane_->currentModule();
            showModule(m ? m : &files_->programModule, false);
            // With the document above 0.95 there is hardly any room to see the module just shown,
            // so the split is made even.
            if (shares.document > 0.95 && fromOther) {
                shares.document = 0.5;
                relayout();
            }
        }
    }
    focusPane_ = pane;
    showFocusPaneMenus();
    updateEditButtons(pane);
    activateWindow();
}

int32_t cProgram::onFocus(bool gained) {
    if (!gained) return 1;
    activateWindow();
    // The window passes the focus on to its last pane. The test against itself stops it from
    // giving the focus to itself again.
    if (focusPane_ && focusPane_ != this) focusPane_->setFocus();
    return 1;
}

// Called from every focus change, also from those made during activation, so a window that is
// already the active child is not activated again.
void cProgram::activateWindow() {
    if (openStatus == 0 && frame() && !isActiveChild()) frame()->activate(this);
}

// Makes up for an activation that came during opening, when onMDIActivate only recorded it. The
// flag is cleared even if the window failed to open or is no longer active, so the activation is
// not replayed later.
void cProgram::takeActivationFromOpening() {
    if (activatedWhileOpening_ && openStatus == 0 && isActiveChild()) onMDIActivate(true, nullptr);
    activatedWhileOpening_ = false;
}

void cProgram::showFocusPaneMenus() {
    if (links_.useDocumentMenus) links_.useDocumentMenus(documentOnly || (focusPane_ && focusPane_ == activeDocument_));
}

// Sets up the shared menus and tool bar for this window, since another kind of window may have
// changed them. Focus and pane menus follow, then the edit buttons and the character map.
int32_t cProgram::onMDIActivate(bool activated, zWindow*) {
    isActive = activated;
    activatedWhileOpening_ = activated && openStatus != 0;
    if (!activated || openStatus != 0) return 0;
    cToolBar* bar = cEditor::shell().programBar;
    if (zMenu* menu = cEditor::shell().menu) {
        enableRange(*menu, cmdNew, cmdRecentFirst, true);
        // The wide ranges are enabled first and the commands a document-only window lacks are
        // disabled after, so the order of these calls matters.
        enableRange(*menu, cmdUndo, cmdFold, true);
        enableRange(*menu, cmdFind, cmdGoToExecutionLine, true);
        enableRange(*menu, cmdCascade, cmdWindowLast, true);
        if (documentOnly) {
            enableRange(*menu, cmdClearDraft, cmdClearDraft, false);
            enableRange(*menu, cmdCompile, cmdPreviousError, false);
            enableRange(*menu, cmdSplitHorizontal, cmdDraftTab, false);
        } else {
            enableRange(*menu, cmdCompile, cmdPreviousError, true);
        }
    }
    if (documentOnly) {
        if (bar) {
            for (int32_t entry : {3, 10, 11, 2, 12, 13}) bar->enableButton(entry, 1);
            for (int32_t entry : {14, 17, 25}) {
                bar->enableButton(entry, 0);
                bar->setButtonDown(entry, 0);
            }
            for (int32_t entry : {18, 16, 15, 9, 19, 20, 21, 22, 23, 24}) bar->enableButton(entry, 0);
            bar->selectRadioButton(reportDraftButton);
        }
    } else {
        if (bar) {
            bar->enableButton(reportDraftButton, 1);
            bar->setButtonDown(reportDraftButton, reportShown() ? 1 : 0);
            // Enables again entries that a document-only window disabled when it was active.
            for (int32_t entry = 21; entry <= 25; ++entry) bar->enableButton(entry, 1);
        }
        rebuildModuleMenu(true);
        syncMessageButton();
        if (ownRun_) static_cast<cProgramRun*>(ownRun_.get())->updateRunControls();
    }
    // A window opened or activated with its pane focused meanwhile (an editor that already had
    // the focus gets no new notice) shows that pane's menus and keys.
    showFocusPaneMenus();
    // The cast fails for null and for a window that is not a pane; activation then leaves the
    // focus where it is.
    if (auto* pane = dynamic_cast<cPane*>(focusPane_)) {
        // Activated from the Window menu the toolkit moves no focus: the keys, and with them the
        // status bar's line and column, would stay with the window that was active before.
        if (!pane->hasFocus() && !pane->isDestroyed()) pane->setFocus();
        // Done even when the focus did not move, because such a pane gets no focus notice that
        // would activate it.
        pane->activate();
    }
    updateEditButtons(nullptr);
    if (links_.activated) links_.activated(this);
    attachCharacterMap();
    return 0;
}

// With null it looks up the focused pane itself, and changes nothing if none of the three has the
// focus.
void cProgram::updateEditButtons(cPane* pane) {
    if (documentOnly) return;
    if (!pane) {
        if (currentEditor_ && currentEditor_->hasFocus()) pane = currentEditor_;
        else if (activeDocument_ && activeDocument_->hasFocus()) pane = activeDocument_;
        else if (messagePane_ && messagePane_->hasFocus()) pane = messagePane_;
        else return;
    }
    // The document tells the format bar itself when it gets the focus.
    if (links_.formatBar && (pane == currentEditor_ || pane == messagePane_))
        links_.formatBar->disableAll();
    cToolBar* bar = cEditor::shell().programBar;
    if (!bar) return;
    // Replace and block commands change text, so they are off while the program is busy; finding
    // stays available.
    const bool canEdit = !(links_.run && links_.run->busy());
    if (pane == currentEditor_) {
        for (int32_t entry : {findButton, findAgainButton}) bar->enableButton(entry, 1);
        for (int32_t entry : {replaceButton, replaceAgainButton}) bar->enableButton(entry, canEdit ? 1 : 0);
        // The block button is also off on the input tab, even when editing is allowed.
        bar->enableButton(blockButton, canEdit && currentTab != inputTabData ? 1 : 0);
    } else if (pane == activeDocument_) {
        bar->enableButton(blockButton, 0);
        for (int32_t entry : {findButton, findAgainButton}) bar->enableButton(entry, 1);
        bar->setButtonDown(reportDraftButton, reportShown() ? 1 : 0);
    } else if (pane == messagePane_) {
        // This range includes the find, replace and block buttons, none of which apply to the
        // message pane.
        for (int32_t entry = 3; entry <= 13; ++entry) bar->enableButton(entry, 0);
    }
}
