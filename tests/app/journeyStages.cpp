// The stages every journey shares.
#include "journeyStages.h"

#include <filesystem>

#include "doceditor/cDocument.h"
#include "editor/cEditor.h"
#include "graph/cGraph.h"
#include "platform/test/zTestApp.h"
#include "program/cProgram.h"
#include "program/programFiles.h"
#include "programOutput.h"
#include "util/cCavInfo.h"
#include "viewers/cTable.h"

namespace fs = std::filesystem;

// Builds the shared parts of a scripted session by appending steps to a journey; the work happens
// only when the journey runs. The steps capture the caller's result structs by reference, so those
// structs must outlive the run. A step that depends on the program's state answers false until
// that state is reached, then acts and records what it finds. Steps run in the order they were
// added, so typing follows the first start and exit comes last.
std::vector<std::string> textOf(cEditor* e) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < e->lineCount(); ++i) out.push_back(e->lineString(i));
    return out;
}

cDocument* reportOf(cJourney& j) { return j.program ? dynamic_cast<cDocument*>(j.program->reportPane()) : nullptr; }
cDocument* draftOf(cJourney& j) { return j.program ? dynamic_cast<cDocument*>(j.program->draftPane()) : nullptr; }

void addFirstStart(cJourney& j, journeyStart& out) {
    j.add("first start", [&out](cJourney& j) {
        out.iniBefore = fs::exists(j.dir + "user/Cavorin.ini");
        j.main->move(0, 0, 900, 640);
        j.main->show(swRestore);
        j.command(cmdNew);
        out.opened = j.main->programs().size();
        return true;
    });
    // A separate step because the runner refreshes j.program only at the start of a round: the
    // window made by cmdNew is seen here, not in the step that made it.
    j.add("new program", [&out](cJourney& j) {
        if (!j.program) return false;
        j.program->maximize();
        out.title = j.program->displayName(false);
        return true;
    });
}

void addTypeCompileRun(cJourney& j, journeyRun& run) {
    j.add("type, compile and run", [&run](cJourney& j) {
        if (!j.program) return false;
        std::string keys;
        // Each line ends in Enter, the last one too, so the editor ends with an extra empty line:
        // two typed lines read back as three.
        for (const std::string& line : run.lines) keys += line + "\r";
        j.t->driver().type(*j.program->programEditor(), keys);
        run.typed = textOf(j.program->programEditor());
        j.picture("typed");
        run.compiled = j.command(cmdCompile) == 1 && j.program->files().programModule.compiledModule() != nullptr;
        j.command(cmdRun);
        return true;
    });
    j.add("run until idle", [&run](cJourney& j) {
        if (!j.program || j.program->runControl()->busy()) return false;
        run.ran = true;
        run.errors = j.program->messagePane()->text().lineCount() > 0;
        if (cDocument* d = draftOf(j)) {
            run.draft = mainTextOf(*d);
            for (int32_t i = 0; i < d->doc().objects().count(); ++i) {
                run.draftGraphs += dynamic_cast<cGraph*>(d->doc().objects().object(i)) != nullptr;
                run.draftTables += dynamic_cast<cTable*>(d->doc().objects().object(i)) != nullptr;
            }
        }
        j.picture("ran");
        return true;
    });
}

void addSaveCloseReopen(cJourney& j, journeyReopen& out) {
    // The runner counts a round before asking, so rounds is 1 on the first call: the step declines
    // 299 times and acts on the 300th.
    j.add("save as and close", [&out](cJourney& j) {
        // Documents lay themselves out at idle time; the save waits for that as a user does.
        if (j.rounds < 300) return false;
        out.windowsBefore = j.main->programs().size();
        // Queued before the command, because the dialog it answers comes up while cmdSaveAs runs.
        j.t->script().dialogs().fileSave().answer(out.path);
        j.command(cmdSaveAs);
        answerDraftQuestion(j, "Close");
        j.command(cmdClose);
        return true;
    });
    j.add("closed", [&out](cJourney& j) {
        // The count taken before the close drives both waits: with two windows, this step waits
        // until there are no longer two, the next until there are two again.
        if (j.main->programs().size() == out.windowsBefore) return false;
        j.picture("closed");
        j.main->mainCommand(cmdRecentFirst);
        return true;
    });
    j.add("reopened", [&out](cJourney& j) {
        if (j.main->programs().size() < out.windowsBefore || !j.program) return false;
        out.text = textOf(j.program->programEditor());
        out.compiled = j.program->files().programModule.compiledModule() != nullptr;
        j.program->maximize();
        j.picture("reopened");
        return true;
    });
}

// Call it just before the command that closes the program; a missing or unmodified Draft queues
// nothing.
void answerDraftQuestion(cJourney& j, const char* caption) {
    // The program file keeps no Draft text: an edited Draft is asked about on its own, first.
    if (cDocument* d = draftOf(j); d && d->isModified())
        j.t->script().box().textContains("Save Draft before closing?").captionIs(caption).answer(idNo);
}

void addExit(cJourney& j) {
    j.add("exit", [](cJourney& j) {
        answerDraftQuestion(j, "Exit");
        j.command(cmdExit);
        return true;
    });
}
