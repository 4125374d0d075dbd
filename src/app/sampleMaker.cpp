// cavsamples: writes a program file from a program text through the program window's own
// writers (empty Report and Draft, an optional input file), as the samples are made.
//   cavsamples OUT.cav PROGRAM.txt [INPUT-FILE]
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/programDocuments.h"
#include "editor/cEditor.h"
#include "platform/core/zApp.h"
#include "platform/core/zToolkit.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/mdi/zMDIAppFrame.h"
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
// The lines of a text file without their line ends; false when it cannot be read.
bool readLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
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
            editor->cTextEditor::insertLine(int32_t(i), lines[i].data(), int32_t(lines[i].size()));
        cProgramFiles& files = program.files();
        files.programFile.setPath(argv[1]);
        files.untitledNumber = 0;
        program.untitledNumber = 0;
        if (argc == 4) {
            files.inputFile.setPath(argv[3]);
            if (!files.openInputEditor()) status = 3;
        }
        if (!status && !files.saveProgram()) status = 3;
    }
    if (status) std::fprintf(stderr, "cavsamples: cannot write %s\n", argv[1]);
    return status;
}
