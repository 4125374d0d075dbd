// Document panes that record what the program window asks of them.
#include "program/testing/testDocumentPanes.h"

#include "editor/cEditorLinks.h"
#include "platform/win/zSizer.h"

cTestDocumentPane::cTestDocumentPane(zWindow* parent, zSizer* sizer, std::vector<std::string>* log, int32_t number)
    : cPane(parent, sizer), log_(log), number_(number) {}

int32_t cTestDocumentPane::onFocus(bool gained) {
    cPane::onFocus(gained);
    // A loss of focus is not passed on. The cast lets the pane sit in a parent that is not a
    // cProgramPanes, which is then told nothing.
    if (gained)
        if (auto* window = dynamic_cast<cProgramPanes*>(parent())) window->onPaneFocused(this);
    return 1;
}

void cTestDocumentPane::activate() { log_->push_back("activate " + std::to_string(number_)); }
void cTestDocumentPane::deactivate() { log_->push_back("leave " + std::to_string(number_)); }

cDocumentPane cTestDocumentMaker::makeDocument(zWindow* window, zSizer* sizer) {
    if (failures > 0) {
        --failures;
        // No pane takes the sizer over on this path, so it is freed here.
        delete sizer;
        return {};
    }
    // The number is the count of panes made before, so the first logs "activate 0"; failed calls
    // use up no number.
    auto* pane = new cTestDocumentPane(window, sizer, &log, int32_t(made.size()));
    made.push_back(pane);
    return {pane, &pane->document, &pane->document};
}

// The document is a member of the pane and goes with it, so the handle is emptied too. The entry
// in made stays, which keeps later numbers from repeating.
void cTestDocumentMaker::destroyDocument(cDocumentPane& d) {
    delete d.pane;
    d = {};
}

void cTestDocumentMaker::makeDraft(cDocumentPane& d) { paneOf(d)->form = "draft"; }
void cTestDocumentMaker::makePlainDocument(cDocumentPane& d) { paneOf(d)->form = "plain"; }
