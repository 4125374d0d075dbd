// What the main window asks of a program window after the user or the system changed something
// shared: help, editor options and colours, installed fonts, the printer, the date.
#include "editor/cEditor.h"
#include "program/cProgram.h"
#include "program/programFiles.h"
#include "shell/helpAccess.h"

namespace {
template <class F>
void forEachDocument(cProgramFiles* files, F f) {
    if (!files) return;
    for (cProgramDocument* d : {files->report, files->draft})
        if (d) f(*d);
}
}  // namespace

int32_t cProgram::helpOnMessage() {
    if (!messagePane_ || !messagePane_->hasFocus()) return 0;
    const int32_t id = messagePane_->currentHelpId();
    if (id <= 0) return 0;
    showHelpContext(cString(links_.helpPath.c_str()), id);
    return 1;
}

int32_t cProgram::helpOnKeyword() {
    if (!currentEditor_ || !currentEditor_->hasFocus()) return 0;
    return currentEditor_->helpAtCaret() ? 1 : 0;
}

void cProgram::refreshDocumentLayout() {
    if (isRunning()) return;
    forEachDocument(files_.get(), [](cProgramDocument& d) { d.refreshPrinterMetrics(); });
}

void cProgram::repaintDocuments() {
    forEachDocument(files_.get(), [](cProgramDocument& d) { d.repaint(); });
}

void cProgram::applyColors() {
    for (cModule* m : tabModules_)
        if (m && m->editor) m->editor->applyEditorColors();
    if (files_ && files_->inputEditor) files_->inputEditor->applyEditorColors();
    forEachDocument(files_.get(), [](cProgramDocument& d) { d.applySystemColors(); });
    invalidate();
}

void cProgram::refreshDocumentFonts() {
    forEachDocument(files_.get(), [](cProgramDocument& d) { d.refreshFonts(); });
}

void cProgram::applyEditorOptions() {
    for (cModule* m : tabModules_)
        if (m && m->editor) m->editor->applyEditorOptions();
    if (files_ && files_->inputEditor) files_->inputEditor->applyEditorOptions();
    if (messagePane_) messagePane_->invalidate();
}
