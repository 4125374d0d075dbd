// The journey's debugging stage: breakpoint, Run, Step Over, Inspect, Stop, as keys and clicks.
#include "journeyDebug.h"

#include "doceditor/cDocument.h"
#include "editor/cEditor.h"
#include "editor/cEditorLinks.h"
#include "journeyStages.h"
#include "platform/core/zEvents.h"
#include "platform/dlg/zControl.h"
#include "platform/messageBox.h"
#include "platform/test/zDialogScript.h"
#include "platform/test/zTestApp.h"
#include "platform/zBitmap.h"
#include "program/cDataPane.h"
#include "program/cInspDlg.h"
#include "program/cProgram.h"
#include "program/cProgramRun.h"
#include "programOutput.h"
#include "shell/cStatusBar.h"
#include "shell/cToolBar.h"

namespace {
// The program bar's entries for Run, Step Over and Pause.
enum : int32_t { runEntry = 14, stepOverEntry = 15, pauseEntry = 17 };

cProgramRun* runOf(cJourney& j) { return j.program ? dynamic_cast<cProgramRun*>(j.program->runControl()) : nullptr; }

// Paused and settled: no slice running and no request waiting for the documents.
bool settledPause(cJourney& j) {
    cProgramRun* r = runOf(j);
    return r && r->paused() && !r->running && !r->requestPending;
}

// A click on a line's text at a column, as a person places the caret. The click that brings
// the focus to the editor only focuses it: false until the focus has arrived and that click is
// over, then the click is made.
bool clickAt(cJourney& j, int32_t line, int32_t column) {
    cEditor* e = j.program->programEditor();
    if (!e->hasFocus()) {
        e->setFocus();
        return false;
    }
    if (e->focusJustArrived()) return false;
    const int32_t row = e->realToVisible(line) - e->scroller().topRow;
    const int32_t x = e->leftMargin() + (column - e->scroller().leftColumn) * e->charWidth() + e->charWidth() / 4;
    const int32_t y = e->topMargin() + row * e->lineHeight() + e->lineHeight() / 2;
    j.t->driver().click(*e, x, y);
    return true;
}

// A document ready for the next key: focused, its focus click over and its layout done.
bool typedInto(cDocument& d) {
    if (!d.hasFocus()) {
        d.setFocus();
        return false;
    }
    return !d.focusJustArrived() && !d.isBusy();
}

std::string statusField(int32_t index) {
    cProgStatusBar* bar = cEditor::shell().statusBar;
    const char* text = bar ? bar->storedText(index) : nullptr;
    return text ? text : "";
}

uint32_t barFlags(int32_t entry) {
    cToolBar* bar = cEditor::shell().programBar;
    return bar ? uint32_t(bar->flags(entry)) : 0;
}

void recordPause(cJourney& j, journeyPause& p) {
    cEditor* e = j.program->programEditor();
    p.paused = settledPause(j);
    p.execLine = e->execLine();
    p.runState = statusField(3);
    p.runFlags = barFlags(runEntry);
    p.pauseFlags = barFlags(pauseEntry);
    p.stepOverFlags = barFlags(stepOverEntry);
    p.editorEditable = e->editable() != 0;
    if (cDocument* r = reportOf(j)) p.reportEditable = r->documentEditable != 0;
    if (cDocument* d = draftOf(j)) {
        p.draftEditable = d->documentEditable != 0;
        p.draft = mainTextOf(*d);
    }
    // The margin left of the text, line by line as the editor shows them.
    j.t->driver().processEvents();
    zBitmap shot;
    if (!grabWindowBitmap(*e, shot)) return;
    const int32_t x = e->leftMargin() / 2;
    for (int32_t line = 0; line < e->lineCount(); ++line) {
        const int32_t top = e->topMargin() + (e->realToVisible(line) - e->scroller().topRow) * e->lineHeight();
        if (top < 0 || top + e->lineHeight() > shot.height()) break;
        p.marginTop.push_back(shot.pixel(x, top));
        p.marginMiddle.push_back(shot.pixel(x, top + e->lineHeight() / 2));
    }
}

std::string text(cInspDlg& d, int32_t id) { return d.control(id)->text(); }
std::string shape(cInspDlg& d) {
    return text(d, cInspDlg::idKind) + " " + text(d, cInspDlg::idType) + " " + text(d, cInspDlg::idDim) + " " +
           text(d, cInspDlg::idLength);
}
}  // namespace

void addDebug(cJourney& j, journeyDebug& out) {
    j.add("breakpoint", [&out](cJourney& j) {
        if (!j.program || !clickAt(j, out.breakLine, 0)) return false;
        cEditor* e = j.program->programEditor();
        j.t->driver().key(*e, vk::f4);
        out.breakpoints = e->breakpoints().lines();
        j.t->driver().key(*e, vk::f9);
        return true;
    });
    j.add("stopped at the breakpoint", [&out](cJourney& j) {
        if (!settledPause(j)) return false;
        recordPause(j, out.atBreak);
        j.picture("breakpoint");
        j.t->driver().key(*j.program->programEditor(), vk::f8);
        return true;
    });
    j.add("stepped over", [&out](cJourney& j) {
        if (!settledPause(j)) return false;
        recordPause(j, out.afterStep);
        return true;
    });
    j.add("inspect", [&out](cJourney& j) {
        // The loop counter under the caret and F12; then the array's name typed into the
        // inspector's Name field and Enter.
        if (!clickAt(j, out.counterLine, out.counterColumn)) return false;
        j.t->driver().key(*j.program->programEditor(), vk::f12);
        cInspDlg* d = j.program->inspector();
        if (!d) return true;
        out.inspected = d->name().c_str();
        out.counterShape = shape(*d);
        out.counterRows = d->dataPane()->shownRows();
        if (zOpenDialog(cInspDlg::templateId).set(cInspDlg::idName, out.array).ok()) {
            out.arrayShape = shape(*d);
            out.arrayRows = d->dataPane()->shownRows();
        }
        j.t->driver().processEvents();
        saveWindowPicture(*d, j.pictures + "journey-inspect.png");
        out.inspectorClosed = zOpenDialog(cInspDlg::templateId).click(idCancel).ok() && !j.program->inspector();
        return true;
    });
    j.add("stop", [&out](cJourney& j) {
        j.t->script().box().textContains("Stop " + j.program->displayName(false) + "?").captionIs("Stop").answer(idYes);
        const size_t before = j.t->script().boxes().size();
        j.t->driver().key(*j.program->programEditor(), vk::f5);
        out.stopQuestions = int32_t(j.t->script().boxes().size() - before);
        return true;
    });
    j.add("stopped", [&out](cJourney& j) {
        cProgramRun* r = runOf(j);
        if (!r || r->busy()) return false;
        out.busyAfterStop = false;
        out.editorEditable = j.program->programEditor()->editable() != 0;
        out.runStateAfterStop = statusField(3);
        if (cDocument* report = reportOf(j)) out.reportEditable = report->documentEditable != 0;
        if (cDocument* draft = draftOf(j)) out.draftEditable = draft->documentEditable != 0;
        j.command(cmdReportTab);
        return true;
    });
    // The Report takes typing; the word is taken back so that later stages find it as before.
    const std::string word = "Stopped";
    std::string keys = word;
    keys.append(word.size(), '\b');
    j.add("type into the Report", [&out, word, keys, typed = size_t(0)](cJourney& j) mutable {
        cDocument* report = reportOf(j);
        if (!report) return true;
        if (!typedInto(*report)) return false;
        if (typed == 0) out.reportBefore = mainTextOf(*report);
        if (keys[typed] == '\b') j.t->driver().key(*report, vk::back);
        else j.t->driver().type(*report, keys.substr(typed, 1));
        if (++typed == word.size()) out.reportTyped = mainTextOf(*report);
        if (typed < keys.size()) return false;
        out.reportAfter = mainTextOf(*report);
        return true;
    });
    // The lines the debugging run printed are selected from the Draft's end and deleted, as a
    // person does, so that the Draft holds again what the first run left.
    j.add("take back the debugging output", [&out](cJourney& j) {
        cDocument* draft = draftOf(j);
        if (!draft) return true;
        if (j.rounds == 1) j.command(cmdDraftTab);
        if (!typedInto(*draft)) return false;
        const std::string& before = out.atBreak.draft;
        const std::string& after = out.afterStep.draft;
        if (after.compare(0, before.size(), before) == 0) {
            j.t->driver().key(*draft, vk::end, zCtrl);
            for (char c : after.substr(before.size()))
                if (c == '\n') j.t->driver().key(*draft, vk::up, zShift);
            j.t->driver().key(*draft, vk::del);
        }
        // The caret back at the top, where the first run's output left it.
        j.t->driver().key(*draft, vk::home, zCtrl);
        out.draftRestored = mainTextOf(*draft);
        return true;
    });
    j.add("remove the breakpoint and run", [&out](cJourney& j) {
        if (!clickAt(j, out.breakLine, 0)) return false;
        cEditor* e = j.program->programEditor();
        j.t->driver().key(*e, vk::f4);
        out.breakpointsLeft = size_t(e->breakpoints().count());
        if (out.runAgain) j.t->driver().key(*e, vk::f9);
        return true;
    });
    if (!out.runAgain) return;
    j.add("ran straight", [&out](cJourney& j) {
        cProgramRun* r = runOf(j);
        if (!r) return false;
        // A pause here would be a breakpoint left behind: recorded, and the stage ends.
        out.pausedAgain = settledPause(j);
        if (r->busy() && !out.pausedAgain) return false;
        if (cDocument* d = draftOf(j)) out.draftRerun = mainTextOf(*d);
        return true;
    });
}
