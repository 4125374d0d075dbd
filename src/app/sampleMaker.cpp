// cavsamples: writes a program file from a program text through the program window's own
// writers (empty Report and Draft, an optional input file, the module folder following the
// program's own folder), as the samples are made. It runs without a person: it saves once the
// documents are idle, and a box it would show is printed and answered No or Cancel, so that a
// failure ends in an exit status.
//   cavsamples OUT.cav PROGRAM.txt [INPUT-FILE]
#include <cstdio>
#include <string>
#include <vector>

#include "app/programDocuments.h"
#include "editor/cEditor.h"
#include "platform/core/zApp.h"
#include "platform/core/zToolkit.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/messageBox.h"
#include "platform/outsideFile.h"
#include "program/cProgram.h"
#include "program/cProgramRun.h"
#include "program/programFiles.h"
#include "shell/buttonArt.h"
#include "shell/cBlockDisp.h"
#include "shell/menuResources.h"
#include "shell/optionRecords.h"
#include "shell/sharedLists.h"
#include "shell/shellDialogTemplates.h"

namespace {
// Boxes printed to standard error and answered with their last button (Cancel, No or OK).
struct refusingBoxes : messageBoxService {
    int32_t show(const std::string& text, const std::string& caption, uint32_t style, const void*) override {
        std::fprintf(stderr, "cavsamples: %s: %s\n", caption.c_str(), text.c_str());
        switch (style & mbButtonMask) {
            case mbOkCancel:
            case mbRetryCancel:
            case mbYesNoCancel: return idCancel;
            case mbYesNo: return idNo;
            case mbAbortRetryIgnore: return idAbort;
            default: return idOk;
        }
    }
};

// Idle rounds until nothing is left to do: a new document lays itself out in idle time and
// refuses to be saved before. False when the work never ends.
bool waitUntilIdle(zApp& app) {
    for (int32_t round = 0; round < 1000000; ++round) {
        app.processEvents();
        if (app.idle().isEmpty()) return true;
        app.idle().runRound();
    }
    return false;
}

// The lines of a text file without their line ends; false when it cannot be read.
bool readLines(const std::string& path, std::vector<std::string>& lines) {
    std::string text;
    if (!readWholeFile(path, text)) return false;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fputs("usage: cavsamples OUT.cav PROGRAM.txt [INPUT-FILE]\n", stderr);
        return 2;
    }
    std::vector<std::string> lines;
    if (!readLines(argv[2], lines)) {
        std::fprintf(stderr, "cavsamples: cannot read %s\n", argv[2]);
        return 3;
    }
    if (!ensureToolkit()) return 1;
    zApp app(zAppOptions{});
    refusingBoxes boxes;
    setMessageBoxService(&boxes);
    registerShellResources();
    registerShellDialogs();
    registerButtonBitmaps();

    zMDIAppFrame frame("Cavorin");
    {
        const zWindowDisplay screen(frame);
        buildFontList(screen, nullptr);
    }
    cOptionRecords options(nullptr, &sharedBlockGlyphs());
    cProgramDocumentMaker documents(options.document);
    cProgramWindowLinks links;
    links.documents = &documents;
    int status = 0;
    {
        cProgram program(&frame, "", 1, true, links);
        if (program.openStatus != 0) return 1;
        cEditor* editor = program.programEditor();
        editor->clearText();
        for (size_t i = 0; i < lines.size(); ++i)
            editor->insertLineAsIs(int32_t(i), lines[i].data(), int32_t(lines[i].size()));
        cProgramFiles& files = program.files();
        files.programFile.setPath(argv[1]);
        files.untitledNumber = 0;
        program.untitledNumber = 0;
        files.moduleList->setAutoDirectory(true);
        if (argc == 4) {
            files.inputFile.setPath(argv[3]);
            if (!files.openInputEditor()) status = 3;
        }
        if (!status && !waitUntilIdle(app)) {
            std::fputs("cavsamples: the documents never became idle\n", stderr);
            status = 3;
        }
        // The folder follows the program's own where it is opened: the folder of the machine
        // that made the sample is stored nowhere.
        files.moduleList->directory.clear();
        if (!status && !files.saveProgram()) status = 3;
    }
    setMessageBoxService(nullptr);
    if (status) std::fprintf(stderr, "cavsamples: cannot write %s\n", argv[1]);
    return status;
}
