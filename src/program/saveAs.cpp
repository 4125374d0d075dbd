// Save As for the six kinds of file of a program window: the dialog, the checks of the chosen
// name, the names that follow a renamed program, and the writer.
#include <cctype>
#include <vector>

#include "platform/dlg/zCommonDialogs.h"
#include "progfile/backupFiles.h"
#include "progfile/programPaths.h"
#include "program/programFiles.h"
#include "program/programHost.h"
#include "util/messages.h"

namespace {
struct kindInfo {
    const char* defaultExtension;
    const char* title;
    // The order matters: saveAsDialog takes filter 2 of a report or draft to mean RTF, counting
    // from 1.
    std::vector<zFileFilter> filters;
};

kindInfo infoOf(cSaveAsKind kind, bool documentOnly) {
    switch (kind) {
    case saveAsProgram: return {".cav", "Save Program As", {{"Program (*.cav)", "*.cav"}, {"All (*.*)", "*.*"}}};
    case saveAsReport:
        return {".rep", documentOnly ? "Save Document As" : "Save Report As",
                {{"Report (*.rep)", "*.rep"}, {"Rich Text Format (*.rtf)", "*.rtf"}, {"All (*.*)", "*.*"}}};
    case saveAsDraft:
        return {".drf", "Save Draft As",
                {{"Draft (*.drf)", "*.drf"}, {"Rich Text Format (*.rtf)", "*.rtf"}, {"All (*.*)", "*.*"}}};
    case saveAsExecutable: return {".cex", "Save Executable As", {{"Executable (*.cex)", "*.cex"}, {"All (*.*)", "*.*"}}};
    case saveAsLibrary: return {".clb", "Save Library As", {{"Library (*.clb)", "*.clb"}, {"All (*.*)", "*.*"}}};
    case saveAsInputFile: return {".txt", "Save Input File As", {{"Text Files (*.txt)", "*.txt"}, {"All (*.*)", "*.*"}}};
    }
    // Reached just for a value outside the cases above; saveAsDialog then finds no target and
    // returns false.
    return {"", "", {}};
}

bool isRtf(const cFileName& f) {
    std::string e = f.extension().str();
    // The cast keeps characters above 127 from reaching toupper as negative values, for which its
    // behaviour is undefined.
    for (char& c : e) c = char(std::toupper(static_cast<unsigned char>(c)));
    return e == ".RTF";
}
}  // namespace

// Asks for a name, puts it into the file name member for this kind and runs the matching writer.
// Until the dialog loop ends no member has changed, so cancelling needs no undoing. Returns true
// when the writer succeeded.
bool cProgramFiles::saveAsDialog(cSaveAsKind kind) {
    const bool documentOnly = host->isDocumentOnly();
    const kindInfo info = infoOf(kind, documentOnly);
    cFileName* target = nullptr;
    switch (kind) {
    case saveAsProgram: target = &programFile; break;
    case saveAsReport: target = &reportFile; break;
    case saveAsDraft: target = &draftFile; break;
    case saveAsExecutable: target = &executableFile; break;
    case saveAsLibrary: target = &libraryFile; break;
    case saveAsInputFile: target = &inputFile; break;
    }
    if (!target) return false;

    std::string start;
    int32_t startFilter = 1;
    const bool reportOrDraft = kind == saveAsReport || kind == saveAsDraft;
    if (reportOrDraft) {
        // The name is offered without its extension because the chosen filter decides that further
        // down.
        start = target->fullNameNoExt().str();
        // A document with no file of its own yet starts beside the program, under its name.
        if (target->name().isNull() && !programFile.name().isNull()) start = programFile.fullNameNoExt().str();
        if (isRtf(*target)) startFilter = 2;
    } else if (kind == saveAsInputFile) {
        // For a program calc.cav without an input file this offers calc.txt in the same folder.
        start = inputFile.name().isNull() && !programFile.name().isNull() ? programFile.fullNameNoExt().str() + ".txt"
                                                                           : inputFile.fullName().str();
    } else {
        start = target->name().isNull() ? std::string("*") + info.defaultExtension : target->fullName().str();
    }

    // The names that follow the program's, noted with its old name.
    const std::string oldProgramBase = programFile.fullNameNoExt().str();
    cFileName* companions[] = {&executableFile, &libraryFile, &frozenFile, &reportFile, &draftFile};
    std::vector<cFileName*> following;
    if (kind == saveAsProgram) {
        // Files with no name yet, or with the program's old base name, follow it. For calc.cav,
        // calc.cex follows and other.rep keeps its name. This has to be settled before programFile
        // takes the new name.
        for (cFileName* f : companions)
            if (f->name().isNull() || f->fullNameNoExt().str() == oldProgramBase) following.push_back(f);
        // Unlike the companions above, an input file without a name is not given one.
        if (inputFile.fullNameNoExt().str() == oldProgramBase && !inputFile.name().isNull())
            following.push_back(&inputFile);
    }

    cFileName chosen(info.defaultExtension);
    bool rtf = false;
    // The loop ends with a path that does not exist or that the user agreed to replace. A refusal
    // opens the dialog again with that path filled in.
    for (;;) {
        // The question before replacing a file is asked below, for the name with its extension.
        zFileSaveAsForm form(zFileSaveAsForm::callerConfirmsReplace{}, host->window(), info.title, start, info.filters,
                             startFilter);
        if (!form.completed()) return false;
        chosen.setPath(form.name().c_str());
        if (reportOrDraft) {
            // A typed ".rtf" asks for RTF as plainly as the RTF filter does.
            rtf = form.filterIndex() == 2 || isRtf(chosen);
            // "notes" with the RTF filter becomes "notes.rtf" and with the report filter
            // "notes.rep", while a typed "notes.RTF" stays as it is under either.
            if (!(rtf && isRtf(chosen))) chosen.setExtension(rtf ? ".rtf" : info.defaultExtension);
        } else if (chosen.extension().isNull()) {
            chosen.setExtension(info.defaultExtension);
        }
        const std::string path = chosen.fullName().str();
        if (!fileExists(path)) break;
        if (kind == saveAsProgram) {
            // Saving here would replace the source text of one of the program's own modules, so
            // this case is turned down without offering a Yes.
            bool isModule = false;
            for (int32_t i = 0; i < moduleList->count && !isModule; ++i)
                isModule = moduleList->resolvedPathOf(i) == normalisePath(path);
            if (isModule) {
                showWarning(("Save request denied!\nThe file  " + path + "\nis a module of the current program.   ").c_str(),
                            "Cavorin");
                start = path;
                continue;
            }
        }
        const int32_t answer = askYesNoCancel(("Replace existing\n" + path + "?   ").c_str(), "Save As");
        if (answer == idYes) break;
        if (answer != idNo) return false;
        start = path;
    }

    const std::string newPath = chosen.fullName().str();
    // Compared before target is assigned, since for this kind target is inputFile itself.
    if (kind == saveAsInputFile && newPath != inputFile.fullName().str()) inputNameChanged = true;
    cFileName old(target->defaultExtension().c_str());
    old.assign(target);
    target->assign(&chosen);
    const bool exportRtf = reportOrDraft && rtf;
    // RTF exports, executables, libraries and input files stay off the recent-files menu.
    if (!exportRtf && kind != saveAsExecutable && kind != saveAsLibrary && kind != saveAsInputFile)
        host->addRecentFile(newPath);

    bool ok = false;
    switch (kind) {
    case saveAsReport: ok = saveReportAs(); break;
    case saveAsDraft: ok = saveDraftAs(); break;
    case saveAsExecutable: ok = createExecutable(); break;
    case saveAsLibrary: ok = createLibrary(); break;
    case saveAsInputFile: ok = saveInputFile(); break;
    case saveAsProgram: {
        const std::string oldPath = old.fullName().str();
        // Taken from old, because programFile already holds the new name by now.
        const bool untitled = untitledNumber != 0 || old.name().isNull();
        const bool wasElsewhere = savedElsewhere;
        if (savedElsewhere && newPath != oldPath) savedElsewhere = false;
        // The module's file name and the module folder move before the save; the failure branch
        // below puts both back, so a new step added here needs its counterpart there.
        programModule.fileName->setPath(newPath.c_str());
        const std::string oldFolder = moduleList->directory;
        const std::string newFolder = folderOf(newPath);
        const bool listChanged = moduleList->changed;
        bool movedFolder = false;
        // A list with an automatic directory follows the program to its new folder and is reloaded
        // from there.
        if (moduleList->autoDirectory() && newFolder != moduleList->directory) {
            moduleList->setDirectory(newFolder);
            // For a program that had no file before, the move does not count as a change to the
            // list.
            if (untitled) moduleList->changed = moduleList->relinkNeeded = false;
            host->reloadModuleList();
            movedFolder = true;
        }
        ok = saveProgram();
        if (!ok) {
            savedElsewhere = wasElsewhere;
            programModule.fileName->setPath(oldPath.empty() ? nullptr : oldPath.c_str());
            if (movedFolder) {
                // The list is where it was: a save that failed leaves it no more changed than before.
                moduleList->setDirectory(oldFolder);
                moduleList->changed = listChanged;
                host->reloadModuleList();
            }
        } else {
            if (programModule.nextInstance && newPath != oldPath) {
                host->closeModulesDialog();
                host->loadMainModuleLink(oldPath);
            }
            // Done after a successful save, so a failed one leaves these names alone. Saving
            // calc.cav as rates.cav turns calc.cex into rates.cex; a file without an extension
            // takes its default one.
            for (cFileName* f : following) {
                const std::string ext = f->extension().isNull() ? f->defaultExtension().str() : f->extension().str();
                f->setPath((chosen.fullNameNoExt().str() + ext).c_str());
            }
            untitledNumber = 0;
        }
        break;
    }
    }
    if (!ok && !reportOrDraft) {
        target->assign(&old);
        // The titles followed the new name while it was tried (the module folder moved with
        // it): they show the restored one again.
        host->updateTitles();
    }
    // For a stand-alone document RTF is an export: after notes.rep is written as notes.rtf, the
    // window still belongs to notes.rep.
    if (documentOnly && exportRtf && kind == saveAsReport) target->assign(&old);
    return ok;
}
