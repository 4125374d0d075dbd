// The Report and the Draft of the desktop program's windows: the document pane joined to what
// the program window and its files ask of a document, and the maker that builds them.
#pragma once
#include "doceditor/cDocument.h"
#include "program/programHost.h"
#include "program/programWindowLinks.h"

class cDate;
class cDocumentOptions;

// The program-file side of one document pane, and the pane's way back to its program window.
// The pane is a window of the program window; this object lives beside it.
class cProgramDocumentLink : public cProgramDocument, public cDocumentOwner {
public:
    cProgramDocumentLink(zWindow* window, const cDocumentOptions& options) : window_(window), options_(options) {}
    void attach(cDocument* document) { document_ = document; }
    cDocument* document() const { return document_; }

    // ---- cProgramDocument
    bool saveToProgramFile(cFileStream& s) override;
    bool saveFormatOnly(cFileStream& s) override;
    bool saveToDocumentFile(cFileStream& s) override;
    bool writeRtf(cFileStream& s) override;
    bool load(cFileStream& s) override;
    bool createEmptySections() override;
    void bindObjectsToVariables() override;
    void unbindObjects() override;
    void refreshFonts() override;
    void applySystemColors() override;
    void refreshPrinterMetrics() override;
    void print(const std::string& title) override;
    void repaint() override;
    void restoreScrollPosition() override;
    void startObjectUpdate() override;
    bool isModified() override;
    void applyAppSettings() override;
    cCharMapTarget* charMapTarget() override;
    void setEditable(bool on) override;
    void clearSelection() override;
    bool isTextEmpty() override;
    void beginProgramOutput() override;
    void endProgramOutput() override;
    bool outputFailed() override;
    void refreshLinkedObjects() override;
    void checkLiveObjects(bool redraw) override;
    void clearObjectVarMarks() override;
    bool hasDataViewer() override;
    bool anyNeedsResize() override;

    // ---- cDocumentOwner
    void paneFocused(cPane* pane) override;
    void updateTitles() override;
    cPane* previousFocusedPane() override;
    cExModule* programModule() override;

private:
    zWindow* window_;
    const cDocumentOptions& options_;
    cDocument* document_ = nullptr;
};

class cProgramDocumentMaker : public cDocumentMaker {
public:
    // date: the date object the documents' date fields show (null: none).
    explicit cProgramDocumentMaker(const cDocumentOptions& options, cDate* date = nullptr)
        : options_(options), date_(date) {}

    cDocumentPane makeDocument(zWindow* window, zSizer* sizer) override;
    void destroyDocument(cDocumentPane& document) override;
    void makeDraft(cDocumentPane& document) override;
    void makePlainDocument(cDocumentPane& document) override;

private:
    const cDocumentOptions& options_;
    cDate* date_;
};
