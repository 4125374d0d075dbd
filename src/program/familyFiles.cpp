// The other members of the program-file family that a program window writes: the executable
// for the player and the library (compiled code only), the stand-alone Report and Draft (or
// their RTF), and the input file.
#include <cctype>
#include <functional>

#include "compiler/cProc.h"
#include "editor/cProgEditor.h"
#include "platform/dlg/zCommonDialogs.h"
#include "platform/paths.h"
#include "progfile/backupFiles.h"
#include "progfile/programPaths.h"
#include "program/programFiles.h"
#include "program/programHost.h"
#include "util/cFileStream.h"
#include "util/messages.h"

namespace {
// The first module below the list whose compiled-code holder lost its module: a write would
// fail on it every time, so it is named once instead of offering a Retry.
cModule* uncompiledModule(cModuleList* list) {
    // A null list counts as having nothing uncompiled, so the recursion below can pass a module's
    // own list without testing it first.
    for (int32_t i = 0; list && i < list->count; ++i) {
        cModule* m = list->modules[i];
        // A module without a code holder is passed over together with its own list, because the
        // recursion comes after this test.
        if (!m->code) continue;
        if (!m->code->compiledModule) return m;
        if (cModule* r = uncompiledModule(m->list)) return r;
    }
    return nullptr;
}

// A section offset goes into the header as 32 bits. A negative position is refused as well as one
// too large.
bool offsetFitsFile(int64_t at) { return at >= 0 && at <= int64_t(UINT32_MAX); }

std::string upper(std::string s) {
    // The cast matters where char is signed: toupper is undefined for negative values other than
    // EOF, and a byte above 127 would arrive as one.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

// Writes the header twice: first with zero offsets to hold its place, then again over the start of
// the file once the positions of the module list and the code are known. The compile checks come
// before the backup begins, so an uncompiled program leaves the files on disk untouched.
bool cProgramFiles::writeCodeFile(bool library) {
    host->setWaitCursor(true);
    const std::string path = (library ? libraryFile : executableFile).fullName().str();
    const char* failText = library ? "Unable to create Library   " : "Unable to create Executable file   ";
    bool ok = true;
    if (!code || !code->compiledModule) {
        showWarning((std::string(failText) + "\nThe program is not compiled.   ").c_str(), "Cavorin");
        ok = false;
    } else if (cModule* m = uncompiledModule(moduleList)) {
        showWarning((std::string(failText) + "\nModule " + m->name.str() + " is not compiled.   ").c_str(), "Cavorin");
        ok = false;
    }
    const cBackupNames names = familyBackupNames(path);
    // Kept apart from `ok`, because a backup that was begun must be finished even when the write
    // fails, and one that was not begun must not be.
    const bool begun = ok && beginBackup(names);
    if (ok && !begun) {
        showWarning(failText, "Cavorin");
        ok = false;
    }
    cProgFileHeader h;
    if (library)
        h.isLibrary = 1;
    else if (host->reportShown())
        h.flags = headerReportShown;
    // Each pass writes the whole file anew. The loop ends by a break after a good write or a
    // failed open, or by `ok` turning false when Retry is declined.
    while (ok) {
        cFileStream s(nativePath(names.written).c_str(), 'w');
        if (!s.isOpen()) {
            showWarning(failText, "Cavorin");
            ok = false;
            break;
        }
        // Zeros stand in until the sections are written. A file left in this state is refused by
        // readExecutableCode, since seekInside takes no offset of 0.
        h.moduleListOffset = h.codeOffset = 0;
        h.write(s);
        // Only an executable carries the input file's path, made relative to the target, and the
        // two documents; in a library the module list follows the header directly.
        if (!library) {
            s.writeCString(relativeFileName(path, inputFile.fullName().str()).c_str());
            // A section that fails without a stream error marks the stream itself, so the guarded
            // sections after it are skipped and the one test at the end sees the failure.
            if (s.good() && !report->saveToProgramFile(s)) s.setFailed();
            if (s.good() && !draft->saveFormatOnly(s)) s.setFailed();
        }
        const int64_t listAt = s.tell();
        moduleList->write(s, true);
        const int64_t codeAt = s.tell();
        // The code goes in full: the reduced player form empties the main program's operations
        // and cuts functions to a lead byte no reader takes back, so the player would have
        // nothing to run.
        if (s.good() && !code->writeCompiled(s, false, false)) s.setFailed();
        // The modules' code follows the main program's with no offset of its own, so the order of
        // these two writes is part of the format.
        if (s.good() && !moduleList->writeCode(s, false)) s.setFailed();
        // Testing the end of the file covers both offsets, which lie before it. The position has
        // to be taken before the close.
        bool written = s.good() && offsetFitsFile(s.tell());
        // The close stands on the left of && so that it runs even when the write has already
        // failed.
        written = s.close() && written;
        if (written) {
            h.moduleListOffset = uint32_t(listAt);
            h.codeOffset = uint32_t(codeAt);
            break;
        }
        if (askRetryCancel(failText, "Cavorin") != idRetry) ok = false;
    }
    if (ok) {
        // Opened for update because the sections already written must stay; only the header at the
        // start is replaced, now with its offsets.
        cFileStream u(nativePath(names.written).c_str(), 'u');
        ok = u.isOpen() && h.write(u);
        ok = u.close() && ok;
    }
    // Runs after the file is closed, and is told whether the new file is good. Its own failure
    // turns a good write into a failed save.
    if (begun && !finishBackup(names, ok)) ok = false;
    host->setWaitCursor(false);
    return ok;
}

bool cProgramFiles::createExecutable() { return writeCodeFile(false); }
bool cProgramFiles::createLibrary() { return writeCodeFile(true); }

namespace {
// A document or input file written under the backup protocol: a target that cannot be opened is
// reported as `openFailure`, a failed write offers Retry, which writes the file anew.
bool writeWithBackup(const std::string& path, char mode, const char* caption, const std::string& openFailure,
                     const std::function<bool(cFileStream&)>& write) {
    const cBackupNames names = familyBackupNames(path);
    // When this fails, both the loop and finishBackup are skipped, and the caller gets false after
    // the one error box.
    const bool begun = beginBackup(names);
    bool ok = begun;
    if (!begun) showError(openFailure.c_str(), caption);
    while (ok) {
        cFileStream s(nativePath(names.written).c_str(), mode);
        if (!s.isOpen()) {
            showError(openFailure.c_str(), caption);
            ok = false;
            break;
        }
        bool written = write(s);
        // The stream must be without error, the close must succeed and the callback must have
        // returned true; any one of them failing leads to the Retry question.
        written = s.good() && s.close() && written;
        if (written) break;
        if (askRetryCancel("Unable to Save   ", caption) != idRetry) ok = false;
    }
    if (begun && !finishBackup(names, ok)) ok = false;
    return ok;
}
}  // namespace

bool cProgramFiles::saveDocument(bool isReport) {
    if (host->isRunning()) return false;
    host->setWaitCursor(true);
    cProgramDocument* doc = isReport ? report : draft;
    const cFileName& name = isReport ? reportFile : draftFile;
    // Compared in capitals, so "notes.rtf" and "notes.RTF" both select RTF output.
    const bool rtf = upper(name.extension().str()) == ".RTF";
    const char* caption = isReport ? (host->isDocumentOnly() ? "Document" : "Report") : "Draft";
    const bool ok = writeWithBackup(name.fullName().str(), rtf ? 's' : 'w', caption,
                                    "Unable to open " + name.name().str() + name.extension().str(),
                                    [&](cFileStream& s) {
                                        if (rtf) return doc->writeRtf(s);
                                        // Set up again on each Retry, since the callback runs once
                                        // per attempt. The stand-alone flag makes
                                        // readProgramFileText refuse the file as a program.
                                        header.init(host->panesAutoSize());
                                        header.flags |= headerStandalone;
                                        return header.write(s) && doc->saveToDocumentFile(s);
                                    });
    if (ok) host->setStatusText("Document saved");
    // Brought up to date after a failed save too; only the status text depends on success.
    host->updateModifiedState();
    host->setWaitCursor(false);
    return ok;
}

bool cProgramFiles::saveInputFile() {
    if (host->isRunning() || !inputEditor) return false;
    host->setWaitCursor(true);
    const bool ok = writeWithBackup(inputFile.fullName().str(), 's', "Input File",
                                    "Unable to open " + inputFile.name().str() + inputFile.extension().str() + "   ",
                                    [&](cFileStream& s) { return inputEditor->text().exportText(s) != 0; });
    if (ok) host->setStatusText("Input file saved");
    host->updateModifiedState();
    host->setWaitCursor(false);
    return ok;
}

bool cProgramFiles::openInputFile() {
    // The editor is created before the dialog shows, so it stays in place even when the dialog is
    // cancelled.
    if (!inputEditor && !(inputEditor = host->createInputEditor())) return false;
    std::string start = inputFile.drive().str() + inputFile.directory().str() + "*" +
                        (inputFile.extension().isNull() ? std::string(".txt") : inputFile.extension().str());
    zFileOpenForm form(host->window(), "Open Input File", start, {{"Text Files (*.txt)", "*.txt"}, {"All (*.*)", "*.*"}});
    if (!form.completed()) return false;
    const std::string chosen = form.name();
    // Checked before the text is cleared, so a name that does not exist leaves the current input
    // text and its file name as they were.
    if (!fileExists(chosen)) {
        showWarning(("File " + chosen + " does not exist!    ").c_str(), "Cavorin");
        return false;
    }
    inputEditor->clearText();
    cFileStream s(nativePath(chosen).c_str(), 't');
    bool ok = s.isOpen() && inputEditor->text().importText(s) != 0;
    s.close();
    if (ok) {
        inputFile.setPath(chosen.c_str());
    } else {
        showWarning(("Unable to open file " + chosen + "   ").c_str(), "Cavorin");
        // The former text was cleared before the import, so its name is dropped too; otherwise a
        // later save could write what is left over the former file.
        inputFile.setName("");
    }
    return ok;
}
