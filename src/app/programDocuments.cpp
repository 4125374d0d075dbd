// Document panes of program windows: their file forms, their object bindings and the way
// their focus and title changes reach the window.
#include "app/programDocuments.h"

#include <new>

#include "docdialogs/cCharMapDlg.h"
#include "editor/cEditorLinks.h"
#include "interp/runHost.h"
#include "progfile/cModule.h"
#include "program/cProgram.h"
#include "program/programFiles.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"
#include "platform/win/zSizer.h"

// document_ is null until makeDocument attaches the pane, yet the pane receives this link in its
// constructor, so the methods here must cope with null. The yes-or-no queries then answer false
// and the commands do nothing; isTextEmpty differs and answers true.
bool cProgramDocumentLink::saveToProgramFile(cFileStream& s) { return document_ && document_->doc().saveToProgramFile(s); }

bool cProgramDocumentLink::saveFormatOnly(cFileStream& s) { return document_ && document_->doc().saveFormatOnly(s); }

bool cProgramDocumentLink::saveToDocumentFile(cFileStream& s) {
    return document_ && document_->doc().saveToDocumentFile(s);
}

bool cProgramDocumentLink::writeRtf(cFileStream& s) { return document_ && document_->doc().writeRtfDocument(s); }

bool cProgramDocumentLink::load(cFileStream& s) { return document_ && document_->doc().loadDocument(s) != 0; }

bool cProgramDocumentLink::createEmptySections() { return document_ && document_->doc().createEmptySections(); }

// When programModule gives null, this has the same effect as unbindObjects.
void cProgramDocumentLink::bindObjectsToVariables() {
    if (document_) document_->doc().objects().bindAll(programModule());
}

void cProgramDocumentLink::unbindObjects() {
    if (document_) document_->doc().objects().bindAll(nullptr);
}

// Rebinds before invalidating, so that the repaint uses the new fonts. The installed list must
// already be rebuilt, as cMain::onSysEvent does.
void cProgramDocumentLink::refreshFonts() {
    if (!document_) return;
    document_->doc().info().rebindFonts(installedFontList());
    document_->invalidateAll();
}

void cProgramDocumentLink::applySystemColors() {
    if (document_) document_->applySystemColors(options_);
}

void cProgramDocumentLink::refreshPrinterMetrics() {
    if (document_) document_->refreshPrinterMetrics();
}

void cProgramDocumentLink::print(const std::string& title) {
    if (document_) document_->print(title);
}

void cProgramDocumentLink::repaint() {
    if (document_) document_->invalidateAll();
}

void cProgramDocumentLink::restoreScrollPosition() {
    if (document_) document_->doc().restoreScrollPosition();
}

void cProgramDocumentLink::startObjectUpdate() {
    if (document_) document_->startObjectUpdate();
}

bool cProgramDocumentLink::isModified() { return document_ && document_->isModified() != 0; }

void cProgramDocumentLink::applyAppSettings() {
    if (document_) document_->applyAppSettings(options_);
}

// With no document the cast starts from null and gives null, so a caller has one case to test.
cCharMapTarget* cProgramDocumentLink::charMapTarget() {
    // The pane is a target once it can take the map's characters.
    return dynamic_cast<cCharMapTarget*>(static_cast<cPane*>(document_));
}

void cProgramDocumentLink::setEditable(bool on) {
    if (document_) document_->setEditable(on ? 1 : 0);
}

void cProgramDocumentLink::clearSelection() {
    if (document_) document_->clearSelection();
}

bool cProgramDocumentLink::isTextEmpty() { return !document_ || document_->isTextEmpty() != 0; }

void cProgramDocumentLink::beginProgramOutput() {
    if (document_) document_->beginProgramOutput();
}

void cProgramDocumentLink::endProgramOutput() {
    if (document_) document_->endProgramOutput();
}

bool cProgramDocumentLink::outputFailed() {
    // A page the pagination of the output could not add fails the output too.
    return document_ && (document_->doc().outputFailed() || document_->doc().pageInsertionFailed());
}

void cProgramDocumentLink::refreshLinkedObjects() {
    if (document_) document_->refreshLinkedObjects();
}

void cProgramDocumentLink::checkLiveObjects(bool redraw) {
    if (document_) document_->checkLiveObjects(redraw);
}

void cProgramDocumentLink::clearObjectVarMarks() {
    if (document_) document_->clearObjectVarMarks();
}

bool cProgramDocumentLink::hasDataViewer() { return document_ && document_->doc().objects().hasDataViewer() != 0; }

bool cProgramDocumentLink::anyNeedsResize() { return document_ && document_->doc().objects().anyNeedsResize() != 0; }

// window_ is held as a plain zWindow, so what it supports is asked at run time; a window without
// cProgramPanes ignores the focus change.
void cProgramDocumentLink::paneFocused(cPane* pane) {
    if (auto* panes = dynamic_cast<cProgramPanes*>(window_)) panes->onPaneFocused(pane);
}

// The two interfaces are alternatives: a window that has both gets just updateModifiedState.
void cProgramDocumentLink::updateTitles() {
    // The program window shows the document's modified mark in its title and status bar.
    if (auto* host = dynamic_cast<cProgramHost*>(window_)) host->updateModifiedState();
    else if (auto* panes = dynamic_cast<cProgramPanes*>(window_)) panes->updateTitles();
}

// Null when the window is not a cProgram or its focus pane is not a cPane.
cPane* cProgramDocumentLink::previousFocusedPane() {
    auto* program = dynamic_cast<cProgram*>(window_);
    return program ? dynamic_cast<cPane*>(program->focusPane()) : nullptr;
}

// Null for a window that is not a cProgram and for a document-only one, which stops before its
// files are asked for a module.
cExModule* cProgramDocumentLink::programModule() {
    auto* program = dynamic_cast<cProgram*>(window_);
    return program && !program->documentOnly ? program->files().programModule.compiledModule() : nullptr;
}

// Returns either a complete pane or an empty one. The link comes first because the document's
// constructor takes it as owner. If the link cannot be made, the sizer is deleted here, as no
// document has been given it yet.
cDocumentPane cProgramDocumentMaker::makeDocument(zWindow* window, zSizer* sizer) {
    auto* link = new (std::nothrow) cProgramDocumentLink(window, options_);
    if (!link) {
        delete sizer;
        return {};
    }
    auto* document = new (std::nothrow) cDocument(window, sizer, options_, link);
    // A document that exists but reports a nonzero status is dropped as well. It is deleted before
    // the link it was given; deleting null does nothing when creation itself failed.
    if (!document || document->constructionStatus() != 0) {
        delete document;
        delete link;
        return {};
    }
    link->attach(document);
    document->doc().lineContext().date = date_;
    // Program output goes to whatever run-document form the pane has.
    return {document, link, dynamic_cast<cRunDocument*>(static_cast<cPane*>(document))};
}

// The pane goes first, since it was built with the link as its owner. The cast holds for panes
// from makeDocument, which stores a cProgramDocumentLink there. Clearing d means a second call
// deletes only nulls.
void cProgramDocumentMaker::destroyDocument(cDocumentPane& d) {
    delete d.pane;
    delete static_cast<cProgramDocumentLink*>(d.document);
    d = {};
}

// Testing the link is enough: makeDocument hands one out only after attaching its document. An
// empty pane is left alone.
void cProgramDocumentMaker::makeDraft(cDocumentPane& d) {
    if (auto* link = static_cast<cProgramDocumentLink*>(d.document)) link->document()->makeDraft();
}

void cProgramDocumentMaker::makePlainDocument(cDocumentPane& d) {
    if (auto* link = static_cast<cProgramDocumentLink*>(d.document)) link->document()->makePlainDocument();
}
