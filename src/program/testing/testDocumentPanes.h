// Report and Draft panes for program-window suites: plain panes holding a recording document,
// logging the notifications the window sends them, and telling the window when they get the
// focus as the real document panes do.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "pane/cPane.h"
#include "program/programWindowLinks.h"
#include "program/testing/recordingProgramHost.h"

class cTestDocumentPane : public cPane {
public:
    cTestDocumentPane(zWindow* parent, zSizer* sizer, std::vector<std::string>* log, int32_t number);
    cRecordingDocument document;
    std::string form = "report";

    int32_t onFocus(bool gained) override;
    void activate() override;
    void deactivate() override;

private:
    std::vector<std::string>* log_;
    int32_t number_;
};

class cTestDocumentMaker : public cDocumentMaker {
public:
    std::vector<std::string> log;
    // The next makeDocument calls that fail.
    int32_t failures = 0;
    std::vector<cTestDocumentPane*> made;

    cDocumentPane makeDocument(zWindow* window, zSizer* sizer) override;
    void destroyDocument(cDocumentPane& document) override;
    void makeDraft(cDocumentPane& document) override;
    void makePlainDocument(cDocumentPane& document) override;
    cTestDocumentPane* paneOf(const cDocumentPane& d) const { return static_cast<cTestDocumentPane*>(d.pane); }
};
