// What the program files ask of the program window and of its two documents. The program
// window and the document panes implement these; tests use recording doubles.
#pragma once
#include <cstdint>
#include <string>

#include "progfile/moduleHost.h"
#include "progfile/programFileDocument.h"

class cCharMapTarget;
class cFileStream;
class cProgEditor;
class zWindow;

// The Report or the Draft pane of a program window.
class cProgramDocument : public cProgramFileDocument {
public:
    virtual ~cProgramDocument() = default;
    // The stand-alone form, every embedded object's data in full.
    virtual bool saveToDocumentFile(cFileStream& s) = 0;
    // The whole document as RTF text.
    virtual bool writeRtf(cFileStream& s) = 0;
    // Either form; false on damaged data.
    virtual bool load(cFileStream& s) = 0;
    virtual bool createEmptySections() = 0;
    virtual void bindObjectsToVariables() = 0;
    // The compiled code the objects are bound to is about to be freed.
    virtual void unbindObjects() {}
    // The main window's changes: installed fonts, system colours, the printer, the date.
    virtual void refreshFonts() {}
    virtual void applySystemColors() {}
    virtual void refreshPrinterMetrics() {}
    // Print: the Print dialog, then the job under this title.
    virtual void print(const std::string& title) {}
    virtual void repaint() {}
    // The window is built and laid out: scroll to where the document's view stands.
    virtual void restoreScrollPosition() {}
    // The clipboard changed hands: pending field marks resolve and the document forgets that
    // the clipboard's data was its own (the first call after its own write is its own change).
    virtual void startObjectUpdate() {}
    // Changed since it was last saved or read.
    virtual bool isModified() { return false; }
    // The document options changed: colours and undo depth.
    virtual void applyAppSettings() {}
    // What the Character Map types into while this document is the active one (null: none).
    virtual cCharMapTarget* charMapTarget() { return nullptr; }

    // ---- around a run of the program
    // Whether the user may edit the document; cleared while a program runs.
    virtual void setEditable(bool on) {}
    virtual void clearSelection() {}
    virtual bool isTextEmpty() { return true; }
    // Output mode of the Draft: output goes to the end of the text and is never undoable; at the
    // end the caret returns where output began.
    virtual void beginProgramOutput() {}
    virtual void endProgramOutput() {}
    // The Draft could not store what the program wrote (text, a viewer or a new page).
    virtual bool outputFailed() { return false; }
    // The embedded viewers against the program's variables: sizes, changed data, change marks.
    virtual void refreshLinkedObjects() {}
    virtual void checkLiveObjects(bool redraw) {}
    virtual void clearObjectVarMarks() {}
    // A graph, image, table or number viewer is in the document; one must change its size.
    virtual bool hasDataViewer() { return false; }
    virtual bool anyNeedsResize() { return false; }
};

// The program window as its files see it.
class cProgramHost : public cModuleHost {
public:
    virtual zWindow* window() = 0;
    virtual bool isDocumentOnly() = 0;
    // The program or the Extra module runs, is paused or has a run request pending.
    virtual bool isRunning() = 0;
    virtual bool verticalSplit() = 0;
    virtual bool reportShown() = 0;
    virtual double messageShare() = 0;
    virtual double documentShare() = 0;
    // The desktop option Panes Auto-Size.
    virtual bool panesAutoSize() = 0;
    virtual void updateTitles() = 0;
    virtual void updateModifiedState() = 0;
    // Tells the other program windows that this file was saved.
    virtual void broadcastProgramSaved(const std::string& path) = 0;
    virtual void reportOpenError(const char* text) = 0;
    virtual void addRecentFile(const std::string& path) = 0;
    virtual void reloadModuleList() = 0;
    virtual void loadMainModuleLink(const std::string& oldPath) = 0;
    virtual void closeModulesDialog() = 0;
    virtual void rebuildModuleTabs() = 0;
    // A plain-text editor for the input file, placed by the window's layout; null when it
    // cannot be made.
    virtual cProgEditor* createInputEditor() = 0;
    virtual void refreshInspector() = 0;
};
