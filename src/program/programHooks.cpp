// What the main window asks of a program window after the user or the system changed something
// shared: help, editor options and colours, installed fonts, the printer, the date.
#include "editor/cEditor.h"
#include "program/cProgram.h"
#include "program/programFiles.h"
#include "shell/charMapLink.h"
#include "shell/editorOptions.h"
#include "shell/helpAccess.h"

namespace {
// Runs f on the Report and then the Draft, skipping a document that is null. With no files object
// it does nothing, so the callers below need no check of their own.
template <class F>
void forEachDocument(cProgramFiles* files, F f) {
    if (!files) return;
    for (cProgramDocument* d : {files->report, files->draft})
        if (d) f(*d);
}
}  // namespace

// Returns 1 only when a help page was asked for. Without the focus in the message pane, or with a
// help id of zero or less, it returns 0 and shows nothing.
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
    // While the program runs the refresh is skipped, so both documents keep the metrics they have.
    if (isRunning()) return;
    forEachDocument(files_.get(), [](cProgramDocument& d) { d.refreshPrinterMetrics(); });
}

void cProgram::repaintDocuments() {
    forEachDocument(files_.get(), [](cProgramDocument& d) { d.repaint(); });
}

void cProgram::applyColors() {
    // A tab entry can be null or lack an editor, so both are tested before the cast.
    for (cModule* m : tabModules_)
        if (m && m->editor) cProgEditor::of(m->editor)->applyEditorColors();
    // The input editor is held by the files object beside the modules, so it gets its own call.
    if (files_ && files_->inputEditor) files_->inputEditor->applyEditorColors();
    forEachDocument(files_.get(), [](cProgramDocument& d) { d.applySystemColors(); });
    invalidate();
}

void cProgram::refreshDocumentFonts() {
    forEachDocument(files_.get(), [](cProgramDocument& d) { d.refreshFonts(); });
}

void cProgram::applyEditorOptions() {
    for (cModule* m : tabModules_)
        if (m && m->editor) cProgEditor::of(m->editor)->applyEditorOptions();
    if (files_ && files_->inputEditor) files_->inputEditor->applyEditorOptions();
    if (!messagePane_) return;
    // The options may have replaced their fonts: the pane lets go of the old ones here.
    if (const cEditorOptions* options = links_.editorOptions)
        messagePane_->setFonts(options->normalFont(), options->normalFont());
    messagePane_->invalidate();
}

void cProgram::applyDocumentOptions() {
    forEachDocument(files_.get(), [](cProgramDocument& d) { d.applyAppSettings(); });
}

void cProgram::attachCharacterMap() {
    cCharMapView* map = charMapView();
    if (!map) return;
    const cDocumentPane& d = activeDocumentPane() == draft_.pane ? draft_ : report_;
    // Passing null detaches the map from an earlier target when the chosen document or its pane
    // does not exist.
    map->setEditor(d.pane && d.document ? d.document->charMapTarget() : nullptr);
}
