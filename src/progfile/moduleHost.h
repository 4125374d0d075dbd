// What modules and module lists ask of the program window that shows their tree: its folder,
// its tabs and message pane, the code it is about to run, its cursor and status bar, and the
// empty documents of a new module file. The program window implements it; tests use doubles.
#pragma once
#include <string>

class cModule;
class cModuleText;
class cFileStream;

class cModuleHost {
public:
    virtual ~cModuleHost() = default;
    // The program file's folder, or the current folder for an unsaved program; with its separator.
    virtual std::string programFolder() = 0;
    // The tab that shows `from`'s editor now names `to`; null: the window forgets the editor.
    virtual void replaceTabModule(cModule* from, cModule* to) = 0;
    // The module's compiled code is about to go away: the window drops what it keeps of it.
    virtual void codeGoesAway(cModule* module) = 0;
    virtual void removeModuleMessages(cModule* module) = 0;
    // Mirrors the module list's Auto folder in the window.
    virtual void setAutoModuleDirectory(bool on) = 0;
    // Deletes an editor that a module held (after the window forgot it).
    virtual void destroyEditor(cModuleText* editor) = 0;
    // Writes an empty Report and an empty Draft (format only) for a new module file.
    virtual bool writeEmptyDocuments(cFileStream& s) = 0;
    virtual void setWaitCursor(bool on) = 0;
    virtual void setStatusText(const char* text) = 0;
};
