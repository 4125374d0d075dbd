// The program file: Save with the backup protocol and the header rewritten in place, Open with
// its sections by version (a damaged document skipped by the text offset), and the reader of
// the program text alone.
#include "program/programFiles.h"

#include <unistd.h>

#include "compiler/cProc.h"
#include "editor/cProgEditor.h"
#include "platform/paths.h"
#include "progfile/backupFiles.h"
#include "progfile/programFileWriter.h"
#include "progfile/programPaths.h"
#include "program/programHost.h"
#include "util/cFileStream.h"
#include "util/messages.h"

// Ties the models together: the program's module and the module list point to each other, and both
// modules borrow their editors from the window. The host is used here already, so it must not be
// null.
cProgramFiles::cProgramFiles(cProgramHost* windowHost, cProgEditor* programText, cProgEditor* extraText,
                             cProgramDocument* reportDoc, cProgramDocument* draftDoc)
    : host(windowHost),
      programEditor(programText),
      extraEditor(extraText),
      report(reportDoc),
      draft(draftDoc),
      programModule(nullptr, nullptr, nullptr, currentFileVersion, windowHost),
      extraModule("Extra", nullptr, nullptr, currentFileVersion, windowHost) {
    programModule.fileName = new cFileName(".cav");
    programModule.editor = programEditor;
    extraModule.editor = extraEditor;
    moduleList = new cModuleList(host, &programModule, true, currentFileVersion);
    moduleList->editable = true;
    programModule.list = moduleList;
    header.init(host->panesAutoSize());
}

// The order matters: the editor lets go of the code before the code is deleted, and the pointers
// inside the two modules are cleared because those members are destroyed after this body and must
// not meet deleted objects.
cProgramFiles::~cProgramFiles() {
    delete moduleList;
    programModule.list = nullptr;
    if (programEditor) programEditor->setCompiledCode(nullptr);
    delete code;
    programModule.code = nullptr;
    programModule.editor = nullptr;
    extraModule.editor = nullptr;
    if (inputEditor) host->destroyEditor(inputEditor);
}

// The result ends in a slash when it comes from the working directory: /home/work becomes
// /home/work/. If getcwd fails, also because the path does not fit the buffer, the folder is "/".
std::string cProgramFiles::programFolder() const {
    if (!programFile.name().isNull()) return programFile.drive().str() + programFile.directory().str();
    char buffer[512];
    std::string folder = ::getcwd(buffer, sizeof buffer) ? buffer : "";
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

namespace {
// An empty editor may still hold one line of length 0, which does not count as text.
bool extraHasText(cProgEditor* e) {
    return e && (e->text().lineCount() > 1 || (e->text().lineCount() == 1 && e->text().lineLength(0) > 0));
}

// A seek the reader may take: inside the file. A successful one clears a failure left by the
// section before, so that one damaged section does not cost the ones found by their offsets.
bool seekSection(cFileStream& s, uint32_t offset) {
    // The size is worked out from the current position plus what is left. In a file of 1000 bytes
    // offset 1000 is accepted and 1001 is refused.
    const int64_t size = s.tell() + s.remaining();
    if (int64_t(offset) > size || !s.seek(offset)) {
        s.setFailed();
        return false;
    }
    s.clearStatus();
    return true;
}
}  // namespace

// Collects the parts into one model for the writer, which fills off with the section offsets.
// saveProgram puts these into the header afterwards.
bool cProgramFiles::writeProgramSections(cFileStream& s, uint32_t off[4]) {
    cProgramFileModels m;
    m.header = &header;
    m.inputFile = inputFile.fullName().str();
    m.report = report;
    m.draft = draft;
    m.program = programEditor;
    m.modules = moduleList;
    m.code = code;
    // Null when the Extra editor is empty. extraRaw goes along separately: it holds the bytes of
    // an Extra text that could not be read on opening.
    m.extra = extraHasText(extraEditor) ? extraEditor : nullptr;
    m.extraRaw = extraRaw;
    const bool ok = ::writeProgramSections(s, programFile.fullName().str(), m, off);
    if (ok && extraEditor) extraEditor->undoRing().savedMark = extraEditor->undoRing().current;
    return ok;
}

// Returns false when the save is refused, declined or fails. The new content goes to a separate
// file named by the backup names, and the stamp and the changed flags are updated only once
// finishBackup has succeeded.
bool cProgramFiles::saveProgram() {
    if (host->isDocumentOnly() || host->isRunning()) return false;
    const std::string path = programFile.fullName().str();
    const cFileStamp onDisk = fileStamp(path);
    // Counts as changed only if the stamp was taken for this same path and both stamps are known.
    // After Save As to a new path, or when the disk file has gone, this test raises no question.
    const bool changedOnDisk = stampedPath == path && diskStamp.known && onDisk.known && !(onDisk == diskStamp);
    if (savedElsewhere || changedOnDisk) {
        const std::string q = path + " has been saved by another program.\nDo you want to overwrite the disk file?   ";
        if (askYesNo(q.c_str(), "Cavorin") != idYes) return false;
        // Cleared only on Yes: after No the next Save asks again.
        savedElsewhere = false;
    }
    programModule.fileName->setPath(path.c_str());
    host->setWaitCursor(true);
    const cBackupNames names = programBackupNames(path);
    const bool begun = beginBackup(names);
    bool ok = begun;
    header.init(host->panesAutoSize());
    // The bits are cleared first and then set from the window's present state, so an option turned
    // off since the last save is stored as off.
    uint32_t f = header.flags & ~uint32_t(0x004 | 0x008 | 0x080 | headerVerticalSplit | headerReportShown |
                                          headerAutoModuleFolder | headerInputEditorOpen);
    if (host->verticalSplit()) f |= headerVerticalSplit;
    if (host->reportShown()) f |= headerReportShown;
    if (moduleList->autoDirectory()) f |= headerAutoModuleFolder;
    if (inputEditor) f |= headerInputEditorOpen;
    header.flags = f;
    header.messagePanePercent = sharePercent(host->messageShare());
    header.splitPercent = sharePercent(host->documentShare());
    uint32_t off[4] = {};
    if (!begun) showWarning("Unable to Open File   ", "Program");
    while (ok) {
        // Every attempt writes the whole file anew: a stream that failed once stays failed.
        cFileStream s(nativePath(names.written).c_str(), 'w');
        if (!s.isOpen()) {
            showWarning("Unable to Open File   ", "Program");
            ok = false;
            break;
        }
        bool written = writeProgramSections(s, off);
        // close() stands first in the expression so that the stream is closed even after a failed
        // write; a failure on closing counts as a failed save.
        written = s.close() && written;
        if (written) break;
        // Retry goes round the loop again; any other answer clears ok and ends it.
        if (askRetryCancel("Unable to Save   ", "Program") != idRetry) ok = false;
    }
    // The offsets are known only after the sections have been written, so they are put into the
    // header in a second step, before the file takes its final place.
    if (ok) ok = writeSectionOffsets(names.written, header, off);
    // Called for failed saves too, as long as the backup was begun, and told by ok how the writing
    // went.
    if (begun && !finishBackup(names, ok)) ok = false;
    if (ok) {
        // Taken again after the save, so that the program's own write is not mistaken for another
        // program's the next time.
        diskStamp = fileStamp(path);
        stampedPath = path;
        moduleList->changed = false;
        inputNameChanged = false;
        host->updateTitles();
        host->setStatusText("Program saved");
        host->broadcastProgramSaved(path);
    }
    host->updateModifiedState();
    host->setWaitCursor(false);
    return ok;
}

// The editor is detached before the old code is deleted and attached again only if the new code
// was read. After a failed read the code object stays, still owned here, but the editor does not
// use it.
bool cProgramFiles::readCompiledCode(cFileStream& s) {
    if (programEditor) programEditor->setCompiledCode(nullptr);
    delete code;
    code = new (std::nothrow) cProc(&programModule, &programModule);
    programModule.code = code;
    if (!code) return false;
    if (!code->readCompiled(s)) return false;
    if (programEditor) programEditor->setCompiledCode(code);
    return true;
}

// Fills the editors, the documents, the module list and the code from an opened file whose header
// has been read. The program text decides: without it the open fails, while an unreadable document
// or module list can be survived in newer versions.
bool cProgramFiles::readProgramFile(cFileStream& s) {
    if (!s.good()) return false;
    bool reportRead = false, draftRead = false, listRead = true, ok = false;
    // Before version 1500 the parts simply follow one another, text first, so one that cannot be
    // read hides the rest and the open fails.
    if (header.version < 1500) {
        ok = programEditor->readContent(s) != 0;
        reportRead = ok && report->load(s);
        draftRead = reportRead && draft->load(s);
        ok = ok && reportRead && draftRead;
    } else {
        reportRead = report->load(s);
        // The Draft follows the Report directly, so it is tried only when the Report was read to
        // its end.
        draftRead = reportRead && draft->load(s);
        // With a text offset the reader jumps over damaged documents. Without one the text must
        // follow the Draft directly, so an unread Draft makes the stream fail.
        if (header.textOffset > 0)
            seekSection(s, header.textOffset);
        else if (!draftRead)
            s.setFailed();
        ok = s.good() && programEditor->readContent(s) != 0;
        // An unreadable module list is reported and leaves the rest readable: the program
        // opens, though without the code that was compiled against the list.
        if (ok) {
            // An offset of 0 means that the list is read from the current position, right after
            // the text.
            listRead = (header.moduleListOffset == 0 || seekSection(s, header.moduleListOffset)) &&
                       moduleList->read(s, (header.flags & headerAutoModuleFolder) != 0);
            if (listRead && moduleList->count > 0) moduleList->resolveAll(moduleList);
        }
        if (ok && listRead && header.hasCurrentCode() && header.codeOffset > 0)
            ok = seekSection(s, header.codeOffset) && readCompiledCode(s);
        if (ok && header.extraOffset > 0 && extraEditor) {
            // The Extra text is kept whatever it holds: unreadable, it goes back as it came.
            extraRaw.clear();
            if (!seekSection(s, header.extraOffset) || !extraEditor->readContent(s)) {
                extraEditor->clearText();
                if (seekSection(s, header.extraOffset)) {
                    // All bytes from the section's offset to the end of the file are kept. If they
                    // cannot be read completely, none are, so that no half text is written back.
                    int64_t left = s.remaining();
                    extraRaw.resize(size_t(left));
                    s.read(extraRaw.data(), extraRaw.size());
                    if (!s.good()) extraRaw.clear();
                }
            }
        }
    }
    if (ok) {
        // A document that could not be read is replaced by an empty one, so the window has
        // something to show; the user is warned below. If even that fails, the open fails for lack
        // of memory.
        if ((!reportRead && !report->createEmptySections()) || (!draftRead && !draft->createEmptySections())) {
            host->reportOpenError("Memory allocation error.");
            openStatus |= openNoMemory;
            ok = false;
        } else {
            if (!reportRead) showWarning("Could not read document.  ", "Cavorin");
            if (!listRead) showWarning("Could not read module list.  ", "Cavorin");
        }
    } else {
        openStatus |= openReadError;
        host->reportOpenError("Read error.");
    }
    // Without loaded code the mark is set to -1, so the next Make compiles the program. With code
    // that matches the text, the inspector and the document objects are connected at once.
    const bool codeLoaded = code && code->compiledModule;
    if (!codeLoaded)
        programEditor->undoRing().compiledMark = -1;
    else if (!programEditor->undoRing().needsCompiling()) {
        host->refreshInspector();
        report->bindObjectsToVariables();
        draft->bindObjectsToVariables();
    }
    return ok;
}

bool cProgramFiles::readStandaloneDocument(cFileStream& s) {
    if (s.good() && report->load(s)) return true;
    openStatus |= openNoMemory;
    host->reportOpenError("Read error.");
    return false;
}

bool cProgramFiles::openFile(const std::string& path) {
    openStatus = 0;
    const std::string found = findExistingPath(nativePath(path));
    // Taken before reading starts: if another program changes the file meanwhile, the stamps
    // differ at the next save and the user is asked.
    const cFileStamp opened = fileStamp(found);
    cFileStream s(found.c_str(), 'r');
    header.init(host->panesAutoSize());
    if (!s.isOpen() || !header.read(s)) {
        openStatus |= openReadError;
        host->reportOpenError("Read error.");
        return false;
    }
    // What a save of this file that was interrupted left beside it goes now.
    removeSaveLeftovers((header.flags & headerStandalone) ? familyBackupNames(found) : programBackupNames(found));
    // A document on its own sets just the report's file name; the program's name and stamp stay
    // untouched.
    if (header.flags & headerStandalone) {
        reportFile.setPath(path.c_str());
        bool ok = readStandaloneDocument(s);
        s.close();
        return ok;
    }
    // Must be set before the input file's name is read below, because programFolder builds on it.
    programFile.setPath(path.c_str());
    programModule.fileName->setPath(path.c_str());
    diskStamp = opened;
    stampedPath = programFile.fullName().str();
    if (header.version >= 1601) {
        cString stored;
        s.readString(stored);
        if (!s.good()) {
            openStatus |= openReadError;
            host->reportOpenError("Read error.");
            return false;
        }
        std::string input = stored.str();
        // A relative name is taken from the program's folder: data.txt stored in a program under
        // /work/ gives /work/data.txt.
        if (!input.empty() && !isAbsolutePath(input)) input = programFolder() + input;
        inputFile.setPath(input.empty() ? nullptr : input.c_str());
    }
    moduleList->setAutoDirectory((header.flags & headerAutoModuleFolder) != 0);
    bool ok = readProgramFile(s);
    if (ok && (header.flags & headerFrozen)) ok = readProgramFile(s);
    s.close();
    // A missing or unreadable input file does not change the result: the program itself is open.
    if (ok && (header.flags & headerInputEditorOpen)) openInputEditor();
    return ok;
}

// Returns false if the editor cannot be made or the file cannot be read; in the second case the
// editor stays open. An input file without a name leaves it empty and counts as success.
bool cProgramFiles::openInputEditor() {
    if (!inputEditor) {
        inputEditor = host->createInputEditor();
        if (!inputEditor) return false;
    }
    host->rebuildModuleTabs();
    inputEditor->clearText();
    if (inputFile.name().isNull()) return true;
    cFileStream s(findExistingPath(inputFile.nativeFullName()).c_str(), 't');
    bool ok = s.isOpen() && inputEditor->text().importText(s) != 0;
    s.close();
    return ok;
}

// Reads just the program text into the given editor, without documents, modules or code. The tests
// run from left to right and stop at the first failure; a header without a text offset fails too,
// since there is no place to jump to.
bool readProgramText(const std::string& path, cProgEditor* editor, bool reportFailure) {
    cFileStream s(findExistingPath(nativePath(path)).c_str(), 'r');
    cProgFileHeader h;
    bool ok = s.isOpen() && h.read(s) && h.textOffset > 0 && seekSection(s, h.textOffset) && editor->readContent(s);
    s.close();
    if (!ok && reportFailure) showWarning(("Cannot Open File " + path + "   ").c_str(), "Cavorin");
    return ok;
}
