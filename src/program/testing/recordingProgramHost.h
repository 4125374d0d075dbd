// Doubles of the program window and of its documents for the program-file suites: the window's
// state is plain fields, every call is logged as one line, and the documents store their text
// in small records of their own so that a file's bytes can be predicted.
#pragma once
#include "interp/runHost.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "program/programHost.h"

class cRecordingProgramHost : public cProgramHost {
public:
    std::vector<std::string> log;
    std::string folder;
    bool documentOnly = false, running = false, vertical = true, showsReport = true, autoSize = true;
    double messagePart = 0.0, documentPart = 0.10;
    zWindow* owner = nullptr;
    // Makes the input editor; null: none can be made.
    std::function<cProgEditor*()> makeInputEditor;
    // False: the empty documents of a new module cannot be written.
    bool emptyDocuments = true;

    std::string programFolder() override { return folder; }
    void replaceTabModule(cModule* from, cModule* to) override;
    void codeGoesAway(cModule* module) override;
    void removeModuleMessages(cModule* module) override;
    void setAutoModuleDirectory(bool on) override;
    void destroyEditor(cModuleText* editor) override;
    bool writeEmptyDocuments(cFileStream& s) override;
    void setWaitCursor(bool on) override;
    void setStatusText(const char* text) override;
    zWindow* window() override { return owner; }
    bool isDocumentOnly() override { return documentOnly; }
    bool isRunning() override { return running; }
    bool verticalSplit() override { return vertical; }
    bool reportShown() override { return showsReport; }
    double messageShare() override { return messagePart; }
    double documentShare() override { return documentPart; }
    bool panesAutoSize() override { return autoSize; }
    void updateTitles() override { log.push_back("titles"); }
    void updateModifiedState() override { log.push_back("modified state"); }
    void broadcastProgramSaved(const std::string& path) override { log.push_back("saved " + path); }
    void reportOpenError(const char* text) override { log.push_back(std::string("open error ") + text); }
    void addRecentFile(const std::string& path) override { log.push_back("recent " + path); }
    void reloadModuleList() override { log.push_back("reload module list"); }
    void loadMainModuleLink(const std::string& oldPath) override { log.push_back("main link " + oldPath); }
    void closeModulesDialog() override { log.push_back("close modules dialog"); }
    void rebuildModuleTabs() override { log.push_back("tabs"); }
    cProgEditor* createInputEditor() override { return makeInputEditor ? makeInputEditor() : nullptr; }
    void refreshInspector() override { log.push_back("inspector"); }
    bool logged(const std::string& line) const;
};

// A Report or Draft whose content is one text. Program-file form: D0 and the text as a stream
// string; format only: D1; document-file form: D2 and the text; RTF: {\rtf1 text}.
class cRecordingDocument : public cProgramDocument, public cRunDocument {
public:
    std::string text;
    // What a running program wrote, and whether the document says it is busy.
    std::string output;
    bool busy = false;
    void appendProgramText(const char* t, size_t n) override { output.append(t, n); }
    bool isBusy() const override { return busy; }
    std::vector<std::string> log;
    // The next n writes fail (after writing their first byte, as a full disk would).
    int32_t failWrites = 0;
    bool emptySections = true;
    bool modified = false;

    bool saveToProgramFile(cFileStream& s) override;
    bool saveFormatOnly(cFileStream& s) override;
    bool saveToDocumentFile(cFileStream& s) override;
    bool writeRtf(cFileStream& s) override;
    bool load(cFileStream& s) override;
    bool createEmptySections() override;
    void bindObjectsToVariables() override { log.push_back("bind"); }
    bool isModified() override { return modified; }
    void applyAppSettings() override { log.push_back("appSettings"); }
    void print(const std::string& title) override { log.push_back("print " + title); }
    // What an open Character Map is pointed at for this document (an address only compared).
    cCharMapTarget* mapTarget = nullptr;
    cCharMapTarget* charMapTarget() override { return mapTarget; }

    // Around a run: the state the window sets and the calls it makes, one line each in runLog.
    std::vector<std::string> runLog;
    bool editable = true, outputMode = false, failed = false, dataViewer = false, needsResize = false;
    void setEditable(bool on) override { editable = on; }
    bool isTextEmpty() override { return text.empty(); }
    void beginProgramOutput() override;
    void endProgramOutput() override;
    bool outputFailed() override { return failed; }
    void refreshLinkedObjects() override { runLog.push_back("refresh objects"); }
    void checkLiveObjects(bool redraw) override { runLog.push_back(redraw ? "check redraw" : "check"); }
    void clearObjectVarMarks() override { runLog.push_back("clear marks"); }
    bool hasDataViewer() override { return dataViewer; }
    bool anyNeedsResize() override { return needsResize; }

private:
    bool writeRecord(cFileStream& s, uint8_t tag, bool withText);
};
